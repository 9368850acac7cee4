"""Room "g", the guard room: background, darkness, book with its rubbing strokes, letter-wheel lock 1, note, crawl-hole."""
import math

import random

from kit import *  # noqa: F401,F403
from kit.stone import masonry  # noqa: F401

FLOOR_Y = 470
SCONCES = [(44, 200), (1122, 150)]
DOOR = (1150, 170, 1280, FLOOR_Y)
BOOK = (830, 236, 320, 190)       # the open book on its lectern: x, y, w, h of the book picture
LECTERN = (830, 236, 320, 330)    # book + lectern picture box
LOCK = (296, 222, 540, 342)       # lock box picture box (frame 1)
COLS = [354, 440, 526, 612, 698]  # wheel centres (stage x)
ROW_UP, ROW_WIN, ROW_DOWN = 268, 342, 416
LEVER = (786, 300)                # lever pivot (stage)
NOTE = (92, 96, 124, 150)
HOLE = (40, 404, 210, 150)

LIGHT = lighting([(44, 200, 520, 0.8), (1122, 150, 520, 0.8), (1215, 330, 260, 0.5), (560, 420, 500, 0.15)],
                 ambient=0.3, vig=0.9)


def background():
    s = Svg(1280, 720).widen("stone", seed="g", base="#5a4330")
    rng = random.Random("g_bg")
    s.add(masonry(s, 0, 0, 1280, FLOOR_Y, 9, rng, base="#6a4f36", light=LIGHT, cols=(5, 10)))
    # ceiling beams
    for bx in (0, 420, 860):
        s.add(rect(bx, 0, 420, 34, shade("#4a3220", LIGHT(bx + 210, 20)), stroke=OUTLINE, sw=3))
        s.add(rect(bx, 30, 420, 5, SHADOW, extra=fo(0.6)))
    # the doorway to the gatehouse, lit from beyond
    x0, y0, x1, y1 = DOOR
    dg = s.lin("door", 0, 0, 1, 0, [(0, "#24160d"), (0.6, "#6a3c1a"), (1, "#c07a32")])
    s.add(path(f"M{x0},{y1} L{x0},{y0 + 60} Q{(x0 + x1) / 2 + 40},{y0 - 40} {x1 + 40},{y0 + 40} L{x1},{y1} Z", dg))
    s.add(poly([(x0 + 30, y1 - 20), (x0 + 30, y0 + 80), (x0 + 60, y0 + 90), (x0 + 60, y1 - 40)], "#1c130d", extra=fo(0.6)))
    for k in range(4):   # steps of the passage floor
        s.add(line(x0 + 10 + k * 8, y1 - 8 - k * 10, x1, y1 - 14 - k * 12, SHADOW, 3, so(0.5)))
    s.add(glow_pool(s, "doorglow", x1 + 10, y0 + 150, 150, GLOW, 0.45))
    s.add(path(f"M{x0 - 10},{y1} L{x0 - 10},{y0 + 56} Q{(x0 + x1) / 2 + 40},{y0 - 56} {x1 + 50},{y0 + 30}",
               stroke="#8a6a48", sw=16))
    s.add(path(f"M{x0 - 16},{y1} L{x0 - 16},{y0 + 54}", stroke=HIGH, sw=3, extra=so(0.4)))
    # floor
    rows = [FLOOR_Y, 490, 516, 548, 588, 640, 720]
    for r in range(len(rows) - 1):
        y0, y1 = rows[r], rows[r + 1]
        for k in range(-8, 18):
            off = 40 if r % 2 else 0
            def fx(xb, y):
                return 640 + (xb - 640) * (1 + (y - FLOOR_Y) / 260)
            a, b = k * 80 + off, k * 80 + 80 + off
            q = [(fx(a, y0) + 2, y0 + 1), (fx(b, y0) - 2, y0 + 1), (fx(b, y1) - 3, y1 - 2), (fx(a, y1) + 3, y1 - 2)]
            if q[1][0] < -10 or q[0][0] > 1290:
                continue
            t = rng.uniform(-0.2, 0.15)
            c = mix("#6e5238", HIGH, t) if t > 0 else mix("#6e5238", SHADOW, -t)
            s.add(poly(q, shade(c, LIGHT((q[0][0] + q[2][0]) / 2, (y0 + y1) / 2) * 0.9)))
    s.add(rect(0, FLOOR_Y - 6, 1150, 8, SHADOW, extra=fo(0.5)))
    # weapon rack behind the lock box (the raised lid hides part of it)
    for k, sx in enumerate((380, 460, 540, 620, 700)):
        s.add(line(sx, 64, sx + (k - 2) * 6, 214, "#5a3c22", 7))
        s.add(path(f"M{sx - 9},{70} L{sx},{40} L{sx + 9},{70} Z", "#9aa0a6", OUTLINE, 2))
    s.add(rect(350, 150, 380, 14, "#5a3c22", 3, OUTLINE, 2))
    # guard's shield by the door
    s.add(circle(990, 120, 54, shade("#7a3a22", LIGHT(990, 120)), OUTLINE, 4))
    s.add(circle(990, 120, 40, "none", BRONZE, 6))
    s.add(circle(990, 120, 12, GOLD, OUTLINE, 2))
    # sconce brackets (flames are drawn by the darkness clip's lit look)
    for sx, sy in SCONCES:
        s.add(glow_pool(s, f"sg{sx}", sx, sy - 20, 150, GLOW, 0.35))
        s.add(path(f"M{sx - 18},{sy} L{sx + 18},{sy} L{sx + 8},{sy + 22} L{sx - 8},{sy + 22} Z", BRONZE, OUTLINE, 2))
        s.add(rect(sx - 4, sy + 22, 8, 30, "#4a3220", stroke=OUTLINE, sw=2))
    # crawl-hole surround at the foot of the left wall
    x, y, w, h = HOLE
    s.add(path(f"M{x - 12},{y + h - 40} L{x - 12},{y + 40} Q{x + w / 2},{y - 40} {x + w + 12},{y + 40} L{x + w + 12},{y + h - 40}",
               stroke="#4e3a29", sw=20))
    for k in range(9):
        a = math.pi * (k / 8)
        s.add(line(x + w / 2 - (w / 2 + 12) * math.cos(a), y + 40 - 56 * math.sin(a) * 0.9 + 10,
                   x + w / 2 - (w / 2 + 22) * math.cos(a), y + 40 - 66 * math.sin(a) * 0.9 + 10, SHADOW, 3))
    s.add(ellipse(x + w / 2, y + h - 10, w * 0.55, 18, SHADOW, extra=fo(0.5)))
    return s


