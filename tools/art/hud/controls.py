"""The common controls every room uses, the close-up backdrop and the HUD strip art."""
import math
import random

from kit import wide
from kit import (BRONZE, DARK_STONE, GLOW, GOLD, HIGHLIGHT, LIT_STONE, OUTLINE, RIM, SHADOW, STONE, f, lin, pts,
                    rad, rotate_pts, spiral_path, star4, doc)

# light falls from the top left on every control
STONE_UP = [(0, "#c39a64"), (0.35, LIT_STONE), (0.75, STONE), (1, "#4a3626")]
STONE_DOWN = [(0, "#8a6840"), (0.4, STONE), (0.8, "#4e3a28"), (1, DARK_STONE)]
GOLD_RIM = [(0, "#fff0b0"), (0.3, GOLD), (0.7, BRONZE), (1, "#6a4a1e")]
GOLD_RIM_DOWN = [(0, "#ffe08a"), (0.4, "#d8a640"), (1, "#7a5420")]

ARROW_STONE = [(0, "#c4a074"), (0.45, "#8e6e4c"), (1, "#4e3a28")]
ARROW_STONE_DOWN = [(0, "#7e6044"), (0.5, "#5a4430"), (1, "#33251a")]
ARROW_RIGHT = [(13, 36), (45, 36), (45, 14), (84, 48), (45, 82), (45, 60), (13, 60)]
ARROW_ANGLE = {"right": 0, "down": 90, "left": 180, "up": 270}


def offset_polygon(points, d):
    """Moves every edge of a counter-clockwise-on-screen polygon inward by d (mitred corners)."""
    n = len(points)
    area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n))
    s = 1 if area > 0 else -1
    lines = []
    for i in range(n):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
        ex, ey = x1 - x0, y1 - y0
        l = math.hypot(ex, ey)
        nx, ny = -ey / l * s, ex / l * s  # inward normal
        lines.append(((x0 + nx * d, y0 + ny * d), (ex, ey)))
    out = []
    for i in range(n):
        (p, r), (q, t) = lines[i - 1], lines[i]
        den = r[0] * t[1] - r[1] * t[0]
        u = ((q[0] - p[0]) * t[1] - (q[1] - p[1]) * t[0]) / den
        out.append((p[0] + r[0] * u, p[1] + r[1] * u))
    return out


def arrow(direction, down=False):
    a = ARROW_ANGLE[direction]
    shape = rotate_pts(ARROW_RIGHT, a, 48, 48)
    face = offset_polygon(shape, 7.5)
    bevel = offset_polygon(shape, 2.6)
    defs = (rad("halo", [(0, SHADOW, 0.55), (0.7, SHADOW, 0.3), (1, SHADOW, 0)], 48, 48, 47, user=True)
            + lin("st", ARROW_STONE_DOWN if down else ARROW_STONE, 14, 14, 82, 82, user=True)
            + lin("gd", GOLD_RIM_DOWN if down else GOLD_RIM, 14, 14, 82, 82, user=True)
            + lin("fc", [(0, "#4e3a28"), (1, "#8a6a48")] if not down else [(0, "#2e2016"), (1, "#5e4632")], 20, 20, 76, 76, user=True)
            + lin("hl", [(0, RIM, 0.7), (0.5, RIM, 0.15), (1, RIM, 0)], 14, 14, 70, 70, user=True)
            + lin("lo", [(0, "#000", 0), (0.5, "#000", 0.1), (1, "#000", 0.45)], 14, 14, 82, 82, user=True))
    off = (1.5, 2) if down else (0, 0)
    sh = (1.5, 2) if down else (3.5, 4.5)
    P = pts(shape)
    body = f'<circle cx="48" cy="48" r="47" fill="url(#halo)"/>'
    if down:
        body += f'<circle cx="48" cy="48" r="40" fill="{GLOW}" fill-opacity="0.16"/>'
    body += (f'<polygon points="{P}" transform="translate({sh[0]},{sh[1]})" fill="#000" fill-opacity="0.45" '
             f'stroke="#000" stroke-opacity="0.45" stroke-width="9" stroke-linejoin="round"/>'
             f'<g transform="translate({off[0]},{off[1]})">'
             f'<polygon points="{P}" fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="9" stroke-linejoin="round"/>'
             f'<polygon points="{P}" fill="url(#st)" stroke="url(#gd)" stroke-width="3.5" stroke-linejoin="round"/>'
             f'<polygon points="{pts(bevel)}" fill="none" stroke="url(#{"lo" if down else "hl"})" stroke-width="1.6" stroke-linejoin="round"/>'
             # the sunk, carved face: shadowed on its upper-left walls, lit on the lower-right ones
             f'<polygon points="{pts(face)}" fill="url(#fc)" stroke="{OUTLINE}" stroke-opacity="0.7" stroke-width="1.6" stroke-linejoin="round"/>'
             f'<polygon points="{pts(offset_polygon(face, 1.6))}" fill="none" stroke="url(#lo)" stroke-width="2.2" stroke-linejoin="round"/>')
    # a few grains in the stone, turned with the arrow
    rng = random.Random(7)
    for _ in range(8):
        x, y = rng.uniform(22, 66), rng.uniform(42, 54)
        (x, y), = rotate_pts([(x, y)], a, 48, 48)
        body += f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(rng.uniform(0.6, 1.2))}" fill="{SHADOW}" fill-opacity="0.35"/>'
    body += "</g>"
    return doc(96, 96, body, defs)


