"""Room "b", the store yard: the shed (door, lock plate, chest 1 and its tags) and the supply crate."""
import math
import random

import symbols as sy
from common import *

DOOR = (430, 180, 300, 350)          # doorway x, y, w, h
TAG_X = [457, 506, 555, 605, 654, 703]
TAGS = [sy.moon, sy.wave, sy.sun, sy.star, sy.eye, sy.sun]
WOOD, WOOD_DK, WOOD_LT = "#7a5530", "#4a321c", "#a87a48"


def planks(x0, y0, x1, y1, w, base, rng, vertical=True, var=10, line=OUTLINE):
    out = [rect(x0, y0, x1 - x0, y1 - y0, base)]
    n = int((x1 - x0 if vertical else y1 - y0) / w + 0.999)
    for i in range(n):
        k = rng.uniform(-var, var)
        r, g, b = int(base[1:3], 16), int(base[3:5], 16), int(base[5:7], 16)
        c = "#%02x%02x%02x" % tuple(max(0, min(255, int(v + k))) for v in (r, g, b))
        if vertical:
            a = x0 + i * w
            bw = min(w, x1 - a)
            out.append(rect(a, y0, bw, y1 - y0, c))
            out.append(rect(a, y0, 2.5, y1 - y0, HI, extra=' fill-opacity="0.12"'))
            out.append(rect(a + bw - 2, y0, 2, y1 - y0, line, extra=' fill-opacity="0.55"'))
            for _ in range(2):
                gy = rng.uniform(y0 + 10, y1 - 10)
                out.append(path(f"M{f(a + 5)},{f(gy)} q{f(bw / 2)},{f(rng.uniform(-6, 6))} {f(bw - 10)},0",
                                stroke=line, sw=1.2, extra=' stroke-opacity="0.35"'))
        else:
            a = y0 + i * w
            bh = min(w, y1 - a)
            out.append(rect(x0, a, x1 - x0, bh, c))
            out.append(rect(x0, a, x1 - x0, 2.5, HI, extra=' fill-opacity="0.14"'))
            out.append(rect(x0, a + bh - 2, x1 - x0, 2, line, extra=' fill-opacity="0.55"'))
    return "".join(out)


def tag(cx, top, icon):
    out = [path(f"M{cx},{top - 8} L{cx},{top + 6}", stroke="#d8c8a0", sw=2)]
    out.append(rect(cx - 21, top + 4, 42, 52, "#c89a5e", rx=6, stroke=OUTLINE, sw=2.5))
    out.append(rect(cx - 18, top + 7, 36, 3, "#ffffff", extra=' fill-opacity="0.3"'))
    out.append(circle(cx, top + 11, 3, "#3a2616"))
    out.append(icon(cx, top + 34, 15))
    return "".join(out)