def darkness(lit=False):
    s = Svg(1280, 720).widen("plain", under=rect(-160, -120, 1600, 960, "#040302"), strength=0.5)
    if not lit:
        s.add(rect(0, 0, 1280, 720, "#040302"))
        x0, y0, x1, y1 = DOOR   # only the doorway to the gatehouse shows a little light
        dg = s.lin("dd", 0, 0, 1, 0, [(0, "#0a0604"), (1, "#4a2a12")])
        s.add(path(f"M{x0},{y1} L{x0},{y0 + 60} Q{(x0 + x1) / 2 + 40},{y0 - 40} {x1 + 40},{y0 + 40} L{x1},{y1} Z", dg))
        s.add(poly([(x0, y1), (x1 + 10, y1), (1280, 560), (1040, 560)], "#3a2210", extra=fo(0.6)))
        # what the doorway's glow and the eye make out: the wall and the floor a shade apart, lighter towards the
        # doorway, and the lectern, the lock box, the note, the crawl-hole and the cold sconces as solid shapes
        # with a rim of the doorway's light on their right-hand side (nearer the doorway, brighter)
        wall = s.lin("dw", 0, 0, 1, 0, [(0, "#070504"), (0.7, "#110b07"), (1, "#241710")])
        s.add(rect(0, 0, x0, FLOOR_Y, wall))
        s.add(rect(0, FLOOR_Y, 1280, 720 - FLOOR_Y, s.lin("df", 0, 0, 1, 0, [(0, "#0a0705"), (1, "#1c120b")])))
        s.add(poly([(x0, y1), (x1 + 10, y1), (1280, 560), (1040, 560)], "#3a2210", extra=fo(0.6)))
        joints = "".join(f"M0,{y} H{x0 - 20}" for y in range(60, FLOOR_Y, 52))
        s.add(path(joints, stroke="#1a110a", sw=3, extra=so(0.7)))
        s.add(path(f"M0,{FLOOR_Y} H{x0}", stroke="#5a3a20", sw=2.5, extra=so(0.5)))

        def shape(d, body, reach):
            """A silhouette of path d, its right-hand edge lit: the light's rim shows past a copy moved left."""
            rim = f'fill-opacity="{0.25 + 0.55 * reach:.2f}"'
            s.add(path(d, "#c08a50", extra=rim))
            s.add(f'<path d="{d}" fill="{body}" transform="translate(-4 1.5)"/>')

        def reach(x):
            return max(0.0, min(1.0, x / x0)) ** 1.5
        lx, ly, lw, lh = LECTERN
        shape(f"M{lx + 20},{ly + 40} L{lx + lw - 20},{ly + 40} L{lx + lw - 36},{ly + 62} L{lx + lw / 2 + 26},{ly + 70} "
              f"L{lx + lw / 2 + 30},{ly + 300} L{lx + lw / 2 + 96},{ly + lh - 8} L{lx + lw / 2 - 96},{ly + lh - 8} "
              f"L{lx + lw / 2 - 30},{ly + 300} L{lx + lw / 2 - 26},{ly + 70} L{lx + 36},{ly + 62} Z", "#120c08",
              reach(lx + lw))
        # the open book on it, a shallow V of pages
        shape(f"M{lx + 34},{ly + 40} L{lx + 40},{ly + 14} L{lx + lw / 2},{ly + 24} L{lx + lw - 40},{ly + 14} "
              f"L{lx + lw - 34},{ly + 40} Z", "#1a120c", reach(lx + lw))
        kx, ky, kw, kh = LOCK
        shape(f"M{kx + 20},{ky + 40} L{kx + kw - 20},{ky + 40} L{kx + kw - 10},{ky + 70} L{kx + kw - 10},{ky + kh - 10} "
              f"L{kx + 10},{ky + kh - 10} L{kx + 10},{ky + 70} Z", "#0f0a06", reach(kx + kw))
        # its lid's edge and the lever on it, caught by the same light
        s.add(path(f"M{kx + 14},{ky + 78} H{kx + kw - 14}", stroke="#c08a50", sw=2, extra=so(0.35)))
        s.add(path(f"M{kx + kw - 60},{ky + 40} L{kx + kw - 40},{ky + 4}", stroke="#c08a50", sw=6, extra=so(0.3)))
        for cx in COLS:
            s.add(circle(cx, ROW_WIN, 3, "#e0b04a", extra=fo(0.35)))
        nx, ny, nw, nh = NOTE
        shape(f"M{nx + 12},{ny + 18} L{nx + nw - 14},{ny + 12} L{nx + nw - 10},{ny + nh - 16} L{nx + 16},{ny + nh - 12} Z",
              "#1a150f", reach(nx + nw))
        hx, hy, hw, hh = HOLE
        shape(f"M{hx + 14},{hy + hh - 6} L{hx + 14},{hy + 60} Q{hx + hw / 2},{hy - 18} {hx + hw - 14},{hy + 60} "
              f"L{hx + hw - 14},{hy + hh - 6} Z", "#000000", reach(hx + hw))
        for sx, sy in SCONCES:
            shape(f"M{sx - 16},{sy + 30} L{sx + 16},{sy + 30} L{sx + 8},{sy + 60} L{sx + 4},{sy + 92} L{sx - 4},{sy + 92} "
                  f"L{sx - 8},{sy + 60} Z", "#100a06", reach(sx))
        for k in range(5):
            s.add(circle(200 + k * 210, 300 + (k % 2) * 60, 1.5, "#6a5040", extra=fo(0.4)))
    return s