def back_button(down=False):
    o = 2 if down else 0
    defs = (rad("halo", [(0, SHADOW, 0.55), (0.75, SHADOW, 0.3), (1, SHADOW, 0)], 48, 48, 48, user=True)
            + lin("st", STONE_DOWN if down else STONE_UP, 10, 10, 86, 86, user=True)
            + lin("gd", GOLD_RIM_DOWN if down else GOLD_RIM, 10, 10, 86, 86, user=True)
            + rad("face", [(0, "#8a6a44" if not down else "#6e5238"), (1, "#4a3626" if not down else "#2e2016")], 44, 40, 30, user=True))
    body = (f'<circle cx="48" cy="48" r="48" fill="url(#halo)"/>'
            f'<circle cx="{51 - o}" cy="{53 - o}" r="39" fill="#000" fill-opacity="0.45"/>'
            f'<g transform="translate({o / 2},{o})">'
            f'<circle cx="48" cy="48" r="39" fill="url(#st)" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<circle cx="48" cy="48" r="34" fill="none" stroke="url(#gd)" stroke-width="5"/>'
            f'<circle cx="48" cy="48" r="31" fill="url(#face)" stroke="{OUTLINE}" stroke-width="2"/>'
            f'<path d="M26,38 A24,24 0 0 1 44,24" fill="none" stroke="{RIM}" stroke-opacity="{0.2 if down else 0.5}" stroke-width="2" stroke-linecap="round"/>')
    if down:
        body += f'<circle cx="48" cy="48" r="30" fill="{GLOW}" fill-opacity="0.14"/>'
    x = "M36,36 L60,60 M60,36 L36,60"
    body += (f'<path d="{x}" transform="translate(1.5,2)" stroke="#000" stroke-opacity="0.45" stroke-width="12" stroke-linecap="round"/>'
             f'<path d="{x}" stroke="{OUTLINE}" stroke-width="12" stroke-linecap="round"/>'
             f'<path d="{x}" stroke="url(#gd)" stroke-width="7" stroke-linecap="round"/>'
             f'<path d="M37,35 L47,45 M59,35 L54,40" stroke="#fff6d0" stroke-opacity="0.7" stroke-width="1.6" stroke-linecap="round"/>'
             f'</g>')
    return doc(96, 96, body, defs)


def black(w, h, colour):
    return doc(w, h, f'<rect width="{w}" height="{h}" fill="{colour}"/>')


def clear():
    return doc(4, 4, "")


# --- the close-up backdrop -----------------------------------------------------------------------

