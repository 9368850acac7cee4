"""Scenery of the dry temple: dressed stone walls, ashlar, leaves, torches in brackets, carved spirals."""
import math

from .light import glow_discs, mix, shade
from .palette import GLOW, HIGH, HI, OUTLINE, SHADOW, STONE
from .shapes import path, rect
from .svg import f, fo


def stone_wall(rng, x0, y0, x1, y1, row_h=46, min_w=70, max_w=150, base=(110, 82, 56), var=14,
               mortar=SHADOW):
    """Courses of dressed blocks: each block a flat tone, a lit top edge and a shadowed bottom edge."""
    out = [rect(x0, y0, x1 - x0, y1 - y0, mortar)]
    y = y0
    row = 0
    while y < y1:
        h = min(row_h, y1 - y)
        x = x0 - (rng.uniform(0, max_w) if row % 2 else 0)
        while x < x1:
            w = rng.uniform(min_w, max_w)
            bx = max(x, x0)
            bw = min(x + w, x1) - bx - 3
            if bw > 4:
                k = rng.uniform(-var, var)
                c = "#%02x%02x%02x" % tuple(max(0, min(255, int(v + k))) for v in base)
                out.append(rect(bx + 1.5, y + 1.5, bw, h - 3, c, rx=3))
                out.append(rect(bx + 3, y + 2, bw - 3, 3, HI, extra=' fill-opacity="0.18"'))
                out.append(rect(bx + 1.5, y + h - 6, bw, 4.5, SHADOW, extra=' fill-opacity="0.35"'))
                if rng.random() < 0.25:
                    cx = bx + rng.uniform(8, max(9, bw - 8))
                    cy = y + rng.uniform(8, h - 8)
                    out.append(path(f"M{f(cx)},{f(cy)} l{f(rng.uniform(-12, 12))},{f(rng.uniform(4, 12))} "
                                    f"l{f(rng.uniform(-8, 8))},{f(rng.uniform(3, 9))}",
                                    stroke=SHADOW, sw=1.5, extra=' stroke-opacity="0.5"'))
            x += w
        y += row_h
        row += 1
    return "".join(out)


def leaf(cx, cy, ang, ln, wd, fill, vein=None):
    a = math.radians(ang)
    ex, ey = cx + ln * math.cos(a), cy + ln * math.sin(a)
    nx, ny = -math.sin(a) * wd, math.cos(a) * wd
    mx, my = (cx + ex) / 2, (cy + ey) / 2
    d = (f"M{f(cx)},{f(cy)} Q{f(mx + nx)},{f(my + ny)} {f(ex)},{f(ey)} "
         f"Q{f(mx - nx)},{f(my - ny)} {f(cx)},{f(cy)}Z")
    s = path(d, fill)
    if vein:
        s += path(f"M{f(cx)},{f(cy)} L{f(ex)},{f(ey)}", stroke=vein, sw=1.2, extra=' stroke-opacity="0.6"')
    return s


def torch_bracket(d, x, y, lit=True):
    """A wall torch in an iron bracket, flame at (x, y)."""
    out = []
    if lit:
        out.append(glow_discs(x, y, 230, GLOW, 0.42))
    out.append(path(f"M{x-14},{y+62} L{x+14},{y+62} L{x+8},{y+92} L{x-8},{y+92}Z", "#2a2018", OUTLINE, 2))
    out.append(rect(x - 6, y + 12, 12, 54, "#5a3b22", stroke=OUTLINE, sw=2))
    out.append(rect(x - 11, y + 8, 22, 14, "#3a2a1c", rx=3, stroke=OUTLINE, sw=2))
    if lit:
        fl = d.lin([(0, "#fff3c0"), (0.4, "#ffc24a"), (1, "#e0561c")], 0, 0, 0, 1)
        out.append(path(f"M{x},{y-52} C{x+20},{y-24} {x+18},{y+4} {x},{y+12} C{x-18},{y+4} {x-20},{y-24} {x},{y-52}Z",
                        fl))
        out.append(path(f"M{x},{y-26} C{x+8},{y-12} {x+8},{y+2} {x},{y+8} C{x-8},{y+2} {x-8},{y-12} {x},{y-26}Z",
                        "#fff6d8"))
    return "".join(out)


def spiral(cx, cy, r, turns=2.5, stroke="#3b2a1e", sw=3, op=0.8):
    p = []
    n = 60
    for i in range(n + 1):
        t = i / n
        a = t * turns * 2 * math.pi
        rr = r * t
        p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d = "M" + " L".join(f"{f(a)},{f(b)}" for a, b in p)
    return path(d, stroke=stroke, sw=sw, extra=f' stroke-opacity="{op}"')


def masonry(svg, x0, y0, x1, y1, rows, rng, base=STONE, light=None, seed_var=0.18, cols=(3, 6), mortar=SHADOW):
    """Ashlar wall between x0..x1, y0..y1: rows of blocks with lit top edges and dark joints."""
    out = [rect(x0, y0, x1 - x0, y1 - y0, mortar)]
    rh = (y1 - y0) / rows
    for r in range(rows):
        y = y0 + r * rh
        x = x0 - rng.uniform(0, 60)
        while x < x1:
            w = rng.uniform((x1 - x0) / cols[1], (x1 - x0) / cols[0])
            t = rng.uniform(-seed_var, seed_var)
            c = mix(base, HIGH, t) if t > 0 else mix(base, SHADOW, -t)
            if light:
                c = shade(c, light(x + w / 2, y + rh / 2))
            bx, bw = max(x, x0) + 2, min(x + w, x1) - max(x, x0) - 4
            if bw > 4:
                out.append(rect(bx, y + 2, bw, rh - 4, c, rx=3))
                out.append(rect(bx, y + 2, bw, 3, HIGH, extra=fo(0.22)))
                out.append(rect(bx, y + rh - 6, bw, 4, SHADOW, extra=fo(0.35)))
            x += w
    return "".join(out)