def sconce_flame():
    s = Svg(60, 90)
    s.add(glow_pool(s, "fg", 30, 56, 30, GLOW, 0.6))
    s.add(flame(s, "sf", 30, 86, 30, 78))
    return s


def book_page_path():
    """Page geometry inside the book picture (local): the spread's two pages."""
    return [(14, 22), (158, 14), (160, 164), (16, 172)], [(162, 14), (306, 22), (304, 172), (160, 164)]


def book():
    x, y, w, h = LECTERN
    s = Svg(w, h)
    # lectern: slanted top on a carved post
    wood = s.lin("wood", 0, 0, 1, 0, [(0, "#3a2414"), (0.5, "#7a4e2a"), (1, "#3a2414")])
    s.add(poly([(w / 2 - 26, 180), (w / 2 + 26, 180), (w / 2 + 20, h - 34), (w / 2 - 20, h - 34)], wood, OUTLINE, 3))
    s.add(poly([(w / 2 - 80, h - 34), (w / 2 + 80, h - 34), (w / 2 + 96, h - 8), (w / 2 - 96, h - 8)], wood, OUTLINE, 3))
    s.add(ellipse(w / 2, h - 6, 120, 8, SHADOW, extra=fo(0.5)))
    s.add(poly([(4, 170), (w - 4, 170), (w - 20, 196), (20, 196)], "#5a3820", OUTLINE, 3))
    # book: cover, page block, pages
    s.add(poly([(2, 20), (w / 2, 8), (w - 2, 20), (w - 6, 180), (w / 2, 172), (6, 180)], "#5e1f14", OUTLINE, 3))
    s.add(poly([(8, 24), (w / 2, 12), (w - 8, 24), (w - 10, 176), (w / 2, 168), (10, 176)], "#d8c8a4"))
    left, right = book_page_path()
    pg = s.lin("page", 0, 0, 1, 0, [(0, "#d9c79c"), (0.85, "#f3e6c4"), (1, "#c9b486")])
    pg2 = s.lin("page2", 1, 0, 0, 0, [(0, "#d9c79c"), (0.85, "#f3e6c4"), (1, "#c9b486")])
    s.add(poly(left, pg))
    s.add(poly(right, pg2))
    s.add(line(w / 2, 14, w / 2, 166, "#8a7650", 2))
    # the indented drawing: faint pressed lines that catch the light (too faint to read)
    for d in wave_strokes() + box_strokes():
        s.add(path(d, stroke="#fffaf0", sw=2.5, extra=so(0.2) + ' transform="translate(1,1)"'))
        s.add(path(d, stroke="#a08a60", sw=2, extra=so(0.12)))
    s.add(glow_pool(s, "bk", w / 2, 90, 190, "#fff0c0", 0.12))
    return s


