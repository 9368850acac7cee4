"""Room "c", the camp: two tents, the campfire, the steel locker with its hasp and dial padlock."""
import math
import random

from common import *

LK = (820, 100, 340, 446)           # locker x, y, w, h
SEAM = 990
SEAM_HIT = [948, 200, 84, 154]  # above the dials, which the shut padlock holds
DIAL_X = [906, 990, 1074]  # 84 apart: each dial takes presses over 84 x 88
DIAL_Y = 402
STEEL, STEEL_DK, STEEL_LT = "#7c8a86", "#4a5552", "#b4c0ba"


def tent(d, x0, x1, base, top, rng, shade=0.0):
    cx = (x0 + x1) / 2
    canvas = d.lin([(0, "#d8c79a"), (0.5, "#b8a474"), (1, "#8a7850")], 0, 0, 1, 0)
    out = [ellipse(cx, base + 4, (x1 - x0) * 0.55, 10, SHADOW, extra=' fill-opacity="0.6"')]
    # guy ropes and pegs
    for gx, side in ((x0 - 60, x0 + (cx - x0) * 0.35), (x1 + 60, x1 - (x1 - cx) * 0.35)):
        ty = top + (base - top) * 0.35
        out.append(path(f"M{f(side)},{f(ty)} L{f(gx)},{base + 2}", stroke="#d8c8a0", sw=2))
        out.append(rect(gx - 3, base - 6, 6, 12, "#5a3b20"))
    # back slope, front triangle, open flap
    out.append(poly([(cx - 8, top - 6), (cx + 26, top + 4), (x1 + 24, base - 6), (x1, base)], "#8a7850", OUTLINE, 3))
    out.append(poly([(cx, top), (x1, base), (x0, base)], canvas, OUTLINE, 3))
    dw = (x1 - x0) * 0.22
    out.append(poly([(cx, top + (base - top) * 0.3), (cx + dw, base), (cx - dw, base)], "#1c130d"))
    out.append(poly([(cx, top + (base - top) * 0.3), (cx - dw, base), (cx - dw * 1.9, base), (cx - 4, top + 40)],
                    "#c8b484", OUTLINE, 2))
    out.append(path(f"M{f(cx)},{f(top)} L{f(cx)},{base}", stroke=OUTLINE, sw=2, extra=' stroke-opacity="0.3"'))
    out.append(rect(cx - 3, top - 16, 6, 18, "#5a3b20", stroke=OUTLINE, sw=1.5))
    for k in range(3):
        sx = x0 + (x1 - x0) * (0.15 + k * 0.1)
        out.append(path(f"M{f(sx)},{base - 4} L{f(cx - (cx - sx) * 0.5)},{f(top + (base - top) * 0.5)}",
                        stroke="#8a7850", sw=1.5, extra=' stroke-opacity="0.6"'))
    if shade:
        out.append(poly([(cx, top), (x1, base), (x0, base)], SHADOW, extra=f' fill-opacity="{shade}"'))
    return "".join(out)


