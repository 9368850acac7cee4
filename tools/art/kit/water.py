"""Scenery of the drowned halls: water gradients, drowned ashlar, sand, weeds, fish, light shafts, arches."""
import math

from .light import mix, vary
from .palette import ABYSS, BRONZE, CAUSTIC, WATER
from .shapes import circle, ellipse, path, poly, rect  # noqa: F401
from .svg import f, lin


def water_defs():
    """Gradients shared by every flooded background."""
    return (
        lin("wbg", [(0, "#2b8483", 1), (0.35, "#145e6a", 1), (0.75, "#0b2e3a", 1), (1, ABYSS, 1)])
        + lin("shaft", [(0, CAUSTIC, 0.34), (0.55, CAUSTIC, 0.1), (1, CAUSTIC, 0)])
        + lin("depth", [(0, CAUSTIC, 0.10), (0.4, WATER, 0), (1, ABYSS, 0.55)])
        + lin("sandg", [(0, "#7c7758", 1), (0.45, "#5a5f4a", 1), (1, "#27332f", 1)])
        + lin("murk", [(0, ABYSS, 1), (0.6, "#0a2730", 1), (1, "#123f48", 1)])
        + lin("vl", [(0, ABYSS, 0.6), (1, ABYSS, 0)], 0, 0, 1, 0)
        + lin("vr", [(0, ABYSS, 0), (1, ABYSS, 0.6)], 0, 0, 1, 0)
        + lin("vt", [(0, ABYSS, 0.35), (1, ABYSS, 0)])
        + lin("vb2", [(0, ABYSS, 0), (1, ABYSS, 0.55)])
        + lin("bronze", [(0, "#e9c277", 1), (0.35, BRONZE, 1), (1, "#5d3f18", 1)], x1=0, y1=0, x2=1, y2=0)
        + lin("bronzev", [(0, "#e9c277", 1), (0.4, BRONZE, 1), (1, "#5d3f18", 1)])
        + lin("pillar", [(0, "#11323a", 1), (0.3, "#3f6e6c", 1), (0.55, "#4f7f7a", 1), (1, "#0d2a31", 1)],
              x1=0, y1=0, x2=1, y2=0)
    )


def backdrop():
    return rect(0, 0, 1280, 720, "url(#wbg)")


def ashlar(rng, x0, y0, x1, y1, rowh=64, colw=120, base="#2c5557", var=9, mortar="#0c252b"):
    """Drowned block wall: blocks with a lit top edge and a shadowed lower edge."""
    out = [rect(x0, y0, x1 - x0, y1 - y0, mortar)]
    hl, sh = [], []
    y, row = y0, 0
    while y < y1 - 1:
        h = min(rowh * rng.uniform(0.85, 1.15), y1 - y)
        x = x0 - rng.uniform(0.2, 0.8) * colw
        while x < x1:
            w = colw * rng.uniform(0.65, 1.35)
            bx, bx1 = max(x, x0), min(x + w, x1)
            if bx1 - bx > 6 and h > 6:
                out.append(rect(bx + 2, y + 2, bx1 - bx - 4, h - 4, vary(rng, base, var)))
                hl.append(f"M{f(bx + 3)} {f(y + 3.5)}H{f(bx1 - 3)}")
                sh.append(f"M{f(bx + 3)} {f(y + h - 3)}H{f(bx1 - 3)}V{f(y + 3)}")
            x += w
        y += h
        row += 1
    out.append(path("".join(hl), extra=f'stroke="{CAUSTIC}" stroke-opacity="0.22" stroke-width="2"'))
    out.append(path("".join(sh), extra=f'stroke="{ABYSS}" stroke-opacity="0.5" stroke-width="3"'))
    return "".join(out)


