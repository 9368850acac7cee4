"""Room "f", the temple courtyard at night: background, well, grate, altar slab, stone block, bone."""
import math

import random

from kit import *  # noqa: F401,F403
from kit.stone import masonry  # noqa: F401

VP = (640, -50)          # vanishing point of the flagstone floor
FLOOR_Y = 280            # where the floor meets the back wall
WELL = (330, 430)        # centre of the well mouth
MOUTH = (112, 52)        # mouth radii
SLAB = (520, 320, 380, 116)        # platform1 box: x, y, w, h
BLOCK = (980, 330, 170, 154)       # stone block box


def floor_x(x_back, y):
    """x on the floor at depth y of the line from the vanishing point through (x_back, FLOOR_Y)."""
    t = (y - VP[1]) / (FLOOR_Y - VP[1])
    return VP[0] + (x_back - VP[0]) * t


LIGHT = lighting([(380, 190, 520, 0.75), (900, 190, 520, 0.75), (330, 520, 420, 0.2), (66, 300, 200, 0.3)],
                 ambient=0.32, vig=0.9)


def background():
    # the night sky goes on above the walls, the flagstones below them
    s = Svg(1280, 720).widen("plain", under=rect(-160, -120, 1600, 560, "#101826") + rect(-160, 440, 1600, 520, "#2a1e15"),
                                        strength=0.85, seam=0.6)
    rng = random.Random("f_bg")
    # night sky over the walls, storm clouds lit by a hidden moon
    sky = s.lin("sky", 0, 0, 0, 1, [(0, "#0d131d"), (0.7, NIGHT), (1, "#2a3346")])
    s.add(rect(0, 0, 1280, 130, sky))
    s.add(glow_pool(s, "moon", 930, 30, 220, "#9fb4d6", 0.35))
    for cx, cy, rx, ry, c in [(180, 40, 260, 34, "#222c3d"), (560, 20, 300, 30, "#1e2736"), (1000, 64, 280, 28, "#263044"),
                              (760, 70, 200, 20, "#2b364b")]:
        s.add(ellipse(cx, cy, rx, ry, c, extra=fo(0.9)))
        s.add(ellipse(cx + 20, cy - ry * 0.5, rx * 0.7, ry * 0.4, "#5b6b86", extra=fo(0.25)))
    for _ in range(22):
        s.add(circle(rng.uniform(0, 1280), rng.uniform(4, 100), rng.uniform(0.8, 1.8), "#dfe7f5", extra=fo(rng.uniform(0.3, 0.8))))
    # palms and jungle over the back wall
    for px, h, lean in [(120, 150, -30), (1150, 170, 25), (300, 110, 15)]:
        s.add(path(f"M{px},{FLOOR_Y - 120} Q{px + lean * 0.4},{FLOOR_Y - 120 - h * 0.6} {px + lean},{FLOOR_Y - 120 - h}",
                   stroke="#141c16", sw=9))
        tx, ty = px + lean, FLOOR_Y - 120 - h
        for ang in range(0, 360, 45):
            import math
            dx, dy = math.cos(math.radians(ang)) * 70, math.sin(math.radians(ang)) * 34 + 16
            s.add(path(f"M{tx},{ty} Q{tx + dx * 0.5},{ty + dy * 0.2 - 18} {tx + dx},{ty + dy}", stroke="#142018", sw=7))
    for x in range(150, 1140, 38):
        r = rng.uniform(22, 42)
        s.add(circle(x, 118 - rng.uniform(0, 18), r, rng.choice(["#16261a", "#1b2f1d", "#132016"])))
    # back wall (facade), with the fallen entrance arch in the middle
    s.add(masonry(s, 190, 110, 1090, FLOOR_Y, 6, rng, base="#6a4f36", light=LIGHT))
    s.add(rect(190, 104, 900, 14, "#7a5c3e"))
    s.add(rect(190, 104, 900, 4, HIGH, extra=fo(0.5)))
    # frieze of carved waves
    wave = "".join(f"M{x},150 q15,-14 30,0 t30,0" for x in range(215, 1060, 60))
    s.add(path(wave, stroke=SHADOW, sw=4, extra=so(0.5)))
    s.add(path(wave.replace(",150", ",148"), stroke=HIGH, sw=2, extra=so(0.3)))
    # vines hanging over the wall top
    for vx, ln in [(230, 90), (330, 60), (470, 120), (800, 80), (960, 130), (1050, 70)]:
        d = f"M{vx},{104} q{rng.uniform(-14, 14):.0f},{ln / 2:.0f} {rng.uniform(-10, 10):.0f},{ln}"
        s.add(path(d, stroke="#1f3a1c", sw=3))
        for k in range(int(ln / 14)):
            ly_ = 110 + k * 14
            lx_ = vx + math.sin(k * 1.7) * 6
            s.add(ellipse(lx_ + 6, ly_, 8, 4, rng.choice([JUNGLE, "#3c6b2f", JUNGLE_L]),
                      extra=f' transform="rotate({rng.uniform(-40, 40):.0f},{lx_ + 6:.0f},{ly_})"'))
    # collapsed arch: dark opening choked with rubble
    s.add(path("M560,280 L560,200 Q640,120 720,200 L720,280 Z", SHADOW))
    s.add(path("M552,282 L552,198 Q640,108 728,198 L728,282", stroke="#8a6a48", sw=12))
    for _ in range(26):
        x, y, r = rng.uniform(566, 714), rng.uniform(196, 278), rng.uniform(10, 22)
        c = rng.choice([STONE, DARK, "#54402c", "#7a5c3e"])
        s.add(poly([(x - r, y + r * 0.6), (x - r * 0.6, y - r * 0.7), (x + r * 0.5, y - r * 0.8), (x + r, y + r * 0.5)], c,
                   OUTLINE, 2))
    # side walls in perspective: courses converge on the vanishing point
    def wall_pt(side, u, v):
        """Point on a side wall: u 0 at the screen edge .. 1 at the back corner, v 0 top .. 1 floor."""
        x = 190 * u if side == 0 else 1280 - 190 * u
        top, bot = 110 * u, 423 - 143 * u
        return (x, top + (bot - top) * v)

    for side in (0, 1):
        s.add(poly([wall_pt(side, 0, 0), wall_pt(side, 1, 0), wall_pt(side, 1, 1), wall_pt(side, 0, 1)], SHADOW))
        rows_ = 9
        for r in range(rows_):
            v0, v1 = r / rows_, (r + 1) / rows_
            us = [0.0]
            u = rng.uniform(0.0, 0.2) if r % 2 else 0.12
            while u < 1:
                us.append(u)
                u += 0.18 + 0.1 * u
            us.append(1.0)
            for u0, u1 in zip(us, us[1:]):
                q = [wall_pt(side, u0, v0), wall_pt(side, u1, v0), wall_pt(side, u1, v1), wall_pt(side, u0, v1)]
                q = [(q[0][0] + (2 if side == 0 else -2), q[0][1] + 2), (q[1][0] - (1 if side == 0 else -1), q[1][1] + 1.5),
                     (q[2][0] - (1 if side == 0 else -1), q[2][1] - 1.5), (q[3][0] + (2 if side == 0 else -2), q[3][1] - 2)]
                mx = sum(p_[0] for p_ in q) / 4
                my = sum(p_[1] for p_ in q) / 4
                t = rng.uniform(-0.18, 0.12)
                c = mix("#5e4630", HIGH, t) if t > 0 else mix("#5e4630", SHADOW, -t)
                s.add(poly(q, shade(c, LIGHT(mx, my) * 0.85)))
        s.add(line(*wall_pt(side, 1, 0), *wall_pt(side, 1, 1), SHADOW, 4, so(0.6)))
    # doorway to the idol hall in the left wall (the left arrow stands in it)
    u0, u1 = 0.06, 0.62
    top = [wall_pt(0, u0 + (u1 - u0) * k / 12, 0.36 - 0.12 * math.sin(math.pi * k / 12)) for k in range(13)]
    opening = [wall_pt(0, u0, 1)] + top + [wall_pt(0, u1, 1)]
    dg = s.lin("doorway", 0, 0, 1, 0, [(0, "#3a2212"), (0.5, "#170e08"), (1, "#0a0604")])
    s.add(poly(opening, dg))
    s.add(poly(opening, "none", "#8a6a48", 10))
    s.add(path("M" + " L".join(f"{x_:.1f},{y_:.1f}" for x_, y_ in top), stroke=HIGH, sw=2, extra=so(0.35)))
    s.add(glow_pool(s, "doorglow", 50, 330, 110, GLOW, 0.28))
    # floor: flagstones in perspective
    s.add(poly([(0, 423), (190, FLOOR_Y), (1090, FLOOR_Y), (1280, 423), (1280, 720), (0, 720)], "#2a1e15"))
    rows = [FLOOR_Y, 300, 326, 358, 398, 446, 504, 574, 656, 750]
    cols = [x for x in range(-1700, 3000, 90)]
    for r in range(len(rows) - 1):
        y0, y1 = rows[r], rows[r + 1]
        off = 45 if r % 2 else 0
        for cx in cols:
            a, b = cx + off, cx + off + 90
            q = [(floor_x(a, y0), y0), (floor_x(b, y0), y0), (floor_x(b, y1), y1), (floor_x(a, y1), y1)]
            if max(p[0] for p in q) < -20 or min(p[0] for p in q) > 1300:
                continue
            g = 1.5 + (y1 - FLOOR_Y) / 60
            q = [(q[0][0] + g, q[0][1] + g * 0.6), (q[1][0] - g, q[1][1] + g * 0.6),
                 (q[2][0] - g, q[2][1] - g * 0.6), (q[3][0] + g, q[3][1] - g * 0.6)]
            t = rng.uniform(-0.2, 0.16)
            c = mix("#7a5c3e", HIGH, t) if t > 0 else mix("#7a5c3e", SHADOW, -t)
            mx, my = (q[0][0] + q[2][0]) / 2, (q[0][1] + q[2][1]) / 2
            c = shade(c, LIGHT(mx, my))
            s.add(poly(q, c))
            s.add(line(q[0][0], q[0][1], q[1][0], q[1][1], HIGH, 1.5 + r * 0.3, so(0.25)))
            if rng.random() < 0.18:   # crack
                s.add(path(f"M{mx - 20:.0f},{my - 3:.0f} l14,5 l10,-4 l16,6", stroke=SHADOW, sw=1.5 + r * 0.2, extra=so(0.6)))
            if rng.random() < 0.1:   # rain puddle reflecting the sky
                s.add(ellipse(mx, my, 16 + r * 4, 2.5 + r * 1.1, "#2a3346", extra=fo(0.45)))
                s.add(ellipse(mx - 4, my - 1, 7 + r * 2, 0.8 + r * 0.35, "#9fb4d6", extra=fo(0.25)))
    # moss along the wall foot
    for x in range(200, 1090, 24):
        s.add(ellipse(x + rng.uniform(-8, 8), FLOOR_Y + 2, rng.uniform(10, 22), rng.uniform(3, 6), rng.choice([JUNGLE, "#3c6b2f"]), extra=fo(0.8)))
    # torches on the back wall (decoration: always burning)
    for tx in (380, 900):
        s.add(glow_pool(s, f"tg{tx}", tx, 175, 130, GLOW, 0.45))
        s.add(rect(tx - 6, 186, 12, 44, "#3a2a1c", stroke=OUTLINE, sw=2))
        s.add(path(f"M{tx - 18},{178} L{tx + 18},{178} L{tx + 10},{194} L{tx - 10},{194} Z", BRONZE, OUTLINE, 2))
        s.add(flame(s, f"tf{tx}", tx, 180, 26, 50))
    # pedestals under the altar slab
    x, y, w, h = SLAB
    for px in (x + 60, x + w - 110):
        s.add(rect(px, y + h - 6, 50, 34, "#4a3626", stroke=OUTLINE, sw=3))
        s.add(rect(px + 4, y + h - 6, 12, 34, HIGH, extra=fo(0.15)))
    s.add(ellipse(x + w / 2, y + h + 30, w * 0.55, 14, SHADOW, extra=fo(0.5)))
    # the well curb (its mouth is drawn by the shaft button and the grate)
    cx, cy = WELL
    rx, ry = MOUTH
    s.add(ellipse(cx, cy + 44, 170, 40, SHADOW, extra=fo(0.55)))
    curb = s.lin("curb", 0, 0, 1, 0, [(0, "#3a2a1d"), (0.45, "#8a6a48"), (1, "#3a2a1d")])
    s.add(path(f"M{cx - 150},{cy} L{cx - 150},{cy + 34} A150,74 0 0 0 {cx + 150},{cy + 34} L{cx + 150},{cy} Z", curb, OUTLINE, 3))
    for k in range(-4, 5):       # curb blocks
        a = k * 0.33
        import math
        xx = cx + 150 * math.sin(a)
        s.add(line(xx, cy + 74 * math.cos(a) * 0.2 + 6, xx, cy + 74 * math.cos(a) * 0.45 + 36, OUTLINE, 2, so(0.6)))
    # the rim's light: a radial gradient from above its centre, in bands clipped to the rim
    far = max(math.hypot(150 * math.cos(a / 32 * math.pi), 74 * math.sin(a / 32 * math.pi) + 30) for a in range(64))
    s.add(f'<clipPath id="rim"><ellipse cx="{f(cx)}" cy="{f(cy)}" rx="150" ry="74"/></clipPath><g clip-path="url(#rim)">'
          + radial_layers(cx, cy - 30, 170, 170, [(0, HIGH), (0.6, LIT), (1, STONE)], reach=far / 170) + "</g>")
    s.add(ellipse(cx, cy, 150, 74, "none", OUTLINE, 3))
    for k in range(12):          # rim stones
        import math
        a = k * math.pi / 6
        s.add(line(cx + rx * math.cos(a), cy + ry * math.sin(a), cx + 150 * math.cos(a), cy + 74 * math.sin(a), SHADOW, 2, so(0.7)))
    s.add(ellipse(cx, cy, rx + 2, ry + 2, "#0b0705", OUTLINE, 3))
    return s


