"""The close-up views chest1, chest2, shed and crate (frames 3-6 of zooms_92)."""
import math
import random

import symbols as sy
from common import *

BRONZE = [(0, "#f0cc80"), (0.45, "#b8863b"), (1, "#5a3e16")]


def write_view(label, children):
    for c in children:
        c["frames"] = [label, label]
    write_json(f"symbols/views/{label}.json", {"children": children})


def backdrop_planks(d, rng, x0, y0, x1, y1, base="#5a3b20"):
    out = [rect(x0, y0, x1 - x0, y1 - y0, base, rx=10, stroke=OUTLINE, sw=4)]
    n = int((y1 - y0) / 60)
    for i in range(n):
        k = rng.uniform(-10, 10)
        r, g, b = int(base[1:3], 16), int(base[3:5], 16), int(base[5:7], 16)
        c = "#%02x%02x%02x" % tuple(max(0, min(255, int(v + k))) for v in (r, g, b))
        yy = y0 + 4 + i * (y1 - y0 - 8) / n
        out.append(rect(x0 + 4, yy, x1 - x0 - 8, (y1 - y0 - 8) / n - 3, c))
        out.append(rect(x0 + 4, yy, x1 - x0 - 8, 3, HI, extra=' fill-opacity="0.12"'))
        for _ in range(3):
            gx = rng.uniform(x0 + 30, x1 - 130)
            out.append(path(f"M{f(gx)},{f(yy + 20)} q50,{f(rng.uniform(-6, 6))} 100,0", stroke=OUTLINE, sw=1.5,
                            extra=' stroke-opacity="0.35"'))
    return "".join(out)


def lever_button(sid, rel, cx, cy, metal, h=180, knob="#c8302a"):
    """A pull lever on a round boss: up look raised, down look pulled down."""
    looks = []
    for k, ang in (("up", -35), ("down", 35)):
        d = Defs()
        g = d.lin(metal, 0, 0, 1, 1)
        ln = h * 0.55
        ex, ey = cx + ln * math.sin(math.radians(ang)) * 0.5, cy - ln * math.cos(math.radians(ang))
        out = [rect(cx - 44, cy - h / 2, 88, h, "#2a1d13", rx=16, stroke=OUTLINE, sw=3),
               rect(cx - 8, cy - h / 2 + 14, 16, h - 28, "#0c0805", rx=8)]
        if ang > 0:
            ex, ey = cx + ln * 0.25, cy + ln * 0.75
        out.append(path(f"M{cx},{cy} L{f(ex)},{f(ey)}", stroke=OUTLINE, sw=18))
        out.append(path(f"M{cx},{cy} L{f(ex)},{f(ey)}", stroke="#9a9a92", sw=11))
        out.append(circle(ex, ey, 20, knob, OUTLINE, 3))
        out.append(circle(ex - 6, ey - 6, 6, "#ffffff", extra=' fill-opacity="0.45"'))
        out.append(circle(cx, cy, 24, g, OUTLINE, 3))
        out.append(circle(cx, cy, 8, OUTLINE))
        looks.append(image(f"{sid}_{k}", f"{rel}_{k}.svg", (cx - 50, cy - h / 2 - 6, 100, h + 12), "".join(out), d))
    return button(sid, looks[0], looks[1], [{"rect": [cx - 48, cy - h / 2 - 4, 96, h + 8]}])


# ------------------------------------------------------------------ chest 1: six bronze buttons

C1_X = [250, 380, 510, 640, 770, 900]
C1_Y = 330


