"""Shapes as SVG elements. `extra` carries further attributes (fill-opacity, transform, ...) verbatim."""
import math

from .svg import f, g, pts

__all__ = ["rect", "circle", "ellipse", "path", "poly", "line", "rotate_pts", "star4", "gear_path", "spiral_path"]


def _x(extra):
    return " " + extra.strip() if extra and extra.strip() else ""


def _stroke(stroke, sw, caps=""):
    return f' stroke="{stroke}" stroke-width="{g(sw)}"{caps}' if stroke else ""


def rect(x, y, w, h, fill, rx=0, stroke=None, sw=0, extra=""):
    r = f' rx="{f(rx)}"' if rx else ""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{r} fill="{fill}"{_stroke(stroke, sw)}{_x(extra)}/>'


def circle(cx, cy, r, fill, stroke=None, sw=0, extra=""):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"{_stroke(stroke, sw)}{_x(extra)}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=0, extra=""):
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"{_stroke(stroke, sw)}'
            f'{_x(extra)}/>')


def path(d, fill="none", stroke=None, sw=0, extra=""):
    """A path; a stroke gets round caps and joins. A fill given in `extra` replaces `fill`."""
    fl = "" if " fill=" in " " + extra else f' fill="{fill}"'
    st = _stroke(stroke, sw, ' stroke-linecap="round" stroke-linejoin="round"')
    return f'<path d="{d}"{fl}{st}{_x(extra)}/>'


def poly(seq, fill, stroke=None, sw=0, extra=""):
    st = _stroke(stroke, sw, ' stroke-linejoin="round"')
    return f'<polygon points="{pts(seq)}" fill="{fill}"{st}{_x(extra)}/>'


def line(x1, y1, x2, y2, stroke, sw, extra=""):
    return (f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" stroke="{stroke}" '
            f'stroke-width="{g(sw)}" stroke-linecap="round"{_x(extra)}/>')


def rotate_pts(points, ang, cx, cy):
    a = math.radians(ang)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def star4(cx, cy, r, thin=0.22):
    """The points of a four-pointed glint."""
    p = []
    for i in range(8):
        a = math.radians(i * 45 - 90)
        rr = r if i % 2 == 0 else r * thin
        p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts(p)


def gear_path(cx, cy, r_tip, r_root, teeth, tip_frac=0.36, root_frac=0.54, phase=0.0):
    """Closed outline of a spur gear (straight-flanked teeth)."""
    step = 2 * math.pi / teeth
    p = []
    for i in range(teeth):
        a0 = phase + i * step
        half_root = step * root_frac / 2
        half_tip = step * tip_frac / 2
        for a, r in ((a0 - half_root, r_root), (a0 - half_tip, r_tip), (a0 + half_tip, r_tip), (a0 + half_root, r_root)):
            p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in p) + " Z"


def spiral_path(cx, cy, r0, r1, turns, start=0.0, steps_per_turn=28):
    n = max(8, int(turns * steps_per_turn))
    out = []
    for i in range(n + 1):
        t = i / n
        a = start + t * turns * 2 * math.pi
        r = r0 + (r1 - r0) * t
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in out)