def cracks(rng, x0, y0, x1, y1, n=6):
    d = []
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        d.append(f"M{f(x)} {f(y)}")
        for _ in range(rng.randint(3, 6)):
            x += rng.uniform(-28, 28)
            y += rng.uniform(8, 30)
            d.append(f"L{f(x)} {f(y)}")
    return path("".join(d), extra=f'stroke="{ABYSS}" stroke-opacity="0.7" stroke-width="2" stroke-linejoin="round"')


def moss(rng, x0, y0, x1, y1, n=10):
    return "".join(
        ellipse(rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(20, 70), rng.uniform(6, 18),
                rng.choice(["#2f6b4a", "#3d7a52", "#24563f"]), extra=f'fill-opacity="{f(rng.uniform(0.25, 0.5))}"')
        for _ in range(n))


def floor(rng, y, x0=0, x1=1280, ripples=True, between=""):
    """Sand floor; `between` is drawn over the sand but under its ripples and pebbles."""
    out = [rect(x0, y, x1 - x0, 720 - y, "url(#sandg)"), between]
    if ripples:
        d = []
        yy = y + 14
        while yy < 700:
            x = x0 + rng.uniform(-40, 0)
            d.append(f"M{f(x)} {f(yy)}")
            while x < x1:
                dx = rng.uniform(50, 90)
                d.append(f"q{f(dx / 2)} {f(rng.uniform(-6, -2))} {f(dx)} 0")
                x += dx
            yy += rng.uniform(16, 28) * (1 + (yy - y) / 300)
        out.append(path("".join(d), extra='stroke="#b9a874" stroke-opacity="0.22" stroke-width="2"'))
    # pebbles and shells
    for _ in range(26):
        cx, cy = rng.uniform(x0, x1), rng.uniform(y + 10, 700)
        s = 1 + (cy - y) / 200
        out.append(ellipse(cx, cy, rng.uniform(3, 9) * s, rng.uniform(2, 5) * s,
                           rng.choice(["#3b4a40", "#6e6a52", "#2a3833", "#857a58"])))
    return "".join(out)


def floor_edge(y, x0=0, x1=1280):
    """Shadow line where the wall meets the floor."""
    return rect(x0, y - 4, x1 - x0, 16, ABYSS, extra='fill-opacity="0.45"')


def shafts(rng, items, floor_y=560):
    """Light shafts from the surface: items are (x_top, width_top, skew, spread)."""
    out = []
    for x, w, skew, spread in items:
        out.append(poly([(x, -5), (x + w, -5), (x + w + skew + spread, floor_y), (x + skew - spread, floor_y)],
                        "url(#shaft)"))
    return "".join(out)


def caustic_net(rng, x0, y0, x1, y1, n=60, opacity=0.22, width=1.6):
    d = []
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        d.append(f"M{f(x)} {f(y)}")
        for _ in range(rng.randint(2, 4)):
            dx, dy = rng.uniform(14, 42) * rng.choice([-1, 1]), rng.uniform(-10, 10)
            d.append(f"q{f(dx / 2 + rng.uniform(-8, 8))} {f(dy + rng.uniform(-10, 10))} {f(dx)} {f(dy)}")
    return path("".join(d), extra=f'stroke="{CAUSTIC}" stroke-opacity="{opacity}" stroke-width="{width}" '
                                  'stroke-linecap="round"')


def weed(rng, x, y, h, w=10, sway=30, color="#2e7a55"):
    n = 14
    phase = rng.uniform(0, math.tau)
    left, right = [], []
    for i in range(n + 1):
        t = i / n
        cx = x + sway * math.sin(phase + t * 2.6) * t
        cy = y - h * t
        ww = w * (1 - t) + 1
        left.append((cx - ww, cy))
        right.append((cx + ww, cy))
    return poly(left + right[::-1], color)


def weeds(rng, x, y, n=5, h=(80, 200), spread=40, colors=("#2e7a55", "#245f48", "#3f8f5c", "#1d4d3e")):
    out = []
    for _ in range(n):
        out.append(weed(rng, x + rng.uniform(-spread, spread), y + rng.uniform(-4, 6), rng.uniform(*h),
                        rng.uniform(5, 11), rng.uniform(12, 38) * rng.choice([-1, 1]), rng.choice(colors)))
    return "".join(out)