def view_background():
    rng = random.Random(92)
    # the lit middle as stacked translucent ellipses and the dark edges as four linear strips: a full-screen
    # radial gradient costs librsvg several times as much, more so at scales that are not whole numbers
    defs = (lin("vl", [(0, "#000", 0.8), (1, "#000", 0)], 0, 0, 1, 0) + lin("vr", [(0, "#000", 0), (1, "#000", 0.8)], 0, 0, 1, 0)
            + lin("vt", [(0, "#000", 0.6), (1, "#000", 0)], 0, 0, 0, 1) + lin("vb", [(0, "#000", 0), (1, "#000", 0.7)], 0, 0, 0, 1)
            + lin("frame", [(0, "#c39a64"), (0.5, "#7a5a3c"), (1, "#3b2a1e")], 0, 40, 0, 570, user=True)
            + lin("panel", [(0, "#120c08", 0.05), (1, "#120c08", 0.35)], 0, 0, 0, 1)
            + rad("boss", [(0, "#fff0b0"), (0.4, GOLD), (1, "#6a4a1e")], 0.38, 0.35, 0.7))
    body = '<rect width="1280" height="720" fill="#2a1d14"/>'
    for k in range(5):
        t = 1 - k / 5
        body += f'<ellipse cx="640" cy="330" rx="{f(640 * t)}" ry="{f(420 * t)}" fill="#7a5a3c" fill-opacity="0.2"/>'
    # out-of-focus masonry: broad soft courses of stone and wide, faint seams
    course_y = [0, 118, 236, 354, 472, 590, 720]
    for i in range(len(course_y) - 1):
        y0, y1 = course_y[i], course_y[i + 1]
        x = -rng.uniform(60, 200)
        while x < 1280:
            w = rng.uniform(230, 340)
            body += (f'<rect x="{f(x + 6)}" y="{f(y0 + 6)}" width="{f(w - 12)}" height="{f(y1 - y0 - 12)}" rx="26" '
                     f'fill="{HIGHLIGHT if rng.random() < 0.5 else LIT_STONE}" fill-opacity="{f(rng.uniform(0.04, 0.1))}"/>')
            body += (f'<path d="M{f(x)},{y0} L{f(x)},{y1}" stroke="{SHADOW}" stroke-opacity="0.12" stroke-width="22"/>'
                     f'<path d="M{f(x)},{y0} L{f(x)},{y1}" stroke="{SHADOW}" stroke-opacity="0.16" stroke-width="8"/>')
            x += w
        body += (f'<path d="M0,{y1} L1280,{y1}" stroke="{SHADOW}" stroke-opacity="0.14" stroke-width="24"/>'
                 f'<path d="M0,{y1} L1280,{y1}" stroke="{SHADOW}" stroke-opacity="0.18" stroke-width="8"/>'
                 f'<path d="M0,{y1 + 10} L1280,{y1 + 10}" stroke="{HIGHLIGHT}" stroke-opacity="0.05" stroke-width="8"/>')
    for _ in range(5):
        cx, cy, r = rng.uniform(160, 1120), rng.uniform(100, 520), rng.uniform(90, 170)
        # soft patches of light and shade as stacked translucent ellipses (radial gradients cost far more)
        c, a = (HIGHLIGHT, 0.06) if rng.random() < 0.6 else (SHADOW, 0.1)
        body += "".join(f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(r * t)}" ry="{f(r * 0.7 * t)}" fill="{c}" fill-opacity="{a}"/>'
                        for t in (1, 0.7, 0.4))
    body += "".join(f'<ellipse cx="{x}" cy="110" rx="{f(300 * t)}" ry="{f(240 * t)}" fill="{GLOW}" fill-opacity="0.06"/>'
                    for x in (140, 1140) for t in (1, 0.75, 0.5, 0.25))
    body += (
             '<rect width="300" height="720" fill="url(#vl)"/><rect x="980" width="300" height="720" fill="url(#vr)"/>'
             '<rect width="1280" height="160" fill="url(#vt)"/><rect y="520" width="1280" height="200" fill="url(#vb)"/>')
    walls = body  # what wide windows see beyond the stage: the wall without the frame
    # the carved frame round the content (80, 60, 1120, 500)
    fx, fy, fw, fh = 62, 42, 1156, 524
    body += (f'<rect x="{fx + 4}" y="{fy + 6}" width="{fw}" height="{fh}" rx="18" fill="none" stroke="#000" stroke-opacity="0.4" stroke-width="18"/>'
             f'<rect x="{fx}" y="{fy}" width="{fw}" height="{fh}" rx="18" fill="url(#panel)" stroke="{OUTLINE}" stroke-width="18"/>'
             f'<rect x="{fx}" y="{fy}" width="{fw}" height="{fh}" rx="18" fill="none" stroke="url(#frame)" stroke-width="12"/>'
             f'<rect x="{fx - 4}" y="{fy - 4}" width="{fw + 8}" height="{fh + 8}" rx="21" fill="none" stroke="{RIM}" stroke-opacity="0.25" stroke-width="1.5"/>'
             f'<rect x="{fx + 10}" y="{fy + 10}" width="{fw - 20}" height="{fh - 20}" rx="10" fill="none" stroke="{GOLD}" stroke-opacity="0.6" stroke-width="2"/>'
             f'<rect x="{fx + 14}" y="{fy + 14}" width="{fw - 28}" height="{fh - 28}" rx="8" fill="none" stroke="{OUTLINE}" stroke-opacity="0.5" stroke-width="2"/>')
    # gold bosses on the top-left corner and the middles of the sides; the back button sits top right and the
    # HUD's ledge closes the frame at the bottom
    for cx, cy in ((fx, fy), (640, fy), (fx, fy + fh / 2), (fx + fw, fy + fh / 2)):
        body += (f'<circle cx="{f(cx + 1.5)}" cy="{f(cy + 2.5)}" r="13" fill="#000" fill-opacity="0.45"/>'
                 f'<circle cx="{f(cx)}" cy="{f(cy)}" r="13" fill="url(#boss)" stroke="{OUTLINE}" stroke-width="3"/>'
                 f'<path d="{spiral_path(cx, cy, 0.5, 8, 1.6)}" fill="none" stroke="#6a4a1e" stroke-width="1.6" stroke-linecap="round"/>')
    return wide.doc_wide("plain", body, defs, under='<rect width="1280" height="720" fill="#0c0805"/>', strength=0.4,
                         margin=walls)