def wave_strokes():
    """The breaking wave, one crayon stroke per path (book-local coordinates)."""
    return [
        "M40,112 C70,104 90,84 104,64 C118,44 150,34 176,44",                      # rising back of the wave
        "M176,44 C204,54 214,80 196,94 C182,104 166,92 174,80 C180,70 192,74 190,82",  # the curl
        "M104,64 C124,72 140,96 150,112",                                          # falling face
        "M150,112 C176,106 200,100 226,106 C246,110 262,104 280,96",               # run-out
        "M186,40 C200,30 214,32 222,40 M206,46 C218,40 228,46 232,54",             # spray
        "M36,128 C70,122 100,132 130,126 C160,120 190,130 220,124 C246,120 266,126 284,122",  # water line
        "M52,112 C60,100 72,98 80,104 M70,118 C78,110 90,110 96,116",              # foam
    ]


def box_strokes():
    """Five letter boxes under the wave."""
    return [f"M{x0},136 L{x0 + 46},136 L{x0 + 46},164 L{x0},164 Z" for x0 in (30, 84, 138, 192, 246)]


def letter_strokes():
    return [
        "M35,142 L43,160 L50,146 L57,160 L65,142",                                           # W
        "BLOT94",                                                                             # wax blot
        "M147,142 L161,161 L175,142",                                                         # V
        "BLOT202",
        "M280,144 C274,139 258,139 258,146 C258,153 280,150 280,157 C280,164 262,164 256,159",  # S
    ]


