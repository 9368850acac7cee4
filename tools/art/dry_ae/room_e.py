"""Room "e", the idol hall: the idol with its brow gem and three disk recesses, the stair with the cobra."""
import math
import random

from common import *

GEM = (550, 146)
SOCKETS = [("diskSet__249", "large", 462, 52), ("diskSet_copy_250", "medium", 566, 42),
           ("diskSet_copy2_251", "small", 648, 32)]
SOCK_Y = 372
UP = (985, 166)
IDOL, IDOL_DK, IDOL_LT = "#8a7458", "#4a3a28", "#c8ac80"


def stair(d):
    out = []
    # side walls of the stairwell and the doorway at its head
    out.append(poly([(840, 560), (900, 200), (935, 200), (935, 560)], "#3b2a1e", OUTLINE, 3))
    out.append(poly([(1130, 560), (1070, 200), (1035, 200), (1035, 560)], "#2e2116", OUTLINE, 3))
    out.append(path("M925,200 L925,92 Q985,30 1045,92 L1045,200 Z", "#0c0805", OUTLINE, 4))
    out.append(path("M925,200 L925,92 Q985,30 1045,92 L1045,200", stroke="#8a6a44", sw=6))
    steps = 11
    for i in range(steps):
        t0, t1 = i / steps, (i + 1) / steps
        y0 = 560 - t0 * 360
        y1 = 560 - t1 * 360
        xl0, xr0 = 860 + t0 * 70, 1110 - t0 * 70
        xl1, xr1 = 860 + t1 * 70, 1110 - t1 * 70
        riser = y0 - (y0 - y1) * 0.45
        c = 120 - i * 6
        out.append(poly([(xl0, y0), (xr0, y0), (xr0 - 2, riser), (xl0 + 2, riser)],
                        "#%02x%02x%02x" % (c, int(c * 0.75), int(c * 0.52)), OUTLINE, 2))
        out.append(poly([(xl0 + 2, riser), (xr0 - 2, riser), (xr1, y1), (xl1, y1)],
                        "#%02x%02x%02x" % (c + 30, int((c + 30) * 0.76), int((c + 30) * 0.52)), OUTLINE, 2))
    # the crack in the right wall, where the snake goes
    out.append(path("M1088,250 l10,22 l-6,18 l12,26 l-4,20", stroke="#0c0805", sw=6))
    out.append(path("M1090,276 l-8,10 M1098,312 l8,6", stroke="#0c0805", sw=3))
    return "".join(out)