def background():
    d = Defs()
    rng = random.Random(21)
    out = [rect(0, 0, 1280, 120, d.lin([(0, "#0b111b"), (1, NIGHT)], 0, 0, 0, 1))]
    for cx, cy, rx, ry in [(260, 26, 260, 38), (760, 30, 300, 40), (1150, 22, 200, 34)]:
        out.append(ellipse(cx, cy, rx, ry, "#233045", extra=' fill-opacity="0.8"'))
    out.append(stone_wall(rng, 0, 78, 1280, 430, row_h=50, base=(90, 68, 46)))
    out.append(rect(0, 78, 1280, 352, d.lin([(0, SHADOW, 0.5), (1, SHADOW, 0.15)], 0, 0, 0, 1)))
    out.append(rect(0, 62, 1280, 22, "#8a6a44", stroke=OUTLINE, sw=2))
    out.append(rect(0, 62, 1280, 5, HI, extra=' fill-opacity="0.4"'))
    # yard floor: flagstones in perspective
    out.append(rect(0, 426, 1280, 294, d.lin([(0, "#4a3826"), (1, "#2a1e14")], 0, 0, 0, 1)))
    for row, (y0, y1) in enumerate([(426, 462), (462, 506), (506, 560), (560, 626)]):
        n = 8 + row
        off = rng.uniform(0, 60)
        for i in range(-1, n + 1):
            xa = off + i * 1280 / n
            out.append(path(f"M{f(xa + (xa - 640) * 0.02 * row)},{y0} L{f(xa + (xa - 640) * 0.12)},{y1}",
                            stroke=SHADOW, sw=3, extra=' stroke-opacity="0.7"'))
        out.append(rect(0, y1 - 2, 1280, 3, SHADOW, extra=' fill-opacity="0.7"'))
        out.append(rect(0, y0 + 1, 1280, 2, HI, extra=' fill-opacity="0.08"'))
    out.append(rect(0, 420, 1280, 10, SHADOW, extra=' fill-opacity="0.6"'))
    # weeds between the stones
    for i in range(30):
        x = rng.uniform(0, 1280)
        y = rng.choice([462, 506, 560])
        out.append(leaf(x, y, rng.uniform(-150, -30), rng.uniform(10, 20), 3, JUNGLE_LT))
    # the shed's inside, seen through the doorway
    x, y, w, h = DOOR
    out.append(planks(x - 6, y - 6, x + w + 6, 424, 34, "#3d2a18", rng))
    out.append(rect(x - 6, y - 6, w + 12, 244, d.lin([(0, SHADOW, 0.6), (1, SHADOW, 0.1)], 0, 0, 0, 1)))
    out.append(poly([(x - 6, 424), (x + w + 6, 424), (x + w + 6, y + h + 6), (x - 6, y + h + 6)], "#2e2014"))
    for k in range(5):
        yy = 424 + k * 22
        out.append(rect(x - 6, yy, w + 12, 2, OUTLINE, extra=' fill-opacity="0.6"'))
    # painted outline of the chest above the tags
    out.append(path("M530,250 L530,222 Q580,192 630,222 L630,250 Z M530,222 L630,222", stroke="#efe6cf", sw=3.5,
                    extra=' stroke-opacity="0.85"'))
    out.append(rect(572, 226, 16, 12, "none", stroke="#efe6cf", sw=2.5, extra=' stroke-opacity="0.85"'))
    for cx, icon in zip(TAG_X, TAGS):
        out.append(path(f"M{cx - 5},{258} L{cx + 5},{258}", stroke="#9a9a88", sw=3))
        out.append(circle(cx, 256, 4, "#7a7a6a", OUTLINE, 1.5))
        out.append(tag(cx, 262, icon))
    # chest 1's inside (covered while the lid is shut)
    out.append(poly([(470, 372), (690, 372), (705, 442), (455, 442)], "#1e130a"))
    out.append(poly([(470, 372), (690, 372), (686, 388), (474, 388)], "#3a2614"))
    for i in range(14):
        sx = rng.uniform(470, 690)
        out.append(path(f"M{f(sx)},{f(rng.uniform(415, 440))} l{f(rng.uniform(-14, 14))},{f(rng.uniform(-6, 2))}",
                        stroke="#c8a048", sw=2, extra=' stroke-opacity="0.8"'))
    # the crate's inside (covered while its lid is shut)
    out.append(poly([(884, 296), (1136, 296), (1160, 386), (860, 386)], "#1e130a"))
    out.append(poly([(884, 296), (1136, 296), (1132, 314), (888, 314)], "#3a2614"))
    for i in range(30):
        sx = rng.uniform(870, 1150)
        out.append(path(f"M{f(sx)},{f(rng.uniform(350, 384))} l{f(rng.uniform(-16, 16))},{f(rng.uniform(-8, 2))}",
                        stroke="#c8a048", sw=2, extra=' stroke-opacity="0.8"'))
    # barrels against the wall at both ends
    for bx, by in [(48, 404), (1236, 404)]:
        bg = d.lin([(0, "#4a3018"), (0.45, "#9a6a3a"), (1, "#3a2410")], 0, 0, 1, 0)
        out.append(ellipse(bx, by + 120, 50, 8, SHADOW, extra=' fill-opacity="0.6"'))
        out.append(path(f"M{bx - 40},{by} Q{bx - 52},{by + 60} {bx - 40},{by + 120} L{bx + 40},{by + 120} "
                        f"Q{bx + 52},{by + 60} {bx + 40},{by}Z", bg, OUTLINE, 3))
        for hy in (by + 18, by + 102):
            out.append(path(f"M{bx - 44},{hy} Q{bx},{hy + 6} {bx + 44},{hy}", stroke="#2c2c2a", sw=7))
        out.append(ellipse(bx, by, 40, 9, "#6a4424", OUTLINE, 3))
    out.append(torch_bracket(d, 1226, 128))
    out.append(glow_discs(780, 220, 300, GLOW, 0.35))
    out.append(vignette_strips(d))
    return wide_bg("b_bg", "rooms/b/bg.svg", "".join(out), d, seed="b", sky=(60, "#0e1520"))


