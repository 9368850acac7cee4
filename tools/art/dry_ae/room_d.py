"""Room "d", the scribes' room used as the team's field office: desk, maps, stone chest 2, finds cabinet."""
import math
import random

from common import *

CAB = (720, 120, 200, 280)          # finds cabinet x, y, w, h (door hinged on the right)
KEY = (748, 352)


def slate_sketches(x, y):
    """Pencil sketches, left to right: seahorse, scallop shell, fish, crab."""
    pen = "#3a3a44"
    out = []
    cx = x + 18   # seahorse, facing left
    out.append(path(f"M{cx - 14},{y - 15} L{cx - 3},{y - 17} Q{cx + 2},{y - 26} {cx + 7},{y - 16} "
                    f"Q{cx + 12},{y - 4} {cx + 5},{y + 8} Q{cx},{y + 16} {cx + 2},{y + 20} Q{cx + 6},{y + 24} "
                    f"{cx + 2},{y + 26} Q{cx - 4},{y + 26} {cx - 3},{y + 21}", stroke=pen, sw=2.2))
    out.append(path(f"M{cx - 14},{y - 12} L{cx - 4},{y - 11} Q{cx - 6},{y} {cx},{y + 9}", stroke=pen, sw=2.2))
    out.append(path(f"M{cx + 9},{y - 4} l5,2 l-4,6", stroke=pen, sw=1.6))
    out.append(circle(cx + 1, y - 16, 1.6, pen))
    cx = x + 54   # scallop
    out.append(path(f"M{cx - 16},{y + 4} Q{cx},{y - 26} {cx + 16},{y + 4} Q{cx},{y + 12} {cx - 16},{y + 4}Z",
                    stroke=pen, sw=2.2))
    for k in range(-2, 3):
        out.append(path(f"M{cx},{y + 10} L{cx + k * 7},{y - 12 + abs(k) * 3}", stroke=pen, sw=1.5))
    out.append(path(f"M{cx - 5},{y + 10} l-2,6 l14,0 l-2,-6", stroke=pen, sw=1.8))
    cx = x + 94   # fish, facing right
    out.append(path(f"M{cx - 12},{y} Q{cx},{y - 14} {cx + 16},{y} Q{cx},{y + 14} {cx - 12},{y}Z", stroke=pen, sw=2.2))
    out.append(path(f"M{cx - 12},{y} l-8,-8 l0,16 Z", stroke=pen, sw=2.2))
    out.append(circle(cx + 8, y - 2, 1.6, pen))
    cx = x + 134  # crab
    out.append(ellipse(cx, y + 2, 12, 8, "none", pen, 2.2))
    for s in (-1, 1):
        out.append(path(f"M{cx + s * 10},{y - 4} q{s * 6},-10 {s * 2},-16 m0,0 l{s * 6},2 m{-s * 6},-2 l{s * 1},6",
                        stroke=pen, sw=2))
        for k in range(3):
            out.append(path(f"M{cx + s * 10},{y + 4 + k * 3} l{s * 8},{4 + k * 2}", stroke=pen, sw=1.6))
    out.append(path(f"M{cx - 4},{y - 5} l0,-5 M{cx + 4},{y - 5} l0,-5", stroke=pen, sw=1.6))
    return "".join(out)


