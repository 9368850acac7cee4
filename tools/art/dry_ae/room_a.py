"""Room "a", the overgrown garden: niche with the pot shelf, toolbox, vines, worm stone."""
import math
import random

from common import *

NICHE = "M340,524 L340,220 A300,100 0 0 1 940,220 L940,524 Z"
POTS = [(445, "#3f7a3a", "#2a5227", 3), (555, "#b8382c", "#7e241c", 2), (665, "#3a5fa8", "#253f73", 0),
        (775, "#d9b02a", "#9c7a14", 5)]
DIAL_X = [410, 498, 586, 674]
DIAL_Y = 466
RIMS = [("Red", "#c8342a"), ("Yellow", "#e8c030"), ("Blue", "#3464c0"), ("Green", "#3e9a44")]
TB_GREEN, TB_DARK, TB_LIGHT = "#3d6b35", "#24421f", "#6f9a52"


def daisy(cx, cy, r=11):
    """Eight petals in one path (one element rasterizes faster than eight rotated ellipses)."""
    d = []
    for i in range(8):
        a = math.radians(i * 45)
        px, py = cx + math.cos(a) * r * 0.75, cy + math.sin(a) * r * 0.75
        ox, oy = math.cos(a) * r * 0.55, math.sin(a) * r * 0.55
        nx, ny = -math.sin(a) * r * 0.62, math.cos(a) * r * 0.62
        d.append(f"M{f(px - ox)},{f(py - oy)} Q{f(px + nx)},{f(py + ny)} {f(px + ox)},{f(py + oy)} "
                 f"Q{f(px - nx)},{f(py - ny)} {f(px - ox)},{f(py - oy)}Z")
    return path(" ".join(d), "#f7f3e6", "#6a5a40", 0.8) + circle(cx, cy, r * 0.38, "#e8b830", OUTLINE, 1)


def pot(d, x, col, dark, n, base=262):
    """Clay pot standing on the shelf at base; n white flowers on clear, separate stems."""
    out = []
    g = d.lin([(0, dark), (0.35, col), (0.7, col), (1, dark)], 0, 0, 1, 0)
    out.append(ellipse(x, base + 2, 40, 6, SHADOW, extra=' fill-opacity="0.5"'))
    out.append(poly([(x - 30, base - 50), (x + 30, base - 50), (x + 23, base), (x - 23, base)], g, OUTLINE, 3))
    out.append(rect(x - 36, base - 62, 72, 14, col, rx=3, stroke=OUTLINE, sw=3))
    out.append(rect(x - 33, base - 60, 66, 4, "#ffffff", extra=' fill-opacity="0.25"'))
    out.append(ellipse(x, base - 62, 33, 5, "#3a2616", stroke=OUTLINE, sw=1.5))
    if n:
        spread = {2: [-16, 16], 3: [-24, 0, 24], 5: [-34, -17, 0, 17, 34]}[n]
        tops = {2: [-92, -104], 3: [-92, -114, -94], 5: [-86, -116, -96, -122, -88]}[n]
        for dx, ty in zip(spread, tops):
            fx, fy = x + dx, base + ty
            out.append(path(f"M{x + dx * 0.4},{base - 63} Q{x + dx * 0.6},{base - 80} {f(fx)},{f(fy + 10)}",
                            stroke="#3f7d2e", sw=3))
            out.append(leaf(x + dx * 0.55, base - 74, -150 if dx < 0 else -30, 12, 4, "#4f8f38"))
        for dx, ty in zip(spread, tops):
            out.append(daisy(x + dx, base + ty, 10))
    else:
        for i in range(5):
            out.append(circle(x - 20 + i * 10, base - 63 + (i % 2), 2.2, "#5a3a20"))
    return "".join(out)


