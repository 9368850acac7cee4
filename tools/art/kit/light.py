"""Light: colour mixing, baked lighting, torch glows, flames and edge vignettes.

Light is baked into colours or drawn as a few translucent shapes: a large radial gradient or a filter costs
far more to rasterize than either.
"""
from .palette import GLOW, HIGH, SHADOW
from .shapes import circle, path, rect
from .svg import f

__all__ = ["hex2rgb", "rgb2hex", "mix", "vary", "shade", "lighting", "glow_discs", "glow_pool", "glow_grad",
           "flame_path", "flame", "vignette_strips", "vignette_radial"]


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
    """A warm light pool: one radial gradient fading to nothing (keep it small)."""
    paint = svg.rad(gid, cx, cy, r, [(0, color, a), (0.35, color, a * 0.45), (1, color, 0)])
    return circle(cx, cy, r, paint)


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
