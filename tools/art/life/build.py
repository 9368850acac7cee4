#!/usr/bin/env python3
"""Ambient life and visible progress: the pictures and symbols the rooms' effects draw with
(content/symbols/life.json), and the placements each dry room and the river view include
(content/symbols/life/*.json).

Ambient life moves by itself (src/navigation: torch_flicker, dust_motes, pickup_twinkles): every picture here is
drawn once per scale and only moved, faded or swapped, never scaled, so the window repaints small rectangles
and rasterizes nothing new while a room lives. Visible progress (src/puzzles/progress_scenery.cpp) shows the
children `lit1`..`litN` of a clip as the record fills: the gatehouse's sight glasses, the idol's eyes, the water in
the closed pipe circuit.

Where things stand comes from the rooms' own generators where they name it (rooms f-i and the river view);
rooms a-e draw their torches at literal places (kit.stone.torch_bracket calls), copied here.
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "dry_fi"))

import gen_f  # noqa: E402
import gen_g  # noqa: E402
import gen_h  # noqa: E402
import gen_i  # noqa: E402
import gen_view  # noqa: E402

from kit import *  # noqa: E402,F401,F403
from kit import out  # noqa: E402
from kit.symbols import clip_sym, image_sym, place  # noqa: E402

SYMBOLS = {}
DRY = "abcdefghi"


def image(sid, svg, w, h, x=0, y=0):
    """Every picture here is decoration: it never takes a press."""
    SYMBOLS[sid] = image_sym(svg.save("life/" + sid + ".svg"), x, y, w, h, "none")
    return sid


def clip(sid, children, frames=1):
    SYMBOLS[sid] = clip_sym(children, frames)
    return sid


# ---------------------------------------------------------------- torches
# (room, x, base of the flame, flame width, flame height, art class); the class says when the torch burns
BRACKET = (40, 64)   # kit.stone.torch_bracket: flame from y - 52 to y + 12
SMALL = (26, 50)     # kit.light.flame as rooms f and h call it
TORCHES = ([("a", 250, 212, *BRACKET), ("a", 1030, 212, *BRACKET), ("b", 1226, 140, *BRACKET),
            ("d", 360, 202, *BRACKET), ("d", 1180, 162, *BRACKET), ("e", 280, 192, *BRACKET), ("e", 800, 192, *BRACKET)]
           + [("f", x, 180, *SMALL) for x in (380, 900)]
           + [("h", x, y + 2, *SMALL) for x, y in gen_h.TORCHES])
# torches that burn only once lit; their flames flicker already (a tweened clip): only their light breathes
LIT_ONLY = ([("g", x, y + 2, "lifeTorchLit_dark1") for x, y in gen_g.SCONCES]
            + [("i", gen_i.TORCH_L[0], gen_i.TORCH_L[1] + 34, "lifeTorchLit_torch1"),
               ("i", gen_i.TORCH_R[0], gen_i.TORCH_R[1] + 34, "lifeTorchLit_torch2")])
GLOW_R = 120


def torch_glow():
    """The light a flame throws on the wall round it; its alpha breathes with the flame."""
    s = Svg(2 * GLOW_R, 2 * GLOW_R)
    s.add(radial_layers(GLOW_R, GLOW_R, GLOW_R, GLOW_R, [(0, "#ffd27a", 0.34), (0.3, GLOW, 0.16), (1, GLOW, 0)]))
    return s


def flame_tongue(w, h, lean, stretch, k):
    """One pose of a flame over the painted one: a touch wider and taller, so the painted flame stays under it."""
    W, H = w * 2, h * 1.5
    s = Svg(W, H)
    by, cx = H - 2, W / 2
    outer = s.lin(f"o{k}", 0, 1, 0, 0, [(0, "#c2410c"), (0.45, "#ff8a1f"), (1, "#ffd27a")])
    inner = s.lin(f"i{k}", 0, 1, 0, 0, [(0, "#ffb347"), (1, "#fff3c4")])
    s.add(path(flame_path(cx, by, w * 1.08, h * stretch, lean), outer))
    s.add(path(flame_path(cx, by - 2, w * 0.55, h * stretch * 0.6, lean * 0.5), inner))
    return s, W, H


def torch_symbols():
    glow = image("lifeTorchGlow", torch_glow(), 2 * GLOW_R, 2 * GLOW_R, -GLOW_R, -GLOW_R)
    for name, (w, h) in (("", BRACKET), ("Small", SMALL)):
        kids = [place(glow, "glow")]
        for k, (lean, stretch) in enumerate([(-0.16, 1.04), (0.12, 1.12), (0.02, 0.96)]):
            svg, W, H = flame_tongue(w, h, lean * w, stretch, k)
            sid = image(f"lifeFlame{name or 'Bracket'}{k + 1}", svg, W, H, -W / 2, -H + 2)
            kids.append(place(sid, f"flame{k + 1}", visible=k == 0))
        SYMBOLS["lifeTorch" + name] = {**clip_sym(kids, 2), "class": "lifeTorch"}
    # the art class says when it burns (src/navigation/torch_flicker.cpp)
    for cls in ("lifeTorchLit_dark1", "lifeTorchLit_torch1", "lifeTorchLit_torch2"):
        SYMBOLS[cls] = clip_sym([place(glow, "glow")], 2)


def torch_placements(room):
    kids = []
    for r, x, y, w, h in TORCHES:
        if r == room:
            kids.append(place("lifeTorch" if (w, h) == BRACKET else "lifeTorchSmall", x=x, y=y))
    for r, x, y, cls in LIT_ONLY:
        if r == room:
            kids.append(place(cls, x=x, y=y))
    return kids


# ---------------------------------------------------------------- dust motes
# where the air of each room is open enough for dust to show: x0, y0, x1, y1 (above the floor, off the HUD)
AIR = {"a": (150, 90, 1130, 430), "b": (120, 80, 1160, 420), "c": (120, 90, 1000, 380), "d": (140, 90, 1140, 420),
       "e": (120, 90, 1160, 420), "f": (160, 60, 1120, 360), "g": (140, 90, 1140, 430), "h": (120, 80, 1160, 440),
       "i": (120, 80, 1160, 440)}
MOTES = 7


def mote(r, core="#fff1cf", halo="#f6d9a0"):
    s = Svg(4 * r, 4 * r)
    s.add(radial_layers(2 * r, 2 * r, 2 * r, 2 * r, [(0, core, 0.85), (0.4, halo, 0.45), (1, halo, 0)], step=12))
    return s


def mote_symbols():
    for k, r in enumerate((2, 3), 1):
        image(f"lifeMote{k}", mote(r), 4 * r, 4 * r, -2 * r, -2 * r)
    # the courtyard lies open to the night: fireflies over the jungle wall rather than dust
    for k, r in enumerate((3, 4), 1):
        image(f"lifeFirefly{k}", mote(r, "#f4ffb0", "#b8e86a"), 4 * r, 4 * r, -2 * r, -2 * r)


def mote_placements(room):
    rng = random.Random("life motes " + room)
    x0, y0, x1, y1 = AIR[room]
    kind = "lifeFirefly" if room == "f" else "lifeMote"
    kids = [place(f"{kind}{1 + (k % 2)}", f"mote{k + 1}", x=round(rng.uniform(x0, x1)), y=round(rng.uniform(y0, y1)))
            for k in range(MOTES)]
    cls = "lifeMotesLit_dark1" if room == "g" else "lifeMotes"  # the guard room's dust shows once its torches burn
    sid = f"lifeMotes_{room}"
    SYMBOLS[sid] = {**clip_sym(kids, 2), "class": cls}
    return [place(sid)]


# ---------------------------------------------------------------- pickup twinkles
SPARKS = 6


def spark(r):
    s = Svg(2 * r, 2 * r)
    s.add(radial_layers(r, r, r * 0.55, r * 0.55, [(0, "#fff6d8", 0.5), (1, "#ffd27a", 0)], step=10))
    s.add(f'<polygon points="{star4(r, r, r * 0.95, 0.16)}" fill="#fff8e4"/>')
    s.add(circle(r, r, r * 0.14, "#ffffff"))
    return s


def twinkle_symbols():
    small = image("lifeSparkSmall", spark(9), 18, 18, -9, -9)
    large = image("lifeSparkLarge", spark(15), 30, 30, -15, -15)
    clip("lifeSpark", [place(small, "small"), place(large, "large")])
    clip("lifeTwinkles", [place("lifeSpark", f"spark{k + 1}", visible=False) for k in range(SPARKS)], 2)


# ---------------------------------------------------------------- the gatehouse's sight glasses
WINCH = (236, 300)   # gen_h.room's winch: its three pipes at x - 40, x, x + 40 run from y + 30 into the floor


GLASS_TOP = WINCH[1] + 54


def glass_height(k):
    return gen_h.FLOOR_Y + 14 + k * 8 - GLASS_TOP


def sight_glass(k, full):
    h = glass_height(k)
    s = Svg(16, h + 16)
    if not full:
        s.add(rect(1, 1, 14, h, "#0c0a08", 5, OUTLINE, 2))
        s.add(rect(4, 4, 3, h - 6, "#5a5040", 1.5, extra=fo(0.35)))
        return s
    water = s.lin("w", 0, 0, 1, 0, [(0, "#1f8a8e"), (0.45, "#a8f4e8"), (1, "#145e6a")])
    s.add(rect(1, 1, 14, h, water, 5, OUTLINE, 2))
    s.add(rect(4, 4, 3, h - 6, "#e8fffa", 1.5, extra=fo(0.55)))
    for j, by in enumerate((0.25, 0.52, 0.8)):
        s.add(circle(9 + (j % 2) * 2, h * by, 1.8, "#e8fffa", extra=fo(0.7)))
    s.add(ellipse(8, h + 9, 8, 3, "#6fd8cc", extra=fo(0.5)))
    return s


def gauges_symbols():
    wx, _ = WINCH
    kids = []
    for k, px in enumerate((wx - 40, wx, wx + 40)):
        h = glass_height(k)
        kids.append(place(image(f"lifeGlassEmpty{k + 1}", sight_glass(k, False), 16, h + 16), x=px - 8, y=GLASS_TOP))
        kids.append(place(image(f"lifeGlassFull{k + 1}", sight_glass(k, True), 16, h + 16), f"lit{k + 1}", x=px - 8,
                          y=GLASS_TOP, visible=False))
    clip("lifeSluiceGauges", kids, 2)


# ---------------------------------------------------------------- the idol's eyes
EYES = [(517, 192), (583, 192)]   # room e's idol: its carved eyes, arcs from x - 17 to x + 17 on y + 4


def idol_eyes(level):
    x0, y0 = 470, 160
    s = Svg(160, 70)
    halo = [(0, "#fff3b0", 0.26 * level), (0.5, "#9fe37a", 0.12 * level), (1, "#9fe37a", 0)]
    for ex, ey in EYES:
        cx, cy = ex - x0, ey - y0
        s.add(radial_layers(cx, cy + 2, 16 + 8 * level, 9 + 5 * level, halo, step=8))
        s.add(path(f"M{cx - 16},{cy + 4} q16,-9 32,0 q-16,5 -32,0 Z", mix("#6a7a3a", "#d8ff9a", level / 3)))
        s.add(path(f"M{cx - 10},{cy + 3} q10,-5 20,0", stroke="#fffbe0", sw=1 + level * 0.6, extra=so(0.4 + 0.2 * level)))
    return s


def eyes_symbols():
    kids = [place(image(f"lifeIdolEyes{k}", idol_eyes(k), 160, 70), f"lit{k}", x=470, y=160, visible=False)
            for k in (1, 2, 3)]
    clip("lifeIdolEyes", kids, 2)


# ---------------------------------------------------------------- water in the closed pipe circuit
def pipe_water():
    """The water of the solved wall: every segment at its position 1 (gen_view.SEGMENTS) and every stub."""
    V = gen_view
    x0, y0, w, h = 230, 90, 700, 400
    s = Svg(w, h)
    c = V.CELL / 2
    base = {"elbow": f"M{c},0 L{c},{c - 22} Q{c},{c} {c + 22},{c} L{V.CELL},{c}",
            "tee": f"M0,{c} L{V.CELL},{c} M{c},{c} L{c},{V.CELL}",
            "straight": f"M0,{c} L{V.CELL},{c}"}
    runs = []
    for i, (kind, rot) in enumerate(V.SEGMENTS):
        cx, cy = V.cell_centre(i)
        runs.append((base[kind], f"translate({cx - c - x0},{cy - c - y0}) rotate({rot} {c} {c})"))
    ix = V.PANEL[0] + 24 + 140
    for cell, side in V.STUBS:
        cx, cy = V.cell_centre(cell)
        ex, ey = {"N": (cx, cy - c), "S": (cx, cy + c), "W": (cx - c, cy), "E": (cx + c, cy)}[side]
        dx, dy = {"N": (0, -1), "S": (0, 1), "W": (-1, 0), "E": (1, 0)}[side]
        if (cell, side) == V.INLET:
            d = f"M{ix},{ey} L{ex},{ey}"
        elif (cell, side) == V.OUTLET:
            sx = V.SPOUT_X
            d = f"M{ex},{ey} L{sx - 18},{ey} Q{sx},{ey} {sx},{ey + 18} L{sx},{V.NICHE[1] - 8}"
        else:
            d = f"M{ex},{ey} L{ex + dx * 34},{ey + dy * 34}"
        runs.append((d, f"translate({-x0},{-y0})"))
    for width, colour, a in ((12, "#0b2e3a", 0.55), (8, "#2f8f8c", 0.95), (3, "#c8fff4", 0.8)):
        for d, t in runs:
            s.add(f'<path d="{d}" transform="{t}" fill="none" stroke="{colour}" stroke-width="{width}" '
                  f'stroke-linecap="round" stroke-linejoin="round" stroke-opacity="{a}"/>')
    return s, x0, y0, w, h


def pipes_symbols():
    svg, x0, y0, w, h = pipe_water()
    clip("lifePipeWater", [place(image("lifePipeWaterImg", svg, w, h), "lit1", x=x0, y=y0, visible=False)], 2)


# ---------------------------------------------------------------- the files
PROGRESS = {"e": [place("lifeIdolEyes")], "h": [place("lifeSluiceGauges")]}


def main():
    torch_symbols()
    mote_symbols()
    twinkle_symbols()
    gauges_symbols()
    eyes_symbols()
    pipes_symbols()
    for room in DRY:
        # progress first (it is scenery), then the light and the air, and the twinkles over the pickups
        kids = PROGRESS.get(room, []) + torch_placements(room) + mote_placements(room) + [place("lifeTwinkles")]
        for k in kids:
            k["frames"] = [room, room]
        out.write_json(f"symbols/life/{room}.json", {"children": kids})
    out.write_json("symbols/life/views.json", {"children": [
        place("lifePipeWater", frames=["riverPuzzle", "riverPuzzle"]),
        place("lifeTwinkles", "viewTwinkles", frames=[2, 6]),
    ]})
    out.write_json("symbols/life.json", {"symbols": dict(sorted(SYMBOLS.items()))})


if __name__ == "__main__":
    main()