def palm(x, y0, top):
    out = [path(f"M{x},{y0} Q{x + 14},{(y0 + top) / 2} {x - 6},{top}", stroke="#6b4a2a", sw=14),
           path(f"M{x},{y0} Q{x + 14},{(y0 + top) / 2} {x - 6},{top}", stroke="#8f6a3e", sw=6)]
    for i in range(7):
        yy = y0 - 20 - i * (y0 - top - 20) / 7
        out.append(path(f"M{x - 6},{f(yy)} l14,-6", stroke="#4a321c", sw=2))
    for ang, ln in [(-160, 70), (-120, 62), (-80, 56), (-40, 64), (-5, 72), (20, 60), (165, 60)]:
        a = math.radians(ang)
        ex, ey = x - 6 + ln * math.cos(a), top + ln * math.sin(a) + 10
        out.append(path(f"M{x - 6},{top} Q{f((x - 6 + ex) / 2)},{f(top + (ey - top) / 2 - 18)} {f(ex)},{f(ey)}",
                        stroke="#2f5a2a", sw=9))
        out.append(path(f"M{x - 6},{top} Q{f((x - 6 + ex) / 2)},{f(top + (ey - top) / 2 - 18)} {f(ex)},{f(ey)}",
                        stroke="#6f9e45", sw=3))
    return "".join(out)


def toolbox_interior(d):
    g = d.lin([(0, "#0f160c"), (1, "#22331b")], 0, 0, 0, 1)
    out = [poly([(392, 318), (808, 318), (826, 398), (374, 398)], g)]
    out.append(rect(400, 322, 400, 20, "#2b4324"))
    out.append(rect(430, 380, 120, 10, "#777", rx=4, stroke=OUTLINE, sw=2))  # spanner
    out.append(circle(428, 385, 10, "none", "#777", 5))
    out.append(rect(690, 376, 90, 12, "#a23b26", rx=5, stroke=OUTLINE, sw=2))  # screwdriver
    out.append(rect(640, 379, 52, 6, "#bbb", stroke=OUTLINE, sw=1.5))
    return "".join(out)