def background():
    d = Defs()
    rng = random.Random(51)
    out = [stone_wall(rng, 0, 0, 1280, 420, row_h=54, base=(92, 70, 48))]
    out.append(rect(0, 0, 1280, 420, d.lin([(0, SHADOW, 0.6), (1, SHADOW, 0.15)], 0, 0, 0, 1)))
    # frieze of carved glyphs along the top
    out.append(rect(0, 40, 1280, 34, "#5a4430", stroke=OUTLINE, sw=2))
    for i in range(32):
        gx = 20 + i * 40
        out.append(path(f"M{gx},{50} l8,14 l8,-14 M{gx + 22},{48} l0,18", stroke=OUTLINE, sw=2.5,
                        extra=' stroke-opacity="0.6"'))
    # floor tiles
    out.append(rect(0, 416, 1280, 304, d.lin([(0, "#5a4430"), (1, "#2a1e14")], 0, 0, 0, 1)))
    for k in range(6):
        y = 416 + k * k * 8 + k * 12
        out.append(rect(0, y, 1280, 2.5, SHADOW, extra=' fill-opacity="0.6"'))
    for i in range(-8, 9):
        out.append(path(f"M{640 + i * 90},416 L{640 + i * 190},720", stroke=SHADOW, sw=2.5, extra=' stroke-opacity="0.6"'))
    out.append(rect(0, 410, 1280, 10, SHADOW, extra=' fill-opacity="0.6"'))
    # the big map pinned on the wall
    out.append(poly([(430, 104), (700, 96), (706, 300), (426, 306)], "#e8d8b0", OUTLINE, 3))
    out.append(path("M470,170 q40,-50 100,-30 q60,10 90,60 q10,50 -50,70 q-70,20 -120,-10 q-40,-30 -20,-90Z",
                    "#b8c890", "#5a6a3a", 2.5))
    out.append(path("M520,200 q30,-20 60,0 q20,20 0,40", stroke="#6a7a4a", sw=1.5))
    for mx, my in [(545, 170), (612, 222), (580, 250)]:
        out.append(path(f"M{mx - 6},{my - 6} l12,12 M{mx + 6},{my - 6} l-12,12", stroke="#b02a20", sw=3))
    out.append(path("M470,270 q60,10 110,-4 q40,-10 80,4", stroke="#3a5a8a", sw=1.5, extra=' stroke-dasharray="5 4"'))
    for px, py in [(436, 110), (694, 102), (700, 294), (432, 300)]:
        out.append(circle(px, py, 4, "#b02a20", OUTLINE, 1))
    # a second sheet: the temple plan
    out.append(poly([(200, 120), (340, 126), (336, 250), (196, 244)], "#d8e4ec", OUTLINE, 2.5))
    for r in range(3):
        out.append(rect(214 + r * 40, 140, 32, 30, "none", stroke="#2a4a8a", sw=1.5))
        out.append(rect(214 + r * 40, 186, 32, 40, "none", stroke="#2a4a8a", sw=1.5))
    out.append(circle(270, 176, 6, "none", "#2a4a8a", 1.5))
    # the finds cabinet's inside: shelves with shards and a figurine
    x, y, w, h = CAB
    out.append(rect(x - 8, y - 8, w + 16, h + 16, "#4a2e18", rx=4, stroke=OUTLINE, sw=3))
    out.append(rect(x, y, w, h, "#1e140c"))
    for sy in (210, 340):
        out.append(rect(x, sy, w, 10, "#7a5530", stroke=OUTLINE, sw=2))
    out.append(path("M740,210 l10,-30 l18,-6 l6,36Z", "#b86a3a", OUTLINE, 2))
    out.append(path("M860,210 q-10,-40 14,-54 q22,14 12,54Z", "#8a9a6a", OUTLINE, 2))
    out.append(ellipse(880, 336, 22, 6, "#9a6a3a", OUTLINE, 2))
    out.append(rect(730, 128, 40, 20, "#d8c8a0", stroke=OUTLINE, sw=1.5))
    # chest 2's inside, covered while the lid is on
    out.append(poly([(172, 340), (458, 340), (484, 420), (146, 420)], "#1a140e"))
    out.append(poly([(172, 340), (458, 340), (454, 356), (176, 356)], "#3a3026"))
    # the desk with papers, a lamp and an inkpot
    out.append(rect(470, 392, 330, 20, "#7a5530", rx=3, stroke=OUTLINE, sw=3))
    out.append(rect(474, 395, 322, 4, HI, extra=' fill-opacity="0.3"'))
    for lx in (486, 770):
        out.append(rect(lx, 412, 16, 130, "#5a3b20", stroke=OUTLINE, sw=2))
    out.append(rect(490, 412, 290, 40, "#6a4828", stroke=OUTLINE, sw=2))
    out.append(rect(600, 424, 60, 12, "#3a2616", rx=3))
    out.append(poly([(500, 390), (590, 384), (596, 392), (504, 398)], "#efe6cf", OUTLINE, 1.5))
    out.append(poly([(520, 388), (610, 380), (614, 390), (522, 396)], "#e4d8b8", OUTLINE, 1.5))
    out.append(rect(700, 370, 20, 22, "#2a2a40", rx=4, stroke=OUTLINE, sw=2))
    out.append(path("M712,372 l18,-30", stroke="#efe6cf", sw=2))
    out.append(rect(740, 360, 10, 32, "#3a3a36", stroke=OUTLINE, sw=1.5))
    out.append(poly([(730, 330), (760, 330), (770, 362), (720, 362)], "#5a7a4a", OUTLINE, 2))
    out.append(glow_discs(745, 360, 160, GLOW, 0.5))
    # a rolled map and a stool
    out.append(rect(640, 376, 50, 14, "#d8c8a0", rx=7, stroke=OUTLINE, sw=1.5))
    out.append(torch_bracket(d, 360, 190))
    out.append(torch_bracket(d, 1180, 150))
    out.append(chest_hollow(d))
    out.append(vignette_strips(d))
    return wide_bg("d_bg", "rooms/d/bg.svg", "".join(out), d, seed="d")