BLUE = "#1f4fb8"


def stroke_svg(d, w, h):
    s = Svg(w, h)
    if d.startswith("BLOT"):
        cx = int(d[4:]) + 13
        s.add(path(f"M{cx - 12},150 C{cx - 14},140 {cx - 2},136 {cx + 4},139 C{cx + 14},137 {cx + 16},148 {cx + 12},154 "
                   f"C{cx + 10},162 {cx - 4},163 {cx - 8},159 C{cx - 14},158 {cx - 13},154 {cx - 12},150 Z",
                   "#9b2a1c", "#5a140c", 1.5))
        s.add(ellipse(cx - 3, 145, 4, 2.5, "#e07a5f", extra=fo(0.6)))
        return s
    s.add(path(d, stroke=BLUE, sw=4.2, extra=so(0.85)))
    s.add(path(d, stroke="#6f9cff", sw=1.6, extra=so(0.5) + ' transform="translate(0.8,-0.8)"'))
    return s


def crayon():
    """The blue pigment stone, worn flat like a crayon, as it rubs the page."""
    s = Svg(44, 60)
    g = s.lin("cr", 0, 0, 1, 0, [(0, "#163a8a"), (0.5, "#4f86f0"), (1, "#102a66")])
    s.add(poly([(6, 50), (14, 6), (30, 2), (40, 14), (28, 56)], g, OUTLINE, 3))
    s.add(poly([(14, 6), (22, 4), (18, 40)], "#bcd4ff", extra=fo(0.5)))
    s.add(poly([(6, 50), (28, 56), (18, 60)], "#2a5bd0", OUTLINE, 2))
    return s