def background():
    d = Defs()
    rng = random.Random(7)
    out = []
    sky = d.lin([(0, "#0b111b"), (1, NIGHT)], 0, 0, 0, 1)
    out.append(rect(0, 0, 1280, 140, sky))
    for cx, cy, rx, ry in [(150, 30, 200, 40), (520, 20, 260, 36), (980, 36, 240, 44), (1230, 18, 160, 30)]:
        out.append(ellipse(cx, cy, rx, ry, "#233045", extra=' fill-opacity="0.8"'))
        out.append(ellipse(cx - 30, cy + 12, rx * 0.7, ry * 0.5, "#2c3a52", extra=' fill-opacity="0.6"'))
    # garden wall
    out.append(stone_wall(rng, 0, 78, 1280, 530, row_h=50, base=(96, 72, 48)))
    dk = d.lin([(0, SHADOW, 0.55), (0.5, SHADOW, 0.1), (1, SHADOW, 0.45)], 0, 0, 0, 1)
    out.append(rect(0, 78, 1280, 452, dk))
    out.append(rect(0, 62, 1280, 22, "#8a6a44", stroke=OUTLINE, sw=2))
    out.append(rect(0, 62, 1280, 5, HI, extra=' fill-opacity="0.4"'))
    # ivy on the coping
    for i in range(30):
        x = rng.uniform(0, 1280)
        if 330 < x < 950 and rng.random() < 0.7:
            continue
        ln = rng.uniform(30, 140)
        out.append(path(f"M{f(x)},70 q{f(rng.uniform(-20, 20))},{f(ln / 2)} {f(rng.uniform(-10, 10))},{f(ln)}",
                        stroke="#274a22", sw=3))
        for k in range(int(ln / 18)):
            out.append(leaf(x + rng.uniform(-6, 6), 76 + k * 18, rng.uniform(0, 180), 14, 6,
                            rng.choice([JUNGLE, JUNGLE_LT, "#3d6e30"])))
    # the niche, recessed and darker
    # (the niche's own face is all under the wall inside it)
    out.append(path("M326,530 L326,218 A314,110 0 0 1 954,218 L954,530 Z", "#4a3524", OUTLINE, 3))
    inner = random.Random(3)
    out.append(f'<clipPath id="nc"><path d="{NICHE}"/></clipPath>')
    out.append('<g clip-path="url(#nc)">')
    out.append(stone_wall(inner, 340, 110, 940, 524, row_h=44, base=(66, 50, 35), var=8))
    sh = d.lin([(0, SHADOW, 0.75), (0.18, SHADOW, 0), (0.82, SHADOW, 0), (1, SHADOW, 0.75)], 0, 0, 1, 0)
    out.append(rect(340, 110, 600, 414, sh))
    out.append(rect(340, 110, 600, 60, SHADOW, extra=' fill-opacity="0.35"'))
    out.append("</g>")
    # niche floor
    out.append(rect(318, 512, 644, 12, "#8a6a44", rx=3, stroke=OUTLINE, sw=2))
    out.append(rect(322, 522, 636, 26, "#5a4430", stroke=OUTLINE, sw=2))
    out.append(rect(322, 514, 636, 3, HI, extra=' fill-opacity="0.45"'))
    # shelf with brackets
    out.append(poly([(384, 266), (896, 266), (886, 290), (394, 290)], "#2a1d13", extra=' fill-opacity="0.6"'))
    out.append(rect(380, 258, 520, 14, "#8a5f34", rx=2, stroke=OUTLINE, sw=3))
    out.append(rect(382, 259, 516, 3, HI, extra=' fill-opacity="0.5"'))
    for bx in (410, 640, 870):
        out.append(poly([(bx - 10, 272), (bx + 10, 272), (bx + 4, 300), (bx - 4, 300)], "#5a4430", OUTLINE, 2))
    for x, col, dark, n in POTS:
        out.append(pot(d, x, col, dark, n))
    out.append(toolbox_interior(d))
    out.append('<g clip-path="url(#nc)">' + palm(905, 516, 338) + "</g>")
    # ground
    gg = d.lin([(0, "#3a2a18"), (1, "#1f160d")], 0, 0, 0, 1)
    out.append(rect(0, 526, 318, 194, gg))
    out.append(rect(962, 526, 318, 194, gg))
    out.append(rect(0, 546, 1280, 174, gg))
    out.append(path("M0,530 Q160,524 318,532 L318,544 L0,544Z", "#4a5a26", extra=' fill-opacity="0.8"'))
    out.append(path("M962,532 Q1120,524 1280,530 L1280,544 L962,544Z", "#4a5a26", extra=' fill-opacity="0.8"'))
    for i in range(60):
        x = rng.uniform(0, 1280)
        if 330 < x < 950:
            continue
        h = rng.uniform(14, 40)
        out.append(path(f"M{f(x)},{f(rng.uniform(532, 560))} q{f(rng.uniform(-6, 6))},{f(-h / 2)} {f(rng.uniform(-12, 12))},{f(-h)}",
                        stroke=rng.choice([JUNGLE, JUNGLE_LT]), sw=3))
    # ferns at the wall foot
    for fx, fy, s in [(40, 560, 1.2), (1250, 556, 1.1), (1150, 552, 0.8), (300, 552, 0.7), (990, 552, 0.7)]:
        for k in range(9):
            ang = -170 + k * 20
            out.append(leaf(fx, fy, ang, 70 * s, 9 * s, JUNGLE if k % 2 else JUNGLE_LT, "#1e3a1b"))
    # stepping stones
    for sx, sy in [(470, 600), (640, 612), (820, 600)]:
        out.append(ellipse(sx, sy, 60, 14, "#6e5238", OUTLINE, 2))
    out.append(torch_bracket(d, 250, 200))
    out.append(torch_bracket(d, 1030, 200))
    out.append(vignette_strips(d))
    return wide_bg("a_bg", "rooms/a/bg.svg", "".join(out), d, seed="a", sky=(60, "#0e1520"))