def chest1_view():
    rng = random.Random(71)
    d = Defs()
    back = backdrop_planks(d, rng, 100, 80, 1150, 556)
    for bx in (100, 1150 - 60):
        back += rect(bx, 80, 60, 476, "#2c2c2a", stroke=OUTLINE, sw=3)
        for ry in range(110, 540, 60):
            back += circle(bx + 30, ry, 7, "#6a6a62", OUTLINE, 2)
    back += rect(100, 80, 1050, 476, d.lin([(0, SHADOW, 0.1), (1, SHADOW, 0.5)], 0, 0, 0, 1), rx=10)
    back += glow_discs(360, 160, 620, GLOW, 0.22)
    image("v_chest1_back", "views/chest1/backdrop.svg", (96, 76, 1058, 484), back, d, hit="none")
    plates = []
    for fr in (1, 2):
        d = Defs()
        g = d.lin(BRONZE, 0, 0, 0, 1)
        out = [rect(170, 200, 940, 260, g, rx=24, stroke=OUTLINE, sw=4),
               rect(186, 216, 908, 228, "none", stroke="#5a3e16", sw=3, extra=' stroke-opacity="0.7"'),
               rect(180, 206, 920, 5, "#fff0c0", extra=' fill-opacity="0.5"')]
        for x in C1_X:
            out.append(circle(x, C1_Y, 60, "#3a2810", OUTLINE, 2))
            out.append(label(x, 432, "&#9670;", 16, "#5a3e16"))
        for sx, sy_ in [(196, 226), (1084, 226), (196, 434), (1084, 434)]:
            out.append(circle(sx, sy_, 7, "#6a4a1c", OUTLINE, 2))
        # the hasp from the lid over the staple: down and pinned when shut, swung up when open
        out.append(rect(610, 196, 60, 26, "#3a3a36", rx=6, stroke=OUTLINE, sw=3))
        if fr == 1:
            out.append(rect(596, 80, 88, 150, "#4a4a44", rx=10, stroke=OUTLINE, sw=4))
            out.append(rect(614, 180, 52, 36, "#0c0805", rx=6))
            out.append(rect(586, 190, 108, 16, "#9a9a92", rx=6, stroke=OUTLINE, sw=3))
        else:
            out.append(rect(596, 80, 88, 150, "#4a4a44", rx=10, stroke=OUTLINE, sw=4,
                            extra=' transform="rotate(62 640 96)"'))
            out.append(rect(614, 180, 52, 36, "#0c0805", rx=6, extra=' transform="rotate(62 640 96)"'))
            out.append(circle(640, 96, 12, "#9a9a92", OUTLINE, 3))
            out.append(rect(614, 198, 52, 20, "#0c0805", rx=4))
        plates.append(image(f"v_chest1_plate{fr}", f"views/chest1/plate_{fr}.svg", (166, 70, 948, 394), "".join(out),
                            d, hit=[{"rect": [170, 200, 940, 260]}]))
    looks = []
    for k, draw in enumerate(sy.ORDER, 1):
        d = Defs()
        g = d.rad([(0, "#f6dc9a"), (0.6, "#c8963e"), (1, "#6a4a1c")], 0.4, 0.35, 0.7)
        body = (circle(0, 0, 54, g, OUTLINE, 4) + circle(0, 0, 46, "none", "#5a3e16", 2.5)
                + circle(0, 0, 40, "#4a3414", extra=' fill-opacity="0.55"') + draw(0, 0, 30))
        looks.append(image(f"v_chest1_sym{k}", f"views/chest1/button_{k}.svg", (-58, -58, 116, 116), body, d,
                           hit=[{"circle": [0, 0, 56]}]))
    clip("v_chest1_button", [place(s, frames=[k, k]) for k, s in enumerate(looks, 1)], frames=5,
         stops=[1, 2, 3, 4, 5])
    lever_button("v_chest1_lever", "views/chest1/lever", 1040, 330, BRONZE, h=200)
    kids = [place(plates[0], frames=[1, 1]), place(plates[1], frames=[2, 2])]
    for i, x in enumerate(C1_X, 1):
        kids.append(place("v_chest1_button", f"abtn{i}", x, C1_Y))
    kids.append(place("v_chest1_lever", "lever"))
    clip("cupboareDoorscopy2_101", kids, frames=2)
    write_view("chest1", [place("v_chest1_back"), place("cupboareDoorscopy2_101", "chest1Lock")])


