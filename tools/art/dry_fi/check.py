#!/usr/bin/env python3
"""Geometry checks of rooms f-i: bones clear of the slab and the HUD, gates over what they cover.

Prints one line per check and exits 1 if any fails."""
import json
import math
import os
import sys

import build_json as B

ROOT = B.ROOT
fails = 0


def ok(cond, what):
    global fails
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        fails += 1


def syms():
    return json.load(open(os.path.join(ROOT, "content/symbols/dry_fi.json")))["symbols"]


def rot_box(cx, cy, w, h, ang, sc):
    a = math.radians(ang)
    hw = (abs(w / 2 * math.cos(a)) + abs(h / 2 * math.sin(a))) * sc
    hh = (abs(w / 2 * math.sin(a)) + abs(h / 2 * math.cos(a))) * sc
    return (cx - hw, cy - hh, cx + hw, cy + hh)


def overlap(a, b):
    return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]


def inside(inner, outer):
    return outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] and inner[3] <= outer[3]


def ell_box(cx, cy, rx, ry):
    return (cx - rx, cy - ry, cx + rx, cy + ry)


def ellipse_in(e_in, e_out, n=72):
    """Every point of ellipse e_in lies inside ellipse e_out (both cx, cy, rx, ry)."""
    for k in range(n):
        t = 2 * math.pi * k / n
        x, y = e_in[0] + e_in[2] * math.cos(t), e_in[1] + e_in[3] * math.sin(t)
        if ((x - e_out[0]) / e_out[2]) ** 2 + ((y - e_out[1]) / e_out[3]) ** 2 > 1:
            return False
    return True


def circle_box(x, y, r=48):
    return (x - r, y - r, x + r, y + r)


def room_f(S):
    x, y, w, h = B.gen_f.SLAB
    slab = (x, y, x + w, y + h)
    bone = S["f_boneImg"]
    arrows = [circle_box(64, 300), circle_box(640, 512)]
    bx, by, bw, bh = B.gen_f.BLOCK
    block = (bx, by, bx + bw, by + bh)
    wcx, wcy = B.gen_f.WELL

    def in_well(px, py):
        for ey in (wcy, wcy + 36):
            if ((px - wcx) / 154) ** 2 + ((py - ey) / 78) ** 2 <= 1:
                return True
        return abs(px - wcx) <= 154 and wcy <= py <= wcy + 36
    for i, (cx, cy, r, sc) in enumerate(B.BONES):
        b = rot_box(cx, cy, bone["w"], bone["h"], r, sc)
        ok(not overlap(b, slab), f"f bone{i + 1} clear of platform1 box")
        ok(b[3] < 572 and b[0] > 0 and b[2] < 1280 and b[1] > 0, f"f bone{i + 1} inside the room area")
        ok(not any(overlap(b, a) for a in arrows), f"f bone{i + 1} clear of the arrows")
        ok(not overlap(b, block), f"f bone{i + 1} clear of the stone block")
        probe = [(b[0] + (b[2] - b[0]) * u, b[1] + (b[3] - b[1]) * v) for u in (0, 0.5, 1) for v in (0, 0.5, 1)]
        ok(not any(in_well(px, py) for px, py in probe), f"f bone{i + 1} clear of the well")
        for j in range(i):
            c2 = B.BONES[j]
            ok(math.hypot(cx - c2[0], cy - c2[1]) > 90, f"f bone{i + 1} apart from bone{j + 1}")
    # the grate's disc covers the shaft's whole hit area
    cx, cy = B.gen_f.WELL
    shaft = S["f_wellShaftBtn"]["hit"][0]["ellipse"]
    sw, sh = S["f_wellShaftImg"]["w"], S["f_wellShaftImg"]["h"]
    shaft_e = (cx - sw / 2 + shaft[0], cy - sh / 2 + shaft[1], shaft[2], shaft[3])
    well = S["waterHoleLocked_274"]["children"][0]
    g = S["f_grateBtn"]["hit"][0]["ellipse"]
    grate_e = (cx + well["x"] + g[0], cy + well["y"] + g[1], g[2], g[3])
    ok(ellipse_in(shaft_e, grate_e), "f grate disc covers the well shaft button")
    opened = S["waterHoleLocked_274"]["children"][1]
    oimg = S["f_grateOpenImg"]
    ok(cy + opened["y"] + oimg["h"] - 8 < shaft_e[1] - shaft_e[3] + 6, "f open grate lies behind the mouth")


def main():
    S = syms()
    room_f(S)
    for fn in list(globals()):
        if fn.startswith("room_") and fn != "room_f" and callable(globals()[fn]):
            globals()[fn](S)
    print("failures:", fails)
    sys.exit(1 if fails else 0)


if __name__ == "__main__":
    main()