def fish(x, y, s=1.0, left=False, opacity=0.45, color=ABYSS):
    k = -1 if left else 1
    tr = f'transform="translate({f(x)} {f(y)}) scale({f(k * s)} {f(s)})"'
    d = "M0 0Q18 -13 40 -2Q46 0 40 2Q18 13 0 0ZM38 0L54 -9L50 0L54 9Z"
    return path(d, color, extra=f'fill-opacity="{opacity}" {tr}')


def school(rng, x, y, n=5, s=0.6, left=False, opacity=0.4):
    return "".join(fish(x + rng.uniform(-70, 70), y + rng.uniform(-30, 30), s * rng.uniform(0.7, 1.2), left, opacity)
                   for _ in range(n))


def particles(rng, n=50, y0=0, y1=560):
    return "".join(circle(rng.uniform(0, 1280), rng.uniform(y0, y1), rng.uniform(0.8, 2.4), CAUSTIC,
                          extra=f'fill-opacity="{f(rng.uniform(0.15, 0.45))}"') for _ in range(n))


def bubbles_static(rng, x, y, n=6, spread=14, rise=120):
    out = []
    for i in range(n):
        r = rng.uniform(2, 6)
        cx, cy = x + rng.uniform(-spread, spread), y - i * rise / n - rng.uniform(0, 10)
        out.append(circle(cx, cy, r, CAUSTIC, extra=f'fill-opacity="0.12" stroke="{CAUSTIC}" stroke-opacity="0.6" '
                                               'stroke-width="1.2"'))
    return "".join(out)


def water_vignette():
    # edge strips with linear gradients: a full-screen radial gradient costs several times more to rasterize
    return (rect(0, 0, 240, 720, "url(#vl)") + rect(1040, 0, 240, 720, "url(#vr)")
            + rect(0, 0, 1280, 110, "url(#vt)") + rect(0, 430, 1280, 290, "url(#vb2)"))


def depth_overlay(y0=0, y1=720):
    return rect(0, y0, 1280, y1 - y0, "url(#depth)")


def arch_path(x, y, w, h):
    """Round-headed opening: x,y top-left of its box."""
    r = w / 2
    return f"M{f(x)} {f(y + h)}V{f(y + r)}A{f(r)} {f(r)} 0 0 1 {f(x + w)} {f(y + r)}V{f(y + h)}Z"


def arch(x, y, w, h, fill="url(#murk)", rim="#4d7d78", rimw=14):
    r = w / 2
    rimd = (f"M{f(x - rimw / 2)} {f(y + h)}V{f(y + r)}A{f(r + rimw / 2)} {f(r + rimw / 2)} 0 0 1 "
            f"{f(x + w + rimw / 2)} {f(y + r)}V{f(y + h)}")
    return (path(rimd, extra=f'stroke="{rim}" stroke-width="{rimw}"')
            + path(rimd, extra=f'stroke="{ABYSS}" stroke-opacity="0.5" stroke-width="3"')
            + path(arch_path(x, y, w, h), fill))


def pillar(x, y0, y1, w, broken=False, rng=None):
    out = [rect(x, y0 + 26, w, y1 - y0 - 52, "url(#pillar)")]
    # flutes
    d = "".join(f"M{f(x + w * k / 6)} {f(y0 + 30)}V{f(y1 - 30)}" for k in range(1, 6))
    out.append(path(d, extra=f'stroke="{ABYSS}" stroke-opacity="0.25" stroke-width="2"'))
    if not broken:
        out.append(rect(x - 14, y0, w + 28, 28, "url(#pillar)"))
        out.append(rect(x - 14, y0 + 24, w + 28, 5, ABYSS, extra='fill-opacity="0.5"'))
    out.append(rect(x - 16, y1 - 28, w + 32, 28, "url(#pillar)"))
    out.append(rect(x - 16, y1 - 28, w + 32, 4, CAUSTIC, extra='fill-opacity="0.2"'))
    return "".join(out)