def toolbox_body(d, open_=False):
    out = []
    g = d.lin([(0, TB_LIGHT), (0.25, TB_GREEN), (1, TB_DARK)], 0, 0, 0, 1)
    side = d.lin([(0, TB_DARK), (0.12, TB_GREEN), (0.88, TB_GREEN), (1, TB_DARK)], 0, 0, 1, 0)
    out.append(ellipse(600, 530, 244, 9, SHADOW, extra=' fill-opacity="0.6"'))
    # body front
    out.append(rect(378, 398, 444, 132, side, rx=6, stroke=OUTLINE, sw=3))
    out.append(rect(382, 402, 436, 5, "#ffffff", extra=' fill-opacity="0.18"'))
    for cx in (392, 808):
        for cy in (412, 516):
            out.append(circle(cx, cy, 4, "#b9b9a0", OUTLINE, 1.5))
    out.append(rect(378, 500, 444, 8, TB_DARK, extra=' fill-opacity="0.5"'))
    # dial sockets on the front
    for x, (_, rim) in zip(DIAL_X, RIMS):
        out.append(circle(x, DIAL_Y, 41, "#1a2a16", OUTLINE, 2))
        if open_:
            out.append(circle(x, DIAL_Y, 36, rim, OUTLINE, 3))
            out.append(circle(x, DIAL_Y, 26, "#efe4c6", OUTLINE, 2))
    if open_:
        for x, n in zip(DIAL_X, "2503"):
            out.append(label(x, DIAL_Y + 12, n, 34, SHADOW))
        out.append(circle(765, 466, 34, "#6b5424", OUTLINE, 3))
        out.append(circle(765, 466, 24, "#a88a3c", OUTLINE, 2))
    if not open_:
        # lid: top face, front band, handle, latch
        top = d.lin([(0, "#557f44"), (1, "#3a6332")], 0, 0, 0, 1)
        out.append(poly([(392, 318), (808, 318), (828, 376), (372, 376)], top, OUTLINE, 3))
        out.append(poly([(400, 322), (800, 322), (804, 330), (396, 330)], "#ffffff", extra=' fill-opacity="0.15"'))
        out.append(rect(368, 374, 464, 30, g, rx=4, stroke=OUTLINE, sw=3))
        out.append(rect(372, 377, 456, 4, "#ffffff", extra=' fill-opacity="0.25"'))
        out.append(path("M548,340 L548,300 Q600,276 652,300 L652,340", stroke=OUTLINE, sw=12))
        out.append(path("M548,340 L548,300 Q600,276 652,300 L652,340", stroke="#9a9a88", sw=6))
        for cx in (548, 652):
            out.append(rect(cx - 14, 334, 28, 12, "#6a6a5a", rx=3, stroke=OUTLINE, sw=2))
        out.append(rect(584, 386, 32, 24, GOLD, rx=4, stroke=OUTLINE, sw=2))
        out.append(circle(600, 398, 4, OUTLINE))
        out.append(label(470, 368, "J. MOSS &#183; GARDEN", 15, "#cfe0b8", 700, extra=' fill-opacity="0.8"'))
    else:
        # lid thrown back behind the box: its inner face, then the rim of the open box
        inner = d.lin([(0, "#5e8a4a"), (1, "#2f5229")], 0, 0, 0, 1)
        out.append(poly([(396, 286), (804, 286), (808, 318), (392, 318)], inner, OUTLINE, 3))
        out.append(path("M392,318 L374,398 L382,398 L398,322Z", side, OUTLINE, 2))
        out.append(path("M808,318 L826,398 L818,398 L802,322Z", side, OUTLINE, 2))
        out.append(rect(372, 394, 456, 10, TB_LIGHT, rx=3, stroke=OUTLINE, sw=3))
    return "".join(out)


def toolbox():
    d = Defs()
    image("a_toolboxShut", "rooms/a/toolbox_shut.svg", (360, 270, 480, 270), toolbox_body(d), d, hit="bounds")
    d = Defs()
    image("a_toolboxOpen", "rooms/a/toolbox_open.svg", (360, 280, 480, 260), toolbox_body(d, True), d)
    text("a_dialDigit", 60, 50, 38, "#1c130d", "black")
    dials = []
    for i, (x, (cname, rim)) in enumerate(zip(DIAL_X, RIMS), 1):
        d = Defs()
        face = d.rad([(0, "#fbf3dc"), (1, "#d8c8a0")], 0.4, 0.35, 0.7)
        body = (circle(x, DIAL_Y, 37, rim, OUTLINE, 3) + circle(x, DIAL_Y, 33, "none", "#ffffff", 2,
                                                                ' stroke-opacity="0.35"')
                + circle(x, DIAL_Y, 27, face, OUTLINE, 2))
        for k in range(12):
            a = math.radians(k * 30)
            body += path(f"M{f(x + 31 * math.cos(a))},{f(DIAL_Y + 31 * math.sin(a))} "
                         f"L{f(x + 36 * math.cos(a))},{f(DIAL_Y + 36 * math.sin(a))}", stroke=OUTLINE, sw=2)
        img = image(f"a_dial{cname}", f"rooms/a/dial_{cname.lower()}.svg", (x - 39, DIAL_Y - 39, 78, 78), body, d,
                    hit=[{"circle": [x, DIAL_Y, 42]}])
        clip(f"a_dial{cname}Mc", [place(img), place("a_dialDigit", "numb", x - 30, DIAL_Y - 25)])
        dials.append(place(f"a_dial{cname}Mc", f"n{i}", frames=[1, 1]))
    d = Defs()
    brass = d.rad([(0, "#ffe9a8"), (0.5, GOLD), (1, "#8a6420")], 0.4, 0.35, 0.7)
    tb = (circle(770, 466, 38, "#3a2c14", OUTLINE, 3) + circle(770, 464, 30, brass, OUTLINE, 2)
          + unlock_icon(770, 462, 1.15, OUTLINE))  # an open padlock: this tries the dials, it is no fifth dial
    up = image("a_tryUp", "rooms/a/try_up.svg", (730, 426, 80, 84), tb, d)
    dn = pressed("a_tryDown", "rooms/a/try_down.svg", (730, 426, 80, 84), tb, d)
    button("a_tryBtn", up, dn, [{"circle": [770, 466, 42]}])
    clip("toolboxMc_125", [place("a_toolboxShut", frames=[1, 1])] + dials +
         [place("a_tryBtn", "btn", frames=[1, 1]), place("a_toolboxOpen", frames=[2, 2])], frames=2)


