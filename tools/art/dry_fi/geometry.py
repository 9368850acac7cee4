#!/usr/bin/env python3
"""Geometry of rooms f-i and the river view: bones clear of the slab and the HUD, gates over what they cover,
the pipe stubs at the solution's open ends. Run by tools/art/check.py (importing the generators builds them)."""
import json
import math
import os
import sys

import build_json as B

fails = 0


def ok(cond, what):
    global fails
    if not cond:
        print("FAIL " + what)
        fails += 1


def syms():
    return json.load(open(os.path.join(B.SYM, "dry_fi.json")))["symbols"]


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


def rect_box(x, y, w, h):
    return (x, y, x + w, y + h)


def room_g(S):
    G = B.gen_g
    dark = S["g_darkBtn"]["hit"][0]["rect"]
    dark_box = rect_box(*dark)
    for what, box in [("book", rect_box(*G.LECTERN)), ("lock 1", rect_box(*G.LOCK)), ("note", rect_box(*G.NOTE)),
                      ("crawl-hole", rect_box(*G.HOLE))]:
        ok(inside(box, dark_box), f"g darkness covers the {what}")
        ok(not overlap(box, circle_box(1216, 300)), f"g {what} clear of the right arrow")
        ok(box[3] <= 572, f"g {what} inside the room area")
    for d in ("Up", "Down"):
        ok(S[f"g_wheel{d}Img"]["w"] >= 72 and S[f"g_wheel{d}Img"]["h"] >= 72, f"g wheel {d.lower()} arrows at least 72 across")
    ok(S["g_lockLeverBtn"]["hit"][0]["rect"][2] >= 72, "g lock lever at least 72 across")
    cols = G.COLS
    ok(all(b - a >= 76 for a, b in zip(cols, cols[1:])), "g wheel arrows do not overlap")
    book = S["bookMc66768_133"]
    ok(book["frames"] == 72 and book["labels"]["end"] == 72, "g book has 72 frames, 72 labelled end")
    ok(any(c.get("name") == "hit" and "frames" not in c for c in book["children"]), "g book hit on all frames")


def room_h(S):
    H = B.gen_h
    gate = rect_box(*H.ARCH)
    for item, (x, y) in H.ITEMS.items():
        ok(inside((x - 36, y - 36, x + 36, y + 36), gate), f"h floodgate covers {item}")
        ok(not overlap((x - 36, y - 36, x + 36, y + 36), circle_box(*H.DOWN)), f"h {item} clear of the down arrow")
    ok(inside(circle_box(*H.DOWN), gate), "h floodgate covers the down arrow")
    raised = (H.ARCH[0], H.ARCH[1], H.ARCH[0] + H.ARCH[2], H.ARCH[1] + 150)
    ok(all(not overlap(raised, (x - 36, y - 36, x + 36, y + 36)) for x, y in H.ITEMS.values())
       and not overlap(raised, circle_box(*H.DOWN)), "h raised gate leaves the stair free")
    for a in (circle_box(64, 300), circle_box(1216, 300)):
        ok(not overlap(a, gate), "h side arrows clear of the floodgate")


def room_i(S):
    I = B.gen_i
    cave = rect_box(*I.CAVE)
    sluice = rect_box(*I.SLUICE)
    ok(inside(sluice, cave), "i dark river covers the sluice box")
    lit_top = I.CAVE[1] + 300
    ok(sluice[3] < lit_top, "i lit river leaves the sluice box clear")
    for name, (tx, ty) in (("left", I.TORCH_L), ("right", I.TORCH_R)):
        box = (tx - 44, ty - 20, tx + 44, ty + 130)
        ok(not overlap(box, sluice), f"i {name} torch clear of the sluice box")
        ok(box[2] - box[0] >= 72, f"i {name} torch at least 72 across")
    for a in (circle_box(*I.DOWN), circle_box(64, 300)):
        ok(not overlap(a, cave) and not overlap(a, sluice), "i arrows clear of the river")


def view_river(S):
    V = B.gen_view
    plate = rect_box(*V.PLATE)
    axe = (V.AXE[0] - 36, V.AXE[1] - 36, V.AXE[0] + 36, V.AXE[1] + 36)
    ok(inside(axe, plate), "view sluice plate covers the pick axe")
    ok(inside(axe, rect_box(*V.NICHE)), "view pick axe lies in the niche")
    water = (V.SPOUT_X - 30, V.NICHE[1], V.SPOUT_X + 30, V.NICHE[1] + V.NICHE[3])
    ok(not overlap((water[0] + 14, water[1], water[2] - 14, water[3]), axe), "view pouring water clear of the pick axe")
    raised = (V.PLATE[0], V.PLATE[1] - 48, V.PLATE[0] + V.PLATE[2], V.PLATE[1] + 2)
    ok(not overlap(raised, axe), "view raised plate leaves the pick axe free")
    lx, ly = V.LEVER
    for nm, y0 in (("up", ly - 144), ("down", ly - 16)):
        r = S[f"v_river_lever{nm.capitalize()}Btn"]["hit"][0]["rect"]
        box = (lx - 40 + r[0], y0 + r[1], lx - 40 + r[0] + r[2], y0 + r[1] + r[3])
        ok(not overlap(box, plate), f"view lever hit ({nm}) off the plate")
        ok(inside(box, (80, 60, 1200, 560)), f"view lever hit ({nm}) inside the view area")
        ok(r[2] >= 72, f"view lever hit ({nm}) at least 72 across")
    ok(inside((V.GRID[0] - 40, V.GRID[1] - 40, V.GRID[0] + 540, V.GRID[1] + 340), (80, 60, 1200, 560)), "view grid and stubs inside the view area")
    # the painted stubs meet exactly the open ends of the solved segments on the grid's rim
    ends = {"elbow": "NE", "tee": "WES", "straight": "WE"}
    turn = {"N": "E", "E": "S", "S": "W", "W": "N"}
    open_ends = set()
    for i, (kind, rot) in enumerate(V.SEGMENTS):
        for e in ends[kind]:
            for _ in range(rot // 90):
                e = turn[e]
            r, c = divmod(i, 5)
            nr, nc = r + {"N": -1, "S": 1}.get(e, 0), c + {"W": -1, "E": 1}.get(e, 0)
            if 0 <= nr < 3 and 0 <= nc < 5:
                j = nr * 5 + nc
                kind2, rot2 = V.SEGMENTS[j]
                back = {"N": "S", "S": "N", "E": "W", "W": "E"}[e]
                ends2 = set()
                for e2 in ends[kind2]:
                    for _ in range(rot2 // 90):
                        e2 = turn[e2]
                    ends2.add(e2)
                ok(back in ends2, f"view s{i + 1} end {e} meets s{j + 1}")
            else:
                open_ends.add((i, e))
    ok(open_ends == set(V.STUBS), "view stubs sit exactly at the open ends of the solution")


def main():
    S = syms()
    for check in (room_f, room_g, room_h, room_i, view_river):
        check(S)
    print(f"rooms f-i geometry: {fails} failures")
    sys.exit(1 if fails else 0)


if __name__ == "__main__":
    main()
