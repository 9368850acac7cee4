#!/usr/bin/env python3
"""Checks the whole content library the way the game and its players need it.

    python3 tools/art/check.py [--content DIR]

Structure: every reference resolves, spans and labels lie inside their clip, each picture's viewBox is its
box and uses no filter or element opacity, no picture file is left unused; each room keeps its fades on top.
Geometry: the rooms' own placement rules (rooms f-i: tools/art/dry_fi/geometry.py). Sizes at phone scale are
held by tools/art/test_art.py. Prints the faults and exits 1 if there are any.
"""
import argparse
import json
import os
import re
import subprocess
import sys

import raster_tool

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
ROOMS = "abcdefghijklmnopqrstu"


def read_json(path):
    with open(path) as fh:
        return json.load(fh)


def load(content):
    lib = read_json(os.path.join(content, "library.json"))
    symbols = {}
    for rel in lib["symbolFiles"]:
        symbols.update(read_json(os.path.join(content, rel))["symbols"])
    return lib, symbols


def children(content, sym):
    """A clip's placements with its includes spliced in."""
    out = []
    for c in sym.get("children", []):
        if "include" in c:
            out += children(content, read_json(os.path.join(content, c["include"])))
        else:
            out.append(c)
    return out


def structure(content, symbols):
    errors = []
    used = set()
    for sid, s in symbols.items():
        kind = s["kind"]
        if kind == "image":
            used.add(s["svg"])
            p = os.path.join(content, s["svg"])
            if not os.path.exists(p):
                errors.append(f"{sid}: no file {s['svg']}")
                continue
            with open(p) as fh:
                text = fh.read()
            vb = re.search(r'viewBox="0 0 ([\d.]+) ([\d.]+)"', text)
            if not vb or (float(vb.group(1)), float(vb.group(2))) != (s["w"], s["h"]):
                errors.append(f"{sid}: viewBox differs from {s['w']} x {s['h']}")
            if "<filter" in text or re.search(r"[\s\"]opacity=", text) or "<pattern" in text:
                errors.append(f"{sid}: filter, pattern or element opacity in {s['svg']}")
        elif kind == "button":
            for look in ("up", "down"):
                if look in s and s[look] not in symbols:
                    errors.append(f"{sid}: no symbol {s[look]} for its {look} look")
        elif kind == "clip":
            n = s.get("frames", 1)
            labels = s.get("labels", {})
            for lb, fr in labels.items():
                if not 1 <= fr <= n:
                    errors.append(f"{sid}: label {lb} at {fr} outside 1..{n}")
            for c in children(content, s):
                if c["symbol"] not in symbols:
                    errors.append(f"{sid}: no symbol {c['symbol']}")
                span = [labels.get(v, v) for v in c.get("frames", [1, n])]
                if not all(isinstance(v, int) for v in span) or not 1 <= span[0] <= span[1] <= n:
                    errors.append(f"{sid}: {c.get('name', c['symbol'])} spans {c.get('frames')} outside 1..{n}")
    for dirpath, _, files in os.walk(os.path.join(content, "art")):
        for name in files:
            rel = os.path.relpath(os.path.join(dirpath, name), content)
            if rel.endswith(".svg") and rel not in used and rel != "art/icon.svg":
                errors.append(f"{rel}: drawn but no symbol shows it")
    # what a wide window shows round the stage is drawn: each room's background, the views' backdrop, the fades
    wide = (-200, -120, 1480, 840)
    covers = [read_json(os.path.join(content, "symbols", "rooms", r + ".json"))["children"][0]["symbol"] for r in ROOMS]
    for sid in covers + ["viewBackground", "commonFadeOutBlack", "commonFadeInBlack", "shellMenuSky", "shellIntroCourtyard",
                         "shellEndDawn", "shellSplashSky", "shellBootScreen"]:
        s = symbols.get(sid, {})
        box = (s.get("x", 0), s.get("y", 0), s.get("x", 0) + s.get("w", 0), s.get("y", 0) + s.get("h", 0))
        if box[0] > wide[0] or box[1] > wide[1] or box[2] < wide[2] or box[3] < wide[3]:
            errors.append(f"{sid}: does not cover what a wide window shows ({box} against {wide})")
    for r in ROOMS:
        kids = children(content, read_json(os.path.join(content, "symbols", "rooms", r + ".json")))
        names = [k.get("name") for k in kids]
        if names[-2:] != ["fadein" + r, "fade" + r]:
            errors.append(f"room {r}: its fades are not on top")
        for k in kids:
            if k.get("frames") != [r, r]:
                errors.append(f"room {r}: {k.get('name', k['symbol'])} stands on {k.get('frames')}")
    return errors


# gates and curtains shut over what they hide: (picture, rectangles in stage space it must cover opaquely)
COVERS = {
    "o_door_shut": [(592, 22, 96, 96)],                                            # the up arrow to "s"
    "s_vines_curtain": [(592, 22, 96, 96), (524, 170, 72, 72), (692, 232, 72, 72), (570, 316, 72, 72)],
}
TOOL = os.path.join(HERE, "..", "..", "build", "art-raster")


def covers(content, symbols):
    """Each shut look is opaque over what it covers (rasterized by librsvg through tools/art/raster.c)."""
    if not os.path.exists(TOOL) or os.path.getmtime(TOOL) < os.path.getmtime(os.path.join(HERE, "raster.c")):
        r = raster_tool.build(TOOL, capture=True)
        if r.returncode:
            return [f"covers not checked: building tools/art/raster.c failed: {r.stderr.strip()[:200]}"]
    errors = []
    for sid, rects in COVERS.items():
        s = symbols[sid]
        for x, y, w, h in rects:
            out = subprocess.run([TOOL, "-a", f"{round(x - s['x'])},{round(y - s['y'])},{w},{h}", os.path.join(content, s["svg"])],
                                 capture_output=True, text=True, check=True).stdout.split()
            if int(out[-1]) < 252:
                errors.append(f"{sid}: not opaque over {x},{y},{w},{h} (least alpha {int(out[-1]) / 255:.2f})")
    return errors


def geometry(content):
    """The generators' own geometry rules, read against the content checked."""
    env = dict(os.environ, ST_ART_CONTENT=os.path.abspath(content), PYTHONPATH=HERE)
    d = os.path.join(HERE, "dry_fi")
    r = subprocess.run([sys.executable, "-B", "geometry.py"], cwd=d, env=env, capture_output=True, text=True)
    if r.returncode == 0:
        return []
    return [line for line in r.stdout.splitlines() if line.startswith("FAIL")] or ["geometry: " + r.stderr.strip()]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=CONTENT)
    a = ap.parse_args()
    _, symbols = load(a.content)
    errors = structure(a.content, symbols) + covers(a.content, symbols) + geometry(a.content)
    for e in errors:
        print(e)
    print(f"{len(symbols)} symbols: {'ok' if not errors else str(len(errors)) + ' faults'}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