def well_shaft():
    """The jump button's look: the dark well shaft with a rope ladder, filling the mouth."""
    rx, ry = MOUTH
    w, h = 2 * rx + 4, 2 * ry + 4
    s = Svg(w, h)
    cx, cy = w / 2, h / 2
    inner = s.rad("inner", cx, cy + 10, rx, [(0, "#050302"), (0.7, "#140d08"), (1, "#2c1f15")])
    s.add(ellipse(cx, cy, rx, ry, inner))
    # far inner wall courses
    for k, yy in enumerate((10, 22, 34, 46)):
        s.add(path(f"M{cx - rx * (0.95 - k * 0.1)},{cy - ry * 0.3 + yy * 0.5} Q{cx},{yy - 6} {cx + rx * (0.95 - k * 0.1)},{cy - ry * 0.3 + yy * 0.5}",
                   stroke="#4a3626", sw=2, extra=so(0.7 - k * 0.12)))
    # the water far below
    water = s.rad("water", cx, cy + 16, 60, [(0, "#1f6f75"), (0.6, "#0b2e3a"), (1, "#06161d")])
    s.add(ellipse(cx, cy + 16, 56, 20, water))
    s.add(path(f"M{cx - 30},{cy + 14} q10,-4 20,0 t20,0", stroke="#9fe3d6", sw=2, extra=so(0.5)))
    s.add(path(f"M{cx - 10},{cy + 22} q8,-3 16,0", stroke="#9fe3d6", sw=1.5, extra=so(0.4)))
    # rope ladder hanging from the far rim
    lx0, lx1 = cx - 26, cx + 10
    top, bot = 6, cy + 18
    s.add(line(lx0, top, lx0 + 8, bot, "#c9a46a", 4))
    s.add(line(lx1, top, lx1 + 4, bot, "#c9a46a", 4))
    s.add(line(lx0, top, lx0 + 8, bot, OUTLINE, 1, so(0.6)))
    for k in range(6):
        t = (k + 0.5) / 6
        y = top + (bot - top) * t
        s.add(line(lx0 + 8 * t, y, lx1 + 4 * t, y + 1, "#e0c080", 3.5 - t * 1.5))
    s.add(circle(lx0, top + 2, 4, GOLD, OUTLINE, 1.5))
    s.add(circle(lx1, top + 2, 4, GOLD, OUTLINE, 1.5))
    return s