def rubble(rng, x0, x1, ybase, n=14, hmax=60, colors=("#2a4a4c", "#365b5b", "#1f3b40", "#44696a")):
    out = []
    for _ in range(n):
        cx = rng.uniform(x0, x1)
        r = rng.uniform(14, hmax / 2 + 10)
        cy = ybase - r * rng.uniform(0.2, 0.9)
        k = rng.randint(5, 7)
        p = []
        for i in range(k):
            a = i / k * math.tau + rng.uniform(-0.3, 0.3)
            rr = r * rng.uniform(0.7, 1.1)
            p.append((cx + rr * math.cos(a), cy + rr * 0.75 * math.sin(a)))
        col = rng.choice(colors)
        out.append(poly(p, col, extra=f'stroke="{ABYSS}" stroke-opacity="0.6" stroke-width="2"'))
        out.append(path(f"M{f(p[-2][0])} {f(p[-2][1])}L{f(p[-1][0])} {f(p[-1][1])}L{f(p[0][0])} {f(p[0][1])}",
                        extra=f'stroke="{CAUSTIC}" stroke-opacity="0.2" stroke-width="2"'))
    return "".join(out)


def rock(rng, cx, cy, rx, ry, col="#21403f", k=9):
    p = []
    for i in range(k):
        a = i / k * math.tau + rng.uniform(-0.2, 0.2)
        p.append((cx + rx * rng.uniform(0.75, 1.1) * math.cos(a), cy + ry * rng.uniform(0.75, 1.1) * math.sin(a)))
    return poly(p, col, extra=f'stroke="{ABYSS}" stroke-opacity="0.55" stroke-width="3"')


def stairs(x_bottom0, x_bottom1, y_bottom, x_top0, x_top1, y_top, n, tread="#46726f", riser="#1d3d42"):
    """Steps receding from the viewer (bottom wide, top narrow), darker as they rise into murk."""
    out = []
    for i in range(n):
        t0, t1 = i / n, (i + 1) / n
        ya, yb = y_bottom + (y_top - y_bottom) * t0, y_bottom + (y_top - y_bottom) * t1
        xa0 = x_bottom0 + (x_top0 - x_bottom0) * t0
        xa1 = x_bottom1 + (x_top1 - x_bottom1) * t0
        xb0 = x_bottom0 + (x_top0 - x_bottom0) * t1
        xb1 = x_bottom1 + (x_top1 - x_bottom1) * t1
        ym = ya + (yb - ya) * 0.6
        dark = t0 * 0.85
        out.append(poly([(xa0, ya), (xa1, ya), (xa1, ym), (xa0, ym)], mix(riser, ABYSS, dark)))
        out.append(poly([(xa0, ym), (xa1, ym), (xb1, yb), (xb0, yb)], mix(tread, ABYSS, dark)))
        out.append(path(f"M{f(xa0)} {f(ym)}H{f(xa1)}",
                        extra=f'stroke="{CAUSTIC}" stroke-opacity="{f(0.3 * (1 - dark))}" stroke-width="2"'))
    return "".join(out)


def chain(x, y0, y1, link=14, col="#6b5a3a"):
    out = []
    y = y0
    i = 0
    while y < y1:
        if i % 2 == 0:
            out.append(ellipse(x, y + link / 2, 5, link / 2 + 1, "none",
                               extra=f'stroke="{col}" stroke-width="3.5"'))
        else:
            out.append(rect(x - 1.5, y - 1, 3, link + 2, col))
        y += link - 2
        i += 1
    return "".join(out)


# --------------------------------------------------------------------------- landmarks: one per hall

