#!/usr/bin/env python3
"""Checks the flooded content: symbol references, frame spans, viewBox = w x h, and that each shut
look is opaque over the controls it covers (rasterized with rsvg-convert)."""
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
C = os.path.normpath(os.path.join(HERE, "..", "..", "..", "content"))
COMMON = {"rightArrow_221", "leftArrowBtn_234", "upArrowBtn_224", "downArrowBtn_254", "fade1copy_227", "fadeInClip"}
LABELS = {c: 16 + i for i, c in enumerate("jklmnopqrstu")}

# (gate image, covered rectangles x, y, w, h in the image's local space = stage space here)
COVERS = {
    "o_door_shut": [(592, 22, 96, 96)],                                            # up arrow to "s"
    "s_vines_curtain": [(592, 22, 96, 96), (524, 170, 72, 72), (692, 232, 72, 72), (570, 316, 72, 72)],
}


def main():
    syms = json.load(open(os.path.join(C, "symbols", "flooded.json")))["symbols"]
    errors = []
    known = set(syms) | COMMON

    def ref(sid, where):
        if sid not in known and not sid.startswith("Item"):
            errors.append(f"{where}: unknown symbol {sid}")

    for sid, s in syms.items():
        if s["kind"] == "image":
            p = os.path.join(C, s["svg"])
            if not os.path.exists(p):
                errors.append(f"{sid}: missing {s['svg']}")
                continue
            vb = re.search(r'viewBox="0 0 ([\d.]+) ([\d.]+)"', open(p).read())
            if not vb or (float(vb.group(1)), float(vb.group(2))) != (s["w"], s["h"]):
                errors.append(f"{sid}: viewBox differs from {s['w']}x{s['h']}")
        elif s["kind"] == "button":
            ref(s["up"], sid)
            if "down" in s:
                ref(s["down"], sid)
        elif s["kind"] == "clip":
            n = s.get("frames", 1)
            for p in s.get("children", []):
                ref(p["symbol"], sid)
                fr = p.get("frames", [1, n])
                if not (1 <= fr[0] <= fr[1] <= n):
                    errors.append(f"{sid}: span {fr} outside 1..{n}")
    for label, frame in LABELS.items():
        kids = json.load(open(os.path.join(C, "symbols", "rooms", label + ".json")))["children"]
        names = [k.get("name") for k in kids]
        for k in kids:
            ref(k["symbol"], f"room {label}")
            if k.get("frames") != [label, label]:
                errors.append(f"room {label}: {k['symbol']} frames {k.get('frames')}")
        for need in ("fade" + label, "fadein" + label):
            if need not in names:
                errors.append(f"room {label}: no {need}")
        if names[-2:] != ["fadein" + label, "fade" + label]:
            errors.append(f"room {label}: fades are not on top")

    with tempfile.TemporaryDirectory() as tmp:
        for sid, rects in COVERS.items():
            s = syms[sid]
            out = os.path.join(tmp, "g.png")
            subprocess.run(["rsvg-convert", "-w", str(s["w"]), "-h", str(s["h"]), os.path.join(C, s["svg"]),
                            "-o", out], check=True)
            for x, y, w, h in rects:
                crop = f"{w}x{h}+{x - s['x']}+{y - s['y']}"
                mn = subprocess.run(["convert", out, "-crop", crop, "-alpha", "extract", "-format", "%[min]", "info:"],
                                    capture_output=True, text=True, check=True).stdout
                if float(mn) < 65535 * 0.99:
                    errors.append(f"{sid}: not opaque over {x},{y},{w},{h} (min alpha {float(mn) / 65535:.2f})")
    for e in errors:
        print(e)
    print(f"{len(syms)} symbols, {len(LABELS)} rooms: {'OK' if not errors else str(len(errors)) + ' problems'}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