def grate(open_=False):
    """Bronze grate with a solid backing; open_ = the same grate flipped back onto the flagstones."""
    rx, ry = (MOUTH[0] + 10, MOUTH[1] + 8) if not open_ else (MOUTH[0] + 4, 40)
    w, h = 2 * rx + 8, 2 * ry + 8 + (0 if not open_ else 10)
    s = Svg(w, h)
    cx, cy = w / 2, ry + 4
    if open_:
        s.add(ellipse(cx, cy + 8, rx, ry, SHADOW, extra=fo(0.55)))
    back = s.rad("back", cx, cy, rx, [(0, "#0a0604"), (1, "#1f150d")])
    s.add(ellipse(cx, cy, rx - 6, ry - 4, back))
    bars = s.lin("bar", 0, 0, 0, 1, [(0, GOLD), (0.5, BRONZE), (1, "#6b4a1e")])
    clip_id = "gclip"
    s.defn(f'<clipPath id="{clip_id}"><ellipse cx="{cx}" cy="{cy}" rx="{rx - 6}" ry="{ry - 4}"/></clipPath>')
    g = []
    for k in range(-6, 7):
        x = cx + k * rx / 6.5
        g.append(rect(x - 3.5, cy - ry, 7, 2 * ry, bars, stroke=OUTLINE, sw=1.5))
    for k in range(-2, 3):
        y = cy + k * ry / 2.6
        g.append(rect(cx - rx, y - 3, 2 * rx, 6, bars, stroke=OUTLINE, sw=1.5))
    s.add(f'<g clip-path="url(#{clip_id})">{"".join(g)}</g>')
    ring = s.lin("ring", 0, 0, 0, 1, [(0, "#f0c866"), (0.5, BRONZE), (1, "#5e4019")])
    s.add(ellipse(cx, cy, rx - 4, ry - 3, "none", OUTLINE, 12))
    s.add(ellipse(cx, cy, rx - 4, ry - 3, "none", ring, 8))
    # boss with three round sockets: the three disks open it
    s.add(ellipse(cx, cy, 34, 17, ring, OUTLINE, 3))
    for dx, r in ((-17, 6), (0, 5), (15, 4)):
        s.add(ellipse(cx + dx, cy, r + 1, (r + 1) * 0.55, "#2a1c10"))
    if not open_:
        s.add(rect(cx - 10, cy + ry - 14, 20, 20, BRONZE, 3, OUTLINE, 2))      # front hasp
        s.add(rect(cx - 4, cy + ry - 8, 8, 8, "#2a1c10", 2))
    else:
        for hx in (cx - 40, cx + 40):                                          # hinges at the near edge
            s.add(rect(hx - 10, cy + ry - 8, 20, 14, BRONZE, 3, OUTLINE, 2))
    return s