def bell(cx, cy, s=1.0):
    """A bronze temple bell fallen on its side, half in the sand, green with verdigris."""
    k = lambda v: f(v * s)  # noqa: E731
    t = f'transform="translate({f(cx)} {f(cy)}) rotate(-72)"'
    body = (f'<g {t}>'
            + path(f"M{k(-40)} {k(50)}Q{k(-44)} {k(-30)} 0 {k(-50)}Q{k(44)} {k(-30)} {k(40)} {k(50)}"
                   f"Q{k(56)} {k(62)} {k(44)} {k(66)}H{k(-44)}Q{k(-56)} {k(62)} {k(-40)} {k(50)}Z", "url(#bronzev)",
                   extra=f'stroke="{ABYSS}" stroke-width="3"')
            + path(f"M{k(-34)} {k(30)}H{k(34)}M{k(-38)} {k(44)}H{k(38)}", extra='stroke="#5d3f18" stroke-width="3"')
            + ellipse(0, k(-54), k(10), k(6), "none", extra=f'stroke="#8a6a2a" stroke-width="{f(5 * s)}"')
            + ellipse(k(-14), k(0), k(10), k(26), "#3f9c86", extra='fill-opacity="0.45"')
            + "</g>")
    sand = ellipse(cx + 10 * s, cy + 34 * s, 74 * s, 14 * s, "#6e6a52", extra='fill-opacity="0.9"')
    return ellipse(cx, cy + 30 * s, 80 * s, 14 * s, ABYSS, extra='fill-opacity="0.4"') + body + sand


def relief(cx, cy, kind, s=1.0):
    """A carving sunk in the wall: a turtle or a fish, lit from above (light upper edge, dark lower)."""
    if kind == "turtle":
        d = (f"M{f(cx - 60 * s)} {f(cy)}Q{f(cx - 56 * s)} {f(cy - 44 * s)} {f(cx)} {f(cy - 48 * s)}"
             f"Q{f(cx + 56 * s)} {f(cy - 44 * s)} {f(cx + 60 * s)} {f(cy)}Q{f(cx + 50 * s)} {f(cy + 36 * s)} {f(cx)} "
             f"{f(cy + 38 * s)}Q{f(cx - 50 * s)} {f(cy + 36 * s)} {f(cx - 60 * s)} {f(cy)}Z"
             f"M{f(cx + 60 * s)} {f(cy - 6 * s)}Q{f(cx + 92 * s)} {f(cy - 12 * s)} {f(cx + 86 * s)} {f(cy + 8 * s)}"
             f"Q{f(cx + 76 * s)} {f(cy + 16 * s)} {f(cx + 58 * s)} {f(cy + 8 * s)}"
             + "".join(f"M{f(cx + dx * s)} {f(cy + dy * s)}l{f(ex * s)} {f(ey * s)}"
                       for dx, dy, ex, ey in ((-40, -30, -26, -22), (30, -32, 22, -24), (-40, 30, -26, 22), (30, 32, 22, 22)))
             + f"M{f(cx - 30 * s)} {f(cy)}H{f(cx + 30 * s)}M{f(cx)} {f(cy - 36 * s)}V{f(cy + 30 * s)}")
    else:
        d = (f"M{f(cx - 70 * s)} {f(cy)}Q{f(cx - 20 * s)} {f(cy - 44 * s)} {f(cx + 40 * s)} {f(cy - 8 * s)}"
             f"L{f(cx + 74 * s)} {f(cy - 30 * s)}L{f(cx + 66 * s)} {f(cy)}L{f(cx + 74 * s)} {f(cy + 30 * s)}"
             f"L{f(cx + 40 * s)} {f(cy + 8 * s)}Q{f(cx - 20 * s)} {f(cy + 44 * s)} {f(cx - 70 * s)} {f(cy)}Z"
             f"M{f(cx - 44 * s)} {f(cy - 6 * s)}a{f(5 * s)} {f(5 * s)} 0 1 0 0.1 0"
             + "".join(f"M{f(cx + dx * s)} {f(cy - 22 * s)}q{f(10 * s)} {f(22 * s)} 0 {f(44 * s)}" for dx in (-20, 0, 20)))
    return (path(d, extra=f'stroke="{ABYSS}" stroke-opacity="0.55" stroke-width="5" stroke-linejoin="round" '
                 f'transform="translate(0 3)"')
            + path(d, extra=f'stroke="{CAUSTIC}" stroke-opacity="0.45" stroke-width="3.5" stroke-linejoin="round"'))


