"""Room "h", the gatehouse: hall with the great arch over the stairway down, the winch and its pipes, the floodgate."""
import math

import random

from kit import *  # noqa: F401,F403
from kit.stone import masonry  # noqa: F401

FLOOR_Y = 470
ARCH = (400, 64, 480, 504)      # the floodgate's box: x, y, w, h (the arch opening)
SPRING = 200                    # where the arch's curve starts
DOWN = (640, 292)               # the down arrow at the foot of the stairway
ITEMS = {"Item_17_198": (520, 500), "Item21_196": (760, 500), "Item_22_188": (572, 398), "Item23_186": (708, 398)}
TORCHES = [(368, 150), (912, 150)]

LIGHT = lighting([(368, 150, 460, 0.75), (912, 150, 460, 0.75), (64, 300, 200, 0.35), (1216, 300, 200, 0.35)],
                 ambient=0.28, vig=0.9)


def arch_path(x, y, w, h, spring):
    r = w / 2
    return f"M{x},{y + h} L{x},{spring} A{r},{spring - y} 0 0 1 {x + w},{spring} L{x + w},{y + h} Z"


def background():
    s = Svg(1280, 720).widen("stone", seed="h", base="#5a4330")
    rng = random.Random("h_bg")
    s.add(masonry(s, 0, 0, 1280, FLOOR_Y, 10, rng, base="#6a4f36", light=LIGHT, cols=(5, 10)))
    # floor
    rows = [FLOOR_Y, 492, 520, 556, 602, 660, 730]
    for r in range(len(rows) - 1):
        y0, y1 = rows[r], rows[r + 1]
        for k in range(-8, 18):
            off = 40 if r % 2 else 0
            fx = lambda xb, yy: 640 + (xb - 640) * (1 + (yy - FLOOR_Y) / 260)
            a, b = k * 80 + off, k * 80 + 80 + off
            q = [(fx(a, y0) + 2, y0 + 1), (fx(b, y0) - 2, y0 + 1), (fx(b, y1) - 3, y1 - 2), (fx(a, y1) + 3, y1 - 2)]
            if q[1][0] < -10 or q[0][0] > 1290:
                continue
            t = rng.uniform(-0.2, 0.15)
            c = mix("#6e5238", HIGH, t) if t > 0 else mix("#6e5238", SHADOW, -t)
            s.add(poly(q, shade(c, LIGHT((q[0][0] + q[2][0]) / 2, (y0 + y1) / 2) * 0.9)))
    # the great arch: piers, voussoirs, and the stairway going down into the dark
    x, y, w, h = ARCH
    s.add(path(arch_path(x - 60, y - 50, w + 120, h + 50, SPRING), shade("#7a5c3e", 0.75), OUTLINE, 4))
    for k in range(15):     # voussoirs
        a = math.pi * k / 14
        cx, cy, rx, ry = x + w / 2, SPRING, w / 2, SPRING - y
        s.add(line(cx - rx * math.cos(a), cy - ry * math.sin(a), cx - (rx + 60) * math.cos(a), cy - (ry + 50) * math.sin(a), SHADOW, 3, so(0.7)))
    s.add(rect(x - 60, SPRING, 60, y + h - SPRING, shade("#7a5c3e", 0.7), stroke=OUTLINE, sw=3))
    s.add(rect(x + w, SPRING, 60, y + h - SPRING, shade("#7a5c3e", 0.7), stroke=OUTLINE, sw=3))
    for yy in range(SPRING + 50, y + h, 50):
        s.add(line(x - 60, yy, x, yy, SHADOW, 3, so(0.6)))
        s.add(line(x + w, yy, x + w + 60, yy, SHADOW, 3, so(0.6)))
    deep = s.lin("deep", 0, 0, 0, 1, [(0, "#050302"), (0.55, "#120b07"), (1, "#3a2a1d")])
    s.add(path(arch_path(x, y, w, h, SPRING), deep))
    # gate grooves in the piers
    s.add(rect(x - 6, y + 60, 12, h - 60, "#0c0805"))
    s.add(rect(x + w - 6, y + 60, 12, h - 60, "#0c0805"))
    # steps: wide and near at the bottom, narrow and far at the foot
    steps = 11
    foot_y, foot_w = 312, 200
    for k in range(steps, -1, -1):
        t = k / steps
        yy = foot_y + (y + h - foot_y) * t ** 1.25
        ww = foot_w + (w - 20 - foot_w) * t
        rise = 6 + 16 * t
        c = shade("#7a5c3e", 0.22 + 0.6 * t)
        s.add(rect(640 - ww / 2, yy - rise, ww, rise, c))
        s.add(line(640 - ww / 2, yy - rise, 640 + ww / 2, yy - rise, HIGH, 1.5 + t * 1.5, so(0.2 + 0.4 * t)))
    # side walls of the stairway
    s.add(poly([(x + 10, y + h), (640 - foot_w / 2, foot_y), (640 - foot_w / 2, foot_y - 90), (x + 10, SPRING)], "#1a120c", extra=fo(0.85)))
    s.add(poly([(x + w - 10, y + h), (640 + foot_w / 2, foot_y), (640 + foot_w / 2, foot_y - 90), (x + w - 10, SPRING)], "#1a120c", extra=fo(0.85)))
    # the drain tunnel at the foot
    s.add(path(f"M{640 - 70},{foot_y} L{640 - 70},{foot_y - 50} Q640,{foot_y - 110} {640 + 70},{foot_y - 50} L{640 + 70},{foot_y} Z", "#000000"))
    s.add(path(f"M{640 - 70},{foot_y - 50} Q640,{foot_y - 110} {640 + 70},{foot_y - 50}", stroke="#4a3626", sw=5))
    # winch with its chain and three bronze pipes into the floor (one per sluice lever: the margins, the stage
    # mirrored, leave them out, so that a wide window never shows more than three)
    winch_from = len(s.body)
    wx, wy = 236, 300
    s.add(rect(wx - 86, wy - 10, 20, 180, "#4a3220", 3, OUTLINE, 3))
    s.add(rect(wx + 66, wy - 10, 20, 180, "#4a3220", 3, OUTLINE, 3))
    drum = s.lin("drum", 0, 0, 0, 1, [(0, "#5e4019"), (0.35, GOLD), (1, "#5e4019")])
    s.add(rect(wx - 70, wy - 30, 140, 60, drum, 10, OUTLINE, 3))
    for k in range(7):
        s.add(line(wx - 60 + k * 20, wy - 28, wx - 52 + k * 20, wy + 28, "#3a2a10", 3, so(0.6)))
    s.add(circle(wx + 96, wy, 22, BRONZE, OUTLINE, 3))      # the crank's boss: its handle is gone
    s.add(circle(wx + 96, wy, 8, "#2a1c10"))
    s.add(path(f"M{wx},{wy - 30} L{wx + 30},{y + 30} L{x - 10},{y + 40}", stroke="#2a2a2a", sw=7))
    s.add(path(f"M{wx},{wy - 30} L{wx + 30},{y + 30} L{x - 10},{y + 40}", stroke="#8a8a8a", sw=3, extra=' stroke-dasharray="8 5"'))
    pipe = s.lin("pipe", 0, 0, 1, 0, [(0, "#5e4019"), (0.45, "#f0c866"), (1, "#5e4019")])
    for k, px in enumerate((wx - 40, wx, wx + 40)):
        s.add(rect(px - 9, wy + 30, 18, FLOOR_Y + 40 - wy - 30 + k * 8, pipe, stroke=OUTLINE, sw=2.5))
        s.add(rect(px - 13, wy + 34, 26, 10, BRONZE, 3, OUTLINE, 2))
        s.add(ellipse(px, FLOOR_Y + 40 + k * 8, 16, 5, "#1a120c"))
        s.add(rect(px - 13, FLOOR_Y + 20 + k * 8, 26, 10, BRONZE, 3, OUTLINE, 2))
    winch_to = len(s.body)
    # side doorways (arrows stand in them)
    for dx in (0, 1150):
        s.add(path(f"M{dx + 4},{FLOOR_Y} L{dx + 4},{220} Q{dx + 65},{150} {dx + 126},{220} L{dx + 126},{FLOOR_Y} Z", "#0e0906"))
        s.add(path(f"M{dx + 4},{FLOOR_Y} L{dx + 4},{220} Q{dx + 65},{150} {dx + 126},{220} L{dx + 126},{FLOOR_Y}", stroke="#8a6a48", sw=10))
        s.add(glow_pool(s, f"dg{dx}", dx + 65, 330, 80, GLOW, 0.2))
    # relief on the right wall: three levers and a rising gate (the priests' way)
    rx0, ry0 = 980, 150
    s.add(rect(rx0, ry0, 140, 170, shade("#7a5c3e", 0.6), 6, OUTLINE, 3))
    for k in range(3):
        lx = rx0 + 30 + k * 40
        s.add(line(lx, ry0 + 140, lx + 12, ry0 + 96, SHADOW, 5, so(0.7)))
        s.add(circle(lx + 12, ry0 + 96, 6, SHADOW, extra=fo(0.7)))
    s.add(path(f"M{rx0 + 30},{ry0 + 70} L{rx0 + 30},{ry0 + 30} Q{rx0 + 70},{ry0 + 6} {rx0 + 110},{ry0 + 30} L{rx0 + 110},{ry0 + 70}",
               stroke=SHADOW, sw=4, extra=so(0.7)))
    s.add(path(f"M{rx0 + 70},{ry0 + 64} l0,-22 m-8,8 l8,-8 l8,8", stroke=SHADOW, sw=3, extra=so(0.7)))
    # torches on the piers
    for tx, ty in TORCHES:
        s.add(glow_pool(s, f"tg{tx}", tx, ty - 20, 150, GLOW, 0.45))
        s.add(rect(tx - 6, ty + 6, 12, 40, "#3a2a1c", stroke=OUTLINE, sw=2))
        s.add(path(f"M{tx - 18},{ty} L{tx + 18},{ty} L{tx + 10},{ty + 16} L{tx - 10},{ty + 16} Z", BRONZE, OUTLINE, 2))
        s.add(flame(s, f"tf{tx}", tx, ty + 2, 26, 50))
    s._wide[1]["margin"] = "".join(s.body[:winch_from] + s.body[winch_to:])
    return s