def vines():
    rng = random.Random(11)
    d = Defs()
    out = []
    base = d.lin([(0, "#14260f"), (0.5, "#1d3617"), (1, "#10200c")], 0, 0, 1, 0)
    out.append(path("M326,548 L326,216 A314,112 0 0 1 954,216 L954,548 Z", base, OUTLINE, 3))
    for i in range(38):
        x = 334 + i * 16.5 + rng.uniform(-4, 4)
        top = 220 - 105 * math.sqrt(max(0, 1 - ((x - 640) / 312) ** 2)) + 4
        ln = 548 - top - rng.uniform(0, 20)
        wob = rng.uniform(-14, 14)
        out.append(path(f"M{f(x)},{f(top)} q{f(wob)},{f(ln / 2)} {f(rng.uniform(-6, 6))},{f(ln)}",
                        stroke=rng.choice(["#2a4a1f", "#355c26", "#1f3a18"]), sw=rng.uniform(5, 9)))
    for i in range(330):
        x = rng.uniform(330, 950)
        top = 220 - 105 * math.sqrt(max(0, 1 - ((x - 640) / 312) ** 2))
        y = rng.uniform(top + 6, 540)
        out.append(leaf(x, y, rng.uniform(40, 140), rng.uniform(16, 30), rng.uniform(6, 10),
                        rng.choice([JUNGLE, JUNGLE_LT, "#3d6e30", "#47772f", "#274a22"]), "#16290f"))
    out.append(glow_discs(420, 300, 260, GLOW, 0.18))
    up = image("a_vinesCurtain", "rooms/a/vines_curtain.svg", (320, 100, 640, 452), "".join(out), d)
    button("a_vinesHit", up, None, [{"rect": [326, 216, 628, 332]}, {"ellipse": [640, 226, 314, 104]}])
    # cut: two bundles at the jambs, ragged cut ends
    out = []
    for side, x0, x1 in (("l", 328, 362), ("r", 916, 952)):
        for i in range(9):
            x = x0 + i * (x1 - x0) / 9 + rng.uniform(-2, 2)
            top = 220 - 105 * math.sqrt(max(0, 1 - ((x - 640) / 312) ** 2))
            ln = rng.uniform(220, 330)
            out.append(path(f"M{f(x)},{f(top)} q{f(rng.uniform(-8, 8))},{f(ln / 2)} {f(rng.uniform(-4, 4))},{f(ln)}",
                            stroke=rng.choice(["#2a4a1f", "#355c26"]), sw=6))
            out.append(circle(x, top + ln, 3.5, "#9fc070"))
        for i in range(40):
            x = rng.uniform(x0, x1)
            top = 220 - 105 * math.sqrt(max(0, 1 - ((x - 640) / 312) ** 2))
            out.append(leaf(x, rng.uniform(top + 10, top + 300), rng.uniform(70, 110) if side == "l" else
                            rng.uniform(70, 110), 18, 7,
                            rng.choice([JUNGLE, JUNGLE_LT, "#3d6e30"]), "#16290f"))
    for i in range(10):
        x = 470 + i * 36
        top = 220 - 105 * math.sqrt(max(0, 1 - ((x - 640) / 312) ** 2))
        out.append(path(f"M{f(x)},{f(top)} l{f(rng.uniform(-3, 3))},{f(rng.uniform(14, 26))}", stroke="#355c26",
                        sw=5))
    image("a_vinesCut", "rooms/a/vines_cut.svg", (320, 100, 640, 452), "".join(out), d, hit="none")
    clip("vine2cut_235", [place("a_vinesHit", "hit", frames=[1, 1]), place("a_vinesCut", frames=[2, 2])], frames=2)


