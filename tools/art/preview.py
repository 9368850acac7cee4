#!/usr/bin/env python3
"""Shows one screen of the game as a player would see it: the game itself draws it, headless.

    python3 tools/art/preview.py OUT.png SCREEN [--view VIEW] [--size WxH] [--do "SCRIPT LINE" ...]

SCREEN is a GameRoot label (a room "a".."u", "menuz", "intro", "end"); --view opens a close-up view there;
--do adds automation lines (docs/automation.md) before the screenshot, e.g. --do "tap @fireMcd_216.hit".
--size is the window size (default 1280x720; 1688x780 is a 19.5:9 phone in landscape). The game is built
in build/ first if needed. tools/art/review.sh takes every screen at once.
"""
import argparse
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GAME = os.path.join(ROOT, "build", "sunken-temple")


def ensure_game():
    if not os.path.exists(os.path.join(ROOT, "build", "build.ninja")):
        subprocess.run(["cmake", "-S", ROOT, "-B", os.path.join(ROOT, "build"), "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", os.path.join(ROOT, "build"), "-j6", "sunken-temple"], check=True,
                   stdout=subprocess.DEVNULL)


def run_script(lines):
    ensure_game()
    with tempfile.TemporaryDirectory() as data:
        script = os.path.join(data, "preview.st")
        with open(script, "w") as fh:
            fh.write("\n".join(lines) + "\n")
        subprocess.run([GAME, "--headless", "--data-dir", os.path.join(data, "d"), "--script", script], check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("screen")
    ap.add_argument("--view")
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--do", action="append", default=[])
    a = ap.parse_args()
    lines = ["tick 1", "tick 40", "tick 37", "tick 40", "tap playBtn1", "tap startBtn2", f"show {a.screen}", "tick 12"]
    if a.view:
        lines += [f"view {a.view}", "tick 3"]
    lines += a.do + [f"screenshot {os.path.abspath(a.out)} {a.size}"]
    if a.screen in ("menuz", "intro"):
        lines = ["tick 1", "tick 40", "tick 37", "tick 40", f"show {a.screen}", "tick 12"] + a.do + [f"screenshot {os.path.abspath(a.out)} {a.size}"]
    run_script(lines)


if __name__ == "__main__":
    sys.exit(main())
