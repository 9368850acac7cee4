"""Light: colour mixing, baked lighting, torch glows, flames and edge vignettes.

Light is baked into colours or drawn as a few translucent shapes: a large radial gradient or a filter costs
far more to rasterize than either.
"""
import math

from .palette import GLOW, HIGH, SHADOW
from .shapes import circle, ellipse, path, rect
from .svg import f

__all__ = ["hex2rgb", "rgb2hex", "mix", "vary", "shade", "lighting", "glow_discs", "glow_pool", "glow_grad",
           "flame_path", "flame", "vignette_strips", "vignette_radial", "radial_layers"]


def hex2rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(r, gr, b):
    c = lambda v: max(0, min(255, int(round(v))))  # noqa: E731
    return "#%02x%02x%02x" % (c(r), c(gr), c(b))


def mix(a, b, t):
    ra, ga, ba = hex2rgb(a)
    rb, gb, bb = hex2rgb(b)
    return rgb2hex(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


def vary(rng, base, amount):
    """base, lighter or darker by a random amount (a touch warmer when lighter)."""
    r, gr, b = hex2rgb(base)
    d = rng.uniform(-amount, amount)
    return rgb2hex(r + d, gr + d * 1.05, b + d * 0.95)


def shade(base, v, warm=GLOW):
    """Colour of a surface of colour base under light v (0..1): dark to base, then warm highlight."""
    if v < 0.6:
        return mix(SHADOW, base, v / 0.6)
    return mix(base, mix(HIGH, warm, 0.25), (v - 0.6) / 0.4 * 0.8)


def lighting(lights, ambient=0.25, w=1280, h=720, vig=0.6):
    """A light function: 0 dark .. 1 fully lit, from point lights (x, y, radius, strength) and an edge vignette."""
    def at(x, y):
        v = ambient
        for lx, ly, r, k in lights:
            d = ((x - lx) ** 2 + (y - ly) ** 2) ** 0.5 / r
            if d < 1:
                v += k * (1 - d) ** 1.6
        dx, dy = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
        e = max(0.0, (dx * dx + dy * dy) ** 0.5 - 0.55)
        v *= max(0.0, 1 - vig * e)
        return max(0.0, min(1.0, v))
    return at


def glow_discs(cx, cy, r, color=GLOW, strength=0.55):
    """A pool of torch light as stacked translucent discs."""
    n = 9
    return "".join(circle(cx, cy, r * (1.0 - i / n), color, extra=f' fill-opacity="{strength * 0.09:.3f}"')
                   for i in range(n))


def glow_pool(svg, gid, cx, cy, r, color=GLOW, a=0.55):
    """A warm light pool fading to nothing: a radial gradient's look in rings of flat colour (radial_layers)."""
    return radial_layers(cx, cy, r, r, [(0, color, a), (0.35, color, a * 0.45), (1, color, 0)])


def glow_grad(id_, color, a0=0.8):
    """The radial gradient of a glow, for a picture's defs."""
    from .svg import rad
    return rad(id_, [(0, color, a0), (0.35, color, a0 * 0.45), (1, color, 0)])


def flame_path(cx, by, w, h, lean=0.0):
    """A flame tongue with its base centre at (cx, by)."""
    t = by - h
    return (f"M{f(cx - w / 2)},{f(by)} C{f(cx - w * 0.7)},{f(by - h * 0.45)} {f(cx - w * 0.1 + lean)},{f(by - h * 0.6)} "
            f"{f(cx + lean)},{f(t)} C{f(cx + w * 0.35 + lean)},{f(by - h * 0.55)} {f(cx + w * 0.75)},{f(by - h * 0.4)} "
            f"{f(cx + w / 2)},{f(by)} Z")


def flame(svg, gid, cx, by, w, h):
    outer = svg.lin(gid + "o", 0, 1, 0, 0, [(0, "#c2410c"), (0.5, "#ff8a1f"), (1, "#ffd27a")])
    inner = svg.lin(gid + "i", 0, 1, 0, 0, [(0, "#ffb347"), (1, "#fff3c4")])
    return (path(flame_path(cx, by, w, h, w * 0.12), outer)
            + path(flame_path(cx, by - 2, w * 0.55, h * 0.62, -w * 0.05), inner))


def vignette_strips(d, w=1280, h=720, strength=0.75, bottom=572):
    """Dark edges from four linear strips (cheap); they stop at `bottom`, where the HUD strip begins."""
    lx = d.lin([(0, SHADOW, strength), (1, SHADOW, 0)], 0, 0, 1, 0)
    rx = d.lin([(0, SHADOW, 0), (1, SHADOW, strength)], 0, 0, 1, 0)
    ty = d.lin([(0, SHADOW, strength * 0.8), (1, SHADOW, 0)], 0, 0, 0, 1)
    by = d.lin([(0, SHADOW, 0), (1, SHADOW, strength * 0.8)], 0, 0, 0, 1)
    vis = min(h, bottom)
    return (rect(0, 0, w * 0.22, vis, lx) + rect(w * 0.78, 0, w * 0.22, vis, rx) + rect(0, 0, w, h * 0.2, ty)
            + rect(0, h * 0.62, w, vis - h * 0.62, by))


def vignette_radial(svg, gid, w, h, a=0.75, inner=0.55):
    paint = svg.rad(gid, w / 2, h / 2, (w * w + h * h) ** 0.5 / 2, [(0, SHADOW, 0), (inner, SHADOW, 0), (1, SHADOW, a)])
    return rect(0, 0, w, h, paint)


def _gradient_at(seq, t):
    """The colour (r, g, b 0..255) and opacity of gradient stops `seq` at offset t, interpolated as librsvg
    does: straight (not premultiplied) colour, padded past the ends."""
    stops = [(s[0], hex2rgb(s[1]), 1.0 if len(s) < 3 or s[2] is None else s[2]) for s in seq]
    if t <= stops[0][0]:
        return stops[0][1], stops[0][2]
    for (t0, c0, a0), (t1, c1, a1) in zip(stops, stops[1:]):
        if t <= t1:
            u = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
            return tuple(x + (y - x) * u for x, y in zip(c0, c1)), a0 + (a1 - a0) * u
    return stops[-1][1], stops[-1][2]


def _bands(seq, reach, radius, step, min_width):
    """Offsets 0 = t0 < t1 < ... < tn = reach where the gradient changes by about `step` colour levels (in
    premultiplied colour or in opacity, whichever moves most), no band narrower than `min_width` units."""
    n = 2000
    def level(t):
        c, a = _gradient_at(seq, t)
        return [v * a for v in c] + [a * 255]
    edges, since, last = [0.0], 0.0, level(0.0)
    for i in range(1, n + 1):
        t = reach * i / n
        now = level(t)
        since += max(abs(p - q) for p, q in zip(now, last))
        last = now
        if since >= step and (t - edges[-1]) * radius >= min_width:
            edges.append(t)
            since = 0.0
    if len(edges) == 1 or (reach - edges[-1]) * radius >= min_width:
        edges.append(reach)
    else:
        edges[-1] = reach
    return edges


def _ellipse_d(cx, cy, rx, ry):
    """An ellipse as a path of two half arcs, for rings drawn without antialiasing. Such a ring covers a pixel
    by its centre; where its edge runs level with a row of pixel centres (the top and bottom of an ellipse)
    two rings that share that edge may both take a pixel, or neither. So the radii are whole and the centre
    sits 1/8 past a whole coordinate: the extremes then keep 1/8 of a unit off every pixel centre at scales 1,
    1.5 and 2. (The chord of each arc is then exactly the diameter: a chord a hair short would move the arc's
    centre off the line, and two rings would part.)"""
    rx, ry = round(rx), round(ry)
    x, y = math.floor(cx) + 0.125, math.floor(cy) + 0.125
    return f"M{x - rx:g},{y:g}a{rx},{ry} 0 1 0 {2 * rx},0a{rx},{ry} 0 1 0 {-2 * rx},0Z"


def radial_layers(cx, cy, rx, ry, seq, reach=1.0, clip=None, cid="rl", step=None, min_width=1.5):
    """What an SVG radial gradient centred on (cx, cy) with radii rx, ry and stops `seq` paints, as bands of
    flat colour a colour level or two apart, as smooth as the 8-bit gradient itself: librsvg evaluates a radial
    gradient pixel by pixel at about a hundred times the cost of a flat fill. An opaque gradient becomes nested
    ellipses; a translucent one rings that meet without antialiasing, so that each pixel gets its band's colour
    and opacity once (stacked translucent layers would add up 8-bit rounding, antialiased rings would leave
    seams). `reach`: the offset where the painted area ends (past 1 the last stop pads); `clip` (x, y, w, h):
    the rectangle the gradient fills, which the bands are clipped to by a clip path `cid`, unique in the
    picture."""
    opaque = all(len(s) < 3 or s[2] is None or s[2] >= 1 for s in seq)
    # each ring costs a pass over its rows: translucent bands go three levels apart (no more than the
    # antialiasing of an edge), opaque ellipses, cheap, a level and a half
    edges = _bands(seq, reach, max(rx, ry), step or (1.5 if opaque else 3), min_width)
    out = []
    for k in reversed(range(len(edges) - 1)):
        c, a = _gradient_at(seq, (edges[k] + edges[k + 1]) / 2)
        col = rgb2hex(*c)
        t0, t1 = edges[k], edges[k + 1]
        if opaque:
            out.append(ellipse(cx, cy, rx * t1, ry * t1, col))
            continue
        if a * 255 < 0.5:
            continue
        op = "" if a >= 1 else f' fill-opacity="{a:.4f}"'
        d = _ellipse_d(cx, cy, rx * t1, ry * t1) + (_ellipse_d(cx, cy, rx * t0, ry * t0) if t0 > 0 else "")
        out.append(f'<path d="{d}" fill="{col}"{op} fill-rule="evenodd" shape-rendering="crispEdges"/>')
    body = "".join(out)
    if clip is None:
        return body
    x, y, w, h = clip
    return (f'<clipPath id="{cid}"><rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"/></clipPath>'
            f'<g clip-path="url(#{cid})">{body}</g>')