# ------------------------------------------------------------------ shed: four painted wooden buttons

SH_X = [400, 530, 660, 790]
SH_Y = 330


def shed_view():
    rng = random.Random(72)
    d = Defs()
    back = backdrop_planks(d, rng, 100, 80, 1150, 556, base="#6a4828")
    back += rect(560, 80, 160, 476, "#5a3b20", stroke=OUTLINE, sw=3)   # the door post
    back += rect(100, 80, 1050, 476, d.lin([(0, SHADOW, 0.15), (1, SHADOW, 0.5)], 0, 0, 0, 1), rx=10)
    back += glow_discs(360, 160, 620, GLOW, 0.22)
    image("v_shed_back", "views/shed/backdrop.svg", (96, 76, 1058, 484), back, d, hit="none")
    plates = []
    for fr in (1, 2):
        d = Defs()
        g = d.lin([(0, "#4a6a52"), (1, "#22382a")], 0, 0, 0, 1)
        out = [rect(300, 190, 700, 280, g, rx=20, stroke=OUTLINE, sw=4),
               rect(314, 204, 672, 252, "none", stroke="#c8b890", sw=2.5, extra=' stroke-dasharray="10 6"'),
               rect(306, 196, 688, 5, "#ffffff", extra=' fill-opacity="0.2"')]
        for x in SH_X:
            out.append(circle(x, SH_Y, 60, "#1a2a1e", OUTLINE, 2))
        for sx, sy_ in [(326, 216), (974, 216), (326, 444), (974, 444)]:
            out.append(circle(sx, sy_, 7, "#9a9a92", OUTLINE, 2))
        # iron hasp across the post: shut over the staple, or swung down and free
        out.append(rect(620, 140, 40, 46, "#2c2c2a", rx=6, stroke=OUTLINE, sw=3))
        if fr == 1:
            out.append(rect(520, 110, 240, 40, "#3a3a36", rx=8, stroke=OUTLINE, sw=4))
            out.append(rect(620, 100, 40, 60, "#0c0805", rx=6))
            out.append(rect(616, 150, 48, 14, "#9a9a92", rx=5, stroke=OUTLINE, sw=2))
        else:
            out.append(rect(520, 110, 240, 40, "#3a3a36", rx=8, stroke=OUTLINE, sw=4,
                            extra=' transform="rotate(-28 540 130)"'))
            out.append(circle(540, 130, 10, "#9a9a92", OUTLINE, 3))
            out.append(rect(626, 150, 28, 20, "#0c0805", rx=4))
        plates.append(image(f"v_shed_plate{fr}", f"views/shed/plate_{fr}.svg", (296, 96, 708, 378), "".join(out), d,
                            hit=[{"rect": [300, 190, 700, 280]}]))
    looks = []
    for k in range(1, 6):
        d = Defs()
        wood = d.rad([(0, "#e8d0a0"), (0.7, "#c89a5e"), (1, "#7a5530")], 0.4, 0.35, 0.7)
        body = circle(0, 0, 54, wood, OUTLINE, 4) + circle(0, 0, 46, "none", "#7a5530", 2)
        for a in range(0, 360, 40):
            body += path(f"M{f(30 * math.cos(math.radians(a)))},{f(30 * math.sin(math.radians(a)))} "
                         f"l{f(10 * math.cos(math.radians(a + 20)))},{f(10 * math.sin(math.radians(a + 20)))}",
                         stroke="#7a5530", sw=1.2, extra=' stroke-opacity="0.4"')
        if k <= 4:
            body += sy.ORDER[k - 1](0, 0, 32)
        else:
            body += circle(0, 0, 46, "#8a8a84", extra=' fill-opacity="0.6"')
            body += sy.eye(0, 0, 30, white="#c8c8c4", iris="#7a7a76", line="#3a3a38")
            body += circle(26, 26, 17, "#efe6cf", OUTLINE, 2) + sy.chest_icon(26, 27, 10)
        looks.append(image(f"v_shed_sym{k}", f"views/shed/button_{k}.svg", (-58, -58, 116, 116), body, d,
                           hit=[{"circle": [0, 0, 56]}]))
    clip("v_shed_button", [place(s, frames=[k, k]) for k, s in enumerate(looks, 1)], frames=5, stops=[1, 2, 3, 4, 5])
    lever_button("v_shed_lever", "views/shed/lever", 910, 330, [(0, "#c8c8c0"), (0.5, "#7a7a72"), (1, "#3a3a36")],
                 h=200, knob="#2f6a3a")
    kids = [place(plates[0], frames=[1, 1]), place(plates[1], frames=[2, 2])]
    for i, x in enumerate(SH_X, 1):
        kids.append(place("v_shed_button", f"abtn{i}", x, SH_Y))
    kids.append(place("v_shed_lever", "lever"))
    clip("cupboareDoorscopy_143", kids, frames=2)
    write_view("shed", [place("v_shed_back"), place("cupboareDoorscopy_143", "shedLock")])