def gate(raised=False):
    x, y, w, h = ARCH
    if raised:
        # only the gate's bottom edge shows, high in the arch, clipped by the opening
        s = Svg(w, 150)
        s.defn(f'<clipPath id="up"><path d="{arch_path(0, 0, w, h, SPRING - y)}"/></clipPath>')
        g = [rect(0, 0, w, 84, "#5e4019", stroke=OUTLINE, sw=3),
             rect(0, 0, w, 84, SHADOW, extra=fo(0.55)),
             rect(0, 80, w, 18, BRONZE, stroke=OUTLINE, sw=3)]
        for k in range(9):
            bx = 26 + k * (w - 52) / 8
            g.append(rect(bx - 11, 0, 22, 82, "#8a6a2a", stroke=OUTLINE, sw=2))
        for k in range(12):
            px = 20 + k * (w - 40) / 11
            g.append(poly([(px - 10, 98), (px + 10, 98), (px, 122)], GOLD, OUTLINE, 2.5))
        s.add(f'<g clip-path="url(#up)">{"".join(g)}</g>')
        return s
    s = Svg(w, h)
    plate = s.lin("gp", 0, 0, 1, 0, [(0, "#4e3414"), (0.3, "#9a6a2a"), (0.55, "#c8923e"), (1, "#4e3414")])
    s.add(path(arch_path(0, 0, w, h, SPRING - y), plate, OUTLINE, 4))
    clipid = "garch"
    s.defn(f'<clipPath id="{clipid}"><path d="{arch_path(0, 0, w, h, SPRING - y)}"/></clipPath>')
    g = []
    bar = s.lin("gbar", 0, 0, 1, 0, [(0, "#6b4a1e"), (0.4, "#f0c866"), (1, "#6b4a1e")])
    for k in range(9):
        bx = 26 + k * (w - 52) / 8
        g.append(rect(bx - 11, 0, 22, h, bar, stroke=OUTLINE, sw=2.5))
    for by in (120, 250, 380):
        g.append(rect(0, by - 14, w, 28, bar, stroke=OUTLINE, sw=3))
        for k in range(9):
            bx = 26 + k * (w - 52) / 8
            g.append(circle(bx, by, 6, "#f6d77a", OUTLINE, 1.5))
    # a wave emblem on the middle
    g.append(circle(w / 2, 315, 46, "#3b2a10", OUTLINE, 3))
    g.append(path(f"M{w / 2 - 30},{322} q15,-20 30,0 t30,0", stroke=GOLD, sw=6))
    g.append(path(f"M{w / 2 - 30},{336} q15,-20 30,0 t30,0", stroke=GOLD, sw=4, extra=so(0.7)))
    g.append(rect(0, h - 22, w, 22, "#5e4019", stroke=OUTLINE, sw=3))
    s.add(f'<g clip-path="url(#{clipid})">{"".join(g)}</g>')
    s.add(path(arch_path(0, 0, w, h, SPRING - y), "none", OUTLINE, 4))
    s.add(path(arch_path(4, 4, w - 8, h - 8, SPRING - y), "none", "#f6d77a", 2, so(0.4)))
    return s


def build():
    return {"bg": background().save("rooms/h/gatehouse.svg"),
            "gate": gate().save("rooms/h/floodgate_shut.svg"),
            "gateUp": gate(True).save("rooms/h/floodgate_raised.svg")}


if __name__ == "__main__":
    print(build())
