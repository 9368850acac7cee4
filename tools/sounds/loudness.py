#!/usr/bin/env python3
"""Integrated loudness (ITU-R BS.1770 / EBU R128, gated) and sample peak of a stereo WAV.

usage: loudness.py FILE.wav  ->  prints "<LUFS> <peak dBFS>"

sox applies the K-weighting (the two biquads of the standard, derived for the
file's own sample rate) and hands over raw floats; the gating is done here.
"""

import array
import math
import subprocess
import sys


def k_weighting(fs):
    # high-shelf "head" filter
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / fs)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    # RLB high-pass
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / fs)
    a0 = 1 + k / q + k * k
    highpass = (1.0, -2.0, 1.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return shelf, highpass


def samples(path, *effects):
    raw = subprocess.run(["sox", path, "-t", "f32", "-c", "2", "-"] + list(effects),
                         check=True, capture_output=True).stdout
    data = array.array("f")
    data.frombytes(raw)
    return data


def measure(path):
    fs = int(subprocess.run(["soxi", "-r", path], check=True, capture_output=True, text=True).stdout)
    plain = samples(path)
    peak = max(max(plain), -min(plain))
    effects = []
    for coeffs in k_weighting(fs):
        effects += ["biquad"] + [repr(c) for c in coeffs]
    weighted = samples(path, *effects)

    step = fs // 10  # 100 ms hops, 400 ms blocks
    frames = len(weighted) // 2
    hop_power = []
    for start in range(0, frames - step + 1, step):
        chunk = weighted[2 * start:2 * (start + step)]
        hop_power.append(math.fsum(v * v for v in chunk) / step)  # L and R summed, as G = 1 each
    blocks = [sum(hop_power[i:i + 4]) / 4 for i in range(len(hop_power) - 3)]

    def lufs(power):
        return -0.691 + 10 * math.log10(power) if power > 0 else -math.inf

    gated = [p for p in blocks if lufs(p) > -70]
    if not gated:
        return -math.inf, 20 * math.log10(peak) if peak else -math.inf
    relative = lufs(sum(gated) / len(gated)) - 10
    gated = [p for p in gated if lufs(p) > relative]
    return lufs(sum(gated) / len(gated)), 20 * math.log10(peak) if peak else -math.inf


if __name__ == "__main__":
    integrated, peak = measure(sys.argv[1])
    print(f"{integrated:.2f} {peak:.2f}")
