"""Shared helpers for the dry rooms a-e and their close-up views.

Pieces are drawn in stage coordinates and written as SVGs cropped to their own box; the symbol's x/y puts the
box back in place, so every placement in a room can stand at 0,0 and hit shapes read as stage coordinates.
"""
import json
import math
import random
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
CONTENT = ROOT / "content"

SYMBOLS = {}

# Palette of the torch-lit temple.
SHADOW = "#1c130d"
DARK = "#3b2a1e"
STONE = "#6e5238"
LIT = "#a8804f"
HI = "#d9b27a"
GLOW = "#ffb347"
JUNGLE = "#2f5a2a"
JUNGLE_LT = "#5d8c3a"
NIGHT = "#17202e"
OUTLINE = "#1a120c"
GOLD = "#e0b04a"


class Defs:
    """Gradients of one SVG file."""

    def __init__(self):
        self.items = []
        self.n = 0

    def _id(self, name):
        self.n += 1
        return f"{name}{self.n}"

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = f' stop-opacity="{s[2]}"' if len(s) > 2 else ""
            out.append(f'<stop offset="{off}" stop-color="{col}"{op}/>')
        return "".join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units="bbox", name="l"):
        i = self._id(name)
        u = ' gradientUnits="userSpaceOnUse"' if units == "user" else ""
        self.items.append(f'<linearGradient id="{i}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{u}>'
                          f"{self._stops(stops)}</linearGradient>")
        return f"url(#{i})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, units="bbox", fx=None, fy=None, name="r"):
        i = self._id(name)
        u = ' gradientUnits="userSpaceOnUse"' if units == "user" else ""
        f = ""
        if fx is not None:
            f = f' fx="{fx}" fy="{fy}"'
        self.items.append(f'<radialGradient id="{i}" cx="{cx}" cy="{cy}" r="{r}"{f}{u}>'
                          f"{self._stops(stops)}</radialGradient>")
        return f"url(#{i})"

    def raw(self, s):
        self.items.append(s)

    def text(self):
        return "".join(self.items)


def svg_doc(w, h, body, defs=None, ox=0, oy=0):
    d = defs.text() if defs else ""
    inner = body if (ox == 0 and oy == 0) else f'<g transform="translate({-ox},{-oy})">{body}</g>'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}">'
            f"<defs>{d}</defs>{inner}</svg>\n")


def image(sid, rel, box, body, defs=None, hit="alpha"):
    """An image symbol drawn in stage coordinates inside box (x, y, w, h)."""
    x, y, w, h = box
    path = CONTENT / "art" / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(svg_doc(w, h, body, defs, x, y))
    SYMBOLS[sid] = {"kind": "image", "svg": f"art/{rel}", "x": x, "y": y, "w": w, "h": h, "hit": hit}
    return sid


def pressed(sid, rel, box, body, defs=None, hit="alpha", dy=3):
    """The down look of a button: the same drawing pushed in a little and dimmed at the rim."""
    return image(sid, rel, box, f'<g transform="translate(0,{dy})">{body}</g>', defs, hit)


def button(sid, up, down=None, hit=None):
    s = {"kind": "button", "up": up}
    if down:
        s["down"] = down
    if hit is not None:
        s["hit"] = hit
    SYMBOLS[sid] = s
    return sid


def clip(sid, children, frames=1, labels=None, stops=None):
    s = {"kind": "clip", "frames": frames}
    if labels:
        s["labels"] = labels
    if stops:
        s["stops"] = stops
    s["children"] = children
    SYMBOLS[sid] = s
    return sid


def text(sid, w, h, size, color, weight="black", align="center", valign="middle", shadow=None, txt=""):
    s = {"kind": "text", "w": w, "h": h, "size": size, "color": color, "align": align, "font": "Lato",
         "weight": weight, "text": txt, "valign": valign}
    if shadow:
        s["shadow"] = shadow
    SYMBOLS[sid] = s
    return sid


def place(symbol, name=None, x=0, y=0, frames=None, **kw):
    p = {"symbol": symbol}
    if name:
        p["name"] = name
    if frames is not None:
        p["frames"] = list(frames)
    if x:
        p["x"] = x
    if y:
        p["y"] = y
    p.update(kw)
    return p


def write_json(rel, data):
    path = CONTENT / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(data, indent=1) + "\n")


# ---------------------------------------------------------------- drawing helpers

def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def pts(p):
    return " ".join(f"{f(a)},{f(b)}" for a, b in p)


def rect(x, y, w, h, fill, rx=0, stroke=None, sw=0, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    r = f' rx="{rx}"' if rx else ""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{r} fill="{fill}"{s}{extra}/>'


def circle(cx, cy, r, fill, stroke=None, sw=0, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"{s}{extra}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=0, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"{s}{extra}/>'


def path(d, fill="none", stroke=None, sw=0, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linecap="round" stroke-linejoin="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{s}{extra}/>'


def poly(p, fill, stroke=None, sw=0, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    return f'<polygon points="{pts(p)}" fill="{fill}"{s}{extra}/>'


def label(x, y, s, size, fill, weight=900, anchor="middle", extra=""):
    return (f'<text x="{f(x)}" y="{f(y)}" font-family="Lato" font-weight="{weight}" font-size="{size}" '
            f'text-anchor="{anchor}" fill="{fill}"{extra}>{s}</text>')


def glow(d, cx, cy, r, color=GLOW, strength=0.55):
    """A pool of torch light as stacked translucent discs: a large radial gradient costs far more to rasterize."""
    out = []
    n = 9
    for i in range(n):
        k = 1.0 - i / n
        out.append(circle(cx, cy, r * k, color, extra=f' fill-opacity="{strength * 0.09:.3f}"'))
    return "".join(out)


def vignette(d, w=1280, h=720, strength=0.75):
    """Dark edges from linear strips (a full-screen radial gradient costs ~50 ms to rasterize)."""
    lx = d.lin([(0, SHADOW, strength), (1, SHADOW, 0)], 0, 0, 1, 0)
    rx = d.lin([(0, SHADOW, 0), (1, SHADOW, strength)], 0, 0, 1, 0)
    ty = d.lin([(0, SHADOW, strength * 0.8), (1, SHADOW, 0)], 0, 0, 0, 1)
    by = d.lin([(0, SHADOW, 0), (1, SHADOW, strength * 0.8)], 0, 0, 0, 1)
    # the HUD strip covers y 572 and below, so the strips stop there
    vis = min(h, 572)
    return (rect(0, 0, w * 0.22, vis, lx) + rect(w * 0.78, 0, w * 0.22, vis, rx) + rect(0, 0, w, h * 0.2, ty)
            + rect(0, h * 0.62, w, vis - h * 0.62, by))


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
        out.append(glow(d, x, y, 230, GLOW, 0.42))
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