def background():
    d = Defs()
    rng = random.Random(41)
    out = [rect(0, 0, 1280, 130, d.lin([(0, "#0b111b"), (1, NIGHT)], 0, 0, 0, 1))]
    for cx, cy, rx, ry in [(300, 28, 280, 40), (900, 24, 320, 36)]:
        out.append(ellipse(cx, cy, rx, ry, "#233045", extra=' fill-opacity="0.8"'))
    out.append(stone_wall(rng, 0, 86, 1280, 400, row_h=52, base=(86, 64, 44)))
    out.append(rect(0, 86, 1280, 314, d.lin([(0, SHADOW, 0.55), (1, SHADOW, 0.2)], 0, 0, 0, 1)))
    out.append(rect(0, 70, 1280, 22, "#8a6a44", stroke=OUTLINE, sw=2))
    # the passage up to the courtyard, an arched opening in the back wall
    out.append(path("M560,400 L560,190 Q640,96 720,190 L720,400 Z", "#6e5238", OUTLINE, 3))
    out.append(path("M576,400 L576,196 Q640,118 704,196 L704,400 Z", d.lin([(0, "#0c0805"), (1, "#2a1d13")], 0, 0, 0, 1)))
    for k in range(5):
        y = 392 - k * 16
        out.append(rect(584 + k * 6, y, 112 - k * 12, 8, "#4a3826", stroke=OUTLINE, sw=1.5))
    out.append(path("M576,196 Q640,118 704,196", stroke=HI, sw=3, extra=' stroke-opacity="0.3"'))
    # packed earth
    out.append(rect(0, 396, 1280, 324, d.lin([(0, "#4a3622"), (1, "#24180e")], 0, 0, 0, 1)))
    out.append(rect(0, 394, 1280, 8, SHADOW, extra=' fill-opacity="0.6"'))
    for i in range(70):
        x, y = rng.uniform(0, 1280), rng.uniform(410, 570)
        out.append(ellipse(x, y, rng.uniform(3, 9), rng.uniform(1.5, 3), "#6a5034", extra=' fill-opacity="0.7"'))
    # the locker's cabinet and its inside (shelves hold the disk once the door is off)
    x, y, w, h = LK
    body = d.lin([(0, STEEL_DK), (0.2, STEEL), (1, STEEL_DK)], 0, 0, 1, 0)
    out.append(ellipse(x + w / 2, y + h + 2, w * 0.6, 10, SHADOW, extra=' fill-opacity="0.7"'))
    out.append(rect(x, y, w, h, body, rx=6, stroke=OUTLINE, sw=3))
    out.append(rect(x + 10, y + 14, w - 20, h - 28, "#1a1e1c"))
    for sy in (240, 330, 440):
        out.append(rect(x + 10, sy, w - 20, 10, STEEL, stroke=OUTLINE, sw=2))
        out.append(rect(x + 10, sy + 10, w - 20, 6, SHADOW, extra=' fill-opacity="0.6"'))
    out.append(rect(x + 30, 190, 60, 50, "#6a5a3a", stroke=OUTLINE, sw=2))   # a tin box on the top shelf
    out.append(rect(1000, 280, 50, 50, "#3a4a6a", stroke=OUTLINE, sw=2))
    out.append(rect(1060, 380, 70, 60, "#7a3a2a", stroke=OUTLINE, sw=2))
    # camp table with a water can, crates, a hanging lantern pole
    out.append(rect(660, 360, 130, 12, "#7a5530", stroke=OUTLINE, sw=2))
    for lx in (670, 776):
        out.append(rect(lx, 372, 8, 70, "#5a3b20", stroke=OUTLINE, sw=1.5))
    out.append(rect(690, 322, 34, 38, "#5a7a5a", rx=4, stroke=OUTLINE, sw=2))
    out.append(rect(736, 336, 40, 24, "#c8b890", rx=2, stroke=OUTLINE, sw=2))
    out.append(rect(720, 170, 6, 196, "#4a321c", stroke=OUTLINE, sw=1.5))
    out.append(path("M723,176 L760,176 L760,190", stroke="#2a2018", sw=3))
    out.append(poly([(750, 192), (770, 192), (774, 220), (746, 220)], "#ffd27a", OUTLINE, 2))
    out.append(glow_discs(760, 206, 120, GLOW, 0.4))
    # the tents are the locker's count: the margins, the stage mirrored, show the camp without them
    before = len(out)
    out.append(tent(d, 90, 410, 470, 206, rng))
    out.append(tent(d, 440, 640, 420, 262, rng, shade=0.15))
    # firelight on the ground round the fire
    out.append(glow_discs(575, 500, 330, GLOW, 0.5))
    out.append(vignette_strips(d))
    margin = "".join(out[:before] + out[before + 2:])
    return wide_bg("c_bg", "rooms/c/bg.svg", "".join(out), d, seed="c", sky=(60, "#0e1520"), margin=margin)