def idol(d):
    out = []
    stone = d.lin([(0, IDOL_LT), (0.45, IDOL), (1, IDOL_DK)], 0, 0, 1, 0)
    dark = d.lin([(0, "#6e5a42"), (1, IDOL_DK)], 0, 0, 0, 1)
    # pedestal
    out.append(rect(330, 488, 440, 80, dark, rx=4, stroke=OUTLINE, sw=3))
    out.append(rect(320, 476, 460, 20, IDOL, stroke=OUTLINE, sw=3))
    for k in range(9):
        out.append(path(f"M{350 + k * 48},520 l12,-12 l12,12 l12,-12", stroke=OUTLINE, sw=2, extra=' stroke-opacity="0.5"'))
    # legs folded, hands on the knees
    out.append(path("M370,480 Q360,420 420,404 L680,404 Q740,420 730,480 Z", stone, OUTLINE, 3))
    for hx in (418, 682):
        out.append(ellipse(hx, 430, 36, 22, IDOL_LT, OUTLINE, 3))
        for k in range(4):
            out.append(path(f"M{hx - 24 + k * 14},{422} l0,18", stroke=OUTLINE, sw=1.5, extra=' stroke-opacity="0.6"'))
    # torso with arms
    out.append(path("M410,420 L420,300 Q440,268 500,262 L600,262 Q660,268 680,300 L690,420 Z", stone, OUTLINE, 3))
    for s in (-1, 1):
        ax = 550 + s * 140
        out.append(path(f"M{550 + s * 126},{290} Q{ax + s * 30},{330} {ax + s * 6},{420}", stroke=OUTLINE, sw=30))
        out.append(path(f"M{550 + s * 126},{290} Q{ax + s * 30},{330} {ax + s * 6},{420}", stroke=IDOL, sw=24))
        out.append(ellipse(550 + s * 122, 292, 30, 20, IDOL_LT, OUTLINE, 3))
    # chest plate with exactly three round recesses
    out.append(rect(396, 318, 308, 108, "#6e5a42", rx=14, stroke=OUTLINE, sw=3))
    out.append(rect(402, 322, 296, 4, HI, extra=' fill-opacity="0.35"'))
    for _, _, x, r in SOCKETS:
        out.append(recess(d, x, SOCK_Y, r))
    # collar and neck
    out.append(path("M470,270 Q550,300 630,270 L620,250 L480,250Z", GOLD, OUTLINE, 3))
    out.append(rect(510, 236, 80, 26, IDOL, stroke=OUTLINE, sw=3))
    # head
    out.append(path("M458,100 L642,100 L636,210 Q620,250 550,256 Q480,250 464,210 Z", stone, OUTLINE, 3))
    for s in (-1, 1):
        out.append(rect(550 + s * 100 - 12, 120, 24, 110, "#6e5a42", rx=6, stroke=OUTLINE, sw=3))
    out.append(path("M500,196 q18,-8 34,0 M566,196 q18,-8 34,0", stroke=OUTLINE, sw=4))
    out.append(path("M550,196 L542,220 L558,220", stroke=OUTLINE, sw=3))
    out.append(path("M528,234 q22,8 44,0", stroke=OUTLINE, sw=3.5))
    # headdress
    out.append(path("M430,100 L440,34 Q550,0 660,34 L670,100 Z", "#7a6448", OUTLINE, 3))
    for k in range(9):
        out.append(path(f"M{452 + k * 24},{94} L{458 + k * 23},{36 - (4 - abs(k - 4)) * 4}", stroke=OUTLINE, sw=2,
                        extra=' stroke-opacity="0.55"'))
    out.append(rect(426, 86, 248, 16, GOLD, stroke=OUTLINE, sw=3))
    # the brow socket (empty once the gem is out)
    gx, gy = GEM
    out.append(poly([(gx - 30, gy - 24), (gx + 30, gy - 24), (gx + 38, gy + 24), (gx - 38, gy + 24)], "#3a2a1c",
                    OUTLINE, 2))
    out.append(poly([(gx - 32, gy + 12), (gx + 34, gy + 12), (gx + 38, gy + 24), (gx - 38, gy + 24)], "#1c130d"))
    return "".join(out)


def recess(d, x, y, r):
    g = d.rad([(0, "#1c130d"), (0.75, "#2e2116"), (1, "#5a4430")], 0.45, 0.4, 0.6)
    return (circle(x, y, r + 5, "#8a7458", OUTLINE, 2.5) + circle(x, y, r, g, OUTLINE, 2)
            + path(f"M{x - r * 0.8},{y + r * 0.55} A{r},{r} 0 0 0 {x + r * 0.8},{y + r * 0.55}", stroke=HI, sw=2.5,
                   extra=' stroke-opacity="0.4"'))