def cabinet_door(d, open_=False):
    x, y, w, h = CAB
    wood = d.lin([(0, "#9a6a38"), (1, "#5a3b1e")], 0, 0, 1, 1)
    out = []
    if not open_:
        out.append(rect(x, y, w, h, wood, rx=3, stroke=OUTLINE, sw=3))
        out.append(rect(x + 16, y + 16, w - 32, h - 32, "none", stroke=OUTLINE, sw=2.5))
        out.append(rect(x + 18, y + 18, w - 36, 3, HI, extra=' fill-opacity="0.3"'))
        for hy in (y + 30, y + h - 50):
            out.append(rect(x + w - 10, hy, 12, 22, "#3a3a36", stroke=OUTLINE, sw=1.5))
        out.append(label(x + w / 2, y + 60, "FINDS", 30, "#f0e0b8", 900, extra=' fill-opacity="0.85"'))
        out.append(rect(KEY[0] - 12, KEY[1] - 20, 24, 40, "#b8863b", rx=4, stroke=OUTLINE, sw=2))
    else:
        # the door swung right round on its hinges; its inside face carries the diver's slate
        x0 = x + w
        out.append(rect(x0, y, w, h, wood, rx=3, stroke=OUTLINE, sw=3))
        out.append(rect(x0 + 2, y + 2, w - 4, h - 4, SHADOW, extra=' fill-opacity="0.25"'))
        out.append(rect(x0 + 10, y + 16, 180, 186, "#f7f7f2", rx=10, stroke=OUTLINE, sw=3))
        out.append(rect(x0 + 14, y + 20, 172, 4, "#ffffff"))
        for sx in (x0 + 18, x0 + 182):
            out.append(circle(sx, y + 26, 3.5, "#9a9a9a", OUTLINE, 1))
        out.append(label(x0 + 100, y + 60, "OFFERING BOX", 20, "#2a2a34", 900))
        out.append(path(f"M{x0 + 24},{y + 72} L{x0 + 176},{y + 72}", stroke="#2a2a34", sw=1.5,
                        extra=' stroke-opacity="0.5"'))
        out.append(f'<g transform="translate({x0 + 100},{y + 134}) scale(1.12) translate({-(x0 + 100)},{-(y + 134)})">'
                   + slate_sketches(x0 + 28, y + 134) + "</g>")
        out.append(path(f"M{x0 + 30},{y + 200} q-10,30 12,52", stroke="#d8d0c0", sw=2))
        out.append(rect(x0 + 38, y + 248, 8, 40, "#e0b04a", rx=2, stroke=OUTLINE, sw=1.5,
                        extra=' transform="rotate(20 %d %d)"' % (x0 + 42, y + 268)))
        # the key, turned, in the lock on the door's free edge
        kx, ky = x0 + w - 26, KEY[1]
        out.append(rect(kx - 10, ky - 18, 20, 36, "#b8863b", rx=4, stroke=OUTLINE, sw=2))
        out.append(path(f"M{kx},{ky + 4} L{kx},{ky - 24}", stroke=OUTLINE, sw=9))
        out.append(path(f"M{kx},{ky + 4} L{kx},{ky - 24}", stroke="#c8c8c0", sw=5))
        out.append(circle(kx, ky - 34, 10, "none", OUTLINE, 8))
        out.append(circle(kx, ky - 34, 10, "none", "#c8c8c0", 4))
    return "".join(out)