def fire():
    d = Defs()
    rng = random.Random(2)
    out = [ellipse(575, 512, 86, 18, "#1a120c", extra=' fill-opacity="0.8"')]
    for i in range(9):
        a = math.radians(i * 40)
        out.append(ellipse(575 + 78 * math.cos(a), 512 + 16 * math.sin(a), 16, 10,
                           rng.choice(["#6e5238", "#5a4430", "#7a6048"]), OUTLINE, 2))
    for x0, y0, x1, y1 in [(520, 515, 630, 495), (530, 495, 625, 518), (575, 522, 585, 488)]:
        out.append(path(f"M{x0},{y0} L{x1},{y1}", stroke=OUTLINE, sw=15))
        out.append(path(f"M{x0},{y0} L{x1},{y1}", stroke="#6a4424", sw=10))
    out.append(ellipse(575, 506, 40, 9, "#ff8a2a", extra=' fill-opacity="0.8"'))
    up = image("c_firePit", "rooms/c/fire_pit.svg", (484, 478, 182, 54), "".join(out), d)
    button("c_fireHit", up, None, [{"ellipse": [575, 470, 92, 64]}])
    frames = []
    for k in range(4):
        d = Defs()
        rng = random.Random(100 + k)
        outer = d.lin([(0, "#ffd060"), (0.6, "#ff7a1a"), (1, "#c8301a")], 0, 0, 0, 1)
        inner = d.lin([(0, "#fff8d0"), (1, "#ffc040")], 0, 0, 0, 1)
        fl = []
        for j, (dx, h, w) in enumerate([(-26, 62, 22), (22, 70, 22), (0, 96, 30), (-8, 52, 14), (30, 44, 12)]):
            h += rng.uniform(-12, 12)
            sway = rng.uniform(-10, 10)
            bx = 575 + dx
            fl.append(path(f"M{f(bx - w)},504 C{f(bx - w)},{f(504 - h * 0.5)} {f(bx + sway)},{f(504 - h * 0.7)} "
                           f"{f(bx + sway)},{f(504 - h)} C{f(bx + w * 0.6)},{f(504 - h * 0.6)} {f(bx + w)},"
                           f"{f(504 - h * 0.4)} {f(bx + w)},504Z", outer))
        fl.append(path(f"M555,506 C556,480 {f(575 + rng.uniform(-6, 6))},470 575,{f(446 + rng.uniform(-8, 8))} "
                       f"C588,472 596,486 595,506Z", inner))
        for _ in range(4):
            fl.append(circle(575 + rng.uniform(-40, 40), rng.uniform(380, 440), rng.uniform(1.5, 3), "#ffd060"))
        frames.append(image(f"c_flames{k + 1}", f"rooms/c/flames_{k + 1}.svg", (530, 370, 90, 140), "".join(fl), d,
                            hit="none"))
    clip("c_flames", [place(s, frames=[1 + 3 * k, 3 + 3 * k]) for k, s in enumerate(frames)], frames=12)
    clip("fireMcd_216", [place("c_fireHit", "hit", frames=[1, 2]), place("c_flames", frames=[1, 2])], frames=2)