# --- the HUD strip -------------------------------------------------------------------------------

def strip(L):
    """Carved dark stone band across the bottom of the screen, y 572..720, running the whole width a window can
    show (L.X0..L.X1, wider than the stage on wide screens); drawn in stage x and strip y."""
    x0, x1, H = L.X0, L.X1, 148
    W = x1 - x0
    below = 120  # a tall window shows the band's foot below the stage
    rng = random.Random(178)
    defs = (lin("band", [(0, "#4a3526"), (0.12, DARK_STONE), (0.6, "#2a1d14"), (1, SHADOW)], 0, 0, 0, 1)
            + lin("ledge", [(0, HIGHLIGHT), (0.4, LIT_STONE), (1, STONE)], 0, 0, 0, 1)
            + lin("chan", [(0, "#0e0906", 0.75), (0.25, "#120c08", 0.45), (1, "#1c130d", 0.25)], 0, 0, 0, 1)
            + lin("info", [(0, "#0e0906", 0.55), (1, "#1c130d", 0.3)], 0, 0, 0, 1)
            + rad("boss", [(0, "#fff0b0"), (0.4, GOLD), (1, "#6a4a1e")], 0.38, 0.35, 0.7)
            + rad("warm", [(0, GLOW, 0.12), (1, GLOW, 0)], 0.5, 0.5, 0.5))
    body = f'<rect x="{x0}" width="{W}" height="{H}" fill="url(#band)"/>'
    # two courses of dressed blocks
    for y0, y1 in ((8, 52), (52, H)):
        x = x0 - rng.uniform(0, 120)
        while x < x1:
            w = rng.uniform(150, 260)
            body += (f'<rect x="{f(x + 2)}" y="{y0 + 2}" width="{f(w - 4)}" height="{y1 - y0 - 4}" '
                     f'fill="{STONE}" fill-opacity="{f(rng.uniform(0.05, 0.14))}"/>'
                     f'<path d="M{f(x)},{y0} L{f(x)},{y1}" stroke="#0e0906" stroke-opacity="0.7" stroke-width="2"/>'
                     f'<path d="M{f(x + 2)},{y0} L{f(x + 2)},{y1}" stroke="{HIGHLIGHT}" stroke-opacity="0.1" stroke-width="1.5"/>')
            x += w
    body += (f'<path d="M{x0},52 L{x1},52" stroke="#0e0906" stroke-opacity="0.7" stroke-width="2"/>'
             f'<path d="M{x0},54 L{x1},54" stroke="{HIGHLIGHT}" stroke-opacity="0.08" stroke-width="1.5"/>'
             f'<ellipse cx="640" cy="100" rx="620" ry="70" fill="url(#warm)"/>')
    # the top ledge, lit from the room above
    body += (f'<rect x="{x0}" y="-2" width="{W}" height="10" fill="url(#ledge)"/>'
             f'<path d="M{x0},0.8 L{x1},0.8" stroke="#fff3d0" stroke-opacity="0.55" stroke-width="1.5"/>'
             f'<path d="M{x0},8.5 L{x1},8.5" stroke="{OUTLINE}" stroke-width="3"/>'
             f'<rect x="{x0}" y="10" width="{W}" height="8" fill="#000" fill-opacity="0.25"/>')
    # the sunk panel behind the info line and the counter's plaque
    ix, iw = L.INFO[0], L.INFO[2]
    cx, cw = L.COUNTER[0], L.COUNTER[2]
    body += (f'<rect x="{ix}" y="10" width="{iw}" height="40" rx="8" fill="url(#info)" stroke="{GOLD}" stroke-opacity="0.22" stroke-width="1.2"/>'
             f'<rect x="{cx}" y="10" width="{cw}" height="40" rx="8" fill="url(#info)" stroke="{GOLD}" stroke-opacity="0.22" stroke-width="1.2"/>')
    # the channel that holds the ten places, with gold inlay lines above and below (ending 3 units above the
    # stage's edge, where the band is mirrored for tall windows: a line on the edge would show doubled)
    sx0, sx1 = L.slot_x(1) - 8, L.slot_x(10) + L.TILE + 8
    top = L.ROW - 572 - 6
    body += (f'<rect x="{sx0}" y="{top}" width="{sx1 - sx0}" height="{L.TILE + 9}" rx="12" fill="url(#chan)" stroke="#0e0906" stroke-width="2"/>'
             f'<path d="M{sx0 + 12},{top + L.TILE + 10.5} L{sx1 - 12},{top + L.TILE + 10.5}" stroke="{HIGHLIGHT}" stroke-opacity="0.18" stroke-width="1.5"/>'
             f'<path d="M{sx0 + 6},{top - 1} L{sx1 - 6},{top - 1}" stroke="{GOLD}" stroke-opacity="0.4" stroke-width="1.5"/>')
    # sockets for the menu button, and for the hint button with the music toggle
    for a, b in ((L.MENU_X, L.MENU_X + L.TILE), (L.HINT_X, L.MUSIC_X + L.TILE)):
        body += (f'<rect x="{a - 6}" y="{top}" width="{b - a + 12}" height="{L.TILE + 9}" rx="14" fill="url(#chan)" stroke="#0e0906" stroke-width="2"/>'
                 f'<path d="M{a - 2},{top + L.TILE + 10} L{b + 2},{top + L.TILE + 10}" stroke="{HIGHLIGHT}" stroke-opacity="0.15" stroke-width="1.5"/>')
    # gold bosses between the groups and along the band beyond the stage, each a carved spiral
    cy = top + (L.TILE + 12) / 2
    between = [(L.MENU_X + L.TILE + sx0) / 2, (sx1 + L.HINT_X - 6) / 2]
    for bx in between + [x0 + 40, x0 + 100, x1 - 40, x1 - 100]:
        r = 10 if bx in between else 7
        body += (f'<circle cx="{f(bx + 1.5)}" cy="{f(cy + 2)}" r="{r}" fill="#000" fill-opacity="0.45"/>'
                 f'<circle cx="{f(bx)}" cy="{f(cy)}" r="{r}" fill="url(#boss)" stroke="{OUTLINE}" stroke-width="2.5"/>'
                 f'<path d="{spiral_path(bx, cy, 0.4, r - 3, 1.5)}" fill="none" stroke="#6a4a1e" stroke-width="1.3" stroke-linecap="round"/>')
    for bx in between:
        for dy in (-30, 30):
            body += f'<polygon points="{star4(bx, cy + dy, 5, 0.3)}" fill="{GOLD}" fill-opacity="0.45"/>'
    # below the stage (a tall window) the band goes on, mirrored at the stage's edge (its carved tray the foot
    # of the one above); beyond the stage it darkens outwards from nothing at the edge, as the rooms' margins do
    # (the copy reaches a unit up into the band and the band is drawn over it cut at the edge, as kit.wide does:
    # strokes on the edge are drawn once, and no faint line shows where the two meet)
    defs += (f'<clipPath id="stripC"><rect x="{x0}" y="-10" width="{W}" height="{H + 11}"/></clipPath>'
             f'<clipPath id="stripE"><rect x="{x0}" y="-10" width="{W}" height="{H + 10}"/></clipPath>')
    body = (f'<defs><g id="stripS" clip-path="url(#stripC)">{body}</g></defs>'
            f'<use href="#stripS" transform="matrix(1 0 0 -1 0 {2 * H})"/>'
            f'<g clip-path="url(#stripE)"><use href="#stripS"/></g>')
    ease = [(t, SHADOW, t * t * 0.75) for t in (0, 0.25, 0.5, 0.75, 1)]
    defs += (lin("sdL", ease, 0, 0, x0, 0, user=True) + lin("sdR", ease, 1280, 0, x1, 0, user=True)
             + lin("sdB", ease, 0, H, 0, H + below, user=True))
    body += (f'<rect x="{x0}" width="{-x0}" height="{H + below}" fill="url(#sdL)"/>'
             f'<rect x="1280" width="{x1 - 1280}" height="{H + below}" fill="url(#sdR)"/>'
             f'<rect x="{x0}" y="{H}" width="{W}" height="{below}" fill="url(#sdB)"/>')
    return doc(W, H + below, body, defs, x0, 0)