def shed():
    rng = random.Random(5)
    d = Defs()
    x, y, w, h = DOOR
    out = []
    hole = f"M{x},{y} L{x + w},{y} L{x + w},{y + h} L{x},{y + h}Z"
    out.append(f'<clipPath id="wall"><path d="M120,168 L830,168 L830,542 L120,542Z {hole}" '
               'clip-rule="evenodd"/></clipPath>')
    out.append('<g clip-path="url(#wall)">' + planks(120, 168, 830, 542, 38, WOOD, rng) +
               rect(120, 168, 710, 374, d.lin([(0, SHADOW, 0.35), (0.5, SHADOW, 0), (1, SHADOW, 0.4)], 0, 0, 0, 1))
               + "</g>")
    # corner posts, sill, door frame
    for px in (120, 808):
        out.append(rect(px, 168, 22, 376, "#5a3b20", stroke=OUTLINE, sw=3))
    out.append(rect(116, 530, 718, 16, "#4a321c", stroke=OUTLINE, sw=3))
    out.append(rect(x - 14, y - 14, 14, h + 14, "#6a4526", stroke=OUTLINE, sw=3))
    out.append(rect(x + w, y - 14, 78, h + 14, "#6a4526", stroke=OUTLINE, sw=3))
    out.append(rect(x + w + 4, y - 10, 4, h + 6, HI, extra=' fill-opacity="0.2"'))
    out.append(rect(x - 14, y - 18, w + 92, 18, "#6a4526", stroke=OUTLINE, sw=3))
    # roof: overhanging plank eave
    out.append(poly([(96, 176), (854, 176), (834, 104), (116, 104)], "#5b3a1f", OUTLINE, 4))
    for i in range(20):
        xa = 116 + i * 37
        out.append(path(f"M{f(xa)},104 L{f(xa - 20 + i * 0.3)},176", stroke=OUTLINE, sw=2, extra=' stroke-opacity="0.5"'))
    out.append(rect(92, 170, 766, 14, "#3f2814", stroke=OUTLINE, sw=3))
    out.append(rect(116, 102, 718, 5, HI, extra=' fill-opacity="0.3"'))
    # the lantern under the eave, over the lock post
    out.append(path("M780,184 L780,200", stroke=OUTLINE, sw=3))
    out.append(poly([(766, 204), (794, 204), (800, 244), (760, 244)], "#ffd27a", OUTLINE, 3))
    out.append(rect(770, 208, 20, 32, "#fff3c0"))
    out.append(rect(756, 198, 48, 8, "#2a2018", rx=2, stroke=OUTLINE, sw=2))
    out.append(rect(756, 242, 48, 8, "#2a2018", rx=2, stroke=OUTLINE, sw=2))
    out.append(glow_discs(780, 224, 120, GLOW, 0.45))
    image("b_shedWalls", "rooms/b/shed_walls.svg", (90, 96, 770, 454), "".join(out), d)


def door_face(d, x0, inner=False):
    rng = random.Random(9 if inner else 8)
    x, y, w, h = x0, DOOR[1], DOOR[2], DOOR[3]
    base = "#6a4828" if inner else "#86603a"
    out = [rect(x, y, w, h, base, stroke=OUTLINE, sw=3), planks(x + 2, y + 2, x + w - 2, y + h - 2, 50, base, rng)]
    # Z brace
    out.append(rect(x + 10, y + 40, w - 20, 30, "#5a3c20", stroke=OUTLINE, sw=3))
    out.append(rect(x + 10, y + h - 72, w - 20, 30, "#5a3c20", stroke=OUTLINE, sw=3))
    out.append(poly([(x + 20, y + h - 72), (x + 48, y + h - 72), (x + w - 20, y + 70), (x + w - 48, y + 70)],
                    "#5a3c20", OUTLINE, 3))
    hinge_x = x + w - 4 if inner else x + 4
    for hy in (y + 55, y + h - 57):
        sgn = -1 if inner else 1
        out.append(poly([(hinge_x, hy - 9), (hinge_x + sgn * 110, hy - 4), (hinge_x + sgn * 110, hy + 4),
                         (hinge_x, hy + 9)], "#2c2c2a", OUTLINE, 2))
        out.append(circle(hinge_x + sgn * 40, hy, 3, "#777"))
        out.append(circle(hinge_x + sgn * 80, hy, 3, "#777"))
    if not inner:
        out.append(rect(x + w - 40, y + 160, 26, 34, "#3a3a36", rx=4, stroke=OUTLINE, sw=2))
        out.append(path(f"M{x + w - 27},{y + 150} q18,20 0,56", stroke="#2a2a28", sw=6))
        out.append(rect(x + w - 16, y + 168, 24, 14, "#555", stroke=OUTLINE, sw=2))
    out.append(rect(x, y, w, h, d.lin([(0, SHADOW, 0.15), (1, SHADOW, 0.45)], 0, 0, 0, 1)))
    return "".join(out)