def platform():
    """The altar slab; its box is the platform of the bone test, so the picture fills it."""
    x, y, w, h = SLAB
    s = Svg(w, h)
    top = [(35, 0), (w - 30, 0), (w, h - 28), (0, h - 28)]
    face = [(0, h - 28), (w, h - 28), (w, h), (0, h)]
    tg = s.lin("slabtop", 0, 0, 0, 1, [(0, "#8e6c48"), (1, LIT)])
    fg = s.lin("slabface", 0, 0, 0, 1, [(0, STONE), (1, "#3b2a1e")])
    s.add(poly(face, fg, OUTLINE, 3))
    s.add(poly(top, tg, OUTLINE, 3))
    # carved border and seven bone-shaped grooves: the bones belong here
    s.add(poly([(50, 8), (w - 44, 8), (w - 20, h - 36), (18, h - 36)], "none", SHADOW, 3, so(0.5)))
    s.add(poly([(51, 10), (w - 45, 10), (w - 21, h - 34), (19, h - 34)], "none", HIGH, 1.5, so(0.35)))
    groove = "M-26,-3 C-30,-9 -36,-7 -34,-2 C-37,2 -33,7 -28,4 L26,4 C31,7 37,2 34,-2 C36,-7 30,-9 26,-3 Z"
    for k in range(7):
        gx = 78 + k * 38
        s.add(path(groove, "#4a3626", extra=f' fill-opacity="0.55" transform="translate({gx},{(h - 28) / 2 + 2}) rotate({72 + (k % 2) * 10}) scale(0.95,1.1)"'))
        s.add(path(groove, stroke=HIGH, sw=1.2, extra=f' stroke-opacity="0.3" transform="translate({gx + 1.5},{(h - 28) / 2 + 3.5}) rotate({72 + (k % 2) * 10}) scale(0.95,1.1)"'))
    s.add(line(35, 1.5, w - 30, 1.5, HIGH, 2, so(0.6)))
    s.add(line(0, h - 27, w, h - 27, HIGH, 2, so(0.4)))
    for k in range(5):
        s.add(line(20 + k * 80, h - 20, 40 + k * 80, h - 6, SHADOW, 2, so(0.4)))
    return s