def doors(d, wrenched=False):
    x, y, w, h = LK
    out = []
    leaf = d.lin([(0, STEEL_LT), (0.3, STEEL), (1, STEEL_DK)], 0, 0, 1, 1)
    if not wrenched:
        out.append(rect(x + 8, y + 10, SEAM - x - 8, h - 20, leaf, rx=3, stroke=OUTLINE, sw=3))
    out.append(rect(SEAM, y + 10, x + w - 8 - SEAM, h - 20, leaf, rx=3, stroke=OUTLINE, sw=3))
    for lx in ([x + 8] if not wrenched else []) + [SEAM]:
        for vy in (y + 40, y + 60, y + 80):
            out.append(rect(lx + 30, vy, 100, 6, STEEL_DK, rx=3))
        out.append(rect(lx + 4, y + 14, 160, 3, "#ffffff", extra=' fill-opacity="0.3"'))
    out.append(rect(SEAM + 20, 300, 14, 70, "#3a3e3c", rx=5, stroke=OUTLINE, sw=2))
    if not wrenched:
        out.append(rect(SEAM - 34, 300, 14, 70, "#3a3e3c", rx=5, stroke=OUTLINE, sw=2))
        # dents
        for cx, cy, r in [(900, 440, 22), (1070, 250, 16), (950, 210, 12)]:
            g = d.rad([(0, STEEL_DK), (1, STEEL, 0)], 0.5, 0.5, 0.5)
            out.append(ellipse(cx, cy, r, r * 0.7, g))
            out.append(path(f"M{cx - r},{cy} q{r},{-r * 0.5} {2 * r},0", stroke="#ffffff", sw=1.5,
                            extra=' stroke-opacity="0.35"'))
        # the note
        out.append(poly([(836, 128), (944, 122), (948, 190), (840, 196)], "#f2ecd8", OUTLINE, 2))
        out.append(rect(874, 116, 34, 12, "#d8d0a0", extra=' fill-opacity="0.8"', ))
        out.append(label(892, 150, "COUNT", 30, "#2a2a50", 900, extra=' transform="rotate(-3 892 152)"'))
        out.append(label(892, 184, "THEM", 30, "#2a2a50", 900, extra=' transform="rotate(-3 892 180)"'))
    else:
        # the left leaf, bent open on its hinges, and scrape marks round the seam
        out.append(poly([(x + 10, y + 12), (x - 50, y - 2), (x - 54, y + h + 10), (x + 10, y + h - 10)], leaf,
                        OUTLINE, 3))
        out.append(path(f"M{x - 20},{y + 140} q10,40 -4,80", stroke=STEEL_DK, sw=4))
        for sy in (220, 300, 380):
            out.append(path(f"M{SEAM + 2},{sy} l10,-6 l-4,14", stroke="#d8e0dc", sw=2))
    return "".join(out)


def locker():
    d = Defs()
    image("c_lockerShut", "rooms/c/locker_shut.svg", (820, 100, 340, 446), doors(d), d, hit="bounds")
    d = Defs()
    seam = (rect(SEAM - 3, 110, 6, 426, "#202422")
            + "".join(path(f"M{SEAM - 2},{sy} l-8,5 l6,6", stroke="#202422", sw=2) for sy in (230, 320, 410)))
    up = image("c_seam", "rooms/c/seam.svg", (SEAM - 12, 104, 24, 438), seam, d)
    button("c_seamHit", up, None, [{"rect": SEAM_HIT}])
    d = Defs()
    image("c_lockerOpen", "rooms/c/locker_open.svg", (760, 92, 400, 462), doors(d, True), d, hit="none")
    clip("fridgeLockcopy_142", [place("c_lockerShut", frames=[1, 1]), place("c_seamHit", "hit", frames=[1, 1]),
                                place("c_lockerOpen", frames=[2, 2])], frames=2)


def plate_icon(kind, cx, cy):
    if kind == "bone":
        return (path(f"M{cx - 14},{cy} L{cx + 14},{cy}", stroke="#f4f0e4", sw=7)
                + "".join(circle(cx + sx * 15, cy + sy * 4, 5, "#f4f0e4") for sx in (-1, 1) for sy in (-1, 1)))
    if kind == "ring":
        return (circle(cx, cy + 3, 11, "none", "#f2c230", 5) + poly([(cx - 6, cy - 8), (cx + 6, cy - 8), (cx, cy - 16)],
                                                                   "#bfe8ff", OUTLINE, 1))
    return (poly([(cx, cy - 14), (cx + 16, cy + 12), (cx - 16, cy + 12)], "#f4f0e4")
            + poly([(cx, cy - 2), (cx + 5, cy + 12), (cx - 5, cy + 12)], "#1a3a6a"))