def background():
    d = Defs()
    rng = random.Random(61)
    out = [stone_wall(rng, 0, 0, 1280, 470, row_h=56, base=(88, 66, 45))]
    out.append(rect(0, 0, 1280, 470, d.lin([(0, SHADOW, 0.6), (1, SHADOW, 0.2)], 0, 0, 0, 1)))
    # pillars at both sides
    for px in (150, 1240):
        pg = d.lin([(0, "#4a3826"), (0.4, "#9a7a52"), (1, "#3a2a1c")], 0, 0, 1, 0)
        out.append(rect(px - 56, 40, 112, 470, pg, stroke=OUTLINE, sw=3))
        out.append(rect(px - 70, 20, 140, 30, "#8a6a44", stroke=OUTLINE, sw=3))
        out.append(rect(px - 70, 496, 140, 30, "#6a5034", stroke=OUTLINE, sw=3))
        for k in range(5):
            out.append(path(f"M{px - 40 + k * 20},60 L{px - 40 + k * 20},490", stroke=OUTLINE, sw=2,
                            extra=' stroke-opacity="0.35"'))
    # floor
    out.append(rect(0, 466, 1280, 254, d.lin([(0, "#5a4430"), (1, "#2a1e14")], 0, 0, 0, 1)))
    for k in range(5):
        out.append(rect(0, 470 + k * k * 9 + k * 10, 1280, 2.5, SHADOW, extra=' fill-opacity="0.6"'))
    for i in range(-8, 9):
        out.append(path(f"M{640 + i * 100},470 L{640 + i * 200},720", stroke=SHADOW, sw=2.5, extra=' stroke-opacity="0.6"'))
    out.append(rect(0, 462, 1280, 8, SHADOW, extra=' fill-opacity="0.6"'))
    out.append(glow_discs(550, 300, 330, GLOW, 0.25))
    out.append(stair(d))
    out.append(idol(d))
    # offering bowls before the idol
    for bx in (360, 740):
        out.append(ellipse(bx, 556, 46, 12, "#5a4430", OUTLINE, 2.5))
        out.append(path(f"M{bx - 46},556 Q{bx},596 {bx + 46},556", "#7a6048", OUTLINE, 2.5))
    out.append(torch_bracket(d, 280, 180))
    out.append(torch_bracket(d, 800, 180))
    out.append(vignette_strips(d))
    return wide_bg("e_bg", "rooms/e/bg.svg", "".join(out), d, seed="e")


def stone_disk(d, x, y, r, animal_rot=0):
    g = d.rad([(0, "#c8b898"), (0.8, "#8a7a60"), (1, "#6a5a44")], 0.4, 0.35, 0.7)
    return (circle(x, y, r, g, OUTLINE, 3) + circle(x, y, r * 0.8, "none", "#5a4c3a", 2)
            + spiral(x, y, r * 0.68, 2.2, "#4a3c2c", 3))


def sockets():
    for cls, size, x, r in SOCKETS:
        d = Defs()
        hr = max(r, 42)
        up = image(f"e_recess_{size}", f"rooms/e/recess_{size}.svg", (x - r - 7, SOCK_Y - r - 7, 2 * r + 14, 2 * r + 14),
                   recess(d, x, SOCK_Y, r), d)
        button(f"e_recess_{size}Hit", up, None, [{"circle": [x, SOCK_Y, hr]}])
        d = Defs()
        img = image(f"e_disk_{size}", f"rooms/e/disk_{size}.svg", (x - r - 7, SOCK_Y - r - 7, 2 * r + 14, 2 * r + 14),
                    circle(x, SOCK_Y, r + 5, "#8a7458", OUTLINE, 2.5) + stone_disk(d, x, SOCK_Y, r - 2), d)
        clip(cls, [place(f"e_recess_{size}Hit", "hit", frames=[1, 1]), place(img, frames=[2, 2])], frames=2)


