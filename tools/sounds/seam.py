#!/usr/bin/env python3
"""Loop-seam figures of a stereo file: what a player hears where the end runs into the start.

usage: seam.py FILE  ->  "end 50ms RMS, start 50ms RMS, step at the seam vs. the largest step
inside the file's first and last second" (all in dBFS).
A seamless loop has matching RMS at both ends and a seam step no larger than ordinary steps.
"""

import array
import math
import subprocess
import sys


def db(x):
    return 20 * math.log10(x) if x > 0 else -math.inf


def main(path):
    rate = int(subprocess.run(["soxi", "-r", path], check=True, capture_output=True,
                              text=True).stdout)
    raw = subprocess.run(["sox", path, "-t", "f32", "-c", "2", "-"], check=True,
                         capture_output=True).stdout
    a = array.array("f")
    a.frombytes(raw)
    frames = len(a) // 2
    w = rate // 20

    def rms(first, count):
        seg = a[2 * first:2 * (first + count)]
        return math.sqrt(math.fsum(v * v for v in seg) / len(seg))

    def step(i, j):  # largest channel difference between frame i and frame j
        return max(abs(a[2 * i] - a[2 * j]), abs(a[2 * i + 1] - a[2 * j + 1]))

    seam = step(frames - 1, 0)
    inner = max(max(step(i, i + 1) for i in range(0, rate)),
                max(step(i, i + 1) for i in range(frames - rate - 1, frames - 1)))
    print(f"end {db(rms(frames - w, w)):.1f} dB, start {db(rms(0, w)):.1f} dB, "
          f"seam step {db(seam):.1f} dB, largest inner step {db(inner):.1f} dB")


if __name__ == "__main__":
    main(sys.argv[1])