def cabinet():
    d = Defs()
    image("d_cabinetShut", "rooms/d/cabinet_shut.svg", (716, 116, 208, 288), cabinet_door(d), d, hit="bounds")
    d = Defs()
    g = d.rad([(0, "#ffb0d0"), (0.7, "#f07aa8"), (1, "#c04a7a")], 0.4, 0.35, 0.7)
    kx, ky = KEY
    # the gum is pressed over the lock on the door's face, the key stuck in it pointing up along the door
    gx = kx + 10
    gum = (path(f"M{gx - 30},{ky + 6} q-8,-28 14,-34 q18,-14 32,2 q22,4 16,28 q8,22 -16,28 q-20,12 -34,-2 "
                f"q-20,-4 -12,-22Z", g, OUTLINE, 3)
           + path(f"M{gx - 14},{ky - 18} q10,-6 22,0", stroke="#ffffff", sw=3, extra=' stroke-opacity="0.6"')
           + path(f"M{gx + 2},{ky - 6} L{gx + 22},{ky - 30}", stroke=OUTLINE, sw=8)
           + path(f"M{gx + 2},{ky - 6} L{gx + 22},{ky - 30}", stroke="#c8c8c0", sw=4)
           + circle(gx + 28, ky - 38, 10, "none", OUTLINE, 8) + circle(gx + 28, ky - 38, 10, "none", "#c8c8c0", 4)
           + path(f"M{gx + 4},{ky - 12} q8,-2 10,-12", stroke=g, sw=5))
    up = image("d_gum", "rooms/d/gum_key.svg", (kx - 36, ky - 56, 100, 96), gum, d)
    button("d_gumHit", up, None, [{"circle": [kx - 4, ky, 44]}])
    d = Defs()
    image("d_cabinetOpen", "rooms/d/cabinet_open.svg", (916, 116, 208, 288), cabinet_door(d, True), d)
    clip("gumScrape_115", [place("d_cabinetShut", frames=[1, 1]), place("d_gumHit", "hit", frames=[1, 1]),
                           place("d_cabinetOpen", frames=[2, 2])], frames=2)


def chest_hollow(d):
    """The open chest's hollow, lit at the back and dark in its depth, with a folded red cloth on which the gem
    rests. It lies on the room's background so that the gem, placed under the chest's looks, shows in it; the
    shut look covers it."""
    cav = d.lin([(0, "#5a4a38"), (0.4, "#3a2e22"), (1, "#1c130d")], 0, 0, 0, 1)
    return (poly([(172, 340), (458, 340), (484, 414), (146, 414)], cav, OUTLINE, 3)
            + poly([(178, 344), (452, 344), (455, 354), (175, 354)], "#8a7a60", extra=' fill-opacity="0.5"')
            + ellipse(315, 404, 104, 13, "#5a2018", OUTLINE, 2)
            + ellipse(315, 401, 84, 8, "#a84a36", extra=' fill-opacity="0.7"'))