def _tile(defs_id, down=False, lit=True):
    """A raised stone tile of 84 x 84 (menu button, music toggle)."""
    g = STONE_DOWN if down else STONE_UP
    defs = (lin(defs_id, g, 0, 0, 84, 84, user=True)
            + lin(defs_id + "r", GOLD_RIM_DOWN if down else GOLD_RIM, 0, 0, 84, 84, user=True))
    o = 1.5 if down else 0
    body = (f'<rect x="{4 + o + (0 if down else 2)}" y="{5 + o + (0 if down else 3)}" width="76" height="76" rx="12" fill="#000" fill-opacity="0.5"/>'
            f'<g transform="translate({o},{o})">'
            f'<rect x="4" y="4" width="74" height="74" rx="12" fill="url(#{defs_id})" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<rect x="9" y="9" width="64" height="64" rx="8" fill="none" stroke="url(#{defs_id}r)" stroke-width="2"/>'
            f'<path d="M8,60 L8,18 Q8,8 18,8 L62,8" fill="none" stroke="{RIM}" stroke-opacity="{0.15 if down else 0.45}" stroke-width="1.8" stroke-linecap="round"/>'
            f'<path d="M74,22 L74,64 Q74,74 64,74 L20,74" fill="none" stroke="#000" stroke-opacity="0.3" stroke-width="1.8" stroke-linecap="round"/>')
    if down:
        body += f'<rect x="9" y="9" width="64" height="64" rx="8" fill="{GLOW}" fill-opacity="0.14"/>'
    return defs, body