def padlock(d, open_=False):
    out = []
    steel = d.lin([(0, "#e0e4e0"), (0.4, "#a0aaa6"), (1, "#5a6460")], 0, 0, 1, 1)
    bar = d.lin([(0, "#5a6460"), (0.5, "#c0c8c4"), (1, "#4a5450")], 0, 0, 1, 0)
    if not open_:
        # hasp bar down the seam, hinged at the top
        out.append(rect(944, 178, 92, 324, bar, rx=6, stroke=OUTLINE, sw=3))
        out.append(rect(962, 164, 56, 28, "#3a3e3c", rx=6, stroke=OUTLINE, sw=3))
        for ry in (206, 240, 480):
            out.append(circle(958, ry, 5, "#d8dcd8", OUTLINE, 1.5))
            out.append(circle(1022, ry, 5, "#d8dcd8", OUTLINE, 1.5))
        out.append(rect(972, 250, 36, 30, "#2a2e2c", rx=4, stroke=OUTLINE, sw=2))   # staple
        # shackle through the staple, body with plates, dial windows, try bar
        out.append(path("M950,320 L950,288 Q950,256 990,256 Q1030,256 1030,288 L1030,320", stroke=OUTLINE, sw=18))
        out.append(path("M950,320 L950,288 Q950,256 990,256 Q1030,256 1030,288 L1030,320", stroke="#c8d0cc",
                        sw=11))
        out.append(rect(858, 306, 264, 232, steel, rx=18, stroke=OUTLINE, sw=3))
        out.append(rect(864, 312, 252, 5, "#ffffff", extra=' fill-opacity="0.45"'))
        for x, kind in zip(DIAL_X, ("bone", "ring", "tent")):
            out.append(rect(x - 30, 318, 60, 40, "#1e4a8a", rx=6, stroke=OUTLINE, sw=2.5))
            out.append(rect(x - 27, 321, 54, 4, "#ffffff", extra=' fill-opacity="0.3"'))
            out.append(plate_icon(kind, x, 339))
            out.append(rect(x - 38, 362, 76, 80, "#2a2e2c", rx=8, stroke=OUTLINE, sw=2))
        out.append(rect(876, 452, 228, 76, "#2a2e2c", rx=10, stroke=OUTLINE, sw=2))
    else:
        # the hasp flipped up on its hinge (seen end-on), the padlock hung open at the side
        out.append(poly([(950, 186), (1030, 186), (1040, 120), (940, 120)], SHADOW, extra=' fill-opacity="0.45"'))
        out.append(poly([(952, 176), (1028, 176), (1040, 100), (940, 100)], bar, OUTLINE, 3))
        for ry in (128, 156):
            out.append(circle(958 - (ry - 176) * 0.1, ry, 4.5, "#d8dcd8", OUTLINE, 1.5))
            out.append(circle(1022 + (ry - 176) * 0.1, ry, 4.5, "#d8dcd8", OUTLINE, 1.5))
        out.append(rect(938, 90, 104, 16, "#d0d8d4", rx=3, stroke=OUTLINE, sw=3))
        out.append(rect(972, 140, 36, 22, "#2a2e2c", rx=3, stroke=OUTLINE, sw=2))
        out.append(rect(958, 168, 64, 26, "#3a3e3c", rx=8, stroke=OUTLINE, sw=3))
        out.append(rect(962, 172, 56, 4, "#ffffff", extra=' fill-opacity="0.3"'))
        # the padlock, opened, hung by its shackle on the right door's handle, its shadow on the door
        hx, hy = 1044, 300
        out.append(rect(hx - 30, hy + 58, 64, 100, SHADOW, rx=12, extra=' fill-opacity="0.35"'))
        out.append(path(f"M{hx - 14},{hy + 60} L{hx - 14},{hy + 10} Q{hx - 14},{hy - 12} {hx},{hy - 12} "
                        f"Q{hx + 14},{hy - 12} {hx + 14},{hy + 10} L{hx + 14},{hy + 24}", stroke=OUTLINE, sw=14))
        out.append(path(f"M{hx - 14},{hy + 60} L{hx - 14},{hy + 10} Q{hx - 14},{hy - 12} {hx},{hy - 12} "
                        f"Q{hx + 14},{hy - 12} {hx + 14},{hy + 10} L{hx + 14},{hy + 24}", stroke="#c8d0cc", sw=8))
        out.append(rect(hx - 36, hy + 50, 64, 100, steel, rx=12, stroke=OUTLINE, sw=3))
        out.append(rect(hx - 32, hy + 55, 56, 4, "#ffffff", extra=' fill-opacity="0.45"'))
        for k in range(3):
            out.append(rect(hx - 28 + k * 18, hy + 80, 14, 40, "#2a2e2c", rx=3))
    return "".join(out)