def worm_stone():
    dy = 28
    sh = f'<g transform="translate(0,{dy})">'
    d = Defs()
    sg = d.rad([(0, "#9a8466"), (0.7, "#6e5a44"), (1, "#4a3a2a")], 0.4, 0.3, 0.7)
    flat = (sh + ellipse(204, 500, 112, 22, SHADOW, extra=' fill-opacity="0.6"')
            + path("M96,480 Q110,440 180,436 Q270,432 306,466 Q316,500 262,512 Q180,522 118,508 Q90,498 96,480Z",
                   sg, OUTLINE, 3)
            + path("M130,462 Q190,446 262,452", stroke=HI, sw=3, extra=' stroke-opacity="0.4"')
            + path("M160,490 q20,-8 34,2 M236,472 q14,6 22,-2", stroke=OUTLINE, sw=2, extra=' stroke-opacity="0.5"')
            + "</g>")
    image("a_stoneFlat", "rooms/a/stone_flat.svg", (84, 424 + dy, 236, 104), flat, d, hit="alpha")
    hand = sh + hand_icon(d, 204, 470, up=True) + "</g>"
    up = image("a_liftUp", "rooms/a/hand_lift.svg", (160, 426 + dy, 88, 88), hand, d)
    dn = pressed("a_liftDown", "rooms/a/hand_lift_down.svg", (160, 426 + dy, 88, 88), hand, d)
    button("a_liftBtn", up, dn, [{"ellipse": [204, 476 + dy, 106, 44]}])
    clip("_NextFrame_313", [place("a_liftBtn", "btn1")])
    d = Defs()
    hg = d.rad([(0, "#0c0805"), (0.8, "#2a1c10"), (1, "#4a3422")], 0.5, 0.4, 0.6)
    hollow = (sh + ellipse(208, 494, 96, 30, hg, OUTLINE, 2)
              + path("M116,490 Q208,470 300,490", stroke="#5a4028", sw=3, extra=' stroke-opacity="0.7"'))
    for x, y in [(140, 500), (270, 505), (190, 512), (250, 486)]:
        hollow += ellipse(x, y, 6, 3, "#6a4a2a")
    hollow += "</g>"
    image("a_hollow", "rooms/a/hollow.svg", (108, 460 + dy, 200, 68), hollow, d, hit="none")
    d = Defs()
    wg = d.lin([(0, "#e8a0a0"), (1, "#b0605a")], 0, 0, 0, 1)
    worm = sh + path("M132,500 C140,480 156,478 162,494 S180,512 186,494", stroke=OUTLINE, sw=13)
    worm += path("M132,500 C140,480 156,478 162,494 S180,512 186,494", stroke=wg, sw=9)
    for t in (140, 150, 160, 170, 178):
        worm += circle(t, 496 - (t % 20) * 0.3, 1.2, "#7a3a36")
    worm += circle(185, 492, 1.8, OUTLINE) + "</g>"
    image("a_worm", "rooms/a/worm.svg", (120, 470 + dy, 76, 44), worm, d, hit="none")
    d = Defs()
    sg = d.rad([(0, "#9a8466"), (0.7, "#6e5a44"), (1, "#4a3a2a")], 0.4, 0.3, 0.7)
    tipped = (sh + ellipse(70, 520, 60, 12, SHADOW, extra=' fill-opacity="0.6"')
              + path("M30,516 Q18,440 52,392 Q86,372 108,410 Q124,470 104,520 Q66,530 30,516Z", sg, OUTLINE, 3)
              + path("M48,404 Q70,392 90,412", stroke=HI, sw=3, extra=' stroke-opacity="0.4"')
              + path("M40,470 q24,10 50,0", stroke="#3a2a1a", sw=6, extra=' stroke-opacity="0.6"') + "</g>")
    image("a_stoneTipped", "rooms/a/stone_tipped.svg", (10, 370 + dy, 124, 166), tipped, d)
    hand = sh + hand_icon(d, 72, 452, up=False) + "</g>"
    up = image("a_putUp", "rooms/a/hand_put.svg", (28, 408 + dy, 88, 88), hand, d)
    dn = pressed("a_putDown", "rooms/a/hand_put_down.svg", (28, 408 + dy, 88, 88), hand, d)
    button("a_putBtn", up, dn, [{"circle": [72, 452 + dy, 44]}])
    clip("prevFrame_314", [place("a_putBtn", "btn1")])
    clip("stoneMove_312", [
        place("a_stoneFlat", frames=[1, 1]), place("_NextFrame_313", "lift", frames=[1, 1]),
        place("a_hollow", frames=[2, 2]), place("Item_24_195", x=238, y=486 + dy, frames=[2, 2]),
        place("a_worm", "worm", frames=[2, 2]), place("a_stoneTipped", frames=[2, 2]),
        place("prevFrame_314", "putBack", frames=[2, 2])], frames=2)