def anchor(cx, cy, s=1.0):
    """An old iron anchor leaning in the sand, its ring and a length of chain."""
    rust, dark = "#5a4a3a", "#2a2018"
    d = (f"M{f(cx)} {f(cy - 110 * s)}V{f(cy + 40 * s)}"
         f"M{f(cx - 34 * s)} {f(cy - 80 * s)}H{f(cx + 34 * s)}"
         f"M{f(cx - 70 * s)} {f(cy + 6 * s)}Q{f(cx - 60 * s)} {f(cy + 52 * s)} {f(cx)} {f(cy + 50 * s)}"
         f"Q{f(cx + 60 * s)} {f(cy + 52 * s)} {f(cx + 70 * s)} {f(cy + 6 * s)}")
    t = f'transform="rotate(14 {f(cx)} {f(cy + 40 * s)})"'
    return (f'<g {t}>'
            + path(d, extra=f'stroke="{dark}" stroke-width="{f(16 * s)}" stroke-linecap="round"')
            + path(d, extra=f'stroke="{rust}" stroke-width="{f(10 * s)}" stroke-linecap="round"')
            + poly([(cx - 78 * s, cy - 4 * s), (cx - 62 * s, cy + 10 * s), (cx - 84 * s, cy + 18 * s)], dark)
            + poly([(cx + 78 * s, cy - 4 * s), (cx + 62 * s, cy + 10 * s), (cx + 84 * s, cy + 18 * s)], dark)
            + ellipse(cx, cy - 124 * s, 14 * s, 14 * s, "none", extra=f'stroke="{rust}" stroke-width="{f(6 * s)}"')
            + "</g>"
            + chain(cx + 30 * s, cy - 116 * s, cy + 50 * s, 12, "#4a3e30")
            + ellipse(cx, cy + 52 * s, 90 * s, 12 * s, "#6e6a52", extra='fill-opacity="0.9"'))


def clam(cx, cy, s=1.0):
    """A giant clam open on the sand with a pearl catching the light."""
    shell = "".join(f"M{f(cx)} {f(cy)}L{f(cx + 70 * s * __import__('math').cos(a))} {f(cy - 50 * s * __import__('math').sin(a))}"
                    for a in [i * 3.1416 / 8 for i in range(1, 8)])
    return (ellipse(cx, cy + 8 * s, 80 * s, 14 * s, ABYSS, extra='fill-opacity="0.4"')
            + path(f"M{f(cx - 72 * s)} {f(cy)}Q{f(cx)} {f(cy - 110 * s)} {f(cx + 72 * s)} {f(cy)}Z", "#8fa8a0",
                   extra=f'stroke="{ABYSS}" stroke-width="3"')
            + path(shell, extra='stroke="#4f6f6a" stroke-width="3"')
            + path(f"M{f(cx - 72 * s)} {f(cy)}Q{f(cx)} {f(cy + 36 * s)} {f(cx + 72 * s)} {f(cy)}Z", "#6f8a84",
                   extra=f'stroke="{ABYSS}" stroke-width="3"')
            + ellipse(cx, cy - 2 * s, 50 * s, 9 * s, "#c9a8b8", extra='fill-opacity="0.8"')
            + circle(cx, cy - 8 * s, 10 * s, "#f4f0ea", extra=f'stroke="{ABYSS}" stroke-width="1.5"')
            + circle(cx - 3 * s, cy - 11 * s, 3 * s, "#ffffff"))