def menu_button(down=False):
    defs, body = _tile("t", down)
    for y in (28, 41, 54):
        body += (f'<path d="M27,{y} L55,{y}" transform="translate(1,1.5)" stroke="#000" stroke-opacity="0.45" stroke-width="9" stroke-linecap="round"/>'
                 f'<path d="M27,{y} L55,{y}" stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round"/>'
                 f'<path d="M27,{y} L55,{y}" stroke="url(#tr)" stroke-width="5" stroke-linecap="round"/>'
                 f'<path d="M27,{y - 1} L40,{y - 1}" stroke="#fff6d0" stroke-opacity="0.65" stroke-width="1.2" stroke-linecap="round"/>')
    body += "</g>"
    return doc(84, 84, body, defs)


def hint_button(down=False):
    """A small oil lamp alight over a question mark: the lamp that shows the way."""
    defs, body = _tile("t", down)
    defs += (lin("lampf", [(0, "#fff3c4"), (0.45, "#ffc24a"), (1, "#e0561c")], 0, 0, 0, 1)
             + rad("lampg", [(0, GLOW, 0.55 if down else 0.42), (1, GLOW, 0)], 0.5, 0.5, 0.5))
    body += (f'<circle cx="42" cy="30" r="24" fill="url(#lampg)"/>'
             # the flame
             f'<path d="M44,14 C52,24 50,33 44,36 C38,33 36,25 44,14 Z" fill="url(#lampf)" stroke="{OUTLINE}" stroke-width="2"/>'
             f'<path d="M44,24 C47,28 47,32 44,34 C41,32 41,28 44,24 Z" fill="#fff6d8"/>'
             # the lamp: a bronze boat with a spout and a ring handle
             f'<path d="M18,44 Q42,34 66,44 Q70,50 62,54 L24,54 Q16,50 18,44 Z" transform="translate(1,1.5)" fill="#000" fill-opacity="0.45"/>'
             f'<path d="M16,43 Q30,38 44,38 L56,36 Q60,40 66,42 Q70,50 60,54 L26,54 Q14,50 16,43 Z" fill="url(#tr)" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
             f'<path d="M16,47 Q11,45 10,49 Q11,54 18,52" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>'
             f'<path d="M16,47 Q11,45 10,49 Q11,54 18,52" fill="none" stroke="url(#tr)" stroke-width="2.4" stroke-linecap="round"/>'
             f'<path d="M22,44 Q34,40 46,40" fill="none" stroke="#fff6d0" stroke-opacity="0.6" stroke-width="1.3" stroke-linecap="round"/>'
             # the question mark under it
             f'<text x="42" y="78" font-family="Lato" font-weight="900" font-size="30" text-anchor="middle" fill="{OUTLINE}" '
             f'stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round">?</text>'
             f'<text x="42" y="78" font-family="Lato" font-weight="900" font-size="30" text-anchor="middle" fill="url(#tr)">?</text>')
    body += "</g>"
    return doc(84, 84, body, defs)


