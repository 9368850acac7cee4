#!/usr/bin/env python3
"""Regenerates all the game's pictures and symbols: content/art, content/symbols and content/library.json.

    python3 tools/art/build.py [--content DIR]

Every generator draws with the one kit (tools/art/kit) and writes through kit.out; the same sources give the
same bytes on every run (fixed random seeds, sorted output), which tools/art/test_art.py holds the committed
content to. Fonts and sounds are not generated here.
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# (directory, script): each runs in a process of its own, with the kit on its path
STEPS = [
    (".", "library.py"),          # library.json and the GameRoot
    ("shell", "gen.py"),          # boot, splash, menu, intro, end and the icon
    ("shell", "layout.py"),
    ("hud", "gen.py"),            # HUD strip, common controls, items and pickups
    ("dry_ae", "build.py"),       # rooms a-e and the views chest1, chest2, shed, crate
    ("dry_fi", "build_json.py"),  # rooms f-i and the river view
    ("flooded", "build.py"),      # rooms j-u and the air meter
    ("life", "build.py"),         # ambient life and visible progress in the dry rooms and the river view
]


def build(content):
    env = dict(os.environ, ST_ART_CONTENT=os.path.abspath(content), PYTHONPATH=HERE, PYTHONHASHSEED="0",
               PYTHONDONTWRITEBYTECODE="1")
    for folder, script in STEPS:
        d = os.path.join(HERE, folder)
        r = subprocess.run([sys.executable, "-B", os.path.join(d, script)], cwd=d, env=env,
                           stdout=subprocess.DEVNULL)
        if r.returncode:
            raise SystemExit(f"{folder}/{script} failed")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=os.path.normpath(os.path.join(HERE, "..", "..", "content")))
    build(ap.parse_args().content)


if __name__ == "__main__":
    main()
