#!/usr/bin/env python3
"""Measures the step in brightness at the stage's edge on every screen, as a wide or tall window shows it.

    python3 tools/art/seams.py [--sizes 1688x780,1024x768] [--keep DIR]

The game draws each screen headless (build/sunken-temple) at a 19.5:9 phone's and a 4:3 tablet's size; for
each edge of the stage that has a margin beyond it, tools/art/raster.c compares the median luminance of the
3-pixel bands either side of the edge over stretches of 24 pixels, and the largest difference is the screen's
step there (and the median over the stretches). A margin that goes on from the scene (mirrored at the edge, then darkened from nothing outwards)
measures a level or two where nothing else is drawn over the edge; a margin drawn apart from the stage, or
darkened from the edge on, measured up to 66 levels. MAX_MEDIAN and MAX_STEP say where the lines lie and why.
"""
import argparse
import os
import subprocess
import sys
import tempfile

import raster_tool

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
GAME = os.path.join(ROOT, "build", "sunken-temple")
TOOL = os.path.join(ROOT, "build", "art-raster")
SIZES = ("1688x780", "1024x768")
ROOMS = "abcdefghijklmnopqrstu"
VIEWS = ("riverPuzzle", "chest1", "chest2", "shed", "crate")
# Levels of luma (0-255). A seam runs the whole edge, so the median of its stretches shows it: margins drawn
# apart from the stage (generic stone or water darkened from the edge on) measured a median over 5 levels on 62
# of 120 edges (28 of 30 screens), up to 26; a margin that mirrors the stage measures about 0 where nothing else
# is drawn across the edge, and up to 4.4 where the window resamples pictures at a fractional scale (the end
# screen's sea at 4:3). MAX_MEDIAN lies between. Pictures drawn across the edge (a door, the HUD's places, rain)
# change a few stretches by their own shapes, up to 17; a picture that stops at the edge in a straight line (the
# boat's hull, a curtain, the water's light) measured 25 to 90 there: MAX_STEP holds those.
MAX_MEDIAN = 5.0
MAX_STEP = 24.0


def faulty(row):
    """Whether an edge's row of steps() shows a seam: along the whole edge, or where a picture stops."""
    return row[7] > MAX_MEDIAN or row[3] > MAX_STEP


def tool():
    return raster_tool.ensure(TOOL)


def stage_pixels(size):
    """The stage's rectangle in a window of that size, as the letterbox places it (in pixels, not rounded)."""
    w, h = map(int, size.split("x"))
    s = min(w / 1280, h / 720)
    return (w - 1280 * s) / 2, (h - 720 * s) / 2, 1280 * s, 720 * s


def screenshots(out, sizes=SIZES):
    """Every screen drawn at each size into `out`: {(screen, size): png}."""
    shots, lines = {}, []

    def shoot(name):
        for size in sizes:
            shots[(name, size)] = os.path.join(out, f"{name.replace(' ', '_')}_{size}.png")
            lines.append(f"screenshot {shots[(name, size)]} {size}")
    lines += ["tick 1", "tick 40"]
    shoot("splash")
    lines += ["tick 37", "tick 40", "show menuz", "tick 12"]
    shoot("menu")
    lines += ["show intro", "tick 12"]
    shoot("intro")
    lines += ["tap startBtn2", "tick 4"]
    for r in ROOMS:
        lines += [f"show {r}", "tick 12"]
        shoot(r)
    for v in VIEWS:
        lines += ["show b", "tick 12", f"view {v}", "tick 3"]
        shoot("view " + v)
    lines += ["show end", "tick 40"]
    shoot("end")
    script = os.path.join(out, "seams.st")
    with open(script, "w") as fh:
        fh.write("\n".join(lines) + "\n")
    subprocess.run([GAME, "--headless", "--data-dir", os.path.join(out, "data"), "--script", script], check=True,
                   stdout=subprocess.DEVNULL)
    return shots


def steps(shots):
    """[(screen, size, edge, largest step, luma inside and outside there, its pixel along the edge, median step)]
    of every screen's edges."""
    rows = []
    by_size = {}
    for (name, size), png in shots.items():
        by_size.setdefault(size, []).append((name, png))
    for size, items in by_size.items():
        x, y, w, h = stage_pixels(size)
        out = subprocess.run([tool(), "-e", f"{x:.3f},{y:.3f},{w:.3f},{h:.3f}"] + [p for _, p in items], capture_output=True,
                             text=True, check=True).stdout
        names = {p: n for n, p in items}
        for line in out.splitlines():
            png, edge, step, inside, outside, at, median = line.rsplit(" ", 6)
            rows.append((names[png], size, edge, float(step), float(inside), float(outside), int(at), float(median)))
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sizes", default=",".join(SIZES))
    ap.add_argument("--keep", help="keep the screenshots in this folder")
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        out = a.keep or tmp
        os.makedirs(out, exist_ok=True)
        rows = steps(screenshots(out, a.sizes.split(",")))
    over = 0
    for row in sorted(rows, key=lambda r: -r[7]):
        name, size, edge, step, inside, outside, at, median = row
        mark = "  over" if faulty(row) else ""
        over += bool(mark)
        print(f"{name:18} {size:9} {edge:6} median {median:4.1f}  most {step:5.1f} (inside {inside:5.1f}, "
              f"outside {outside:5.1f}, at {at}){mark}")
    print(f"{len(rows)} edges, {over} over a median step of {MAX_MEDIAN} or a step of {MAX_STEP} levels")
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