def music_button(on):
    defs, body = _tile("t", False)
    note = "M31,55 L31,27 L56,21 L56,49"
    col = "url(#tr)" if on else "#7a6a52"
    heads = (f'<ellipse cx="26" cy="56" rx="7" ry="5.2" transform="rotate(-20 26 56)"/>'
             f'<ellipse cx="51" cy="50" rx="7" ry="5.2" transform="rotate(-20 51 50)"/>')
    body += (f'<g transform="translate(1,1.5)" fill="#000" fill-opacity="0.45">{heads}</g>'
             f'<path d="{note}" fill="none" stroke="{OUTLINE}" stroke-width="7" stroke-linejoin="round"/>'
             f'<path d="M31,27 L56,21 L56,29 L31,35 Z" fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
             f'<g fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="3">{heads}</g>'
             f'<path d="{note}" fill="none" stroke="{col}" stroke-width="3" stroke-linejoin="round"/>'
             f'<path d="M32,28.5 L55,23 L55,27.5 L32,33 Z" fill="{col}"/>'
             f'<g fill="{col}">{heads}</g>')
    if on:
        body += (f'<path d="M22,53 Q24,51 27,51.5" fill="none" stroke="#fff6d0" stroke-opacity="0.8" stroke-width="1.3" stroke-linecap="round"/>'
                 f'<path d="M64,30 Q68,36 64,42 M67,25 Q74,36 67,47" fill="none" stroke="{GOLD}" stroke-opacity="0.7" stroke-width="2" stroke-linecap="round"/>')
    else:
        body += (f'<path d="M18,66 L66,18" stroke="{OUTLINE}" stroke-width="10" stroke-linecap="round"/>'
                 f'<path d="M18,66 L66,18" stroke="#c0392b" stroke-width="5" stroke-linecap="round"/>'
                 f'<path d="M20,62 L44,38" stroke="#ff9a8a" stroke-opacity="0.6" stroke-width="1.3" stroke-linecap="round"/>')
    body += "</g>"
    return doc(84, 84, body, defs)


