"""Rooms j (drowned antechamber) to o (flooded stairwell)."""
import random

from kit import *  # noqa: F401,F403
from kit.water import *  # noqa: F401,F403
from kit import wide
from parts import Room, pipe_v, pipe_h

FLOOR = 470


def common_top(rng, b, floor_y=FLOOR, fish_at=((900, 150, False), (260, 110, True))):
    b.append(caustic_net(rng, 0, floor_y + 8, 1280, 570, n=70, opacity=0.2))
    for x, y, left in fish_at:
        b.append(school(rng, x, y, n=5, s=0.55, left=left, opacity=0.38))
    b.append(particles(rng, 55))
    b.append(water_vignette())


def murk_fade_defs():
    return lin("mfade", [(0, ABYSS, 0.97), (0.55, ABYSS, 0.55), (1, ABYSS, 0)])


# ============================================================================ j
def launch():
    defs = (lin("hull", [(0, "#7c9c95", 1), (1, "#3d5c5a", 1)])
            + lin("transom", [(0, "#2a527a", 1), (1, "#13293f", 1)])
            + lin("moundg", [(0, "#7c7758", 1), (0.45, "#5a5f4a", 1), (1, "#27332f", 1)], 0, 470, 0, 720,
                  "userSpaceOnUse"))
    g = []
    # hull side, receding to the bow on the upper left
    g.append(path("M104 300Q56 282 12 254Q-4 262 4 286Q42 380 146 452Z", "url(#hull)",
                  extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    g.append(path("M6 290Q44 378 146 452L138 420Q60 356 20 276Z", "#6b3a31", extra='fill-opacity="0.9"'))
    g.append(path("M104 300Q56 282 12 254", extra='stroke="#dfe9e4" stroke-width="5" stroke-opacity="0.85"'))
    for x, y in ((40, 300), (62, 330), (90, 372), (52, 312), (118, 410)):
        g.append(circle(x, y, 3.5, "#b7c2b2", extra=f'stroke="{OUTLINE}" stroke-opacity="0.5" stroke-width="1"'))
    # rudder and propeller under the stern
    g.append(path("M280 448H304L310 522L274 518Z", "url(#bronze)", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    for rot in (0, 120, 240):
        g.append(ellipse(230, 466, 9, 26, "#8a6a34",
                         extra=f'stroke="{OUTLINE}" stroke-width="2.5" transform="rotate({rot} 230 490)"'))
    g.append(circle(230, 490, 7, "#5d3f18", extra=f'stroke="{OUTLINE}" stroke-width="2"'))
    # stern board
    tr = "M100 298L474 298Q468 336 456 384Q442 440 420 454L152 454Q128 440 116 384Q104 336 100 298Z"
    g.append(path(tr, "url(#transom)", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    g.append(path(tr, "none", extra='stroke="#e4ece8" stroke-width="6" transform="translate(287 376) scale(0.94) '
                              'translate(-287 -376)"'))
    # anchor in a circle
    cx, cy = 180, 374
    w = 'stroke="#ffffff" stroke-linecap="round"'
    g.append(circle(cx, cy, 42, "none", extra=f'{w} stroke-width="5"'))
    g.append(path(f"M{cx} {cy - 26}V{cy + 30}", extra=f'{w} stroke-width="5"'))
    g.append(circle(cx, cy - 31, 6, "none", extra=f'{w} stroke-width="4"'))
    g.append(path(f"M{cx - 15} {cy - 16}H{cx + 15}", extra=f'{w} stroke-width="5"'))
    g.append(path(f"M{cx - 27} {cy + 8}Q{cx - 25} {cy + 32} {cx} {cy + 32}Q{cx + 25} {cy + 32} {cx + 27} {cy + 8}",
                  extra=f'{w} stroke-width="5"'))
    g.append(poly([(cx - 33, cy + 12), (cx - 20, cy + 4), (cx - 24, cy + 18)], "#ffffff"))
    g.append(poly([(cx + 33, cy + 12), (cx + 20, cy + 4), (cx + 24, cy + 18)], "#ffffff"))
    g.append(label(338, 398, "OTTER", 66, "#ffffff", "900", extra='letter-spacing="4"'))
    # silt drifted over the keel, merging into the floor
    mound = "M-10 470Q60 440 150 452Q300 462 420 474Q560 488 720 478Q820 474 900 480"
    silt = (path(mound + "L900 720L-10 720Z", "url(#moundg)")
            + path(mound, extra=f'stroke="{CAUSTIC}" stroke-opacity="0.25" stroke-width="2"'))
    return defs, f'<g transform="rotate(-6 290 380)">{"".join(g)}</g>' + silt


def j_bg():
    rng = random.Random(16)
    ldefs, boat = launch()
    defs = water_defs() + ldefs + murk_fade_defs() + rad("hole", [(0, "#e9fff9", 1), (0.6, CAUSTIC, 0.8),
                                                                    (1, CAUSTIC, 0)])
    b = [backdrop(), ashlar(rng, 0, 0, 1280, FLOOR), depth_overlay(0, FLOOR),
         moss(rng, 0, 20, 1280, 440, 12), cracks(rng, 960, 120, 1160, 440, 9)]
    b.append(shafts(rng, [(160, 80, 90, 30), (1060, 60, -40, 30)], 560))
    # stair rising into the murk
    b.append(arch(545, 30, 190, 440))
    b.append(stairs(498, 782, 472, 588, 692, 150, 11))
    b.append(path(arch_path(545, 30, 190, 440), "url(#mfade)"))
    # the well mouth in the ceiling, rope ladder hanging down
    b.append(ellipse(872, 0, 96, 36, ABYSS, extra='fill-opacity="0.8"'))
    b.append(ellipse(872, 0, 74, 26, "url(#hole)"))
    b.append(poly([(812, 0), (932, 0), (1000, 560), (752, 560)], "url(#shaft)"))
    rope = 'stroke="#8a6f45" stroke-width="5" stroke-linecap="round"'
    b.append(path("M850 8Q842 200 852 360Q858 460 848 538", extra=rope))
    b.append(path("M894 8Q902 200 892 360Q886 460 896 538", extra=rope))
    d = "".join(f"M{f(848 + (y % 3))} {y}H{f(894 - (y % 2))}" for y in range(40, 540, 38))
    b.append(path(d, extra='stroke="#6b5433" stroke-width="7" stroke-linecap="round"'))
    b.append(path(d, extra='stroke="#b39466" stroke-width="2" stroke-opacity="0.6" stroke-linecap="round"'))
    b.append(floor(rng, FLOOR, between=floor_edge(FLOOR) + boat))
    # the breach: broken stone round the hole in the right wall
    b.append(ellipse(1056, 296, 122, 160, ABYSS, extra='fill-opacity="0.45"'))
    b.append(rubble(rng, 960, 1160, 520, 10, 50))
    b.append(weeds(rng, 40, 560, 6, (120, 260)))
    b.append(weeds(rng, 520, 480, 4, (60, 140), 30))
    b.append(weeds(rng, 1240, 560, 5, (140, 280)))
    b.append(weeds(rng, 760, 560, 3, (60, 120), 20))
    common_top(rng, b, fish_at=((1010, 110, True), (330, 150, False)))
    return wide.doc_wide("water", "".join(b), defs)


def j_breach(down):
    rng = random.Random(7)
    core = "#7fe0d4" if down else "#3fa7a2"
    defs = rad("beyond", [(0, core, 1), (0.55, "#1f7a7c", 1), (1, "#0a2a33", 1)], r=0.6)
    # box: x 950..1160, y 150..440 -> local (0..210, 0..290)
    cx, cy = 105, 146
    p = []
    import math
    for i in range(22):
        a = i / 22 * math.tau
        r = rng.uniform(0.78, 1.0)
        p.append((cx + 92 * r * math.cos(a), cy + 130 * r * math.sin(a)))
    rim = [(cx + (x - cx) * 1.12, cy + (y - cy) * 1.1) for x, y in p]
    b = [poly(rim, "#3a6364", extra=f'stroke="{OUTLINE}" stroke-width="3"'),
         poly(p, "url(#beyond)", extra=f'stroke="{ABYSS}" stroke-width="4"')]
    # current streaming in
    d = []
    for k in range(9):
        y = 40 + k * 26
        d.append(f"M{f(cx + rng.uniform(-20, 20))} {f(y)}q{f(rng.uniform(30, 60))} {f(rng.uniform(-14, 14))} "
                 f"{f(rng.uniform(70, 95))} {f(rng.uniform(-10, 10))}")
        d.append(f"M{f(cx + rng.uniform(-10, 10))} {f(y + 10)}q{f(-rng.uniform(30, 60))} {f(rng.uniform(-14, 14))} "
                 f"{f(-rng.uniform(70, 95))} {f(rng.uniform(-10, 10))}")
    b.append(path("".join(d), extra=f'stroke="#e6fbf6" stroke-opacity="{0.75 if down else 0.5}" stroke-width="3" '
                                    'stroke-linecap="round"'))
    for _ in range(14):
        b.append(circle(rng.uniform(30, 180), rng.uniform(30, 260), rng.uniform(1.5, 3.5), "#e6fbf6",
                        extra='fill-opacity="0.7"'))
    # jagged broken edge highlights
    b.append(path("M" + "L".join(f"{f(x)} {f(y)}" for x, y in rim[11:20]),
                  extra=f'stroke="{CAUSTIC}" stroke-opacity="0.4" stroke-width="3"'))
    if down:
        b.append(poly(p, "none", extra=f'stroke="{GOLD}" stroke-opacity="0.8" stroke-width="3"'))
    return doc(210, 290, "".join(b), defs)


def room_j(lib):
    r = Room(lib, "j")
    r.image("j_bg", "bg.svg", j_bg(), *wide.BOX)
    r.image("j_breach_up", "breach.svg", j_breach(False), 950, 150, 210, 290, "alpha")
    r.image("j_breach_down", "breach_down.svg", j_breach(True), 950, 150, 210, 290, "alpha")
    lib.symbols["j_breach_btn"] = {"kind": "button", "up": "j_breach_up", "down": "j_breach_down",
                                   "hit": [{"ellipse": [1055, 296, 100, 140]}]}
    lib.symbols["_btnPresscopy26_307"] = {"kind": "clip", "frames": 1,
                                          "children": [{"symbol": "j_breach_btn", "name": "btn1"}]}
    r.place("j_bg")
    r.place("_btnPresscopy26_307")
    r.arrow("right")
    r.arrow("up")
    r.arrow("down", 872, 506)
    r.finish()


# ============================================================================ k
def k_bg():
    rng = random.Random(17)
    defs = water_defs() + murk_fade_defs() + rad("nglow", [(0, "#2f8f8c", 0.55), (1, ABYSS, 0)])
    b = [backdrop(), ashlar(rng, 0, 0, 1280, FLOOR, 58, 110, "#2d5a52"), depth_overlay(0, FLOOR),
         moss(rng, 0, 20, 1280, 440, 14)]
    # frieze of carved waves
    b.append(rect(0, 120, 1280, 34, "#355f5e", extra=f'stroke="{ABYSS}" stroke-opacity="0.6" stroke-width="3"'))
    d = "".join(f"M{x} 146q14 -22 28 0t28 0" for x in range(-10, 1290, 56))
    b.append(path(d, extra=f'stroke="{ABYSS}" stroke-opacity="0.55" stroke-width="4"'))
    b.append(path(d, extra=f'stroke="{CAUSTIC}" stroke-opacity="0.2" stroke-width="2" transform="translate(0 -3)"'))
    b.append(shafts(rng, [(560, 90, 40, 30), (1100, 60, -30, 20), (140, 50, 50, 20)], 560))
    # gallery pillars
    for x in (200, 640, 1060):
        b.append(pillar(x, 0, FLOOR + 6, 64))
    # the pipe from the lever up to the ceiling and away to the gatehouse
    b.append(pipe_v(420, 28, 250))
    b.append(pipe_h(-10, 1290, 20))
    b.append(rect(402, 6, 36, 30, "url(#bronze)", extra=f'stroke="{OUTLINE}" stroke-width="2.5" rx="6"'))
    # lever mounting stone
    b.append(rect(352, 214, 136, 236, "#3b6664", extra=f'stroke="{ABYSS}" stroke-width="4" rx="6"'))
    b.append(rect(352, 214, 136, 8, CAUSTIC, extra='fill-opacity="0.25"'))
    # wall niche for the egg
    b.append(arch(796, 206, 128, 156, "url(#murk)", "#557f7a", 16))
    b.append(ellipse(860, 330, 62, 40, "url(#nglow)"))
    b.append(rect(780, 360, 160, 20, "#4a7370", extra=f'stroke="{ABYSS}" stroke-width="3"'))
    b.append(rect(780, 360, 160, 4, CAUSTIC, extra='fill-opacity="0.3"'))
    b.append(floor(rng, FLOOR))
    b.append(floor_edge(FLOOR))
    b.append(rubble(rng, 700, 1000, 540, 6, 30))
    b.append(weeds(rng, 60, 560, 6, (120, 260)))
    b.append(weeds(rng, 1230, 560, 6, (100, 240)))
    b.append(weeds(rng, 560, 520, 3, (50, 110), 25))
    b.append(bell(1010, 490, 1.4))          # the bell hall: its bell lies where it fell
    common_top(rng, b, fish_at=((920, 460, True), (300, 80, False)))
    return wide.doc_wide("water", "".join(b), defs)


def room_k(lib):
    r = Room(lib, "k")
    r.image("k_bg", "bg.svg", k_bg(), *wide.BOX)
    r.place("k_bg")
    r.place("Item_12_62", x=860, y=318)
    r.place("leverMC4copy3_296", x=420, y=336)
    r.arrow("left")
    r.arrow("right")
    r.finish()


# ============================================================================ l
def l_bg():
    rng = random.Random(18)
    defs = (water_defs() + murk_fade_defs()
            + lin("altar", [(0, "#577f7b", 1), (1, "#1f3f44", 1)])
            + rad("halo", [(0, CAUSTIC, 0.35), (1, CAUSTIC, 0)]))
    b = [backdrop(), ashlar(rng, 0, 0, 1280, FLOOR, 66, 130, "#2a5354"), depth_overlay(0, FLOOR),
         moss(rng, 0, 20, 1280, 440, 10), cracks(rng, 0, 40, 1280, 420, 5)]
    # way up to the relief hall
    b.append(arch(560, 20, 160, 250))
    b.append(stairs(548, 732, 272, 596, 684, 110, 7))
    b.append(path(arch_path(560, 20, 160, 250), "url(#mfade)"))
    b.append(shafts(rng, [(590, 100, 0, 70), (200, 60, 60, 20), (1000, 70, -50, 25)], 560))
    b.append(pillar(150, 0, FLOOR + 6, 70))
    b.append(pillar(1060, 120, FLOOR + 6, 70, broken=True))
    b.append(rubble(rng, 1030, 1160, 140, 4, 30))
    # altar
    b.append(ellipse(640, 300, 220, 120, "url(#halo)"))
    b.append(rect(482, 350, 316, 150, "url(#altar)", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    d = "".join(f"M{x} 420q13 -20 26 0t26 0" for x in range(498, 780, 52))
    b.append(path(d, extra=f'stroke="{ABYSS}" stroke-opacity="0.6" stroke-width="4"'))
    b.append(path(d, extra=f'stroke="{CAUSTIC}" stroke-opacity="0.25" stroke-width="2" transform="translate(0 -3)"'))
    b.append(rect(462, 326, 356, 28, "#5f8a84", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    b.append(rect(462, 326, 356, 5, CAUSTIC, extra='fill-opacity="0.35"'))
    for x in (494, 786):
        b.append(path(f"M{x - 18} 314Q{x} 334 {x + 18} 314Z", "url(#bronzev)", extra=f'stroke="{OUTLINE}" stroke-width="2"'))
    # medallion on the altar's front
    b.append(circle(640, 430, 38, "#3b6462", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    b.append(circle(640, 430, 30, "none", extra=f'stroke="{GOLD}" stroke-opacity="0.75" stroke-width="4"'))
    b.append(path("M616 436q12 -18 24 0t24 0", extra=f'stroke="{GOLD}" stroke-opacity="0.75" stroke-width="4"'))
    # hanging lamps, long cold
    for x in (360, 920):
        b.append(chain(x, 0, 170, 14, "#5d4c30"))
        b.append(path(f"M{x - 34} 172H{x + 34}Q{x + 26} 206 {x} 210Q{x - 26} 206 {x - 34} 172Z", "url(#bronzev)",
                      extra=f'stroke="{OUTLINE}" stroke-width="3"'))
        b.append(ellipse(x, 172, 34, 7, "#3a2810", extra=f'stroke="{OUTLINE}" stroke-width="2"'))
        b.append(path(f"M{x - 10} 210L{x} 228L{x + 10} 210", "url(#bronzev)", extra=f'stroke="{OUTLINE}" stroke-width="2"'))
    b.append(floor(rng, FLOOR))
    b.append(floor_edge(FLOOR))
    b.append(rect(440, 494, 400, 18, ABYSS, extra='fill-opacity="0.4"'))
    # a toppled offering jar and its spilt coins
    b.append(f'<g transform="rotate(-74 900 520)">'
             + path("M876 560Q856 520 880 486L888 470H912L920 486Q944 520 924 560Z", "url(#bronzev)",
                    extra=f'stroke="{OUTLINE}" stroke-width="3"') + '</g>')
    for k in range(8):
        b.append(ellipse(962 + k * 15 + (k % 2) * 4, 532 + (k % 3) * 5, 7, 3, "#a8893f",
                         extra=f'stroke="{OUTLINE}" stroke-width="1"'))
    b.append(weeds(rng, 470, 500, 3, (60, 120), 12))
    b.append(weeds(rng, 812, 500, 3, (60, 130), 12))
    b.append(weeds(rng, 50, 560, 6, (140, 260)))
    b.append(weeds(rng, 1240, 560, 6, (120, 250)))
    common_top(rng, b, fish_at=((330, 200, False), (960, 90, True)))
    return wide.doc_wide("water", "".join(b), defs)


def room_l(lib):
    r = Room(lib, "l")
    r.image("l_bg", "bg.svg", l_bg(), *wide.BOX)
    r.place("l_bg")
    r.place("Item_9_85", x=640, y=306)
    r.arrow("left")
    r.arrow("up")
    r.finish()


# ============================================================================ m
GATE_X, GATE_Y, GATE_W, GATE_H = 440, 90, 400, 420


def m_bg():
    rng = random.Random(19)
    defs = water_defs() + murk_fade_defs()
    b = [backdrop(), ashlar(rng, 0, 0, 1280, FLOOR, 60, 120, "#27484c"), depth_overlay(0, FLOOR),
         moss(rng, 0, 20, 1280, 440, 12), cracks(rng, 0, 40, 400, 420, 4), cracks(rng, 880, 40, 1280, 420, 4)]
    b.append(shafts(rng, [(300, 70, 40, 25), (880, 80, 30, 30)], 560))
    # tunnel mouth choked with fallen stone
    b.append(arch(GATE_X + 10, GATE_Y + 10, GATE_W - 20, GATE_H - 10, "url(#murk)", "#58827c", 22))
    light = ("#4a6f6e", "#5b8280", "#3c5f60", "#6a8f8a")
    for y, x0, x1, n, size in ((180, 560, 720, 6, 70), (250, 500, 780, 9, 90), (330, 470, 810, 12, 100),
                               (420, 460, 820, 14, 110), (505, 460, 820, 16, 110)):
        b.append(rubble(rng, x0, x1, y, n, size, light))
    # keystone
    b.append(poly([(618, 70), (662, 70), (668, 108), (612, 108)], "#5f8a84", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    # pulley on the wall with the broken half of the lifting chain
    b.append(circle(900, 72, 26, "url(#bronze)", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    b.append(circle(900, 72, 8, "#3a2810"))
    b.append(rect(880, 40, 40, 12, "#4d6f6b", extra=f'stroke="{OUTLINE}" stroke-width="2"'))
    b.append(chain(926, 72, 232))
    b.append(path("M920 232l6 8l8 -6", extra='stroke="#6b5a3a" stroke-width="3.5" fill="none"'))
    # the rest of the chain in a heap on the floor
    b.append(floor(rng, FLOOR))
    b.append(floor_edge(FLOOR))
    for i in range(6):
        b.append(ellipse(870 + i * 14, 522 - (i % 2) * 6, 8, 5, "none", extra='stroke="#5d4c30" stroke-width="3.5"'))
    b.append(rubble(rng, 380, 480, 530, 4, 30))
    b.append(weeds(rng, 120, 560, 5, (120, 240)))
    b.append(weeds(rng, 1180, 560, 6, (120, 260)))
    common_top(rng, b, fish_at=((250, 150, False), (1080, 120, True)))
    return wide.doc_wide("water", "".join(b), defs)


def m_gate(raised):
    # box: GATE_X-10 .. +GATE_W+20, GATE_Y-10 .. (local 420 x 440)
    defs = lin("iron", [(0, "#6b4a32", 1), (0.5, "#8a5a38", 1), (1, "#3b2418", 1)], x1=0, y1=0, x2=1, y2=0)
    lift = -300 if raised else 0
    b = []
    xs = list(range(40, 390, 44))
    d = []
    for x in xs:
        d.append(f"M{x} {20 + lift}V{400 + lift}")
    for y in (60, 160, 260, 350):
        d.append(f"M24 {y + lift}H396")
    bars = "".join(d)
    b.append(path(bars, extra=f'stroke="{OUTLINE}" stroke-width="20" stroke-linecap="square"'))
    b.append(path(bars, extra='stroke="url(#iron)" stroke-width="14" stroke-linecap="square"'))
    b.append(path(bars, extra='stroke="#c27a44" stroke-opacity="0.35" stroke-width="3"'))
    for x in xs:
        b.append(poly([(x - 9, 398 + lift), (x + 9, 398 + lift), (x, 430 + lift)], "#5a3a26",
                      extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    # rust streaks and weed caught in the bars
    for x in xs[::2]:
        b.append(rect(x - 3, 70 + lift, 6, 90, "#b0642e", extra='fill-opacity="0.4"'))
    b.append(path(f"M60 {380 + lift}q20 -60 -4 -120q30 40 10 120Z", "#2e7a55"))
    b.append(path(f"M330 {390 + lift}q-16 -70 12 -140q-6 70 6 140Z", "#245f48"))
    # ring and a snapped stub of the lifting chain on the top bar
    b.append(circle(210, 40 + lift, 12, "none", extra=f'stroke="{OUTLINE}" stroke-width="7"'))
    b.append(circle(210, 40 + lift, 12, "none", extra='stroke="#8a5a38" stroke-width="4"'))
    b.append(path(f"M210 {52 + lift}q8 10 2 20", extra='stroke="#7a5c3a" stroke-width="4" fill="none"'))
    body = "".join(b)
    return doc(420, 440, body, defs)


def room_m(lib):
    r = Room(lib, "m")
    r.image("m_bg", "bg.svg", m_bg(), *wide.BOX)
    gx, gy = GATE_X - 10, GATE_Y - 10
    r.image("m_gate_shut", "gate_shut.svg", m_gate(False), gx, gy, 420, 440, "bounds")
    r.image("m_gate_raised", "gate_raised.svg", m_gate(True), gx, gy, 420, 440, "alpha")
    lib.symbols["gate_1copy_230"] = {"kind": "clip", "frames": 2, "children": [
        {"symbol": "m_gate_shut", "frames": [1, 1]},
        {"symbol": "m_gate_raised", "frames": [2, 2]}]}
    r.place("m_bg")
    r.place("gate_1copy_230")
    r.place("leverMC4copy2_217", x=1000, y=346)
    r.place("Symbol25_302")
    r.arrow("right")
    r.arrow("left")
    r.finish()


# ============================================================================ n
def mosaic_grout(x, y, w, h, step=11):
    """The grout between the mosaic's tesserae, as one path of lines (a <pattern> rasterizes very slowly at
    scales that are not whole numbers)."""
    d = "".join(f"M{f(x)} {f(y + k + 0.5)}H{f(x + w)}" for k in range(0, h, step))
    d += "".join(f"M{f(x + k + 0.5)} {f(y)}V{f(y + h)}" for k in range(0, w, step))
    return path(d, extra='stroke="#0a1e22" stroke-width="1.6" stroke-opacity="0.55"')


def n_panel_idol(x, y):
    o = []
    # panel ground
    o.append(rect(x, y, 440, 320, "#1f5b63"))
    o.append(rect(x, y + 240, 440, 80, "#8a7a55"))
    # idol, seated
    ix = x + 140
    o.append(rect(ix - 70, y + 170, 140, 80, "#7a6f5a"))                         # throne
    o.append(path(f"M{ix - 54} {y + 250}L{ix - 46} {y + 110}Q{ix} {y + 92} {ix + 46} {y + 110}L{ix + 54} {y + 250}Z",
                  "#c9b48a"))                                                   # body
    o.append(circle(ix, y + 72, 34, "#c9b48a"))                                 # head
    o.append(rect(ix - 40, y + 36, 80, 16, "#b8863b"))                          # crown band
    o.append(poly([(ix - 8, y + 56), (ix + 8, y + 56), (ix, y + 68)], "#3fbf6f"))  # brow gem
    o.append(rect(ix - 20, y + 76, 12, 6, "#1c130d"))
    o.append(rect(ix + 8, y + 76, 12, 6, "#1c130d"))
    # three disks on the chest: large, medium, small
    for cx, r in ((ix - 28, 19), (ix + 8, 14), (ix + 34, 10)):
        o.append(circle(cx, y + 160, r + 3, "#3b2a1e"))
        o.append(circle(cx, y + 160, r, "#6f7a78"))
        o.append(circle(cx, y + 160, r * 0.5, "none", extra='stroke="#dfe7e4" stroke-width="3"'))
    # the open well beside it, grate swung back
    wx = x + 330
    o.append(ellipse(wx, y + 262, 70, 26, "#6e5238"))
    o.append(ellipse(wx, y + 262, 54, 18, "#061a22"))
    o.append(path(f"M{wx - 50} {y + 250}L{wx - 40} {y + 170}L{wx + 44} {y + 170}L{wx + 50} {y + 250}Z", "#b8863b"))
    o.append(path(f"M{wx - 36} {y + 236}L{wx - 30} {y + 184}L{wx + 34} {y + 184}L{wx + 38} {y + 236}Z", "#1f5b63"))
    o.append(path(f"M{wx - 10} {y + 184}V{y + 236}M{wx + 12} {y + 184}V{y + 236}M{wx - 34} {y + 210}H{wx + 36}",
                  extra='stroke="#b8863b" stroke-width="8"'))
    o.append(path(f"M{wx} {y + 60}V{y + 130}M{wx - 16} {y + 114}L{wx} {y + 134}L{wx + 16} {y + 114}",
                  extra='stroke="#e0b04a" stroke-width="10" stroke-linecap="round" fill="none"'))
    return "".join(o)


def n_panel_door(x, y):
    o = [rect(x, y, 440, 320, "#1f5b63"), rect(x, y + 240, 440, 80, "#5f6f66")]
    dx, dy = x + 160, y + 130
    o.append(circle(dx, dy, 100, "#6e5238"))
    o.append(circle(dx, dy, 84, "#b8863b"))
    o.append(circle(dx, dy, 30, "#7a5a26"))
    for k in range(8):
        o.append(f'<rect x="{dx - 6}" y="{dy - 80}" width="12" height="48" fill="#7a5a26" '
                 f'transform="rotate({k * 45} {dx} {dy})"/>')
    # cog beside it
    cx, cy = x + 340, y + 120
    for k in range(8):
        o.append(f'<rect x="{cx - 13}" y="{cy - 64}" width="26" height="30" fill="#4f9a6e" '
                 f'transform="rotate({k * 45} {cx} {cy})"/>')
    o.append(circle(cx, cy, 44, "#4f9a6e"))
    o.append(circle(cx, cy, 16, "#1f5b63"))
    o.append(path(f"M{cx} {cy + 70}Q{cx - 20} {cy + 150} {dx + 120} {dy + 112}",
                  extra='stroke="#e0b04a" stroke-width="8" stroke-dasharray="14 10" fill="none"'))
    o.append(poly([(dx + 126, dy + 96), (dx + 100, dy + 116), (dx + 130, dy + 128)], "#e0b04a"))
    return "".join(o)


def n_bg():
    rng = random.Random(20)
    defs = water_defs() + lin("pframe", [(0, "#6e8f86", 1), (1, "#2b4a4a", 1)])
    b = [backdrop(), ashlar(rng, 0, 0, 1280, FLOOR, 70, 140, "#2d5556"), depth_overlay(0, FLOOR),
         moss(rng, 0, 20, 1280, 440, 8)]
    b.append(shafts(rng, [(420, 90, 40, 30), (900, 70, 0, 30)], 560))
    for px, draw in ((150, n_panel_idol), (690, n_panel_door)):
        py = 70
        b.append(rect(px - 22, py - 22, 484, 364, "url(#pframe)", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
        b.append(rect(px - 22, py - 22, 484, 6, CAUSTIC, extra='fill-opacity="0.3"'))
        b.append(draw(px, py))
        b.append(mosaic_grout(px, py, 440, 320))
        # fallen tesserae
        for _ in range(16):
            tx, ty = px + rng.randrange(0, 40) * 11, py + rng.randrange(0, 29) * 11
            b.append(rect(tx, ty, 11, 11, "#0b2025", extra='fill-opacity="0.85"'))
        b.append(rect(px, py, 440, 320, "#145e6a", extra='fill-opacity="0.18"'))
    b.append(floor(rng, FLOOR))
    b.append(floor_edge(FLOOR))
    for _ in range(30):
        x, y = rng.uniform(150, 1130), rng.uniform(480, 560)
        b.append(rect(x, y, 7, 6, rng.choice(["#c9b48a", "#1f5b63", "#b8863b", "#4f9a6e"]),
                      extra=f'transform="rotate({rng.randint(0, 80)} {f(x)} {f(y)})"'))
    b.append(weeds(rng, 100, 560, 6, (140, 260)))
    b.append(weeds(rng, 1180, 560, 6, (140, 260)))
    b.append(weeds(rng, 640, 560, 3, (50, 100), 30))
    common_top(rng, b, fish_at=((640, 440, True), (1100, 40, False)))
    return wide.doc_wide("water", "".join(b), defs)


def room_n(lib):
    r = Room(lib, "n")
    r.image("n_bg", "bg.svg", n_bg(), *wide.BOX)
    r.place("n_bg")
    r.place("Symbol25_302")
    r.arrow("right")
    r.arrow("left")
    r.finish()


# ============================================================================ o
DOOR_CX, DOOR_CY, DOOR_R = 640, 72, 100


def o_bg():
    rng = random.Random(21)
    defs = (water_defs() + murk_fade_defs()
            + rad("sky", [(0, "#f2fffb", 1), (0.5, "#9fe3d6", 1), (1, "#2f8f8c", 1)], r=0.6)
            + lin("flight", [(0, "#3d6967", 1), (1, "#1b3a3e", 1)], 0, 236, 0, 566, "userSpaceOnUse"))
    b = [backdrop(), ashlar(rng, 0, 0, 1280, 560, 56, 104, "#2a5052"), depth_overlay(0, 560),
         moss(rng, 0, 20, 1280, 520, 14), cracks(rng, 0, 100, 1280, 500, 6)]
    # the shaft above the round door: bright water up to the sea cave
    b.append(circle(DOOR_CX, DOOR_CY, DOOR_R + 20, "#18383d", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    b.append(circle(DOOR_CX, DOOR_CY, DOOR_R - 4, "url(#sky)"))
    b.append(poly([(560, 120), (720, 120), (820, 560), (460, 560)], "url(#shaft)"))
    # the door's rolling groove in the ceiling, to the left
    b.append(rect(300, 0, 300, 30, "#173337", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    # a stair climbing along the wall to the landing under the door: one solid flight
    flight = [(110, 566)]
    treads = []
    for i in range(9):
        x0, top = 110 + 50 * i, 524 - 36 * i
        flight += [(x0, top), (x0 + 50, top)]
        treads.append(f"M{x0} {top + 2}H{x0 + 50}")
    flight += [(570, 236), (570, 566)]
    b.append(poly(flight, "url(#flight)", extra=f'stroke="{ABYSS}" stroke-width="3"'))
    joints = "".join(f"M{110 + 50 * i} {524 - 36 * i}V566" for i in range(1, 9))
    joints += "".join(f"M{110 + 50 * i} {f(545 - 36 * i)}H570" for i in range(0, 9, 2))
    b.append(path(joints, extra=f'stroke="{ABYSS}" stroke-opacity="0.3" stroke-width="2"'))
    b.append(path("".join(treads), extra=f'stroke="{CAUSTIC}" stroke-opacity="0.35" stroke-width="4"'))
    b.append(moss(rng, 150, 380, 560, 560, 5))
    b.append(rect(560, 236, 200, 24, "#4a7674", extra=f'stroke="{ABYSS}" stroke-width="3"'))
    b.append(rect(560, 236, 200, 5, CAUSTIC, extra='fill-opacity="0.3"'))
    b.append(rect(760, 236, 30, 324, "#1e3f43"))
    # the stairwell going on down into the deep on the right
    b.append(arch(930, 250, 250, 320, "url(#murk)", "#4d7d78", 18))
    b.append(stairs(930, 1180, 570, 990, 1120, 330, 8, "#2f5a5a", "#173337"))
    b.append(path(arch_path(930, 250, 250, 320), "url(#mfade)"))
    # a fallen block on the steps
    b.append(rubble(rng, 240, 300, 462, 2, 40))
    b.append(weeds(rng, 1000, 570, 5, (100, 220)))
    b.append(weeds(rng, 60, 570, 5, (120, 260)))
    b.append(bubbles_static(rng, 980, 300, 6))
    common_top(rng, b, floor_y=560, fish_at=((1060, 250, True), (300, 300, False)))
    return wide.doc_wide("water", "".join(b), defs)


def gear_svg(teeth, r, col="#4f9a6e", hi="#a9e0b8"):
    """A cog centred in a (2r+2*tooth) box; returned with its own gradient."""
    t = r * 0.34
    size = 2 * (r + t) + 8
    c = size / 2
    b = []
    for k in range(teeth):
        b.append(f'<rect x="{f(c - t * 0.6)}" y="{f(c - r - t)}" width="{f(t * 1.2)}" height="{f(t + 6)}" '
                 f'fill="{col}" stroke="{OUTLINE}" stroke-width="2.5" transform="rotate({f(k * 360 / teeth)} '
                 f'{f(c)} {f(c)})"/>')
    b.append(circle(c, c, r, col, extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    b.append(circle(c, c, r * 0.72, "none", extra=f'stroke="{hi}" stroke-opacity="0.45" stroke-width="3"'))
    b.append(circle(c, c, r * 0.28, "#1c130d", extra=f'stroke="{hi}" stroke-opacity="0.6" stroke-width="2"'))
    return size, "".join(b)


def o_gears(complete):
    # local box 230 x 250 at stage (750, 0)
    b = [rect(8, 6, 214, 236, "#1d3a3e", extra=f'stroke="{OUTLINE}" stroke-width="3" rx="10"'),
         rect(8, 6, 214, 6, CAUSTIC, extra='fill-opacity="0.25"')]
    for x, y in ((22, 22), (208, 22), (22, 226), (208, 226)):
        b.append(circle(x, y, 5, "#8a6a34", extra=f'stroke="{OUTLINE}" stroke-width="1.5"'))
    # gear 1 (turns the door), gear 3 (crank); gear 2 is the missing cog
    gears = [(70, 70, 12, 44, "#b8863b", "#f2d48e"), (168, 190, 10, 36, "#b8863b", "#f2d48e")]
    if complete:
        gears.append((128, 122, 8, 30, "#4f9a6e", "#a9e0b8"))
    for cx, cy, teeth, r, col, hi in gears:
        size, g = gear_svg(teeth, r, col, hi)
        b.append(f'<g transform="translate({f(cx - size / 2)} {f(cy - size / 2)})">{g}</g>')
    if not complete:
        # the bare axle where the cog belongs
        b.append(circle(128, 122, 30, "none", extra=f'stroke="{GOLD}" stroke-opacity="0.55" stroke-width="2" '
                                               'stroke-dasharray="6 6"'))
        b.append(circle(128, 122, 9, "#8a6a34", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
        b.append(circle(126, 120, 3, "#f2d48e"))
    # drive rod to the door
    b.append(rect(0, 62, 34, 16, "url(#bronzev)", extra=f'stroke="{OUTLINE}" stroke-width="2"'))
    defs = lin("bronzev", [(0, "#e9c277", 1), (0.4, BRONZE, 1), (1, "#5d3f18", 1)])
    return doc(230, 250, "".join(b), defs)


def o_door():
    size = 2 * DOOR_R + 20
    c = size / 2
    defs = (rad("dface", [(0, "#e2b86c", 1), (0.7, "#9a6d2c", 1), (1, "#4e3412", 1)], cx=0.42, cy=0.4)
            + lin("bronzev", [(0, "#e9c277", 1), (0.4, BRONZE, 1), (1, "#5d3f18", 1)]))
    b = [circle(c, c, DOOR_R + 8, "#3a2810", extra=f'stroke="{OUTLINE}" stroke-width="3"'),
         circle(c, c, DOOR_R, "url(#dface)", extra=f'stroke="{OUTLINE}" stroke-width="3"'),
         circle(c, c, DOOR_R - 16, "none", extra='stroke="#5d3f18" stroke-width="4"'),
         circle(c, c, DOOR_R - 20, "none", extra='stroke="#f2d48e" stroke-opacity="0.5" stroke-width="2"')]
    for k in range(12):
        b.append(f'<circle cx="{f(c)}" cy="{f(c - DOOR_R + 8)}" r="4" fill="#5d3f18" '
                 f'transform="rotate({k * 30} {f(c)} {f(c)})"/>')
    for k in range(6):
        b.append(f'<path d="M{f(c)} {f(c)}L{f(c - 10)} {f(c - DOOR_R + 26)}H{f(c + 10)}Z" fill="#7a5216" '
                 f'fill-opacity="0.8" transform="rotate({k * 60} {f(c)} {f(c)})"/>')
    b.append(circle(c, c, 22, "url(#bronzev)", extra=f'stroke="{OUTLINE}" stroke-width="3"'))
    b.append(ellipse(c - 40, c + 30, 14, 30, "#3f9c86", extra='fill-opacity="0.35"'))
    return size, doc(size, size, "".join(b), defs)


def room_o(lib):
    r = Room(lib, "o")
    r.image("o_bg", "bg.svg", o_bg(), *wide.BOX)
    size, door = o_door()
    half = size / 2
    r.image("o_door_shut", "door.svg", door, DOOR_CX - half, DOOR_CY - half, size, size, "alpha")
    lib.symbols["o_door_shut"]["hit"] = [{"circle": [DOOR_CX, DOOR_CY, DOOR_R + 8]}]
    # rolled aside into its groove: same art, further left
    lib.symbols["o_door_aside"] = dict(lib.symbols["o_door_shut"], x=430 - half, hit="alpha")
    r.image("o_gears_open", "gears_full.svg", o_gears(True), 750, 0, 230, 250, "none")
    r.image("o_gears_missing", "gears_missing.svg", o_gears(False), 750, 0, 230, 250, "bounds")
    lib.symbols["o_gears_btn"] = {"kind": "button", "up": "o_gears_missing"}
    lib.symbols["gearsMc_291"] = {"kind": "clip", "frames": 2, "children": [
        {"symbol": "o_gears_btn", "name": "hit", "frames": [1, 1]},
        {"symbol": "o_door_shut", "frames": [1, 1]},
        {"symbol": "o_gears_open", "frames": [2, 2]},
        {"symbol": "o_door_aside", "frames": [2, 2]}]}
    r.place("o_bg")
    r.arrow("up")
    r.place("gearsMc_291")
    r.place("Symbol25_302")
    r.arrow("left")
    r.finish()