def gem():
    d = Defs()
    gx, gy = GEM
    stone = d.lin([(0, IDOL_LT), (0.45, IDOL), (1, IDOL_DK)], 458, 0, 642, 0, units="user")
    green = d.lin([(0, "#9af0a0"), (0.5, "#2fa84a"), (1, "#14602a")], 0, 0, 1, 1)
    patch = (f"M{gx - 44},{gy - 38} Q{gx - 20},{gy - 46} {gx},{gy - 41} Q{gx + 26},{gy - 46} {gx + 44},{gy - 37} "
             f"Q{gx + 48},{gy} {gx + 43},{gy + 40} Q{gx + 10},{gy + 46} {gx - 16},{gy + 41} Q{gx - 40},{gy + 46} "
             f"{gx - 44},{gy + 38} Q{gx - 49},{gy} {gx - 44},{gy - 38}Z")
    body = (path(patch, stone)
            + poly([(gx - 34, gy - 24), (gx + 34, gy - 24), (gx + 38, gy + 22), (gx - 38, gy + 22)], "#3a2a1c")
            + poly([(gx - 30, gy - 22), (gx + 30, gy - 22), (gx + 20, gy + 18), (gx - 20, gy + 18)], green, OUTLINE, 3)
            + poly([(gx - 24, gy - 18), (gx + 4, gy - 18), (gx - 10, gy + 4)], "#e0ffe0", extra=' fill-opacity="0.45"')
            + path(f"M{gx - 38},{gy + 26} l8,-6 l6,8 M{gx + 30},{gy - 32} l6,8 l6,-4", stroke=OUTLINE, sw=2)
            + path(f"M{gx - 40},{gy - 30} q-4,20 2,40 M{gx + 40},{gy + 30} q4,-20 -2,-40", stroke=OUTLINE, sw=1.5,
                   extra=' stroke-opacity="0.4"'))
    up = image("e_gemWedged", "rooms/e/gem_wedged.svg", (gx - 46, gy - 44, 92, 88), body, d)
    button("e_gemHit", up, None, [{"rect": [gx - 44, gy - 42, 88, 84]}])
    d = Defs()
    marks = []
    for k in range(14):
        a = math.radians(k * 360 / 14 + 8)
        r0, r1 = 44, 54
        marks.append(path(f"M{f(gx + r0 * math.cos(a))},{f(gy + r0 * math.sin(a) * 0.9)} "
                          f"L{f(gx + r1 * math.cos(a + 0.08))},{f(gy + r1 * math.sin(a + 0.08) * 0.9)}",
                          stroke="#2a1d13", sw=3.5))
        marks.append(path(f"M{f(gx + (r0 + 2) * math.cos(a + 0.05))},{f(gy + (r0 + 2) * math.sin(a + 0.05) * 0.9)} "
                          f"l2,2", stroke=HI, sw=2, extra=' stroke-opacity="0.6"'))
    for cx, cy in [(gx - 50, gy + 30), (gx + 48, gy - 30), (gx + 52, gy + 26)]:
        marks.append(poly([(cx, cy), (cx + 6, cy - 3), (cx + 4, cy + 5)], "#c8ac80", OUTLINE, 1))
    image("e_gemMarks", "rooms/e/gem_marks.svg", (gx - 60, gy - 56, 120, 112), "".join(marks), d, hit="none")
    clip("gemRelease_311", [place("e_gemHit", "hit", frames=[1, 1]), place("e_gemMarks", frames=[2, 2])], frames=2)