def block(open_=False):
    """The square stone block beside the slab; open_ = its front plate slid aside over the round hollow."""
    x, y, w, h = BLOCK
    W = w + (96 if open_ else 0)
    s = Svg(W, h)
    top = [(8, 0), (w - 16, 0), (w - 10, 36), (0, 36)]
    tg = s.lin("btop", 0, 0, 0, 1, [(0, "#9a7750"), (1, LIT)])
    fg = s.lin("bface", 0, 0, 1, 0, [(0, "#5e4630"), (0.5, STONE), (1, "#4a3626")])
    s.add(poly([(0, 36), (w - 10, 36), (w - 10, h), (0, h)], fg, OUTLINE, 3))
    s.add(poly(top, tg, OUTLINE, 3))
    s.add(line(8, 2, w - 16, 2, HIGH, 2, so(0.6)))
    s.add(poly([(w - 10, 36), (w - 16, 0), (w - 4, 6), (w - 4, h - 4), (w - 10, h)], "#2e2118", OUTLINE, 2))
    fx, fy, fw, fh = 16, 48, w - 42, h - 62          # the front plate's place
    cx, cy = fx + fw / 2, fy + fh / 2

    def plate(px):
        pg = s.lin("plate", 0, 0, 0, 1, [(0, "#8a6a48"), (1, "#5a4330")])
        out = rect(px, fy, fw, fh, pg, 4, OUTLINE, 3)
        pcx = px + fw / 2
        spiral = (f"M{pcx},{cy} m0,-4 a4,4 0 1 1 -4,4 a9,9 0 1 1 9,9 a15,15 0 1 1 -15,-15 a22,22 0 1 1 22,22 "
                  f"a30,30 0 0 1 -30,-30")
        out += path(spiral, stroke=SHADOW, sw=4, extra=so(0.7))
        out += path(spiral, stroke=HIGH, sw=1.5, extra=so(0.3) + ' transform="translate(1,1.5)"')
        out += line(px + 4, fy + 3, px + fw - 4, fy + 3, HIGH, 2, so(0.45))
        return out

    if not open_:
        s.add(rect(fx - 4, fy - 4, fw + 8, fh + 8, "#2a1d13", 5))
        s.add(plate(fx))
        for k in range(4):                       # grinding lines of the slide
            s.add(line(fx + fw + 3, fy + 12 + k * 20, fx + fw + 3, fy + 22 + k * 20, SHADOW, 2, so(0.5)))
    else:
        s.add(rect(fx - 4, fy - 4, fw + 8, fh + 8, "#2a1d13", 5))
        hollow = s.rad("hollow", cx, cy - 6, 50, [(0, "#120b07"), (0.75, "#22170f"), (1, "#4a3626")])
        s.add(rect(fx, fy, fw, fh, "#3b2a1e", 3))
        s.add(circle(cx, cy, 46, hollow, OUTLINE, 3))
        s.add(path(f"M{cx - 42},{cy + 14} A46,46 0 0 0 {cx + 42},{cy + 14}", stroke=HIGH, sw=2, extra=so(0.3)))
        s.add(rect(w - 4, fy + 6, 92, fh - 8, SHADOW, 4, extra=fo(0.5)))     # plate's shadow on the floor side
        s.add(plate(w - 20))
    return s


