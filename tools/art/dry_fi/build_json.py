#!/usr/bin/env python3
"""Writes the symbols of rooms f-i and the river view (content/symbols/dry_fi.json) and their placement files.

Run the gen_*.py art generators first (this script imports them and regenerates the SVGs)."""
import json
import os

import gen_f

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
SYM = os.path.join(ROOT, "content", "symbols")
symbols = {}


def image(sid, svg, w, h, hit="none", x=0, y=0):
    s = {"kind": "image", "svg": svg, "x": x, "y": y, "w": w, "h": h}
    if hit != "alpha":
        s["hit"] = hit
    symbols[sid] = s
    return sid


def button(sid, up, down=None, hit=None):
    s = {"kind": "button", "up": up}
    if down:
        s["down"] = down
    if hit is not None:
        s["hit"] = hit
    symbols[sid] = s
    return sid


def clip(sid, children, frames=1, labels=None, stops=None):
    s = {"kind": "clip", "frames": frames}
    if labels:
        s["labels"] = labels
    if stops:
        s["stops"] = stops
    s["children"] = children
    symbols[sid] = s
    return sid


def pl(symbol, name=None, x=0, y=0, frames=None, **kw):
    p = {"symbol": symbol}
    if name:
        p["name"] = name
    if frames:
        p["frames"] = frames
    p["x"], p["y"] = round(x, 1), round(y, 1)
    p.update(kw)
    return p


def room_file(rel, label, children):
    for c in children:
        c["frames"] = [label, label]
    write(os.path.join(SYM, rel), {"children": children})


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def fades(label):
    return [pl("fadeInClip", "fadein" + label), pl("fade1copy_227", "fade" + label)]


# ---------------------------------------------------------------- room f
# seven bones scattered on the flagstones: (x, y, rotation, scale)
BONES = [(100, 470, -35, 1.0), (520, 535, 4, 0.8), (800, 505, -25, 1.0), (940, 400, 80, 0.85),
         (1210, 480, 55, 0.95), (700, 296, 2, 0.75), (1020, 530, -10, 0.9)]


def room_f():
    a = gen_f.build()
    image("f_bg", a["bg"], 1280, 720)
    rx, ry = gen_f.MOUTH
    sw, sh = 2 * rx + 4, 2 * ry + 4
    image("f_wellShaftImg", a["shaft"], sw, sh, hit=[{"ellipse": [sw / 2, sh / 2, rx, ry]}])
    button("f_wellShaftBtn", "f_wellShaftImg", hit=[{"ellipse": [sw / 2, sh / 2, rx, ry]}])
    clip("_btnPresscopy23_276", [pl("f_wellShaftBtn", "btn1")])
    grx, gry = rx + 10, ry + 8
    gw, gh = 2 * grx + 8, 2 * gry + 8
    disc = [{"ellipse": [gw / 2, gry + 4, grx - 2, gry - 1]}]
    image("f_grateImg", a["grate"], gw, gh, hit=disc)
    button("f_grateBtn", "f_grateImg", hit=disc)
    clip("_btnPresscopy24_275", [pl("f_grateBtn", "btn1")])
    orx, ory = rx + 4, 40
    ow, oh = 2 * orx + 8, 2 * ory + 18
    image("f_grateOpenImg", a["grateOpen"], ow, oh)
    clip("waterHoleLocked_274", [
        pl("_btnPresscopy24_275", "grate", -gw / 2, -(gry + 4), frames=[1, 1]),
        pl("f_grateOpenImg", None, -ow / 2, -110 - (ory + 4), frames=[2, 2]),
    ], frames=2)
    x, y, w, h = gen_f.SLAB
    image("f_platformImg", a["platform"], w, h)
    clip("f_platform", [pl("f_platformImg")])
    bx, by, bw, bh = gen_f.BLOCK
    image("f_blockImg", a["block"], bw, bh)
    image("f_blockOpenImg", a["blockOpen"], bw + 96, bh)
    clip("f_blockDisk", [pl("f_blockOpenImg"), pl("Item_6_175", None, 16 + (bw - 42) / 2, 48 + (bh - 62) / 2)])
    clip("f_stoneSet", [pl("f_blockImg"), pl("f_blockDisk", "disk", visible=False)])
    image("f_boneImg", a["bone"], 128, 48, hit="alpha", x=-64, y=-24)
    clip("boneDrag_280", [pl("f_boneImg", "skull")])
    clip("f_bones", [pl("boneDrag_280", f"bone{i + 1}", bx_, by_, rotation=r, scale=sc)
                     for i, (bx_, by_, r, sc) in enumerate(BONES)])
    cx, cy = gen_f.WELL
    room_file("rooms/f.json", "f", [
        pl("f_bg", "f_bg"),
        pl("_btnPresscopy23_276", "f_wayDown", cx - sw / 2, cy - sh / 2),
        pl("waterHoleLocked_274", "f_well", cx, cy),
        pl("f_platform", "platform1", x, y),
        pl("f_stoneSet", "stoneSet1", bx, by),
        pl("leftArrowBtn_234", "f_left", 64, 300),
        pl("downArrowBtn_254", "f_down", 640, 512),
    ] + fades("f"))
    room_file("rooms/f_top.json", "f", [pl("f_bones", "bones")])


if __name__ == "__main__":
    room_f()
    write(os.path.join(SYM, "dry_fi.json"), {"symbols": symbols})
    print(len(symbols), "symbols")