def snake():
    d = Defs()
    ux, uy = UP
    body = d.lin([(0, "#9aaa44"), (0.5, "#5a6a22"), (1, "#2e3a12")], 0, 0, 1, 1)
    belly = "#d8c878"
    out = [ellipse(ux, uy + 70, 84, 14, SHADOW, extra=' fill-opacity="0.6"')]
    # a pile of coils, solid over the arrow behind it; the upper coils sit behind the lower ones
    coils = [(40, 18, uy - 46), (54, 24, uy - 20), (66, 29, uy + 10), (78, 34, uy + 40)]
    for rx, ry, cy in coils:
        out.append(ellipse(ux, cy, rx, ry, body, OUTLINE, 3.5))
        out.append(path(f"M{ux - rx * 0.85},{cy - ry * 0.2} Q{ux},{cy - ry * 0.9} {ux + rx * 0.85},{cy - ry * 0.2}",
                        stroke="#c8d870", sw=2.5, extra=' stroke-opacity="0.45"'))
        for k in range(-3, 4):
            out.append(path(f"M{ux + k * rx * 0.25 - 5},{cy + ry * 0.35} l5,-5 l5,5", stroke="#2e3a12", sw=2,
                            extra=' stroke-opacity="0.7"'))
    # neck rising out of the top coil, spread hood, head
    out.append(path(f"M{ux - 6},{uy - 50} Q{ux - 14},{uy - 74} {ux},{uy - 80}", stroke=OUTLINE, sw=28))
    out.append(path(f"M{ux - 6},{uy - 50} Q{ux - 14},{uy - 74} {ux},{uy - 80}", stroke="#6a7a2a", sw=22))
    hood = (f"M{ux},{uy - 124} Q{ux + 30},{uy - 122} {ux + 46},{uy - 92} Q{ux + 52},{uy - 80} {ux + 16},{uy - 66} "
            f"L{ux - 16},{uy - 66} Q{ux - 52},{uy - 80} {ux - 46},{uy - 92} Q{ux - 30},{uy - 122} {ux},{uy - 124}Z")
    out.append(path(hood, body, OUTLINE, 3.5))
    out.append(path(f"M{ux},{uy - 114} Q{ux + 22},{uy - 96} {ux + 12},{uy - 70} L{ux - 12},{uy - 70} "
                    f"Q{ux - 22},{uy - 96} {ux},{uy - 114}Z", belly, OUTLINE, 2))
    for k in range(4):
        out.append(path(f"M{ux - 12 + k},{uy - 96 + k * 11} q12,-3 24,0", stroke="#8a7a40", sw=2))
    for s in (-1, 1):
        out.append(ellipse(ux + s * 30, uy - 90, 7, 10, "#2e3a12"))
        out.append(ellipse(ux + s * 30, uy - 90, 3, 4, belly))
    out.append(ellipse(ux, uy - 128, 18, 13, "#7a8a32", OUTLINE, 3))
    out.append(circle(ux - 8, uy - 132, 3.2, "#ffd030", OUTLINE, 1))
    out.append(circle(ux + 8, uy - 132, 3.2, "#ffd030", OUTLINE, 1))
    out.append(path(f"M{ux},{uy - 116} l0,10 l-5,7 m5,-7 l5,7", stroke="#c02020", sw=2))
    up = image("e_cobra", "rooms/e/cobra.svg", (ux - 86, uy - 162, 172, 252), "".join(out), d)
    button("e_cobraHit", up, None, [{"circle": [ux, uy + 6, 66]}, {"ellipse": [ux, uy - 100, 50, 54]}])
    d = Defs()
    tail = (path("M1040,320 Q1066,300 1090,292", stroke=OUTLINE, sw=14)
            + path("M1040,320 Q1066,300 1090,292", stroke="#6a7a2a", sw=9)
            + path("M1022,330 q10,-4 18,-10", stroke=OUTLINE, sw=6) + path("M1022,330 q10,-4 18,-10", stroke="#6a7a2a", sw=3))
    image("e_tail", "rooms/e/tail.svg", (1012, 280, 90, 60), tail, d, hit="none")
    clip("snakeScare_236", [place("e_cobraHit", "hit", frames=[1, 1]), place("e_tail", frames=[2, 2])], frames=2)


def build():
    background()
    sockets()
    gem()
    snake()
    fr = ["e", "e"]
    room = [place("e_bg", frames=fr), place("Item_4_75", x=GEM[0], y=GEM[1], frames=fr)]
    for cls, size, _, _ in SOCKETS:
        room.append(place(cls, f"socket_{size}", frames=fr))
    room += [
        place("gemRelease_311", "browGem", frames=fr),
        place("upArrowBtn_224", x=UP[0], y=UP[1], frames=fr),
        place("snakeScare_236", "snake", frames=fr),
        place("rightArrow_221", x=1216, y=300, frames=fr),
        place("leftArrowBtn_234", x=64, y=300, frames=fr),
        place("downArrowBtn_254", x=200, y=512, frames=fr),  # on the bare floor, off the idol's plinth
        {"include": "symbols/life/e.json"},  # ambient life and progress (tools/art/life)
        place("fadeInClip", "fadeine", frames=fr),
        place("fade1copy_227", "fadee", frames=fr),
    ]
    write_json("symbols/rooms/e.json", {"children": room})