# ------------------------------------------------------------------ chest 2: the three stone disks

C2_X = [330, 640, 950]
C2_Y = 300
C2_R = 128


def fish(s):
    """Fish carved upright, head at 12 o'clock."""
    return (path(f"M0,{-s} Q{s * 0.55},{-s * 0.3} {s * 0.3},{s * 0.45} Q0,{s * 0.7} {-s * 0.3},{s * 0.45} "
                 f"Q{-s * 0.55},{-s * 0.3} 0,{-s}Z", "#5a4c3a", OUTLINE, 3)
            + poly([(0, s * 0.55), (s * 0.4, s * 1.0), (-s * 0.4, s * 1.0)], "#5a4c3a", OUTLINE, 3)
            + circle(-s * 0.14, -s * 0.6, s * 0.07, "#efe6cf")
            + path(f"M{-s * 0.3},{-s * 0.2} Q0,{-s * 0.05} {s * 0.3},{-s * 0.2}", stroke="#2e2418", sw=2.5)
            + path(f"M{-s * 0.28},{s * 0.1} Q0,{s * 0.25} {s * 0.28},{s * 0.1}", stroke="#2e2418", sw=2.5))


def bird(s):
    return (ellipse(0, s * 0.15, s * 0.32, s * 0.52, "#5a4c3a", OUTLINE, 3)
            + circle(0, -s * 0.55, s * 0.22, "#5a4c3a", OUTLINE, 3)
            + poly([(-s * 0.07, -s * 0.72), (s * 0.07, -s * 0.72), (0, -s * 1.0)], "#c8a048", OUTLINE, 2)
            + circle(-s * 0.08, -s * 0.58, s * 0.05, "#efe6cf")
            + path(f"M{-s * 0.3},0 Q{-s * 0.95},{-s * 0.3} {-s * 0.85},{s * 0.35} Q{-s * 0.55},{s * 0.2} {-s * 0.3},"
                   f"{s * 0.35}", "#6a5a44", OUTLINE, 3)
            + path(f"M{s * 0.3},0 Q{s * 0.95},{-s * 0.3} {s * 0.85},{s * 0.35} Q{s * 0.55},{s * 0.2} {s * 0.3},"
                   f"{s * 0.35}", "#6a5a44", OUTLINE, 3)
            + poly([(-s * 0.15, s * 0.62), (s * 0.15, s * 0.62), (s * 0.25, s * 0.95), (-s * 0.25, s * 0.95)],
                   "#5a4c3a", OUTLINE, 3))