def lock_box(open_=False):
    x, y, w, h = LOCK
    s = Svg(w, h)
    rng = random.Random("lockbox")
    L = lambda px, py: LIGHT(px + x, py + y)
    body_top = 232
    # body carved with waves
    bg = s.lin("lb", 0, 0, 0, 1, [(0, shade(STONE, 0.75)), (1, shade(STONE, 0.45))])
    s.add(ellipse(w / 2, h - 4, w * 0.52, 12, SHADOW, extra=fo(0.55)))
    s.add(rect(14, body_top, w - 28, h - body_top - 8, bg, 6, OUTLINE, 3))
    for row in range(3):
        yy = body_top + 26 + row * 26
        d = "".join(f"M{xx},{yy} q13,-14 26,0 t26,0" for xx in range(30, w - 60, 52))
        s.add(path(d, stroke=SHADOW, sw=4, extra=so(0.55)))
        s.add(path(d, stroke=HIGH, sw=1.5, extra=so(0.3) + ' transform="translate(0,2)"'))
    s.add(line(16, body_top + 3, w - 16, body_top + 3, HIGH, 2, so(0.5)))
    if not open_:
        # the lid: a sloped carved slab carrying the wheels, arrows and lever
        lg = s.lin("lid", 0, 0, 0, 1, [(0, shade("#7a5c3e", 0.7)), (1, shade("#7a5c3e", 0.95))])
        s.add(poly([(26, 0), (w - 26, 0), (w - 4, body_top), (4, body_top)], lg, OUTLINE, 3))
        s.add(poly([(40, 10), (w - 40, 10), (w - 20, body_top - 10), (20, body_top - 10)], "none", SHADOW, 3, so(0.45)))
        s.add(line(26, 2, w - 26, 2, HIGH, 2.5, so(0.6)))
        # carved wave border along the lid's front edge
        d = "".join(f"M{xx},{body_top - 20} q10,-10 20,0 t20,0" for xx in range(30, w - 40, 40))
        s.add(path(d, stroke=SHADOW, sw=3, extra=so(0.5)))
        # recess behind the lever
        lx, ly = LEVER[0] - x, LEVER[1] - y
        s.add(rect(lx - 24, ly - 70, 48, 150, "#2a1d13", 10, OUTLINE, 2))
        s.add(rect(lx - 6, ly - 62, 12, 134, "#120b07", 6))
    else:
        # the lid raised against the wall; inside the box the shed slate stands upright
        lg = s.lin("lidin", 0, 0, 0, 1, [(0, shade("#5a4330", 0.55)), (1, shade("#5a4330", 0.8))])
        s.add(poly([(40, 0), (w - 40, 0), (w - 26, 96), (26, 96)], lg, OUTLINE, 3))
        s.add(poly([(60, 14), (w - 60, 14), (w - 46, 84), (46, 84)], "none", SHADOW, 3, so(0.5)))
        s.add(rect(20, 96, w - 40, 14, "#3b2a1e", 3, OUTLINE, 2))            # hinge edge
        for hx in (90, w - 90):
            s.add(rect(hx - 16, 92, 32, 22, BRONZE, 3, OUTLINE, 2))
        s.add(poly([(10, 200), (w - 10, 200), (w - 14, body_top + 6), (14, body_top + 6)], "#120b07", OUTLINE, 3))  # open mouth
        s.add(slate(60, 100, w - 120, 150))
    return s


SYMBOLS = ["wave", "star", "moon", "sun"]
DOTS = [3, 1, 4, 2]


def symbol(kind, cx, cy, r):
    """The four painted lock symbols, as on the shed buttons (sun, moon, star, wave)."""
    if kind == "sun":
        out = "".join(line(cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a), cx + r * math.cos(a), cy + r * math.sin(a), "#f2c230", 4)
                      for a in [k * math.pi / 4 for k in range(8)])
        return out + circle(cx, cy, r * 0.45, "#f2c230", OUTLINE, 2)
    if kind == "moon":
        # crescent, horns to the right: the outer disc less a disc shifted right
        ix, iy = cx + 0.625 * r, 0.78 * r
        return path(f"M{ix:.1f},{cy - iy:.1f} A{r},{r} 0 1 0 {ix:.1f},{cy + iy:.1f} A{0.8 * r:.1f},{0.8 * r:.1f} 0 1 1 {ix:.1f},{cy - iy:.1f} Z",
                    "#f4f0e6", OUTLINE, 2)
    if kind == "star":
        p = []
        for k in range(10):
            a = -math.pi / 2 + k * math.pi / 5
            rr = r if k % 2 == 0 else r * 0.42
            p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        return poly(p, "#f2c230", OUTLINE, 2)
    if kind == "wave":
        return "".join(path(f"M{cx - r},{cy + dy} q{r / 2},{-r / 2.4} {r},0 t{r},0", stroke="#4a90e2", sw=5)
                       for dy in (-r * 0.5, 0, r * 0.5))
    raise ValueError(kind)