def hand_icon(d, cx, cy, up=True):
    """A gold-rimmed badge with an open hand and an arrow: lift (up) or put back (down)."""
    bg = d.rad([(0, "#3b2a1e"), (1, "#1c130d")], 0.5, 0.4, 0.6)
    out = [circle(cx, cy, 34, bg, OUTLINE, 3), circle(cx, cy, 30, "none", GOLD, 3)]
    hx, hy = cx - 4, cy + 6
    palm_d = (f"M{hx - 12},{hy + 14} L{hx - 14},{hy - 4} Q{hx - 14},{hy - 9} {hx - 10},{hy - 8} L{hx - 9},{hy - 1} "
              f"L{hx - 9},{hy - 18} Q{hx - 6},{hy - 22} {hx - 3},{hy - 18} L{hx - 3},{hy - 4} "
              f"L{hx - 2},{hy - 21} Q{hx + 1},{hy - 25} {hx + 4},{hy - 21} L{hx + 4},{hy - 4} "
              f"L{hx + 5},{hy - 18} Q{hx + 8},{hy - 21} {hx + 10},{hy - 17} L{hx + 10},{hy - 2} "
              f"L{hx + 12},{hy - 10} Q{hx + 16},{hy - 11} {hx + 16},{hy - 6} L{hx + 12},{hy + 14} Z")
    out.append(path(palm_d, "#f0d6a8", OUTLINE, 2))
    ax = cx + 18
    if up:
        out.append(poly([(ax, cy - 18), (ax - 7, cy - 8), (ax + 7, cy - 8)], GOLD, OUTLINE, 1.5))
        out.append(rect(ax - 2.5, cy - 9, 5, 14, GOLD))
    else:
        out.append(poly([(ax, cy + 18), (ax - 7, cy + 8), (ax + 7, cy + 8)], GOLD, OUTLINE, 1.5))
        out.append(rect(ax - 2.5, cy - 5, 5, 14, GOLD))
    return "".join(out)


def build():
    background()
    toolbox()
    vines()
    worm_stone()
    fr = ["a", "a"]
    room = [
        place("a_bg", frames=fr),
        place("Item_15_87", x=1080, y=496, frames=fr),
        place("stoneMove_312", "wormStone", frames=fr),
        place("Item_1copy_18", x=866, y=478, frames=fr),
        place("Item_2_183", x=600, y=360, frames=fr),
        place("toolboxMc_125", "toolbox", frames=fr),
        place("vine2cut_235", "vines1", frames=fr),
        place("upArrowBtn_224", x=640, y=50, frames=fr),  # over the sky, clear of the vines
        place("rightArrow_221", x=1216, y=300, frames=fr),
        {"include": "symbols/life/a.json"},  # ambient life and progress (tools/art/life)
        place("fadeInClip", "fadeina", frames=fr),
        place("fade1copy_227", "fadea", frames=fr),
    ]
    write_json("symbols/rooms/a.json", {"children": room})
