"""Rooms p (pillar pool) to u (treasury)."""
import math
import random

from kit import *  # noqa: F401,F403
from kit.water import *  # noqa: F401,F403
from kit import wide
from parts import Room, pipe_v, pipe_h
from rooms_jo import common_top, murk_fade_defs, FLOOR


def way_up(b, style, x=560, w=160, h=240):
    """The stair up out of a hall, each hall's own doorway (the altar's is round-headed, in rooms_jo): "square",
    a squared opening under a heavy lintel (the pillar pool, up to the vault), or "pointed", a corbelled
    opening trimmed with gold (the crossing, up to the treasury)."""
    y0, y1 = 10, 10 + h
    if style == "square":
        b.append(rect(x - 30, y0 - 4, w + 60, 40, "#4f7a75", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
        b.append(rect(x - 24, y0 + 2, w + 48, 5, CAUSTIC, extra='fill-opacity="0.3"'))
        for jx in (x - 20, x + w):
            b.append(rect(jx, y0 + 36, 20, h - 36, "#416b67", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
        opening = f"M{x} {y1}V{y0 + 36}H{x + w}V{y1}Z"
    else:
        top, shoulder = y0 + 4, y0 + 96
        opening = f"M{x} {y1}V{shoulder}L{x + w / 2} {top}L{x + w} {shoulder}V{y1}Z"
        rimd = f"M{x - 10} {y1}V{shoulder + 4}L{x + w / 2} {top - 14}L{x + w + 10} {shoulder + 4}V{y1}"
        b.append(path(rimd, extra=f'stroke="#58827c" stroke-width="18"'))
        b.append(path(rimd, extra=f'stroke="#c9a24a" stroke-opacity="0.7" stroke-width="3"'))
        for k in range(1, 4):   # the corbels' courses
            yy = shoulder - k * 22
            dx = (w / 2) * (1 - (yy - top) / (shoulder - top))
            b.append(path(f"M{x + dx - 14} {yy}H{x + dx + 4}M{x + w - dx - 4} {yy}H{x + w - dx + 14}",
                          extra=f'stroke="{ABYSS}" stroke-opacity="0.6" stroke-width="3"'))
    b.append(path(opening, "url(#murk)"))
    b.append(stairs(x - 12, x + w + 12, h + 12, x + 36, x + w - 36, 80, 7))
    b.append(path(opening, "url(#mfade)"))


def side_arch(b, left):
    x = -60 if left else 1150
    b.append(arch(x, 110, 190, 360, "url(#murk)", "#58827c", 20))


# ============================================================================ p
def p_bg():
    rng = random.Random(22)
    defs = (water_defs() + murk_fade_defs()
            + lin("pool", [(0, "#0d3a45", 1), (1, "#041015", 1)])
            + lin("rim", [(0, "#6d948c", 1), (1, "#2b4a4a", 1)]))
    fl = 430
    b = [backdrop(), ashlar(rng, 0, 0, 1280, fl, 60, 120, "#2b5660"), depth_overlay(0, fl),
         moss(rng, 0, 20, 1280, 400, 10), cracks(rng, 0, 40, 1280, 400, 5)]
    way_up(b, "square")
    b.append(shafts(rng, [(600, 80, 0, 60), (250, 60, 40, 20), (980, 70, -20, 25)], 560))
    b.append(floor(rng, fl))
    b.append(floor_edge(fl))
    # the pool: a sunken basin with a stone rim
    b.append(poly([(150, 466), (1130, 466), (1210, 566), (70, 566)], "url(#pool)"))
    b.append(poly([(150, 456), (1130, 456), (1134, 470), (146, 470)], "url(#rim)",
                  extra=f'stroke="{OUTLINE}" stroke-width="2"'))
    for k, (inset, dy) in enumerate(((26, 24), (52, 48))):
        b.append(poly([(150 + inset, 470 + dy), (1130 - inset, 470 + dy), (1134 - inset, 480 + dy),
                       (146 + inset, 480 + dy)], "#2b4a4a", extra=f'fill-opacity="{0.8 - k * 0.3}"'))
        b.append(path(f"M{150 + inset} {470 + dy}H{1130 - inset}",
                      extra=f'stroke="{CAUSTIC}" stroke-opacity="{0.3 - k * 0.1}" stroke-width="2"'))
    b.append(caustic_net(rng, 180, 480, 1100, 560, n=40, opacity=0.14))
    for x, y0, y1 in ((190, 0, 470), (400, 0, 540), (820, 0, 540), (1030, 0, 470)):
        b.append(pillar(x, y0, y1, 60))
    b.append(relief(325, 290, "turtle", 1.3))   # the pool hall's walls carry the sea's creatures
    b.append(relief(955, 290, "fish", 1.3))
    b.append(school(rng, 640, 520, 6, 0.5, True, 0.5))
    b.append(weeds(rng, 110, 470, 4, (80, 180)))
    b.append(weeds(rng, 1170, 470, 4, (80, 180)))
    b.append(weeds(rng, 640, 566, 4, (60, 120), 80))
    common_top(rng, b, floor_y=430, fish_at=((300, 300, False), (900, 130, True)))
    return wide.doc_wide("water", "".join(b), defs)


def room_p(lib):
    r = Room(lib, "p")
    r.image("p_bg", "bg.svg", p_bg(), *wide.BOX)
    r.place("p_bg")
    r.arrow("right")
    r.arrow("up")
    r.arrow("left")
    r.finish()


# ============================================================================ q
def q_bg():
    rng = random.Random(23)
    defs = (water_defs() + murk_fade_defs()
            + lin("shaftH", [(0, "#7aa59e", 1), (0.3, "#4f7f7a", 1), (0.75, "#2c5456", 1), (1, "#0d2a31", 1)]))
    b = [backdrop(), ashlar(rng, 0, 0, 1280, FLOOR, 64, 118, "#2b5355"), depth_overlay(0, FLOOR),
         moss(rng, 0, 20, 1280, 440, 10)]
    side_arch(b, True)
    side_arch(b, False)
    way_up(b, "pointed")
    b.append(shafts(rng, [(610, 70, 0, 50), (330, 60, 30, 20), (880, 60, 20, 20)], 560))
    # standing stump of the pillar that fell
    b.append(pillar(960, 300, FLOOR + 6, 72, broken=True))
    b.append(poly([(960, 326), (975, 300), (990, 318), (1008, 296), (1020, 312), (1032, 300), (1032, 326)], "#3f6e6c"))
    b.append(floor(rng, FLOOR))
    b.append(floor_edge(FLOOR))
    # the fallen shaft across the floor, drums split apart
    g = []
    for i, (x0, x1) in enumerate(((210, 430), (446, 664), (684, 900))):
        g.append(path(f"M{x0} 0H{x1}A16 38 0 0 1 {x1} 76H{x0}A16 38 0 0 1 {x0} 0Z", "url(#shaftH)",
                      extra=f'stroke="{OUTLINE}" stroke-width="3"'))
        d = "".join(f"M{x0 + 6} {y}H{x1 - 2}" for y in (16, 30, 46, 60))
        g.append(path(d, extra=f'stroke="{ABYSS}" stroke-opacity="0.18" stroke-width="3"'))
        g.append(ellipse(x1, 38, 16, 38, "#5d8a85", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
        g.append(ellipse(x1, 38, 9, 22, "none", extra=f'stroke="{ABYSS}" stroke-opacity="0.4" stroke-width="2"'))
        g.append(ellipse(x1, 38, 3, 7, ABYSS, extra='fill-opacity="0.7"'))
        g.append(ellipse(x0 + 60 + i * 30, 14, 30, 7, "#3d7a52", extra='fill-opacity="0.45"'))
    g.append(rect(150, -14, 64, 104, "url(#shaftH)", extra=f'stroke="{OUTLINE}" stroke-width="3"'))   # capital
    g.append(rect(128, -26, 26, 128, "url(#shaftH)", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    g.append(path("M150 -14L164 90M170 -14L178 90", extra=f'stroke="{ABYSS}" stroke-opacity="0.3" stroke-width="2"'))
    b.append(f'<g transform="translate(0 452) rotate(-6 560 38)">{"".join(g)}</g>')
    b.append(rect(180, 520, 760, 16, ABYSS, extra='fill-opacity="0.35" rx="8"'))
    b.append(rubble(rng, 880, 1020, 540, 6, 30))
    b.append(anchor(1010, 420, 1.4))       # the colonnade's wreck: an anchor brought down with the roof
    b.append(weeds(rng, 160, 560, 4, (100, 200)))
    b.append(weeds(rng, 1120, 560, 5, (100, 220)))
    b.append(weeds(rng, 560, 470, 3, (50, 110), 30))
    common_top(rng, b, fish_at=((420, 180, False), (1000, 200, True)))
    return wide.doc_wide("water", "".join(b), defs)


def room_q(lib):
    r = Room(lib, "q")
    r.image("q_bg", "bg.svg", q_bg(), *wide.BOX)
    r.place("q_bg")
    r.arrow("right")
    r.arrow("left")
    r.arrow("up")
    r.finish()


# ============================================================================ r
def carved(shapes, base="#7fa9a1"):
    """Raised relief: shadow below-right, light above-left, then the face."""
    looks = [(f'fill="{ABYSS}" fill-opacity="0.55" stroke="{ABYSS}" stroke-opacity="0.55"', "translate(3 4)"),
             (f'fill="{CAUSTIC}" fill-opacity="0.35" stroke="{CAUSTIC}" stroke-opacity="0.35"', "translate(-2 -2)"),
             (f'fill="{base}" stroke="{base}"', None)]
    out = []
    for look, tr in looks:
        stroke_only = look.split(" fill-opacity")[0].replace("fill=", "stroke=", 1)
        s = shapes.replace("{F}", look).replace("{S}", 'fill="none" ' + look.split(" ", 1)[0].replace("fill", "stroke")
                                                 + (" " + look.split(" ")[3] if "stroke-opacity" in look else ""))
        out.append(f'<g transform="{tr}">{s}</g>' if tr else s)
    return "".join(out)


def r_relief(x, y):
    s = []
    # priest with tall hat, arms stretched to the levers; he stands clear of the air gauge (0..416, 0..162)
    px = x + 215
    s.append(f'<path d="M{px - 46} {y + 250}L{px - 22} {y + 110}H{px + 22}L{px + 46} {y + 250}Z" {{F}} stroke-width="1"/>')
    s.append(f'<circle cx="{px}" cy="{y + 88}" r="24" {{F}} stroke-width="1"/>')
    s.append(f'<path d="M{px - 18} {y + 70}L{px - 12} {y + 22}H{px + 12}L{px + 18} {y + 70}Z" {{F}} stroke-width="1"/>')
    s.append(f'<path d="M{px + 14} {y + 128}L{px + 120} {y + 150}" {{F}} stroke-width="12" stroke-linecap="round"/>')
    s.append(f'<path d="M{px + 14} {y + 150}L{px + 120} {y + 176}" {{F}} stroke-width="12" stroke-linecap="round"/>')
    # three levers, pulled
    for k in range(3):
        lx = x + 345 + k * 60
        s.append(f'<rect x="{lx - 16}" y="{y + 236}" width="32" height="22" {{F}} stroke-width="1"/>')
        s.append(f'<path d="M{lx} {y + 246}L{lx - 26} {y + 170}" {{F}} stroke-width="9" stroke-linecap="round"/>')
        s.append(f'<circle cx="{lx - 28}" cy="{y + 164}" r="11" {{F}} stroke-width="1"/>')
    # pipes running to the gatehouse
    s.append(f'<path d="M{x + 329} {y + 262}H{x + 560}" {{F}} stroke-width="10"/>')
    s.append(f'<path d="M{x + 329} {y + 276}H{x + 560}" {{F}} stroke-width="6"/>')
    # gatehouse with the gate risen into its lintel
    gx = x + 560
    s.append(f'<rect x="{gx}" y="{y + 70}" width="46" height="200" {{F}} stroke-width="1"/>')
    s.append(f'<rect x="{gx + 174}" y="{y + 70}" width="46" height="200" {{F}} stroke-width="1"/>')
    s.append(f'<rect x="{gx - 10}" y="{y + 50}" width="240" height="30" {{F}} stroke-width="1"/>')
    for k in range(4):
        s.append(f'<rect x="{gx + 6 + k * 60}" y="{y + 30}" width="28" height="24" {{F}} stroke-width="1"/>')
    grid = "".join(f"M{gx + 62 + k * 24} {y + 84}V{y + 150}" for k in range(5))
    grid += "".join(f"M{gx + 56} {y + 96 + k * 20}H{gx + 164}" for k in range(3))
    s.append(f'<path d="{grid}" {{S}} stroke-width="6"/>')
    for k in range(3):
        ax = gx + 80 + k * 30
        s.append(f'<path d="M{ax} {y + 250}V{y + 180}M{ax - 10} {y + 192}L{ax} {y + 176}L{ax + 10} {y + 192}" {{S}} '
                 f'stroke-width="5" stroke-linecap="round"/>')
    # waves along the foot
    waves = "".join(f"M{x + 10 + k * 40} {y + 300}q10 -16 20 0t20 0" for k in range(19))
    s.append(f'<path d="{waves}" {{S}} stroke-width="6"/>')
    return carved("".join(s))


def r_bg():
    rng = random.Random(24)
    defs = water_defs() + lin("panel", [(0, "#46706b", 1), (1, "#223f44", 1)])
    b = [backdrop(), ashlar(rng, 0, 0, 1280, FLOOR, 62, 124, "#2b5355"), depth_overlay(0, FLOOR),
         moss(rng, 0, 20, 1280, 440, 8)]
    b.append(shafts(rng, [(460, 90, 60, 40), (840, 70, 40, 30)], 560))
    px, py, pw, ph = 230, 40, 820, 330
    b.append(rect(px - 18, py - 18, pw + 36, ph + 36, "#3e6663", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    b.append(rect(px, py, pw, ph, "url(#panel)", extra=f'stroke="{ABYSS}" stroke-width="3"'))
    b.append(rect(px - 18, py - 18, pw + 36, 5, CAUSTIC, extra='fill-opacity="0.3"'))
    b.append(r_relief(px + 20, py + 10))
    b.append(moss(rng, px, py + 200, px + pw, py + ph, 5))
    b.append(cracks(rng, px + 600, py + 10, px + 800, py + 300, 2))
    # ledge under the relief's right end
    b.append(poly([(900, 420), (1090, 420), (1080, 444), (910, 444)], "#5f8a84", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    b.append(rect(900, 420, 190, 5, CAUSTIC, extra='fill-opacity="0.35"'))
    b.append(path("M920 444L940 466H1060L1070 444Z", ABYSS, extra='fill-opacity="0.45"'))
    b.append(floor(rng, FLOOR))
    b.append(floor_edge(FLOOR))
    b.append(weeds(rng, 180, 560, 5, (120, 240)))
    b.append(weeds(rng, 1200, 560, 6, (140, 260)))
    b.append(weeds(rng, 880, 540, 3, (50, 100), 30))
    common_top(rng, b, fish_at=((150, 120, False), (1150, 380, True)))
    return wide.doc_wide("water", "".join(b), defs)


def room_r(lib):
    r = Room(lib, "r")
    r.image("r_bg", "bg.svg", r_bg(), *wide.BOX)
    r.place("r_bg")
    r.place("Item_19_192", x=995, y=386)
    r.arrow("down")
    r.arrow("left")
    r.finish()


# ============================================================================ s
SHAFT_ITEMS = ((560, 206), (728, 268), (606, 352))
CURTAIN = (450, 0, 380, 450)


def s_bg():
    rng = random.Random(25)
    defs = (water_defs()
            + lin("sky", [(0, "#f4fffc", 1), (0.3, "#9fe3d6", 1), (0.8, "#2f8f8c", 1), (1, "#145e6a", 0)])
            + rad("glow", [(0, CAUSTIC, 0.45), (1, CAUSTIC, 0)]))
    b = [backdrop()]
    # bright shaft leading up
    b.append(poly([(470, 0), (810, 0), (860, 470), (420, 470)], "url(#sky)"))
    b.append(ellipse(640, 470, 320, 90, "url(#glow)"))
    # ledges inside the shaft
    for cx, cy in SHAFT_ITEMS:
        b.append(rock(rng, cx, cy + 40, 60, 16, "#2f5552"))
        b.append(path(f"M{cx - 52} {cy + 30}Q{cx} {cy + 22} {cx + 52} {cy + 30}",
                      extra=f'stroke="{CAUSTIC}" stroke-opacity="0.45" stroke-width="3"'))
    # cave walls in three layers, lit along the edges that face the shaft
    def jag(p0, p1, n, amp):
        out = []
        for i in range(n + 1):
            t = i / n
            x = p0[0] + (p1[0] - p0[0]) * t
            y = p0[1] + (p1[1] - p0[1]) * t
            k = 0 if i in (0, n) else rng.uniform(-amp, amp)
            out.append((x + k, y + k * 0.4))
        return out

    layers = (("#27595a", 0, 40), ("#1b4446", 70, 30), ("#10302f", 170, 26))
    for col, inset, amp in layers:
        for side in (0, 1):
            if side == 0:
                edge = jag((470 - inset, -10), (422 - inset * 1.3, 470), 9, amp)
                shape = [(-10, -10)] + edge + [(-10, 470)]
            else:
                edge = jag((810 + inset, -10), (858 + inset * 1.3, 470), 9, amp)
                shape = [(1290, -10)] + edge + [(1290, 470)]
            b.append(poly(shape, col))
            b.append(path("M" + "L".join(f"{f(x)} {f(y)}" for x, y in edge),
                          extra=f'stroke="{CAUSTIC}" stroke-opacity="{f(0.4 - inset / 600)}" stroke-width="4"'))
            # facets and cracks inside the rock
            d = []
            for _ in range(7):
                y = rng.uniform(20, 440)
                x = rng.uniform(10, 330 - inset) if side == 0 else rng.uniform(950 + inset, 1270)
                d.append(f"M{f(x)} {f(y)}l{f(rng.uniform(-40, 40))} {f(rng.uniform(20, 60))}"
                         f"l{f(rng.uniform(-30, 30))} {f(rng.uniform(10, 40))}")
            b.append(path("".join(d), extra=f'stroke="{ABYSS}" stroke-opacity="0.5" stroke-width="3"'))
    # stalactites over the shaft mouth and the cave roof
    for x, ln in ((380, 90), (430, 60), (860, 80), (920, 120), (240, 70), (1040, 100)):
        b.append(poly([(x - 22, -5), (x + 22, -5), (x + 3, ln), (x - 3, ln)], "#0d2629"))
        b.append(path(f"M{x - 20} 0L{x - 2} {ln}", extra=f'stroke="{CAUSTIC}" stroke-opacity="0.25" stroke-width="2"'))
    # sea anemones and barnacles on the front rock
    for x, y in ((120, 440), (300, 420), (1000, 430), (1180, 445)):
        for k in range(7):
            a = math.radians(-150 + k * 20)
            b.append(path(f"M{x} {y}q{f(12 * math.cos(a))} {f(-6)} {f(22 * math.cos(a))} {f(22 * math.sin(a))}",
                          extra='stroke="#d9785a" stroke-width="4" stroke-linecap="round"'))
        b.append(ellipse(x, y + 4, 12, 6, "#a8543e"))
    b.append(shafts(rng, [(520, 240, 0, 180)], 570))
    b.append(floor(rng, 470))
    b.append(floor_edge(470))
    b.append(rubble(rng, 0, 240, 560, 8, 70, ("#1f3b40", "#2a4a4c", "#18302f")))
    b.append(rubble(rng, 1060, 1280, 560, 8, 70, ("#1f3b40", "#2a4a4c", "#18302f")))
    for x in (40, 200, 380, 900, 1080, 1240):
        b.append(weeds(rng, x, 565, 5, (140, 300), 30))
    b.append(school(rng, 1080, 160, 7, 0.6, True, 0.5))
    b.append(school(rng, 200, 250, 4, 0.5, False, 0.45))
    b.append(caustic_net(rng, 300, 480, 980, 570, n=50, opacity=0.25))
    b.append(particles(rng, 70))
    b.append(water_vignette())
    return wide.doc_wide("water", "".join(b), defs)


def vine_strand(rng, x, y0, length, w, col, sway):
    n = 16
    ph = rng.uniform(0, math.tau)
    left, right = [], []
    for i in range(n + 1):
        t = i / n
        cx = x + sway * math.sin(ph + t * 3.2) * t
        cy = y0 + length * t
        ww = w * (1 - 0.6 * t) + 1
        left.append((cx - ww, cy))
        right.append((cx + ww, cy))
    out = [poly(left + right[::-1], col)]
    for i in range(2, n, 3):
        t = i / n
        cx = x + sway * math.sin(ph + t * 3.2) * t
        cy = y0 + length * t
        k = rng.choice([-1, 1])
        out.append(path(f"M{f(cx)} {f(cy)}q{f(k * 14)} {f(-6)} {f(k * 22)} {f(4)}q{f(-k * 10)} {f(6)} {f(-k * 22)} "
                        f"{f(-4)}Z", mix(col, "#7fcf8a", 0.3)))
    return "".join(out)


def s_curtain():
    rng = random.Random(310)
    w, h = CURTAIN[2], CURTAIN[3]
    # backing: opaque over the whole shaft (items and arrow), ragged only at the outer edge
    edge_l = [(rng.uniform(4, 40), y) for y in range(0, h - 20, 30)]
    edge_b = [(x, h - rng.uniform(2, 30)) for x in range(40, w - 30, 30)]
    edge_r = [(w - rng.uniform(4, 40), y) for y in range(h - 30, -1, -30)]
    back = [(0, 0)] + edge_l + edge_b + edge_r + [(w, 0)]
    defs = lin("vb", [(0, "#1f5a3c", 1), (1, "#0c2a22", 1)])
    b = [poly(back, "url(#vb)")]
    cols = ["#2e7a55", "#245f48", "#3f8f5c", "#1d4d3e", "#4f9f62"]
    for i in range(46):
        x = rng.uniform(10, w - 10)
        b.append(vine_strand(rng, x, -10, rng.uniform(h * 0.75, h + 10), rng.uniform(5, 10), rng.choice(cols),
                             rng.uniform(-18, 18)))
    # light catching the strands
    d = "".join(f"M{f(rng.uniform(30, w - 30))} {f(rng.uniform(0, 80))}q{f(rng.uniform(-20, 20))} "
                f"{f(rng.uniform(120, 200))} {f(rng.uniform(-10, 10))} {f(rng.uniform(240, 330))}" for _ in range(14))
    b.append(path(d, extra=f'stroke="{CAUSTIC}" stroke-opacity="0.3" stroke-width="2"'))
    return wide.above("".join(b), defs, w, h, "vc")


def s_cut():
    rng = random.Random(311)
    w, h = CURTAIN[2] + 60, CURTAIN[3]
    b = []
    cols = ["#2e7a55", "#245f48", "#3f8f5c", "#1d4d3e"]
    # drifting bunches at both sides of the shaft (outside the items and the arrow)
    for x0, x1, sway in ((6, 70, -26), (w - 76, w - 10, 26)):
        for _ in range(12):
            b.append(vine_strand(rng, rng.uniform(x0, x1), -10, rng.uniform(200, 420), rng.uniform(4, 8),
                                 rng.choice(cols), sway * rng.uniform(0.5, 1.2)))
    # cut ends floating off
    for x, y, a in ((40, 430, 30), (w - 40, 400, -40), (90, 440, 70)):
        b.append(f'<g transform="rotate({a} {x} {y})">{vine_strand(rng, x, y - 40, 60, 4, "#3f8f5c", 8)}</g>')
    return wide.above("".join(b), "", w, h, "vk")


def room_s(lib):
    r = Room(lib, "s")
    r.image("s_bg", "bg.svg", s_bg(), *wide.BOX)
    cx, cy, cw, ch = CURTAIN
    # both looks hang from the stage's top edge and go on above it (wide.above)
    r.image("s_vines_curtain", "vines.svg", s_curtain(), cx, cy + wide.Y0, cw, ch - wide.Y0, "bounds")
    r.image("s_vines_cut", "vines_cut.svg", s_cut(), cx - 30, cy + wide.Y0, cw + 60, ch - wide.Y0, "none")
    lib.symbols["s_vines_btn"] = {"kind": "button", "up": "s_vines_curtain"}
    lib.symbols["vine2cutcopy_310"] = {"kind": "clip", "frames": 2, "children": [
        {"symbol": "s_vines_btn", "name": "hit", "frames": [1, 1]},
        {"symbol": "s_vines_cut", "frames": [2, 2]}]}
    r.place("s_bg")
    r.place("Item_16_202", x=330, y=502)
    r.place("Item_25_200", x=960, y=496)
    for item, (x, y) in zip(("Item_11_64", "Item_18_194", "Item_20_190"), SHAFT_ITEMS):
        r.place(item, x=x, y=y)
    r.arrow("up")
    r.place("vine2cutcopy_310")
    r.place("Symbol25_302")
    r.arrow("down")
    r.arrow("left")
    r.finish()


# ============================================================================ t
def t_bg():
    rng = random.Random(26)
    defs = (water_defs() + murk_fade_defs()
            + lin("plaque", [(0, "#5f8a84", 1), (1, "#2b4a4a", 1)])
            + lin("urn", [(0, "#3a2a1a", 1), (0.4, "#8a6a44", 1), (1, "#2a1c10", 1)], x1=0, y1=0, x2=1, y2=0))
    b = [backdrop(), ashlar(rng, 0, 0, 1280, FLOOR, 58, 112, "#2a4e5a"), depth_overlay(0, FLOOR),
         moss(rng, 0, 20, 1280, 440, 10)]
    # barrel vault ribs
    for k, col in enumerate(("#5a8a84", "#4b7b76", "#3d6b68")):
        r = 760 - k * 80
        arc = f"M{640 - r} 300A{r} {300 - k * 20} 0 0 1 {640 + r} 300"
        b.append(path(arc, extra=f'stroke="{ABYSS}" stroke-opacity="0.55" stroke-width="40" transform="translate(0 8)"'))
        b.append(path(arc, extra=f'stroke="{col}" stroke-width="34"'))
        b.append(path(arc, extra=f'stroke="{CAUSTIC}" stroke-opacity="0.25" stroke-width="3" transform="translate(0 -14)"'))
    b.append(shafts(rng, [(590, 100, 0, 40), (300, 60, 30, 20), (920, 60, -30, 20)], 560))
    # the lever's plaque and the pipe up into the vault
    b.append(pipe_v(640, 0, 200, 30))
    b.append(rect(548, 176, 184, 250, "url(#plaque)", extra=f'stroke="{OUTLINE}" stroke-width="3" rx="8"'))
    b.append(rect(560, 188, 160, 226, "none", extra=f'stroke="{GOLD}" stroke-opacity="0.55" stroke-width="3" rx="6"'))
    b.append(rect(548, 176, 184, 6, CAUSTIC, extra='fill-opacity="0.3"'))
    b.append(label(640, 412, "II", 30, "#1c130d", "900"))
    # urns on the side shelves
    for x in (200, 300, 980, 1080):
        b.append(path(f"M{x - 24} 470Q{x - 44} 420 {x - 20} 380L{x - 12} 360H{x + 12}L{x + 20} 380Q{x + 44} 420 "
                      f"{x + 24} 470Z", "url(#urn)", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
        b.append(rect(x - 16, 352, 32, 10, "#5d4c30", extra=f'stroke="{OUTLINE}" stroke-width="2"'))
        b.append(path(f"M{x - 30} 410q30 10 60 0", extra='stroke="#c9a05a" stroke-opacity="0.5" stroke-width="3"'))
    b.append(floor(rng, FLOOR))
    b.append(floor_edge(FLOOR))
    # the way back down
    b.append(poly([(540, 480), (740, 480), (770, 566), (510, 566)], ABYSS, extra='fill-opacity="0.8"'))
    b.append(stairs(520, 760, 566, 548, 732, 484, 4, "#2f5a5a", "#173337"))
    b.append(weeds(rng, 60, 560, 6, (120, 260)))
    b.append(clam(1130, 530, 1.3))          # the urn hall's giant clam
    b.append(weeds(rng, 1220, 560, 6, (120, 260)))
    common_top(rng, b, fish_at=((330, 160, False), (1000, 120, True)))
    return wide.doc_wide("water", "".join(b), defs)


def room_t(lib):
    r = Room(lib, "t")
    r.image("t_bg", "bg.svg", t_bg(), *wide.BOX)
    r.place("t_bg")
    r.place("leverMC4copy4_305", x=640, y=300)
    r.arrow("down")
    r.finish()


# ============================================================================ u
BOX_DY = -20
TILES = [(455, 310), (543, 310), (631, 310), (719, 310)]


def u_bg():
    rng = random.Random(27)
    defs = (water_defs() + murk_fade_defs()
            + lin("ped", [(0, "#5f8a84", 1), (1, "#1f3f44", 1)])
            + lin("urn", [(0, "#3a2a1a", 1), (0.4, "#9a7a44", 1), (1, "#2a1c10", 1)], x1=0, y1=0, x2=1, y2=0)
            + rad("gleam", [(0, "#e0b04a", 0.35), (1, "#e0b04a", 0)]))
    b = [backdrop(), ashlar(rng, 0, 0, 1280, FLOOR, 60, 116, "#33594f"), depth_overlay(0, FLOOR),
         moss(rng, 0, 20, 1280, 440, 8), cracks(rng, 900, 0, 1140, 120, 3)]
    b.append(shafts(rng, [(980, 60, -40, 30), (300, 70, 40, 25)], 560))
    # treasure niches with urns and coin heaps, dulled by the water
    for nx in (90, 300, 870, 1080):
        b.append(arch(nx, 150, 130, 190, "url(#murk)", "#557f7a", 14))
        b.append(rect(nx - 10, 340, 150, 16, "#4a7370", extra=f'stroke="{ABYSS}" stroke-width="3"'))
        ux = nx + 65
        b.append(ellipse(ux, 300, 70, 50, "url(#gleam)"))
        b.append(path(f"M{ux - 22} 340Q{ux - 40} 300 {ux - 18} 266L{ux - 10} 250H{ux + 10}L{ux + 18} 266Q{ux + 40} "
                      f"300 {ux + 22} 340Z", "url(#urn)", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
        for k in range(7):
            b.append(ellipse(ux - 40 + k * 13, 338 - (k % 3) * 3, 7, 3, "#a8893f", extra=f'stroke="{OUTLINE}" stroke-width="1"'))
    # pedestal of the offering box
    b.append(rect(440, 392 + 0, 400, 62, "url(#ped)", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    b.append(rect(410, 448, 460, 18, "#4a7370", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    b.append(rect(440, 392, 400, 5, CAUSTIC, extra='fill-opacity="0.3"'))
    b.append(floor(rng, FLOOR))
    b.append(floor_edge(FLOOR))
    for _ in range(24):
        x, y = rng.uniform(120, 1160), rng.uniform(480, 560)
        b.append(ellipse(x, y, 6, 2.5, "#9a7e3a", extra=f'stroke="{OUTLINE}" stroke-opacity="0.6" stroke-width="1"'))
    b.append(weeds(rng, 40, 560, 5, (120, 240)))
    b.append(weeds(rng, 1240, 560, 5, (120, 240)))
    common_top(rng, b, fish_at=((250, 460, False), (640, 60, True)))
    return wide.doc_wide("water", "".join(b), defs)


def u_crack(down):
    rng = random.Random(294)
    defs = lin("cin", [(0, "#d8fff6" if down else "#9fe3d6", 1), (1, "#0b2e3a", 1)])
    w, h = 240, 150
    top = [(x, rng.uniform(0, 8)) for x in range(10, 231, 22)]
    pts_ = [(20, 0)]
    x = 20
    lower = []
    for k in range(11):
        x = 20 + k * 20
        dy = 70 - abs(k - 5) * 9 + rng.uniform(-10, 14)
        lower.append((x, dy))
    shape = [(10, 0)] + lower + [(230, 0)]
    rim = [(x, y + 10) for x, y in lower]
    b = [poly([(0, 0)] + rim + [(240, 0)], "#3c6563", extra=f'stroke="{OUTLINE}" stroke-width="3"'),
         poly(shape, "url(#cin)", extra=f'stroke="{ABYSS}" stroke-width="3"')]
    # branching hairline cracks and grit trickling down
    b.append(path("M40 30L18 70L26 96M200 34L226 80M120 66L116 120L130 140", extra=f'stroke="{ABYSS}" '
                                                                                  'stroke-width="3" fill="none"'))
    for _ in range(10):
        b.append(circle(rng.uniform(60, 180), rng.uniform(70, 140), rng.uniform(1.2, 2.8), CAUSTIC,
                        extra='fill-opacity="0.7"'))
    if down:
        b.append(poly(shape, "none", extra=f'stroke="{GOLD}" stroke-opacity="0.8" stroke-width="3"'))
    return wide.above("".join(b), defs, w, h, "uc")


def stone_tile(symbol_svg):
    defs = (lin("st", [(0, "#9fb8b0", 1), (1, "#4d6a66", 1)], x1=0, y1=0, x2=1, y2=1)
            + rad("inset", [(0, "#2b4a4a", 1), (1, "#1a3234", 1)]))
    b = [rect(2, 2, 72, 72, "url(#st)", extra=f'rx="10" stroke="{OUTLINE}" stroke-width="3"'),
         rect(9, 9, 58, 58, "url(#inset)", extra='rx="8"'),
         path("M10 66V18Q10 10 18 10H58", extra=f'stroke="{ABYSS}" stroke-opacity="0.6" stroke-width="2"'),
         symbol_svg]
    return doc(76, 76, "".join(b), defs)


O = f'stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"'


def tile_fish():
    return (path("M20 38L10 27L12 38L10 49Z", "#2f6fc0", extra=O)
            + path("M18 38Q36 20 58 36Q62 38 58 40Q36 56 18 38Z", "#3f8ae0", extra=O)
            + path("M34 30Q40 24 46 28", extra='stroke="#9ccbff" stroke-width="3" fill="none"')
            + circle(51, 36, 3, "#ffffff") + circle(52, 36, 1.6, OUTLINE)
            + path("M30 33V43M37 30V46", extra='stroke="#2a5fa8" stroke-width="2" fill="none"'))


def tile_shell():
    ribs = "".join(f"M38 58L{f(38 + 26 * math.sin(a))} {f(36 - 24 * math.cos(a))}"
                   for a in [math.radians(d) for d in (-60, -30, 0, 30, 60)])
    return (path("M38 58L13 38Q18 12 38 12Q58 12 63 38Z", "#f39cc0", extra=O)
            + path(ribs, extra='stroke="#c45a86" stroke-width="2.5"')
            + path("M28 58H48L46 64H30Z", "#e07aa4", extra=O))


def tile_crab():
    legs = "".join(f"M{30 - k * 2} {46 + k * 4}L{16 - k * 2} {50 + k * 6}M{46 + k * 2} {46 + k * 4}L{60 + k * 2} {50 + k * 6}"
                   for k in range(3))
    return (path(legs, extra=f'stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"')
            + path(legs, extra='stroke="#d9412f" stroke-width="3" stroke-linecap="round"')
            + path("M30 40L20 28M46 40L56 28", extra=f'stroke="{OUTLINE}" stroke-width="6"')
            + path("M30 40L20 28M46 40L56 28", extra='stroke="#d9412f" stroke-width="3"')
            + path("M12 26Q14 12 24 14L20 22L27 22Q28 30 18 32Z", "#e5523c", extra=O)
            + path("M64 26Q62 12 52 14L56 22L49 22Q48 30 58 32Z", "#e5523c", extra=O)
            + ellipse(38, 46, 17, 11, "#e5523c", extra=O)
            + circle(33, 34, 3, "#ffffff", extra=O) + circle(43, 34, 3, "#ffffff", extra=O))


def tile_seahorse():
    return (path("M40 52Q44 64 36 66Q28 66 30 58Q32 54 37 57", extra=f'stroke="{OUTLINE}" stroke-width="8" '
                                                                    'fill="none" stroke-linecap="round"')
            + path("M40 52Q44 64 36 66Q28 66 30 58Q32 54 37 57", extra='stroke="#f2c440" stroke-width="4.5" '
                                                                      'fill="none" stroke-linecap="round"')
            + path("M50 34Q58 38 52 46Z", "#e8a830", extra=O)
            + path("M44 24Q54 34 48 46Q44 54 38 50Q32 44 38 36Q42 30 38 26Z", "#f2c440", extra=O)
            + path("M16 17H32V24H16Q13 20.5 16 17Z", "#f2c440", extra=O)
            + ellipse(40, 20, 9, 8, "#f2c440", extra=O)
            + path("M38 12L40 6L43 12L46 8L46 14", "#e8a830", extra=O)
            + circle(39, 19, 2, OUTLINE)
            + path("M40 38Q44 40 42 44", extra='stroke="#c9942a" stroke-width="2" fill="none"'))


def box_front():
    # stage box x 396..884, y 226+dy..416+dy -> local 488 x 190
    defs = (lin("bf", [(0, "#7d9e97", 1), (1, "#34544f", 1)])
            + lin("recess", [(0, "#1e3a3b", 1), (1, "#2f4f4e", 1)]))
    b = [rect(2, 2, 484, 186, "url(#bf)", extra=f'stroke="{OUTLINE}" stroke-width="3" rx="6"'),
         rect(2, 2, 484, 6, "#cfe8e0", extra='fill-opacity="0.4" rx="3"')]
    d = "".join(f"M{10 + k * 34} 24q8.5 -12 17 0t17 0" for k in range(14))
    b.append(path(d, extra=f'stroke="{GOLD}" stroke-opacity="0.7" stroke-width="3"'))
    b.append(rect(14, 40, 360, 130, "url(#recess)", extra=f'stroke="{OUTLINE}" stroke-width="2.5" rx="8"'))
    b.append(rect(386, 26, 90, 152, "url(#recess)", extra=f'stroke="{OUTLINE}" stroke-width="2.5" rx="8"'))
    b.append(rect(424, 40, 14, 124, "#050d0f", extra='rx="7"'))
    b.append(ellipse(60, 176, 40, 8, "#3f9c86", extra='fill-opacity="0.3"'))
    return doc(488, 190, "".join(b), defs)


def box_lid():
    # stage x 384..896, y 150+dy..240+dy -> local 512 x 90
    defs = lin("lid", [(0, "#8fb0a8", 1), (1, "#3d5d58", 1)])
    b = [poly([(30, 40), (482, 40), (512, 86), (0, 86)], "url(#lid)", extra=f'stroke="{OUTLINE}" stroke-width="3"'),
         path("M34 44H478", extra='stroke="#dff2ec" stroke-opacity="0.5" stroke-width="3"'),
         rect(0, 80, 512, 10, "#2b4a46", extra=f'stroke="{OUTLINE}" stroke-width="2"'),
         # the carved shell handle on top
         path("M256 44L226 40Q228 10 256 8Q284 10 286 40Z", GOLD, extra=f'stroke="{OUTLINE}" stroke-width="3"'),
         path("M256 40L240 16M256 40V10M256 40L272 16", extra='stroke="#8a6a34" stroke-width="2"')]
    return doc(512, 90, "".join(b), defs)


def box_open_back():
    # stage x 384..896, y 0..240+dy (220 tall with dy=-20)
    defs = (lin("lidin", [(0, "#26433f", 1), (1, "#4a6a64", 1)])
            + lin("cav", [(0, "#050d0f", 1), (1, "#17302f", 1)]))
    b = [poly([(40, 26), (472, 26), (482, 160), (30, 160)], "url(#lidin)", extra=f'stroke="{OUTLINE}" stroke-width="3"'),
         path("M60 40H452", extra='stroke="#9fe3d6" stroke-opacity="0.3" stroke-width="2"'),
         path("M256 26L230 22Q232 0 256 -2Q280 0 282 22Z", GOLD, extra=f'stroke="{OUTLINE}" stroke-width="3"'),
         poly([(30, 160), (482, 160), (512, 210), (0, 210)], "url(#cav)", extra=f'stroke="{OUTLINE}" stroke-width="3"'),
         path("M14 206H498", extra='stroke="#9fb8b0" stroke-width="6"')]
    return doc(512, 220, "".join(b), defs)


def box_lever(pulled, pressed=False):
    # stage x 790..870, y 230..370 -> local 80 x 140, pivot at (41, 70)
    defs = (lin("rod", [(0, "#5d3f18", 1), (0.5, "#e9c277", 1), (1, "#5d3f18", 1)], x1=0, y1=0, x2=1, y2=0)
            + rad("knob", [(0, "#fff0b8", 1), (0.4, GOLD, 1), (1, "#7a5216", 1)], cx=0.4, cy=0.35))
    tip = (41, 126) if pulled else (41, 18)
    b = [path(f"M37 70L{tip[0] - 4} {tip[1]}H{tip[0] + 4}L45 70Z", "url(#rod)", extra=f'stroke="{OUTLINE}" stroke-width="2"'),
         circle(tip[0], tip[1], 14, "url(#knob)", extra=f'stroke="{GOLD if pressed else OUTLINE}" stroke-width="3"'),
         circle(41, 70, 10, "url(#knob)", extra=f'stroke="{OUTLINE}" stroke-width="3"')]
    return doc(80, 140, "".join(b), defs)


def room_u(lib):
    r = Room(lib, "u")
    dy = BOX_DY
    r.image("u_bg", "bg.svg", u_bg(), *wide.BOX)
    # the crack runs on up the ceiling above the stage (wide.above)
    r.image("u_crack_up", "crack.svg", u_crack(False), 900, wide.Y0, 240, 150 - wide.Y0, "alpha")
    r.image("u_crack_down", "crack_down.svg", u_crack(True), 900, wide.Y0, 240, 150 - wide.Y0, "alpha")
    lib.symbols["u_crack_btn"] = {"kind": "button", "up": "u_crack_up", "down": "u_crack_down",
                                  "hit": [{"ellipse": [1020, 58, 112, 56]}]}
    lib.symbols["_btnPresscopy27_294"] = {"kind": "clip", "frames": 1,
                                          "children": [{"symbol": "u_crack_btn", "name": "btn1"}]}
    # the little box
    r.image("u_box_front", "box_front.svg", box_front(), 396, 226 + dy, 488, 190, "bounds")
    r.image("u_box_lid", "box_lid.svg", box_lid(), 384, 150 + dy, 512, 90, "alpha")
    r.image("u_box_open", "box_open.svg", box_open_back(), 384, 240 + dy - 220, 512, 220, "alpha")
    r.image("u_box_lever_up", "box_lever.svg", box_lever(False), 790, 230 + dy, 80, 140, "bounds")
    r.image("u_box_lever_down", "box_lever_down.svg", box_lever(False, True), 790, 230 + dy, 80, 140, "bounds")
    r.image("u_box_lever_thrown", "box_lever_thrown.svg", box_lever(True), 790, 230 + dy, 80, 140, "none")
    lib.symbols["u_box_leverbtn"] = {"kind": "button", "up": "u_box_lever_up", "down": "u_box_lever_down",
                                   "hit": [{"rect": [788, 230 + dy, 84, 140]}]}
    tiles = (("fish", tile_fish), ("shell", tile_shell), ("crab", tile_crab), ("seahorse", tile_seahorse))
    for name, fn in tiles:
        # drawn 76 across, pressed over 84 (a phone's 44 CSS px): the tiles stand 88 apart
        r.image(f"u_flip_{name}", f"flip_{name}.svg", stone_tile(fn()), -38, -38, 76, 76, [{"rect": [-42, -42, 84, 84]}])
    lib.symbols["u_flipBtn"] = {"kind": "clip", "frames": 4, "children": [
        {"symbol": f"u_flip_{name}", "frames": [k + 1, k + 1]} for k, (name, _) in enumerate(tiles)]}
    kids = [{"symbol": "u_box_open", "frames": [2, 2]},
            {"symbol": "leverMC4copy5_309", "frames": [2, 2], "x": 560, "y": 142 + dy, "scale": 0.8},
            {"symbol": "Item_13_60", "frames": [2, 2], "x": 735, "y": 184 + dy},
            {"symbol": "u_box_front"},
            {"symbol": "u_box_lid", "frames": [1, 1]}]
    for k, (x, y) in enumerate(TILES):
        kids.append({"symbol": "u_flipBtn", "name": f"btnFlip{k + 1}", "x": x, "y": y})
    kids.append({"symbol": "u_box_leverbtn", "name": "lever", "frames": [1, 1]})
    kids.append({"symbol": "u_box_lever_thrown", "frames": [2, 2]})
    lib.symbols["littleBox2copy_118"] = {"kind": "clip", "frames": 2, "children": kids}
    r.place("u_bg")
    r.place("littleBox2copy_118")
    r.place("_btnPresscopy27_294")
    r.arrow("down")
    r.finish()
