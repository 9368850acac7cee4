"""The air meter (air_mc_297), its water overlay (waterFilter_298) and the diver's breath (Symbol25_302)."""
import math
import random

from kit import *  # noqa: F401,F403
from kit.water import *  # noqa: F401,F403

COUNT_FIRST, COUNT_LAST = 2, 1281
NEEDLE_FULL, NEEDLE_EMPTY = 100.0, -100.0
RED_FROM = 1025  # the needle enters the red zone (-60 degrees) here


def needle_at(frame):
    t = (frame - COUNT_FIRST) / (COUNT_LAST - COUNT_FIRST)
    return NEEDLE_FULL + (NEEDLE_EMPTY - NEEDLE_FULL) * t


def bar_at(frame):
    return 1 - (frame - COUNT_FIRST) / (COUNT_LAST - COUNT_FIRST)


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.sin(a), cy - r * math.cos(a)


def gauge_case():
    defs = (lin("brass", [(0, "#f0cf86", 1), (0.45, "#b8863b", 1), (1, "#6a4817", 1)])
            + rad("face", [(0, "#1d4148", 1), (1, "#071519", 1)], r=0.6)
            + lin("win", [(0, "#03090b", 1), (1, "#12303a", 1)]))
    b = [path("M22 6H238Q256 6 256 24V96Q256 114 238 114H22Q4 114 4 96V24Q4 6 22 6Z", "url(#brass)",
              extra=f'stroke="{OUTLINE}" stroke-width="3"'),
         path("M24 12H236Q250 12 250 26", extra='stroke="#fff2c8" stroke-opacity="0.55" stroke-width="2"')]
    for x, y in ((14, 16), (246, 16), (14, 104), (246, 104)):
        b.append(circle(x, y, 3.2, "#6a4817", extra='stroke="#f7dc9a" stroke-opacity="0.7" stroke-width="1"'))
    # dial
    b.append(circle(60, 60, 51, "#5a3c12"))
    b.append(circle(60, 60, 46, "url(#face)", extra=f'stroke="{OUTLINE}" stroke-width="2"'))
    x0, y0 = polar(60, 60, 38, -100)
    x1, y1 = polar(60, 60, 38, -60)
    b.append(path(f"M{f(x0)} {f(y0)}A38 38 0 0 1 {f(x1)} {f(y1)}", extra='stroke="#e0432f" stroke-width="7"'))
    d = []
    for k in range(11):
        deg = -100 + 20 * k
        xa, ya = polar(60, 60, 42, deg)
        xb, yb = polar(60, 60, 33 if k % 5 == 0 else 36, deg)
        d.append(f"M{f(xa)} {f(ya)}L{f(xb)} {f(yb)}")
    b.append(path("".join(d), extra='stroke="#d8efe9" stroke-width="2.2"'))
    b.append(label(28, 78, "E", 13, "#ff7a5c", "900"))
    b.append(label(92, 78, "F", 13, "#d8efe9", "900"))
    b.append(label(60, 96, "AIR", 10, "#9fe3d6", "700", extra='letter-spacing="1"'))
    # bar window
    b.append(label(176, 30, "AIR SUPPLY", 13, "#2a1a08", "900", extra='letter-spacing="1.5"'))
    b.append(path("M130 40H242Q248 40 248 46V74Q248 80 242 80H130Q124 80 124 74V46Q124 40 130 40Z",
                  "url(#win)", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    d = "".join(f"M{f(128 + 116 * k / 4)} 86V{92 if k % 2 == 0 else 89}" for k in range(5))
    b.append(path(d, extra=f'stroke="{OUTLINE}" stroke-width="2"'))
    b.append(label(131, 104, "0", 10, "#2a1a08", "900"))
    b.append(label(242, 104, "40", 10, "#2a1a08", "900"))
    # unlit warning lamp
    b.append(circle(238, 22, 8, "#3a0d08", extra=f'stroke="{OUTLINE}" stroke-width="2"'))
    b.append(circle(236, 20, 2.5, "#ffb3a3", extra='fill-opacity="0.4"'))
    return doc(260, 120, "".join(b), defs)


def gauge_glass():
    b = [path("M24 40A40 40 0 0 1 84 24A46 46 0 0 0 24 40Z", "#ffffff", extra='fill-opacity="0.22"'),
         circle(60, 60, 7, "#d9b06a", extra=f'stroke="{OUTLINE}" stroke-width="2"'),
         circle(58, 58, 2, "#fff2c8"),
         rect(130, 43, 112, 6, "#ffffff", extra='fill-opacity="0.18" rx="3"')]
    return doc(260, 120, "".join(b))


def needle():
    defs = lin("nd", [(0, "#ff8a5c", 1), (1, "#c8321f", 1)], x1=0, y1=0, x2=1, y2=0)
    b = [path("M7 1L11 44L7 50L3 44Z", "url(#nd)", extra=f'stroke="{OUTLINE}" stroke-width="1.2"')]
    return doc(14, 52, "".join(b), defs)


def bar(red):
    c0, c1, c2 = ("#ff9a7a", "#e0432f", "#7a1a10") if red else ("#b9f4ea", "#3fc3b3", "#0f5a58")
    defs = lin("bar", [(0, c0, 1), (0.45, c1, 1), (1, c2, 1)])
    b = [rect(0, 0, 116, 32, "url(#bar)", extra='rx="4"')]
    for x, y, r in ((18, 20, 3), (40, 11, 2), (63, 22, 2.5), (88, 12, 3), (104, 22, 2)):
        b.append(circle(x, y, r, "#ffffff", extra='fill-opacity="0.35"'))
    b.append(rect(3, 3, 110, 5, "#ffffff", extra='fill-opacity="0.3" rx="2"'))
    return doc(116, 32, "".join(b), defs)


def lamp_on():
    defs = rad("glow", [(0, "#ffd2c2", 1), (0.25, "#ff5a3c", 1), (0.45, "#ff3b1f", 0.5), (1, "#ff3b1f", 0)])
    return doc(40, 40, circle(20, 20, 20, "url(#glow)"), defs)


def tint():
    defs = (lin("t", [(0, "#3fb3a8", 0.16), (0.45, "#145e6a", 0.12), (0.79, "#0b2e3a", 0.14),
                      (0.8, "#0b2e3a", 0.05), (1, "#06161d", 0.05)])
            + rad("edge", [(0, "#06161d", 0), (0.7, "#06161d", 0), (1, "#06161d", 0.28)], r=0.72))
    return doc(1280, 720, rect(0, 0, 1280, 720, "url(#t)") + rect(0, 0, 1280, 572, "url(#edge)"), defs)


def caustics():
    rng = random.Random(42)
    defs = lin("fade", [(0, "#ffffff", 1), (1, "#ffffff", 0)])
    body = caustic_net(rng, 0, 0, 1400, 150, n=90, opacity=0.2, width=2)
    body += caustic_net(rng, 0, 120, 1400, 330, n=60, opacity=0.1, width=1.5)
    for x in (120, 470, 880, 1210):
        body += poly([(x, 0), (x + 70, 0), (x + 150, 380), (x + 40, 380)], CAUSTIC, extra='fill-opacity="0.05"')
    return doc(1400, 380, body, defs)


def bubble_cluster(seed, w, h, n):
    rng = random.Random(seed)
    b = []
    for i in range(n):
        r = rng.uniform(3, 9) if i else 11
        cx, cy = rng.uniform(r + 2, w - r - 2), rng.uniform(r + 2, h - r - 2)
        b.append(circle(cx, cy, r, CAUSTIC, extra=f'fill-opacity="0.14" stroke="#dff8f2" stroke-opacity="0.75" '
                                             'stroke-width="1.5"'))
        b.append(circle(cx - r * 0.35, cy - r * 0.35, max(1, r * 0.28), "#ffffff", extra='fill-opacity="0.8"'))
    return doc(w, h, "".join(b))


def breath_column():
    rng = random.Random(7)
    b = []
    y = 6
    while y < 294:
        r = rng.uniform(3, 12)
        cx = rng.uniform(14, 56)
        b.append(circle(cx, y + r, r, CAUSTIC, extra=f'fill-opacity="0.16" stroke="#e6fbf6" stroke-opacity="0.8" '
                                               'stroke-width="1.6"'))
        b.append(circle(cx - r * 0.35, y + r * 0.65, max(1.2, r * 0.3), "#ffffff", extra='fill-opacity="0.85"'))
        y += r * 2 + rng.uniform(6, 22)
    return doc(70, 300, "".join(b))


def build(lib):
    a = "art/air/"
    lib.file(a + "gauge.svg", gauge_case())
    lib.file(a + "glass.svg", gauge_glass())
    lib.file(a + "needle.svg", needle())
    lib.file(a + "bar.svg", bar(False))
    lib.file(a + "bar_red.svg", bar(True))
    lib.file(a + "lamp.svg", lamp_on())
    lib.file(a + "tint.svg", tint())
    lib.file(a + "caustics.svg", caustics())
    lib.file(a + "bubbles1.svg", bubble_cluster(3, 60, 120, 7))
    lib.file(a + "bubbles2.svg", bubble_cluster(11, 50, 100, 6))
    lib.file(a + "breath.svg", breath_column())

    S = lib.symbols
    img = lambda svgp, x, y, w, h: {"kind": "image", "svg": a + svgp, "x": x, "y": y, "w": w, "h": h, "hit": "none"}
    S["air_gauge"] = img("gauge.svg", 0, 0, 260, 120)
    S["air_glass"] = img("glass.svg", 0, 0, 260, 120)
    S["air_needle"] = img("needle.svg", -7, -44, 14, 52)
    S["air_bar"] = img("bar.svg", 0, 0, 116, 32)
    S["air_bar_red"] = img("bar_red.svg", 0, 0, 116, 32)
    S["air_lamp"] = img("lamp.svg", -20, -20, 40, 40)
    S["air_tint"] = img("tint.svg", 0, 0, 1280, 720)
    S["air_caustics"] = img("caustics.svg", 0, 0, 1400, 380)
    S["air_bubbles1"] = img("bubbles1.svg", -30, -60, 60, 120)
    S["air_bubbles2"] = img("bubbles2.svg", -25, -50, 50, 100)
    S["air_breath"] = img("breath.svg", 0, 0, 70, 300)

    S["air_warn"] = {"kind": "clip", "frames": 16,
                     "children": [{"symbol": "air_lamp", "frames": [1, 8]}]}

    def rising(sym, frames, rise):
        appear = max(8, frames // 6)
        return {"kind": "clip", "frames": frames, "children": [
            {"symbol": sym, "frames": [1, appear], "tween": {"y": [0, -rise * appear / frames], "alpha": [0, 1]}},
            {"symbol": sym, "frames": [appear + 1, frames],
             "tween": {"y": [-rise * (appear + 1) / frames, -rise], "x": [0, 8], "alpha": [1, 0]}}]}

    S["air_rise_a"] = rising("air_bubbles1", 96, 380)
    S["air_rise_b"] = rising("air_bubbles2", 80, 300)

    S["waterFilter_298"] = {"kind": "clip", "frames": 160, "children": [
        {"symbol": "air_tint"},
        {"symbol": "air_caustics", "frames": [1, 80], "x": -60, "tween": {"x": [-60, -20]}},
        {"symbol": "air_caustics", "frames": [81, 160], "x": -20, "tween": {"x": [-20, -60]}},
        {"symbol": "air_rise_b", "name": "bubble3", "x": 330, "y": 530},
        {"symbol": "air_rise_a", "name": "bubble5", "x": 780, "y": 512, "scale": 0.8},
        {"symbol": "air_rise_a", "name": "bubble2", "x": 1150, "y": 520}]}

    red = bar_at(RED_FROM)
    S["air_mc_297"] = {"kind": "clip", "frames": 1281, "children": [
        {"symbol": "waterFilter_298", "name": "waterFilter"},
        {"symbol": "air_gauge"},
        {"symbol": "air_bar", "frames": [1, 1], "x": 128, "y": 44},
        {"symbol": "air_bar", "frames": [COUNT_FIRST, COUNT_LAST], "x": 128, "y": 44,
         "tween": {"scaleX": [1, 0]}},
        {"symbol": "air_bar_red", "frames": [RED_FROM, COUNT_LAST], "x": 128, "y": 44,
         "tween": {"scaleX": [round(red, 5), 0]}},
        {"symbol": "air_needle", "frames": [1, 1], "x": 60, "y": 60, "rotation": NEEDLE_FULL},
        {"symbol": "air_needle", "frames": [COUNT_FIRST, COUNT_LAST], "x": 60, "y": 60,
         "tween": {"rotation": [NEEDLE_FULL, NEEDLE_EMPTY]}},
        {"symbol": "air_glass"},
        {"symbol": "air_warn", "frames": [RED_FROM, COUNT_LAST], "x": 238, "y": 22}]}

    # the diver's breath: three copies of one column, one period apart, so the loop has no seam
    top, period = 572, 300
    kids = []
    for k in range(3):
        y0 = top - k * period
        a0, a1 = 1 - k / 3, 1 - (k + 1) / 3
        kids.append({"symbol": "air_breath", "x": 0, "y": y0,
                     "tween": {"y": [y0, y0 - period], "alpha": [round(a0, 3), round(a1, 3)]}})
    S["Symbol25_302"] = {"kind": "clip", "frames": 40, "children": kids}