def door():
    d = Defs()
    image("b_doorShut", "rooms/b/door_shut.svg", (428, 178, 304, 354), door_face(d, DOOR[0]), d, hit="bounds")
    d = Defs()
    shade = rect(130, DOOR[1], 300, DOOR[3], SHADOW, extra=' fill-opacity="0.15"')
    image("b_doorOpen", "rooms/b/door_open.svg", (126, 176, 308, 358),
          door_face(d, 130, inner=True) + shade, d)
    clip("shedDoorMc", [place("b_doorShut", frames=[1, 1]), place("b_doorOpen", frames=[2, 2])], frames=2)
    clip("b_shed", [place("b_shedWalls"), place("shedDoorMc", "door")])


def shed_button():
    d = Defs()
    out = [rect(744, 288, 74, 128, "#2e3a2c", rx=8, stroke=OUTLINE, sw=3),
           rect(748, 292, 66, 4, "#ffffff", extra=' fill-opacity="0.2"')]
    # four plain bronze studs: the plate's buttons at a glance, with no colours that would read as a setting
    for i in range(4):
        cy = 308 + i * 24
        out.append(circle(770, cy, 10, "#c8a06a", OUTLINE, 2))
        out.append(circle(770, cy, 5, "#8a6a3a", OUTLINE, 1))
    out.append(rect(790, 300, 16, 88, "#8a8a80", rx=3, stroke=OUTLINE, sw=2))
    out.append(circle(798, 404, 7, GOLD, OUTLINE, 2))
    out.append(path("M730,352 q-12,0 -12,-14 l0,-10", stroke="#2a2a28", sw=6))
    for sx, sy in [(750, 296), (812, 296), (750, 408), (812, 408)]:
        out.append(circle(sx, sy, 2.5, "#b9b9a0"))
    body = "".join(out)
    up = image("b_shedPlateUp", "rooms/b/shed_plate.svg", (712, 284, 110, 136), body, d)
    dn = pressed("b_shedPlateDown", "rooms/b/shed_plate_down.svg", (712, 284, 110, 136), body, d, dy=2)
    button("b_shedPlateBtn", up, dn, [{"rect": [740, 286, 84, 132]}])
    clip("zoomShedBtn", [place("b_shedPlateBtn", "btn1")])


def chest(d, open_=False):
    out = [ellipse(580, 528, 140, 9, SHADOW, extra=' fill-opacity="0.7"')]
    front = d.lin([(0, "#8a5a2c"), (1, "#4a2e16")], 0, 0, 0, 1)
    band = "#3a3a36"
    out.append(rect(455, 440, 250, 86, front, rx=4, stroke=OUTLINE, sw=3))
    for bx in (470, 676):
        out.append(rect(bx, 440, 14, 86, band, stroke=OUTLINE, sw=2))
    out.append(rect(455, 506, 250, 10, band, stroke=OUTLINE, sw=2))
    if not open_:
        top = d.lin([(0, "#6a4424"), (1, "#9a6a38")], 0, 0, 0, 1)
        out.append(path("M470,376 Q580,356 690,376 L705,436 L455,436 Z", top, OUTLINE, 3))
        for bx in (477, 683):
            out.append(path(f"M{bx - 2},372 L{bx + 8 if bx < 580 else bx - 8},434", stroke=band, sw=12))
        out.append(rect(451, 430, 258, 20, "#5a3a1c", rx=4, stroke=OUTLINE, sw=3))
        out.append(rect(455, 433, 250, 3, HI, extra=' fill-opacity="0.3"'))
    else:
        lid = d.lin([(0, "#3a2412"), (1, "#6a4424")], 0, 0, 0, 1)
        out.append(path("M472,372 L478,326 Q580,310 682,326 L688,372 Z", lid, OUTLINE, 3))
        for bx in (486, 674):
            out.append(path(f"M{bx},330 L{bx},370", stroke=band, sw=10))
        out.append(path("M470,372 L455,442 L463,442 L476,376Z", "#6a4424", OUTLINE, 2))
        out.append(path("M690,372 L705,442 L697,442 L684,376Z", "#6a4424", OUTLINE, 2))
        out.append(rect(453, 436, 254, 10, "#8a5a2c", rx=3, stroke=OUTLINE, sw=3))
    return "".join(out)