def turtle(s):
    out = ""
    for sx, sy_ in [(-1, -1), (1, -1), (-1, 1), (1, 1)]:
        out += ellipse(sx * s * 0.48, sy_ * s * 0.34, s * 0.16, s * 0.1, "#5a4c3a", OUTLINE, 2.5,
                       extra=f' transform="rotate({sx * sy_ * 35} {f(sx * s * 0.48)} {f(sy_ * s * 0.34)})"')
    out += poly([(-s * 0.06, s * 0.5), (s * 0.06, s * 0.5), (0, s * 0.72)], "#5a4c3a", OUTLINE, 2)
    out += ellipse(0, -s * 0.72, s * 0.16, s * 0.2, "#5a4c3a", OUTLINE, 3)
    out += circle(-s * 0.07, -s * 0.78, s * 0.04, "#efe6cf") + circle(s * 0.07, -s * 0.78, s * 0.04, "#efe6cf")
    out += ellipse(0, 0, s * 0.46, s * 0.55, "#6a5a44", OUTLINE, 3)
    out += poly([(0, -s * 0.3), (s * 0.22, -s * 0.12), (s * 0.22, s * 0.14), (0, s * 0.3), (-s * 0.22, s * 0.14),
                 (-s * 0.22, -s * 0.12)], "none", "#2e2418", 2.5)
    return out


def chest2_view():
    rng = random.Random(73)
    d = Defs()
    sg = d.lin([(0, "#9a8a70"), (1, "#5a4c3a")], 0, 0, 0, 1)
    back = rect(100, 80, 1050, 476, sg, rx=12, stroke=OUTLINE, sw=4)
    back += rect(120, 100, 1010, 436, "none", stroke="#3a2e22", sw=4, extra=' stroke-opacity="0.6"')
    for k in range(22):
        back += path(f"M{140 + k * 46},526 l12,-10 l12,10", stroke="#3a2e22", sw=2.5, extra=' stroke-opacity="0.5"')
    for _ in range(18):
        x, y = rng.uniform(130, 1120), rng.uniform(110, 520)
        back += path(f"M{f(x)},{f(y)} l{f(rng.uniform(-14, 14))},{f(rng.uniform(4, 14))}", stroke="#3a2e22", sw=1.5,
                     extra=' stroke-opacity="0.5"')
    for x in C2_X:
        back += circle(x, C2_Y, C2_R + 14, "#4a3e30", OUTLINE, 3)
        back += circle(x, C2_Y, C2_R + 4, "#1c130d")
        # the carved pointer at 12 o'clock
        back += poly([(x - 20, C2_Y - C2_R - 50), (x + 20, C2_Y - C2_R - 50), (x, C2_Y - C2_R - 16)], "#efe6cf",
                     OUTLINE, 3)
    back += rect(100, 80, 1050, 476, d.lin([(0, SHADOW, 0.0), (1, SHADOW, 0.35)], 0, 0, 0, 1), rx=12)
    back += glow_discs(360, 160, 620, GLOW, 0.22)
    image("v_chest2_back", "views/chest2/backdrop.svg", (96, 76, 1058, 484), back, d, hit="none")
    disks = []
    for k, (name, draw) in enumerate([("fish", fish), ("bird", bird), ("turtle", turtle)], 1):
        d = Defs()
        g = d.rad([(0, "#d8c8a8"), (0.75, "#9a8a6c"), (1, "#6a5a44")], 0.42, 0.38, 0.7)
        r = C2_R
        body = circle(0, 0, r, g, OUTLINE, 4) + circle(0, 0, r - 14, "none", "#5a4c3a", 3)
        for a in range(0, 360, 30):
            ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
            body += path(f"M{f((r - 8) * ca)},{f((r - 8) * sa)} L{f((r - 2) * ca)},{f((r - 2) * sa)}",
                         stroke="#4a3c2c", sw=2.5)
        body += draw(r * 0.62)
        body += poly([(-9, -r + 1), (9, -r + 1), (6, -r + 20), (-6, -r + 20)], "#f7f2e4", OUTLINE, 2)
        img = image(f"v_disk_{name}", f"views/chest2/disk_{name}.svg", (-r - 4, -r - 4, 2 * r + 8, 2 * r + 8), body, d,
                    hit=[{"circle": [0, 0, r]}])
        clip(f"v_disk_{name}Mc", [place(img)])
        disks.append(f"v_disk_{name}Mc")
    d = Defs()
    looks = []
    # a throw lever lying on its side (the disks fill the view above it): an arm on a boss at the left, its red
    # knob raised, thrown down when pulled
    for k, ey in (("up", 487), ("down", 529)):
        d = Defs()
        g = d.lin([(0, "#c8b898"), (1, "#6a5a44")], 0, 0, 1, 1)
        px, py = 584, 508
        out = (rect(540, 470, 200, 80, "#2e2418", rx=14, stroke=OUTLINE, sw=3)
               + path(f"M{px + 120},{py - 30} A124,124 0 0 1 {px + 120},{py + 30}", stroke="#0c0805", sw=12)
               + path(f"M{px},{py} L{px + 120},{ey}", stroke=OUTLINE, sw=16)
               + path(f"M{px},{py} L{px + 120},{ey}", stroke="#9a9a92", sw=9)
               + circle(px + 124, ey, 15, "#c8302a", OUTLINE, 3)
               + circle(px + 119, ey - 5, 4.5, "#ffffff", extra=' fill-opacity="0.45"')
               + circle(px, py, 20, g, OUTLINE, 3) + circle(px, py, 6, OUTLINE))
        looks.append(image(f"v_chest2_lever_{k}", f"views/chest2/lever_{k}.svg", (536, 466, 208, 88), out, d))
    button("v_chest2_lever", looks[0], looks[1], [{"rect": [540, 466, 200, 84]}])
    kids = [place(s, f"diskmc{i}", C2_X[i - 1], C2_Y) for i, s in enumerate(disks, 1)]
    kids.append(place("v_chest2_lever", "lever"))
    clip("cupboareDoorscopy3_111", kids)
    write_view("chest2", [place("v_chest2_back"), place("cupboareDoorscopy3_111", "diskLock")])