def bone():
    """One femur: seven of these lie on the flagstones."""
    s = Svg(128, 48)
    g = s.lin("bone", 0, 0, 0, 1, [(0, "#fff6df"), (0.55, "#e6d3a8"), (1, "#a98d5e")])
    d = ("M22,17 C14,4 0,8 4,20 C0,26 2,38 14,36 C20,42 30,38 30,30 L98,30 C98,38 108,42 114,36 C126,38 128,26 124,20 "
         "C128,8 114,4 106,17 L30,17 C30,12 26,12 22,17 Z")
    s.add(ellipse(64, 40, 58, 6, SHADOW, extra=fo(0.35)))
    s.add(path(d, g, OUTLINE, 3))
    s.add(path("M32,21 L96,21", stroke="#fffaf0", sw=3, extra=so(0.7)))
    s.add(path("M32,27 L96,27", stroke="#8a7148", sw=2, extra=so(0.5)))
    s.add(circle(12, 16, 3, "#fffaf0", extra=fo(0.7)))
    s.add(circle(116, 16, 3, "#fffaf0", extra=fo(0.7)))
    return s


def _bone_svg():
    """A bone's picture: 128 x 48 like the femur, so that every bone's box (its drag and the slab test) is the
    same whatever its shape."""
    s = Svg(128, 48)
    return s, s.lin("bone", 0, 0, 0, 1, [(0, "#fff6df"), (0.55, "#e6d3a8"), (1, "#a98d5e")])


