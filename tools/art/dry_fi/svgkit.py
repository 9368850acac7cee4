"""Small helpers for writing the flat-vector SVGs of rooms f-i and the river view.

Everything is plain string building: gradients, stone blocks, flames, glows.
Pictures stay filter-free and opacity-free (fill-opacity only) so librsvg rasterizes them fast.
"""
import os
import random

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
ART = os.path.join(ROOT, "content", "art")

# temple palette
SHADOW = "#1c130d"
DARK = "#3b2a1e"
STONE = "#6e5238"
LIT = "#a8804f"
HIGH = "#d9b27a"
GLOW = "#ffb347"
JUNGLE = "#2f5a2a"
JUNGLE2 = "#5d8c3a"
NIGHT = "#17202e"
OUTLINE = "#1a120c"
GOLD = "#e0b04a"
BRONZE = "#b8863b"


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = set()

    def add(self, s):
        self.body.append(s)
        return self

    def defn(self, s):
        self.defs.append(s)

    def lin(self, gid, x1, y1, x2, y2, stops, units="objectBoundingBox"):
        if gid in self._ids:
            return f"url(#{gid})"
        self._ids.add(gid)
        st = "".join(_stop(o, c, a) for o, c, a in _norm(stops))
        u = "" if units == "objectBoundingBox" else ' gradientUnits="userSpaceOnUse"'
        self.defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{u}>{st}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, gid, cx, cy, r, stops, units="userSpaceOnUse", fx=None, fy=None):
        if gid in self._ids:
            return f"url(#{gid})"
        self._ids.add(gid)
        st = "".join(_stop(o, c, a) for o, c, a in _norm(stops))
        u = ' gradientUnits="userSpaceOnUse"' if units == "userSpaceOnUse" else ""
        f = ""
        if fx is not None:
            f = f' fx="{fx}" fy="{fy}"'
        self.defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{f}{u}>{st}</radialGradient>')
        return f"url(#{gid})"

    def text(self):
        d = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {fmt(self.w)} {fmt(self.h)}" '
                f'width="{fmt(self.w)}" height="{fmt(self.h)}">{d}{"".join(self.body)}</svg>\n')

    def save(self, rel):
        path = os.path.join(ART, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(self.text())
        return "art/" + rel


def _norm(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], 1))
        else:
            out.append(s)
    return out


def _stop(o, c, a):
    op = "" if a == 1 else f' stop-opacity="{fmt(a)}"'
    return f'<stop offset="{fmt(o)}" stop-color="{c}"{op}/>'


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.1f}"
        return s[:-2] if s.endswith(".0") else s
    return str(v)


def pts(seq):
    return " ".join(f"{fmt(float(x))},{fmt(float(y))}" for x, y in seq)


def poly(seq, fill, stroke=None, sw=0, extra=""):
    st = f' stroke="{stroke}" stroke-width="{fmt(sw)}" stroke-linejoin="round"' if stroke else ""
    return f'<polygon points="{pts(seq)}" fill="{fill}"{st}{extra}/>'


def path(d, fill="none", stroke=None, sw=0, extra=""):
    st = f' stroke="{stroke}" stroke-width="{fmt(sw)}" stroke-linecap="round" stroke-linejoin="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{st}{extra}/>'


def rect(x, y, w, h, fill, rx=0, stroke=None, sw=0, extra=""):
    st = f' stroke="{stroke}" stroke-width="{fmt(sw)}"' if stroke else ""
    r = f' rx="{fmt(rx)}"' if rx else ""
    return f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{r} fill="{fill}"{st}{extra}/>'


def ell(cx, cy, rx, ry, fill, stroke=None, sw=0, extra=""):
    st = f' stroke="{stroke}" stroke-width="{fmt(sw)}"' if stroke else ""
    return f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="{fill}"{st}{extra}/>'


def circ(cx, cy, r, fill, stroke=None, sw=0, extra=""):
    st = f' stroke="{stroke}" stroke-width="{fmt(sw)}"' if stroke else ""
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"{st}{extra}/>'


def line(x1, y1, x2, y2, stroke, sw, extra=""):
    return (f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" stroke="{stroke}" '
            f'stroke-width="{fmt(sw)}" stroke-linecap="round"{extra}/>')


def fo(a):
    return f' fill-opacity="{fmt(a)}"'


def so(a):
    return f' stroke-opacity="{fmt(a)}"'


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{int(round(a[i] + (b[i] - a[i]) * t)):02x}" for i in range(3))


def glow(svg, gid, cx, cy, r, color=GLOW, a=0.55):
    """A warm light pool: a radial gradient fading to nothing."""
    g = svg.rad(gid, cx, cy, r, [(0, color, a), (0.35, color, a * 0.45), (1, color, 0)])
    return circ(cx, cy, r, g)


def lighting(lights, ambient=0.25, w=1280, h=720, vig=0.6):
    """A light function: 0 dark .. 1 fully lit, from point lights (x, y, radius, strength) and an edge vignette.

    Baking light into the colours of stones is far cheaper to rasterize than big gradient overlays."""
    def f(x, y):
        v = ambient
        for lx, ly, r, k in lights:
            d = ((x - lx) ** 2 + (y - ly) ** 2) ** 0.5 / r
            if d < 1:
                v += k * (1 - d) ** 1.6
        dx, dy = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
        e = max(0.0, (dx * dx + dy * dy) ** 0.5 - 0.55)
        v *= max(0.0, 1 - vig * e)
        return max(0.0, min(1.0, v))
    return f


def shade(base, v, warm=GLOW):
    """Colour of a surface of colour base under light v (0..1): dark to base, then warm highlight."""
    if v < 0.6:
        return mix(SHADOW, base, v / 0.6)
    return mix(base, mix(HIGH, warm, 0.25), (v - 0.6) / 0.4 * 0.8)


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


def flame_path(cx, by, w, h, lean=0.0):
    """A flame tongue with its base centre at (cx, by)."""
    t = by - h
    return (f"M{fmt(cx - w / 2)},{fmt(by)} C{fmt(cx - w * 0.7)},{fmt(by - h * 0.45)} {fmt(cx - w * 0.1 + lean)},{fmt(by - h * 0.6)} "
            f"{fmt(cx + lean)},{fmt(t)} C{fmt(cx + w * 0.35 + lean)},{fmt(by - h * 0.55)} {fmt(cx + w * 0.75)},{fmt(by - h * 0.4)} "
            f"{fmt(cx + w / 2)},{fmt(by)} Z")


def flame(svg, gid, cx, by, w, h):
    outer = svg.lin(gid + "o", 0, 1, 0, 0, [(0, "#c2410c"), (0.5, "#ff8a1f"), (1, "#ffd27a")])
    inner = svg.lin(gid + "i", 0, 1, 0, 0, [(0, "#ffb347"), (1, "#fff3c4")])
    return (path(flame_path(cx, by, w, h, w * 0.12), outer)
            + path(flame_path(cx, by - 2, w * 0.55, h * 0.62, -w * 0.05), inner))


def vignette(svg, gid, w, h, a=0.75, inner=0.55):
    g = svg.rad(gid, w / 2, h / 2, (w * w + h * h) ** 0.5 / 2,
                [(0, SHADOW, 0), (inner, SHADOW, 0), (1, SHADOW, a)])
    return rect(0, 0, w, h, g)


def rng_for(name):
    return random.Random(name)