# ------------------------------------------------------------------ crate: letter-wheel lock 2

CR_X = [400, 520, 640, 760, 880]
CR_Y = 374
CR_DY = 44          # the padlock body is drawn for y 170-490 and moved down by this


def crate_view():
    rng = random.Random(74)
    d = Defs()
    back = backdrop_planks(d, rng, 100, 80, 1150, 556, base="#8a6a40")
    paint = "#efe6cf"
    back += rect(100, 80, 1050, 476, d.lin([(0, SHADOW, 0.2), (1, SHADOW, 0.55)], 0, 0, 0, 1), rx=10)
    back += glow_discs(360, 160, 620, GLOW, 0.22)
    image("v_crate_back", "views/crate/backdrop.svg", (96, 76, 1058, 484), back, d, hit="none")
    bodies = []
    for fr in (1, 2):
        d = Defs()
        steel = d.lin([(0, "#e8ece8"), (0.35, "#a8b0ac"), (1, "#4a5250")], 0, 0, 0, 1)
        sh = d.lin([(0, "#6a726e"), (0.5, "#e0e6e2"), (1, "#5a625e")], 0, 0, 1, 0)
        out = []
        if fr == 1:
            out.append(path("M480,190 L480,130 Q480,70 560,70 L720,70 Q800,70 800,130 L800,190", stroke=OUTLINE, sw=44))
            out.append(path("M480,190 L480,130 Q480,70 560,70 L720,70 Q800,70 800,130 L800,190", stroke=sh, sw=34))
        else:
            out.append(path("M480,190 L480,100 Q480,40 560,40 L720,40 Q800,40 800,100 L800,130", stroke=OUTLINE, sw=44))
            out.append(path("M480,190 L480,100 Q480,40 560,40 L720,40 Q800,40 800,100 L800,130", stroke=sh, sw=34))
            out.append(ellipse(800, 176, 24, 10, "#1a1e1c"))
        out.append(rect(300, 170, 820, 320, steel, rx=34, stroke=OUTLINE, sw=4))
        out.append(rect(314, 180, 792, 6, "#ffffff", extra=' fill-opacity="0.5"'))
        out.append(rect(344, 268, 592, 124, "#1a1e1c", rx=16, stroke=OUTLINE, sw=3))
        out.append(anchor_mark(1030, 462, 16, "#3a4240"))
        for sx, sy_ in [(324, 196), (1096, 196), (324, 466), (1096, 466)]:
            out.append(circle(sx, sy_, 8, "#d8dcd8", OUTLINE, 2))
        body = f'<g transform="translate(0,{CR_DY})">' + "".join(out) + "</g>"
        bodies.append(image(f"v_crate_lock{fr}", f"views/crate/padlock_{fr}.svg", (280, 14 + CR_DY, 860, 480), body, d,
                            hit=[{"rect": [300, 170 + CR_DY, 820, 320]}]))
    d = Defs()
    face = d.lin([(0, "#8a8470"), (0.22, "#f6f0dc"), (0.78, "#f6f0dc"), (1, "#8a8470")], 0, 0, 0, 1)
    win = (rect(-50, -56, 100, 112, face, rx=8, stroke=OUTLINE, sw=3)
           + rect(-50, -56, 100, 16, SHADOW, extra=' fill-opacity="0.3"')
           + rect(-50, 40, 100, 16, SHADOW, extra=' fill-opacity="0.3"'))
    wimg = image("v_crate_window", "views/crate/window.svg", (-54, -60, 108, 120), win, d, hit="none")
    text("v_crate_letter", 100, 104, 82, "#1c130d", "black")
    clip("v_crate_wheel", [place(wimg), place("v_crate_letter", "letter", -50, -52)])
    for k, sgn in (("up", -1), ("down", 1)):
        looks = []
        for look, dy in (("up", 0), ("down", 3)):
            d = Defs()
            g = d.lin([(0, "#ffe9a8"), (0.5, GOLD), (1, "#8a6420")], 0, 0, 0, 1)
            out = (f'<g transform="translate(0,{dy})">' + rect(-46, -34, 92, 68, g, rx=14, stroke=OUTLINE, sw=3)
                   + rect(-40, -30, 80, 4, "#ffffff", extra=' fill-opacity="0.5"')
                   + poly([(0, sgn * 16), (-22, -sgn * 12), (22, -sgn * 12)], OUTLINE) + "</g>")
            looks.append(image(f"v_crate_{k}_{look}", f"views/crate/arrow_{k}_{look}.svg", (-50, -38, 100, 80), out, d))
        button(f"v_crate_{k}", looks[0], looks[1], [{"rect": [-48, -42, 96, 84]}])
    lever_button("v_crate_lever", "views/crate/lever", 1030, CR_Y, [(0, "#e0e4e0"), (0.5, "#8a928e"), (1, "#3a4240")],
                 h=200, knob="#c8302a")
    kids = [place(bodies[0], frames=[1, 1]), place(bodies[1], frames=[2, 2])]
    for i, x in enumerate(CR_X, 1):
        kids.append(place("v_crate_wheel", f"letter{i}", x, CR_Y))
    for i, x in enumerate(CR_X, 1):
        kids.append(place("v_crate_up", f"upA{i}", x, CR_Y - 104))
        kids.append(place("v_crate_down", f"downA{i}", x, CR_Y + 104))
    kids.append(place("v_crate_lever", "lever"))
    clip("metalBox12copy2_144", kids, frames=2)
    write_view("crate", [place("v_crate_back"), place("metalBox12copy2_144", "crateLock")])


def anchor_mark(cx, cy, r, col):
    return (circle(cx, cy, r, "none", col, 3) + path(f"M{cx},{cy - r * 0.6} L{cx},{cy + r * 0.6}", stroke=col, sw=3)
            + path(f"M{cx - r * 0.5},{cy + r * 0.2} Q{cx},{cy + r * 0.9} {cx + r * 0.5},{cy + r * 0.2}", stroke=col,
                   sw=3) + path(f"M{cx - r * 0.3},{cy - r * 0.3} L{cx + r * 0.3},{cy - r * 0.3}", stroke=col, sw=3))


def build():
    chest1_view()
    shed_view()
    chest2_view()
    crate_view()