def stone_chest(d, open_=False):
    sg = d.lin([(0, "#9a8a70"), (1, "#5a4c3a")], 0, 0, 0, 1)
    out = [ellipse(315, 548, 190, 10, SHADOW, extra=' fill-opacity="0.7"')]
    out.append(rect(150, 420, 330, 126, sg, rx=4, stroke=OUTLINE, sw=3))
    out.append(rect(150, 420, 330, 16, "#b8a888", stroke=OUTLINE, sw=2))
    out.append(rect(166, 444, 298, 86, "none", stroke="#3a2e22", sw=3, extra=' stroke-opacity="0.6"'))
    for k in range(7):
        out.append(path(f"M{180 + k * 44},536 l10,-8 l10,8", stroke="#3a2e22", sw=2, extra=' stroke-opacity="0.5"'))
    if not open_:
        top = d.lin([(0, "#7a6a52"), (1, "#b0a080")], 0, 0, 0, 1)
        out.append(poly([(172, 340), (458, 340), (484, 414), (146, 414)], top, OUTLINE, 3))
        out.append(path("M200,360 L430,360 M190,384 L440,384", stroke="#5a4c3a", sw=2, extra=' stroke-opacity="0.6"'))
        out.append(rect(142, 408, 346, 18, "#8a7a60", rx=3, stroke=OUTLINE, sw=3))
        out.append(rect(146, 410, 338, 3, HI, extra=' fill-opacity="0.4"'))
    else:
        # the lid swung back on two bronze hinges at the rear rim, leaning against the wall behind
        top = d.lin([(0, "#6a5a44"), (1, "#a09070")], 0, 0, 0, 1)
        out.append(poly([(180, 262), (452, 256), (462, 338), (170, 342)], top, OUTLINE, 3))
        out.append(path("M206,284 L428,279 M200,308 L436,303", stroke="#5a4c3a", sw=2, extra=' stroke-opacity="0.6"'))
        # (the hollow is drawn on the background, under the gem: chest_hollow)
        for hx in (214, 416):
            out.append(rect(hx - 11, 330, 22, 20, "#6a4a1e", rx=3, stroke=OUTLINE, sw=2))
            out.append(circle(hx, 340, 3.5, "#e0b04a", OUTLINE, 1))
        out.append(path("M172,340 L146,420 L156,420 L178,346Z", "#7a6a52", OUTLINE, 2))
        out.append(path("M458,340 L484,420 L474,420 L452,346Z", "#7a6a52", OUTLINE, 2))
        out.append(rect(144, 414, 342, 10, "#a89878", rx=2, stroke=OUTLINE, sw=3))
    return "".join(out)


def chest2():
    d = Defs()
    image("d_chestShut", "rooms/d/chest_shut.svg", (136, 330, 360, 232), stone_chest(d), d, hit="bounds")
    d = Defs()
    image("d_chestOpen", "rooms/d/chest_open.svg", (136, 248, 360, 314), stone_chest(d, True), d)
    clip("chest1copy_303", [place("d_chestShut", frames=[1, 1]), place("d_chestOpen", frames=[2, 2])], frames=2)
    # the three stone disks set in the chest's front
    d = Defs()
    out = [rect(222, 446, 186, 80, "#4a3e30", rx=10, stroke=OUTLINE, sw=3)]
    for cx, mark in zip((256, 315, 374), ("fish", "bird", "turtle")):
        g = d.rad([(0, "#c8b898"), (1, "#7a6a52")], 0.4, 0.35, 0.7)
        out.append(circle(cx, 486, 27, g, OUTLINE, 2.5))
        out.append(circle(cx, 486, 20, "none", "#5a4c3a", 1.5))
        out.append(poly([(cx, 459), (cx - 4, 466), (cx + 4, 466)], "#f4f0e4"))
        out.append(circle(cx, 486, 6, "#5a4c3a"))
    body = "".join(out)
    up = image("d_disksUp", "rooms/d/chest_disks.svg", (218, 442, 194, 88), body, d)
    dn = pressed("d_disksDown", "rooms/d/chest_disks_down.svg", (218, 442, 194, 88), body, d, dy=2)
    button("d_disksBtn", up, dn, [{"rect": [220, 444, 190, 84]}])
    clip("_btnPresscopy29_304", [place("d_disksBtn", "btn1")])


def build():
    background()
    cabinet()
    chest2()
    fr = ["d", "d"]
    room = [
        place("d_bg", frames=fr),
        place("Item_5_71", x=812, y=292, frames=fr),
        place("gumScrape_115", "cabinet", frames=fr),
        place("Item_3_82", x=315, y=378, frames=fr),
        place("chest1copy_303", "chest2", frames=fr),
        place("_btnPresscopy29_304", "chest2Btn", frames=fr),
        place("rightArrow_221", x=1216, y=392, frames=fr),  # under the far torch, on bare wall
        place("downArrowBtn_254", x=640, y=512, frames=fr),
        {"include": "symbols/life/d.json"},  # ambient life and progress (tools/art/life)
        place("fadeInClip", "fadeind", frames=fr),
        place("fade1copy_227", "fade" + "d", frames=fr),
    ]
    write_json("symbols/rooms/d.json", {"children": room})