def skull():
    """The skull among the seven bones: a cranium seen from the front, sockets, nose and teeth."""
    s, g = _bone_svg()
    s.add(ellipse(64, 42, 30, 5, SHADOW, extra=fo(0.35)))
    s.add(path("M64,2 C84,2 92,14 91,26 C90,32 86,34 84,36 L82,44 L46,44 L44,36 C42,34 38,32 37,26 C36,14 44,2 64,2 Z",
               g, OUTLINE, 3))
    s.add(path("M48,38 L80,38", stroke=OUTLINE, sw=2))
    for x in (54, 60, 66, 72):
        s.add(path(f"M{x},36 L{x},44", stroke=OUTLINE, sw=1.5))
    for cx in (53, 75):
        s.add(path(f"M{cx - 8},22 C{cx - 8},15 {cx + 8},15 {cx + 8},22 C{cx + 8},28 {cx - 8},28 {cx - 8},22 Z", "#3a2a1a",
                   OUTLINE, 2))
    s.add(path("M64,26 L60,33 L68,33 Z", "#3a2a1a", OUTLINE, 1.5))
    s.add(path("M50,8 C56,5 64,4 70,5", stroke="#fffaf0", sw=3, extra=so(0.7)))
    return s


def rib():
    """A rib: one long curved bone, thicker at its head."""
    s, g = _bone_svg()
    s.add(ellipse(64, 40, 56, 5, SHADOW, extra=fo(0.3)))
    s.add(path("M6,34 C24,10 78,4 118,22 C124,25 124,31 118,31 C80,16 30,22 14,40 C10,44 4,40 6,34 Z", g, OUTLINE, 3))
    s.add(path("M20,28 C44,14 80,12 108,22", stroke="#fffaf0", sw=2.5, extra=so(0.6)))
    return s


def jaw():
    """A jawbone: the U of the mandible, a few teeth still in it."""
    s, g = _bone_svg()
    s.add(ellipse(64, 42, 44, 5, SHADOW, extra=fo(0.3)))
    s.add(path("M22,8 L30,8 L34,24 C40,34 88,34 94,24 L98,8 L106,8 L104,28 C98,46 30,46 24,28 Z", g, OUTLINE, 3))
    for x in (46, 54, 62, 70, 78):
        s.add(path(f"M{x},33 L{x + 2},28 L{x + 4},33", "#fff6df", OUTLINE, 1.2))
    s.add(path("M30,30 C44,40 84,40 98,30", stroke="#8a7148", sw=1.5, extra=so(0.5)))
    return s


def build():
    out = {}
    out["bg"] = background().save("rooms/f/courtyard.svg")
    out["shaft"] = well_shaft().save("rooms/f/well_shaft.svg")
    out["grate"] = grate().save("rooms/f/grate_shut.svg")
    out["grateOpen"] = grate(True).save("rooms/f/grate_open.svg")
    out["platform"] = platform().save("rooms/f/altar_slab.svg")
    out["block"] = block().save("rooms/f/stone_block.svg")
    out["blockOpen"] = block(True).save("rooms/f/stone_block_open.svg")
    out["bone"] = bone().save("rooms/f/bone.svg")
    out["skull"] = skull().save("rooms/f/bone_skull.svg")
    out["rib"] = rib().save("rooms/f/bone_rib.svg")
    out["jaw"] = jaw().save("rooms/f/bone_jaw.svg")
    return out


if __name__ == "__main__":
    print(build())