def fridge_lock():
    d = Defs()
    image("c_padlockShut", "rooms/c/padlock_shut.svg", (850, 156, 280, 390), padlock(d), d,
          hit=[{"rect": [944, 164, 92, 338]}, {"rect": [858, 256, 264, 282]}])
    d = Defs()
    image("c_padlockOpen", "rooms/c/padlock_open.svg", (934, 80, 266, 466), padlock(d, True), d, hit="none")
    text("c_dialDigit", 60, 64, 50, "#1c130d", "black")
    children = [place("c_padlockShut", frames=[1, 1])]
    for i, x in enumerate(DIAL_X, 1):
        d = Defs()
        face = d.lin([(0, "#bfb7a0"), (0.3, "#f6f0dc"), (0.7, "#f6f0dc"), (1, "#a8a088")], 0, 0, 0, 1)
        body = (rect(x - 34, 366, 68, 72, face, rx=6, stroke=OUTLINE, sw=2.5)
                + rect(x - 34, 366, 68, 10, SHADOW, extra=' fill-opacity="0.25"')
                + rect(x - 34, 428, 68, 10, SHADOW, extra=' fill-opacity="0.25"'))
        for gx in range(-28, 30, 8):
            body += rect(x + gx, 438, 3, 3, "#5a6460")
        img = image(f"c_dial{i}", f"rooms/c/dial_{i}.svg", (x - 38, 362, 76, 80), body, d,
                    hit=[{"rect": [x - 42, 358, 84, 88]}])
        clip(f"c_dial{i}Mc", [place(img), place("c_dialDigit", "numb", x - 30, DIAL_Y - 32)])
        children.append(place(f"c_dial{i}Mc", f"n{i}", frames=[1, 1]))
    d = Defs()
    bz = d.lin([(0, "#ffe9a8"), (0.5, GOLD), (1, "#8a6420")], 0, 0, 0, 1)
    body = (rect(880, 456, 220, 68, bz, rx=10, stroke=OUTLINE, sw=3)
            + rect(886, 460, 208, 4, "#ffffff", extra=' fill-opacity="0.5"')
            + unlock_icon(930, 490, 1.25, OUTLINE) + label(1010, 501, "OPEN", 30, OUTLINE, 900))  # it tries the dials
    up = image("c_tryUp", "rooms/c/try_up.svg", (876, 452, 228, 76), body, d)
    dn = pressed("c_tryDown", "rooms/c/try_down.svg", (876, 452, 228, 76), body, d, dy=2)
    button("c_tryBtn", up, dn, [{"rect": [876, 448, 228, 84]}])
    children.append(place("c_tryBtn", "btn", frames=[1, 1]))
    children.append(place("c_padlockOpen", frames=[2, 2]))
    clip("fridgeLock_129", children, frames=2)


def build():
    background()
    fire()
    locker()
    fridge_lock()
    fr = ["c", "c"]
    room = [
        place("c_bg", frames=fr),
        place("Item_10_121", x=700, y=520, frames=fr),
        place("fireMcd_216", "fire", frames=fr),
        place("Item_7_69", x=905, y=286, frames=fr),
        place("fridgeLockcopy_142", "locker", frames=fr),
        place("fridgeLock_129", "lockerLock", frames=fr),
        place("upArrowBtn_224", x=640, y=70, frames=fr),
        place("leftArrowBtn_234", x=64, y=300, frames=fr),
        {"include": "symbols/life/c.json"},  # ambient life and progress (tools/art/life)
        place("fadeInClip", "fadeinc", frames=fr),
        place("fade1copy_227", "fadec", frames=fr),
    ]
    write_json("symbols/rooms/c.json", {"children": room})