def slot_tile():
    """A recessed stone place of the inventory, 84 x 84."""
    defs = (lin("rim", [(0, "#5a4230"), (0.5, DARK_STONE), (1, "#2a1d14")], 0, 0, 84, 84, user=True)
            + rad("well", [(0, "#3b2a1e"), (0.7, "#2a1d14"), (1, "#160f0a")], 42, 46, 44, user=True))
    body = (f'<rect x="1.5" y="1.5" width="81" height="81" rx="11" fill="url(#rim)" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<path d="M4,66 L4,16 Q4,4 16,4 L68,4" fill="none" stroke="{HIGHLIGHT}" stroke-opacity="0.35" stroke-width="1.5" stroke-linecap="round"/>'
            f'<rect x="8" y="8" width="68" height="68" rx="8" fill="url(#well)" stroke="#0e0906" stroke-width="2"/>'
            # shadow under the upper lip, light on the lower lip of the recess
            f'<path d="M9.5,70 L9.5,18 Q9.5,9.5 18,9.5 L70,9.5" fill="none" stroke="#000" stroke-opacity="0.55" stroke-width="4" stroke-linecap="round"/>'
            f'<path d="M74.5,18 L74.5,66 Q74.5,74.5 66,74.5 L16,74.5" fill="none" stroke="{HIGHLIGHT}" stroke-opacity="0.22" stroke-width="1.5" stroke-linecap="round"/>')
    for cx, cy in ((14, 14), (70, 14), (14, 70), (70, 70)):
        body += f'<circle cx="{cx}" cy="{cy}" r="1.4" fill="{GOLD}" fill-opacity="0.35"/>'
    return doc(84, 84, body, defs)


def slot_hilight():
    """Glowing gold ring over a place, 100 x 100 drawn at (-8, -8) of the place."""
    body = ""
    for w, a in ((16, 0.08), (11, 0.14), (7, 0.24)):
        body += f'<rect x="9" y="9" width="82" height="82" rx="12" fill="none" stroke="{GLOW}" stroke-opacity="{a}" stroke-width="{w}"/>'
    body += (f'<rect x="9" y="9" width="82" height="82" rx="12" fill="none" stroke="{OUTLINE}" stroke-width="5.5"/>'
             f'<rect x="9" y="9" width="82" height="82" rx="12" fill="none" stroke="{GOLD}" stroke-width="3.5"/>'
             f'<rect x="9" y="9" width="82" height="82" rx="12" fill="none" stroke="#fff3c0" stroke-width="1.2"/>'
             f'<rect x="14" y="14" width="72" height="72" rx="8" fill="{GLOW}" fill-opacity="0.12"/>')
    for cx, cy, r in ((14, 14, 8), (86, 86, 8), (86, 14, 5), (14, 86, 5)):
        body += f'<polygon points="{star4(cx, cy, r)}" fill="#fff6d0"/>'
    return doc(100, 100, body)