def slate(x, y, w, h):
    """The shed slate: a shed outline at the top, then wave-3, star-1, moon-4, sun-2 (dots = button setting)."""
    out = [rect(x + 6, y + 8, w, h, SHADOW, 10, extra=fo(0.5)),
           rect(x, y, w, h, "#2b3036", 10, "#15181c", 4),
           rect(x + 8, y + 8, w - 16, h - 16, "none", 8, "#5a636e", 2)]
    # carved shed outline: walls, roof, door
    sx, sy = x + w / 2, y + 16
    out.append(path(f"M{sx - 30},{sy + 30} L{sx - 30},{sy + 12} L{sx},{sy - 2} L{sx + 30},{sy + 12} L{sx + 30},{sy + 30} Z "
                    f"M{sx - 7},{sy + 30} L{sx - 7},{sy + 16} L{sx + 7},{sy + 16} L{sx + 7},{sy + 30}",
                    stroke="#c8d0d8", sw=2.5))
    step = (w - 40) / 4
    for k, (sym, n) in enumerate(zip(SYMBOLS, DOTS)):
        cx = x + 20 + step * (k + 0.5)
        cy = y + 82
        out.append(symbol(sym, cx, cy, 22))
        for d in range(n):
            out.append(circle(cx + (d - (n - 1) / 2) * 13, cy + 38, 4.5, "#f4f0e6"))
    return "".join(out)


def wheel_window():
    s = Svg(70, 76)
    s.add(rect(2, 2, 66, 72, "#1a110a", 10, OUTLINE, 3))
    g = s.lin("wh", 0, 0, 0, 1, [(0, "#8c7a5c"), (0.25, "#efe2c2"), (0.75, "#efe2c2"), (1, "#8c7a5c")])
    s.add(rect(9, 8, 52, 60, g, 5))
    s.add(line(9, 13, 61, 13, "#6e5a3c", 1.5, so(0.6)))
    s.add(line(9, 63, 61, 63, "#6e5a3c", 1.5, so(0.6)))
    s.add(rect(2, 2, 66, 72, "none", 10, GOLD, 1.5, so(0.5)))
    return s


def wheel_arrow(up, pressed):
    s = Svg(76, 72)
    cy = 36
    tri = [(38, cy - 20), (62, cy + 14), (14, cy + 14)] if up else [(38, cy + 20), (62, cy - 14), (14, cy - 14)]
    s.add(rect(4, 6, 68, 60, "#2a1d13", 12, OUTLINE, 2.5))
    fill = s.lin("ar", 0, 0, 0, 1, [(0, "#f6d77a"), (1, "#b8863b")]) if pressed else s.lin("ar", 0, 0, 0, 1, [(0, "#c9a46a"), (1, "#6e5238")])
    s.add(poly(tri, fill, OUTLINE, 3))
    s.add(poly(tri, "none", GOLD, 1.5, so(0.8 if pressed else 0.5)))
    return s


def lever(pressed):
    s = Svg(60, 150)
    s.add(rect(22, 40, 16, 100, "#3a2a1c", 4, OUTLINE, 2))
    g = s.lin("lv", 0, 0, 1, 0, [(0, "#8a5e22"), (0.5, GOLD), (1, "#8a5e22")])
    top = 52 if pressed else 16
    s.add(rect(24, top, 12, 130 - top, g, 4, OUTLINE, 2.5))
    s.add(circle(30, top, 17, g, OUTLINE, 3))
    s.add(circle(25, top - 5, 5, "#fff3c4", extra=fo(0.7)))
    s.add(circle(30, 138, 12, BRONZE, OUTLINE, 2.5))
    return s


