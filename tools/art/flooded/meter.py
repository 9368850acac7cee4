"""The air meter (air_mc_297), its water overlay (waterFilter_298) and the diver's breath (Symbol25_302)."""
import math
import random

from kit import *  # noqa: F401,F403
from kit.water import *  # noqa: F401,F403
from kit import wide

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


# the gauge, 400 x 150 in the top left corner: a dial and a bar, lettered at a cap height of 20 so that a phone
# held in the hand can read it
GW, GH = 400, 150
GX, GY = 16, 12             # where the gauge stands: clear of the stage's edges, which wide windows continue
DIAL = (74, 76)             # dial centre
BAR = (158, 56, 220, 36)    # bar: x, y, w, h
LAMP = (380, 26)


def gauge_case():
    cx, cy = DIAL
    bx, by, bw, bh = BAR
    defs = (lin("brass", [(0, "#f0cf86", 1), (0.45, "#b8863b", 1), (1, "#6a4817", 1)])
            + rad("face", [(0, "#1d4148", 1), (1, "#071519", 1)], r=0.6)
            + lin("win", [(0, "#03090b", 1), (1, "#12303a", 1)]))
    b = [path(f"M24 6H{GW - 24}Q{GW - 4} 6 {GW - 4} 26V{GH - 26}Q{GW - 4} {GH - 6} {GW - 24} {GH - 6}H24Q4 {GH - 6} 4 {GH - 26}"
              f"V26Q4 6 24 6Z", "url(#brass)", extra=f'stroke="{OUTLINE}" stroke-width="3"'),
         path(f"M26 12H{GW - 26}Q{GW - 10} 12 {GW - 10} 28", extra='stroke="#fff2c8" stroke-opacity="0.55" stroke-width="2"')]
    for x, y in ((14, 16), (GW - 14, GH - 16), (14, GH - 16)):
        b.append(circle(x, y, 3.2, "#6a4817", extra='stroke="#f7dc9a" stroke-opacity="0.7" stroke-width="1"'))
    # dial: the red arc is the last fifth of the air
    b.append(circle(cx, cy, 64, "#5a3c12"))
    b.append(circle(cx, cy, 58, "url(#face)", extra=f'stroke="{OUTLINE}" stroke-width="2"'))
    x0, y0 = polar(cx, cy, 47, -100)
    x1, y1 = polar(cx, cy, 47, -60)
    b.append(path(f"M{f(x0)} {f(y0)}A47 47 0 0 1 {f(x1)} {f(y1)}", extra='stroke="#e0432f" stroke-width="9"'))
    d = []
    for k in range(11):
        deg = -100 + 20 * k
        xa, ya = polar(cx, cy, 53, deg)
        xb, yb = polar(cx, cy, 41 if k % 5 == 0 else 45, deg)
        d.append(f"M{f(xa)} {f(ya)}L{f(xb)} {f(yb)}")
    b.append(path("".join(d), extra='stroke="#d8efe9" stroke-width="2.6"'))
    # bar window with its name above and its scale below
    b.append(label(bx + bw / 2, by - 12, "AIR SUPPLY", 30, "#2a1a08", "900", extra='letter-spacing="1"'))
    b.append(path(f"M{bx - 2} {by - 6}H{bx + bw + 2}Q{bx + bw + 8} {by - 6} {bx + bw + 8} {by}V{by + bh}Q{bx + bw + 8} "
                  f"{by + bh + 6} {bx + bw + 2} {by + bh + 6}H{bx - 2}Q{bx - 8} {by + bh + 6} {bx - 8} {by + bh}V{by}"
                  f"Q{bx - 8} {by - 6} {bx - 2} {by - 6}Z", "url(#win)", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    d = "".join(f"M{f(bx + bw * k / 4)} {by + bh + 8}V{by + bh + (16 if k % 2 == 0 else 12)}" for k in range(5))
    b.append(path(d, extra=f'stroke="{OUTLINE}" stroke-width="2.4"'))
    b.append(label(bx + 6, GH - 12, "0", 30, "#2a1a08", "900"))
    b.append(label(bx + bw - 10, GH - 12, "40", 30, "#2a1a08", "900"))
    # unlit warning lamp
    b.append(circle(LAMP[0], LAMP[1], 9, "#3a0d08", extra=f'stroke="{OUTLINE}" stroke-width="2"'))
    b.append(circle(LAMP[0] - 2, LAMP[1] - 2, 2.8, "#ffb3a3", extra='fill-opacity="0.4"'))
    return doc(GW, GH, "".join(b), defs)


def gauge_glass():
    cx, cy = DIAL
    bx, by, bw, bh = BAR
    b = [path(f"M{cx - 44} {cy - 24}A50 50 0 0 1 {cx + 30} {cy - 44}A56 56 0 0 0 {cx - 44} {cy - 24}Z", "#ffffff",
              extra='fill-opacity="0.22"'),
         circle(cx, cy, 8, "#d9b06a", extra=f'stroke="{OUTLINE}" stroke-width="2"'),
         circle(cx - 2, cy - 2, 2.2, "#fff2c8"),
         rect(bx + 2, by + 3, bw - 4, 6, "#ffffff", extra='fill-opacity="0.18" rx="3"')]
    return doc(GW, GH, "".join(b))


def needle():
    defs = lin("nd", [(0, "#ff8a5c", 1), (1, "#c8321f", 1)], x1=0, y1=0, x2=1, y2=0)
    b = [path("M8 1L12.5 52L8 60L3.5 52Z", "url(#nd)", extra=f'stroke="{OUTLINE}" stroke-width="1.2"')]
    return doc(16, 62, "".join(b), defs)


def bar(red):
    c0, c1, c2 = ("#ff9a7a", "#e0432f", "#7a1a10") if red else ("#b9f4ea", "#3fc3b3", "#0f5a58")
    defs = lin("bar", [(0, c0, 1), (0.45, c1, 1), (1, c2, 1)])
    w, h = BAR[2], BAR[3]
    b = [rect(0, 0, w, h, "url(#bar)", extra='rx="4"')]
    for x, y, r in ((30, 22, 3.4), (70, 12, 2.2), (112, 25, 2.8), (160, 13, 3.4), (196, 24, 2.2)):
        b.append(circle(x, y, r, "#ffffff", extra='fill-opacity="0.35"'))
    b.append(rect(3, 3, w - 6, 5, "#ffffff", extra='fill-opacity="0.3" rx="2"'))
    return doc(w, h, "".join(b), defs)


def lamp_on():
    defs = rad("glow", [(0, "#ffd2c2", 1), (0.25, "#ff5a3c", 1), (0.45, "#ff3b1f", 0.5), (1, "#ff3b1f", 0)])
    return doc(40, 40, circle(20, 20, 20, "url(#glow)"), defs)


def tint():
    defs = (lin("t", [(0, "#3fb3a8", 0.16), (0.45, "#145e6a", 0.12), (0.79, "#0b2e3a", 0.14),
                      (0.8, "#0b2e3a", 0.05), (1, "#06161d", 0.05)])
            )
    # the room's edges a little darker (over the room above the HUD), as bands: a radial gradient this large
    # costs librsvg a pass per pixel; wide windows see the tint go on mirrored, with no step at the edge
    edge = radial_layers(640, 286, 921.6, 411.8, [(0, "#06161d", 0), (0.7, "#06161d", 0), (1, "#06161d", 0.28)],
                         reach=math.hypot(640 / 921.6, 286 / 411.8), clip=(0, 0, 1280, 572), cid="tintEdge")
    body, defs = wide.mirror(rect(0, 0, 1280, 720, "url(#t)") + edge, defs, gid="tint", shaded=False,
                             overlap=False)
    return doc(wide.W, wide.H, body, defs, wide.X0, wide.Y0)


def caustics():
    rng = random.Random(42)
    defs = lin("fade", [(0, "#ffffff", 1), (1, "#ffffff", 0)])
    # 1720 wide: moving by 40 it still covers all a wide window shows (-160 .. 1440)
    body = caustic_net(rng, 0, 0, 1720, 150, n=110, opacity=0.2, width=2)
    body += caustic_net(rng, 0, 120, 1720, 330, n=74, opacity=0.1, width=1.5)
    for x in (120, 470, 880, 1210, 1530):
        body += poly([(x, 0), (x + 70, 0), (x + 150, 380), (x + 40, 380)], CAUSTIC, extra='fill-opacity="0.05"')
    return wide.above(body, defs, 1720, 380, "ca")  # the light goes on over the margin above the stage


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
    S["air_gauge"] = img("gauge.svg", 0, 0, GW, GH)
    S["air_glass"] = img("glass.svg", 0, 0, GW, GH)
    S["air_needle"] = img("needle.svg", -8, -52, 16, 62)
    S["air_bar"] = img("bar.svg", 0, 0, BAR[2], BAR[3])
    S["air_bar_red"] = img("bar_red.svg", 0, 0, BAR[2], BAR[3])
    S["air_lamp"] = img("lamp.svg", -20, -20, 40, 40)
    S["air_tint"] = img("tint.svg", *wide.BOX)
    S["air_caustics"] = img("caustics.svg", 0, wide.Y0, 1720, 380 - wide.Y0)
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
        {"symbol": "air_caustics", "frames": [1, 80], "x": -220, "tween": {"x": [-220, -180]}},
        {"symbol": "air_caustics", "frames": [81, 160], "x": -180, "tween": {"x": [-180, -220]}},
        {"symbol": "air_rise_b", "name": "bubble3", "x": 330, "y": 530},
        {"symbol": "air_rise_a", "name": "bubble5", "x": 780, "y": 512, "scale": 0.8},
        {"symbol": "air_rise_a", "name": "bubble2", "x": 1150, "y": 520}]}

    red = bar_at(RED_FROM)
    S["air_mc_297"] = {"kind": "clip", "frames": 1281, "children": [
        {"symbol": "waterFilter_298", "name": "waterFilter"},
        {"symbol": "air_gauge", "x": GX, "y": GY},
        {"symbol": "air_bar", "frames": [1, 1], "x": GX + BAR[0], "y": GY + BAR[1]},
        {"symbol": "air_bar", "frames": [COUNT_FIRST, COUNT_LAST], "x": GX + BAR[0], "y": GY + BAR[1],
         "tween": {"scaleX": [1, 0]}},
        {"symbol": "air_bar_red", "frames": [RED_FROM, COUNT_LAST], "x": GX + BAR[0], "y": GY + BAR[1],
         "tween": {"scaleX": [round(red, 5), 0]}},
        {"symbol": "air_needle", "frames": [1, 1], "x": GX + DIAL[0], "y": GY + DIAL[1], "rotation": NEEDLE_FULL},
        {"symbol": "air_needle", "frames": [COUNT_FIRST, COUNT_LAST], "x": GX + DIAL[0], "y": GY + DIAL[1],
         "tween": {"rotation": [NEEDLE_FULL, NEEDLE_EMPTY]}},
        {"symbol": "air_glass", "x": GX, "y": GY},
        {"symbol": "air_warn", "frames": [RED_FROM, COUNT_LAST], "x": GX + LAMP[0], "y": GY + LAMP[1]}]}

    # the diver's breath: three copies of one column, one period apart, so the loop has no seam
    top, period = 572, 300
    kids = []
    for k in range(3):
        y0 = top - k * period
        a0, a1 = 1 - k / 3, 1 - (k + 1) / 3
        kids.append({"symbol": "air_breath", "x": 0, "y": y0,
                     "tween": {"y": [y0, y0 - period], "alpha": [round(a0, 3), round(a1, 3)]}})
    S["Symbol25_302"] = {"kind": "clip", "frames": 40, "children": kids}