def chest1():
    d = Defs()
    image("b_chestShut", "rooms/b/chest_shut.svg", (444, 352, 272, 186), chest(d), d, hit="bounds")
    d = Defs()
    image("b_chestOpen", "rooms/b/chest_open.svg", (444, 306, 272, 232), chest(d, True), d)
    clip("chest1_265", [place("b_chestShut", frames=[1, 1]), place("b_chestOpen", frames=[2, 2])], frames=2)
    d = Defs()
    brz = d.lin([(0, "#e8c070"), (0.5, "#b8863b"), (1, "#6a4a1c")], 0, 0, 0, 1)
    out = [rect(538, 450, 84, 72, brz, rx=8, stroke=OUTLINE, sw=3),
           rect(542, 453, 76, 3, "#fff", extra=' fill-opacity="0.35"')]
    for i in range(6):
        cx = 550 + (i % 3) * 30
        cy = 470 + (i // 3) * 26
        out.append(circle(cx, cy, 9, "#6a4a1c", OUTLINE, 1.5))
        out.append(circle(cx - 2, cy - 2, 3, "#f0d090"))
    out.append(rect(606, 462, 8, 46, "#4a3a22", rx=3))
    body = "".join(out)
    up = image("b_chestPlateUp", "rooms/b/chest_plate.svg", (534, 446, 92, 80), body, d)
    dn = pressed("b_chestPlateDown", "rooms/b/chest_plate_down.svg", (534, 446, 92, 80), body, d, dy=2)
    button("b_chestPlateBtn", up, dn, [{"rect": [534, 448, 92, 84]}])
    clip("_btnPresscopy28_269", [place("b_chestPlateBtn", "btn1")])


def anchor(cx, cy, r, col):
    out = [circle(cx, cy, r, "none", col, 4)]
    s = r * 0.7
    out.append(circle(cx, cy - s * 0.78, s * 0.14, "none", col, 3.5))
    out.append(path(f"M{f(cx)},{f(cy - s * 0.64)} L{f(cx)},{f(cy + s * 0.86)}", stroke=col, sw=5))
    out.append(path(f"M{f(cx - s * 0.4)},{f(cy - s * 0.38)} L{f(cx + s * 0.4)},{f(cy - s * 0.38)}", stroke=col, sw=4.5))
    out.append(path(f"M{f(cx - s * 0.72)},{f(cy + s * 0.3)} Q{f(cx - s * 0.6)},{f(cy + s * 0.9)} {f(cx)},{f(cy + s * 0.86)}"
                    f" Q{f(cx + s * 0.6)},{f(cy + s * 0.9)} {f(cx + s * 0.72)},{f(cy + s * 0.3)}", stroke=col, sw=4.5))
    out.append(poly([(cx - s * 0.84, cy + s * 0.22), (cx - s * 0.58, cy + s * 0.26), (cx - s * 0.76, cy + s * 0.46)], col))
    out.append(poly([(cx + s * 0.84, cy + s * 0.22), (cx + s * 0.58, cy + s * 0.26), (cx + s * 0.76, cy + s * 0.46)], col))
    return "".join(out)


def crate_front(d, rng):
    out = [ellipse(1010, 550, 170, 10, SHADOW, extra=' fill-opacity="0.7"')]
    out.append(planks(860, 390, 1160, 548, 40, "#9a7444", rng, vertical=False))
    out.append(rect(860, 390, 300, 158, "none", stroke=OUTLINE, sw=3))
    for bx in (860, 1136):
        out.append(rect(bx, 390, 24, 158, "#7a5632", stroke=OUTLINE, sw=3))
    paint = "#efe6cf"
    out.append(anchor(906, 474, 30, paint))
    out.append(label(1052, 480, "PROPERTY OF", 30, paint, 900))  # whose the crate is: a clue, readable on a phone
    for i in range(5):
        out.append(rect(990 + i * 30, 490, 24, 32, "none", stroke=paint, sw=3))
    out.append(rect(860, 390, 300, 158, d.lin([(0, SHADOW, 0.05), (1, SHADOW, 0.4)], 0, 0, 0, 1)))
    return "".join(out)


def crate():
    rng = random.Random(31)
    d = Defs()
    top = d.lin([(0, "#7a5632"), (1, "#a88050")], 0, 0, 0, 1)
    lid = (poly([(884, 296), (1136, 296), (1162, 380), (858, 380)], top, OUTLINE, 3)
           + "".join(path(f"M{f(884 + i * 50.4)},296 L{f(858 + i * 60.8)},380", stroke=OUTLINE, sw=2,
                          extra=' stroke-opacity="0.6"') for i in range(1, 5))
           + rect(854, 376, 312, 18, "#7a5632", rx=3, stroke=OUTLINE, sw=3)
           + rect(858, 379, 304, 3, HI, extra=' fill-opacity="0.3"'))
    image("b_crateShut", "rooms/b/crate_shut.svg", (850, 290, 320, 270), lid + crate_front(d, rng), d, hit="bounds")
    rng = random.Random(31)
    d = Defs()
    under = d.lin([(0, "#5a3e22"), (1, "#7a5632")], 0, 0, 0, 1)
    leaning = (poly([(890, 296), (908, 186), (1112, 186), (1130, 296)], under, OUTLINE, 3)
               + "".join(path(f"M{f(908 + i * 51)},186 L{f(890 + i * 60)},296", stroke=OUTLINE, sw=2,
                              extra=' stroke-opacity="0.6"') for i in range(1, 4))
               + rect(920, 226, 180, 16, "#4a321c", stroke=OUTLINE, sw=2)
               + path("M884,296 L860,386 L868,386 L890,300Z", "#7a5632", OUTLINE, 2)
               + path("M1136,296 L1160,386 L1152,386 L1130,300Z", "#7a5632", OUTLINE, 2)
               + rect(856, 382, 308, 12, "#9a7444", rx=3, stroke=OUTLINE, sw=3))
    image("b_crateOpen", "rooms/b/crate_open.svg", (850, 180, 320, 380), leaning + crate_front(d, rng), d)
    clip("crateMc", [place("b_crateShut", frames=[1, 1]), place("b_crateOpen", frames=[2, 2])], frames=2)
    # the letter padlock on the hasp
    d = Defs()
    steel = d.lin([(0, "#d8d8d0"), (0.5, "#9a9a92"), (1, "#5a5a54")], 0, 0, 1, 0)
    out = [rect(996, 380, 28, 18, "#3a3a36", stroke=OUTLINE, sw=2),
           path("M992,420 L992,404 Q992,388 1010,388 Q1028,388 1028,404 L1028,420", stroke=OUTLINE, sw=10),
           path("M992,420 L992,404 Q992,388 1010,388 Q1028,388 1028,404 L1028,420", stroke="#b8b8b0", sw=5),
           rect(972, 414, 76, 46, steel, rx=8, stroke=OUTLINE, sw=3)]
    for i in range(5):
        out.append(rect(978 + i * 13.6, 426, 10, 22, "#f4ecd8", rx=2, stroke=OUTLINE, sw=1.5))
        out.append(rect(980 + i * 13.6, 435, 6, 3, OUTLINE))
    out.append(circle(1040, 452, 3, GOLD))
    body = "".join(out)
    up = image("b_padlockUp", "rooms/b/padlock.svg", (966, 376, 88, 90), body, d)
    dn = pressed("b_padlockDown", "rooms/b/padlock_down.svg", (966, 376, 88, 90), body, d, dy=2)
    button("b_padlockBtn", up, dn, [{"rect": [968, 380, 84, 84]}])
    clip("zoomCrateBtn", [place("b_padlockBtn", "btn1")])


def build():
    background()
    shed()
    door()
    shed_button()
    chest1()
    crate()
    fr = ["b", "b"]
    room = [
        place("b_bg", frames=fr),
        place("Item_14_78", x=1010, y=336, frames=fr),
        place("crateMc", "crate1", frames=fr),
        place("Item_8_66", x=580, y=405, frames=fr),
        place("chest1_265", "chest1", frames=fr),
        place("_btnPresscopy28_269", "chest1Btn", frames=fr),
        place("b_shed", "shed", frames=fr),
        place("zoomCrateBtn", "crateBtn", frames=fr),
        place("zoomShedBtn", "shedBtn", frames=fr),
        place("upArrowBtn_224", x=640, y=70, frames=fr),
        place("leftArrowBtn_234", x=64, y=300, frames=fr),
        place("rightArrow_221", x=1216, y=300, frames=fr),
        {"include": "symbols/life/b.json"},  # ambient life and progress (tools/art/life)
        place("fadeInClip", "fadeinb", frames=fr),
        place("fade1copy_227", "fadeb", frames=fr),
    ]
    write_json("symbols/rooms/b.json", {"children": room})