def note():
    x, y, w, h = NOTE
    s = Svg(w, h)
    s.add(poly([(10, 14), (w - 6, 6), (w - 2, h - 22), (w - 14, h - 12), (w - 30, h - 4), (w - 44, h - 14), (14, h - 2), (4, 40)],
               SHADOW, extra=fo(0.4) + ' transform="translate(5,6)"'))
    pg = s.lin("np", 0, 0, 1, 1, [(0, "#eadbb8"), (1, "#c9b486")])
    s.add(poly([(10, 14), (w - 6, 6), (w - 2, h - 22), (w - 14, h - 12), (w - 30, h - 4), (w - 44, h - 14), (14, h - 2), (4, 40)],
               pg, OUTLINE, 2.5))
    rng = random.Random("note")
    # the clue in a hurried pencil hand (the info line reads it out too): big enough to read on a phone
    for text_, yy in (("VESAW", 66), ("???", 104)):
        s.add(label(w / 2 + 2, yy, text_, 30, "#3a3024", 700, extra=f' transform="rotate(-5 {w / 2} {yy})"'))
    for k in range(3):     # and a faint scribble under it
        yy = 118 + k * 9
        d = f"M{20},{yy}" + "".join(f" q4,{rng.uniform(-4, 4):.1f} {rng.uniform(6, 9):.1f},{rng.uniform(-2, 2):.1f}" for _ in range(8))
        s.add(path(d, stroke="#7d7466", sw=1.2, extra=so(0.4)))
    s.add(circle(w / 2 + 4, 16, 6, "#6b6b6b", OUTLINE, 2))
    s.add(circle(w / 2 + 2, 14, 2, "#d0d0d0"))
    return s


def crawl_hole():
    x, y, w, h = HOLE
    s = Svg(w, h)
    g = s.rad("ch", w / 2, h * 0.65, w * 0.6, [(0, "#000000"), (0.7, "#0c0704"), (1, "#2a1c12")])
    s.add(path(f"M0,{h - 30} L0,40 Q{w / 2},-36 {w},40 L{w},{h - 30} Q{w / 2},{h - 10} 0,{h - 30} Z", g, OUTLINE, 3))
    rng = random.Random("hole")
    for k in range(7):   # rubble at the lip
        rx = 8 + k * 30 + rng.uniform(-4, 4)
        r = rng.uniform(8, 13)
        s.add(poly([(rx - r, h - 18), (rx - r * 0.4, h - 18 - r), (rx + r * 0.6, h - 16 - r), (rx + r, h - 16)],
                   shade(STONE, 0.55), OUTLINE, 2))
    s.add(path(f"M{w / 2 - 30},{h * 0.55} q10,-8 20,0", stroke="#3a2a1c", sw=2))
    return s


def build():
    out = {"bg": background().save("rooms/g/guard_room.svg"),
           "dark": darkness().save("rooms/g/darkness.svg"),
           "flame": sconce_flame().save("rooms/g/sconce_flame.svg"),
           "book": book().save("rooms/g/book_on_lectern.svg"),
           "crayon": crayon().save("rooms/g/crayon.svg"),
           "lock": lock_box().save("rooms/g/lock_box_shut.svg"),
           "lockOpen": lock_box(True).save("rooms/g/lock_box_open.svg"),
           "window": wheel_window().save("rooms/g/wheel_window.svg"),
           "note": note().save("rooms/g/note.svg"),
           "hole": crawl_hole().save("rooms/g/crawl_hole.svg"),
           "lever": lever(False).save("rooms/g/lock_lever.svg"),
           "leverDown": lever(True).save("rooms/g/lock_lever_pressed.svg")}
    for up in (True, False):
        for pr in (False, True):
            out[f"arrow{'Up' if up else 'Down'}{'Pressed' if pr else ''}"] = wheel_arrow(up, pr).save(
                f"rooms/g/wheel_{'up' if up else 'down'}{'_pressed' if pr else ''}.svg")
    strokes = wave_strokes() + box_strokes() + letter_strokes()
    out["strokes"] = [stroke_svg(d, BOOK[2], BOOK[3]).save(f"rooms/g/book/stroke{k + 1:02d}.svg") for k, d in enumerate(strokes)]
    out["strokePaths"] = strokes
    return out


if __name__ == "__main__":
    print(build()["bg"])
