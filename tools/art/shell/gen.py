#!/usr/bin/env python3
"""Writes the shell screens' art (boot, splash, menu, intro, end) into content/art/shell/.

Run from anywhere: python3 tools/art/shell/gen.py
The scenes use a fixed random seed, so re-running gives the same files.
"""
import math
import random

from kit import *  # noqa: F401,F403
from kit import out, wide


def write(name, w, h, body, defs=""):
    return out.write("art/shell/" + name, doc(w, h, body, defs))


def write_wide(name, body, defs="", shade="#05080f", shaded=True):
    """A full screen drawn over the wide area a wide window shows (kit.wide), its margins the stage's picture
    mirrored and darkened (unless `shaded` is False: a wide layer drawn over it darkens them)."""
    return out.write("art/shell/" + name, wide.doc_wide("plain", body, defs, shade=shade, shaded=shaded))


def band(fill, y, h, top=None, bottom=None):
    """A band of the screen's sky or sea across the stage, in a vertical gradient; above the stage its top colour
    goes on, below it its bottom colour. The colour beyond the edge is drawn first and reaches a unit into the
    band: where the stage's edge cuts a pixel, the band lies over it, never over what is under both (the
    margins mirror what lies a unit either side of the edge, kit.wide)."""
    out_ = ""
    if top is not None and y <= 0:
        out_ += f'<rect x="0" y="-120" width="1280" height="{f(121 + y)}" fill="{top}"/>'
    if bottom is not None and y + h >= 720:
        out_ += f'<rect x="0" y="{f(y + h - 1)}" width="1280" height="{f(841 - y - h)}" fill="{bottom}"/>'
    return out_ + f'<rect x="0" y="{f(y)}" width="1280" height="{f(h)}" fill="{fill}"/>'


# ---------------------------------------------------------------- shared pieces

def title_lettering(cx, top, small=62, big=118, glow=True):
    """'SUNKEN' over 'TEMPLE', carved gold with a dark outline. Needs defs titleGold and titleRim."""
    y1 = top + small
    y2 = y1 + 18 + big * 0.78
    out = []
    for dy, fill, sw in ((6, SHADOW, 0), (0, "url(#titleGold)", 10)):
        st = f' stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round" paint-order="stroke"' if sw else ""
        fo = ' fill-opacity="0.55"' if fill == SHADOW else ""
        out.append(f'<text x="{cx + small * 0.21:.0f}" y="{y1 + dy}" font-family="Lato" font-weight="900" font-size="{small}" '
                   f'letter-spacing="{small * 0.42:.0f}" text-anchor="middle" fill="{fill}"{fo}{st}>SUNKEN</text>')
        out.append(f'<text x="{cx + big * 0.04:.0f}" y="{y2 + dy}" font-family="Lato" font-weight="900" font-size="{big}" '
                   f'letter-spacing="{big * 0.08:.0f}" text-anchor="middle" fill="{fill}"{fo}{st}>TEMPLE</text>')
    # a thin light rim on the upper edge of the big letters
    out.append(f'<text x="{cx + big * 0.04:.0f}" y="{y2 - 2}" font-family="Lato" font-weight="900" font-size="{big}" '
               f'letter-spacing="{big * 0.08:.0f}" text-anchor="middle" fill="none" stroke="#fff3d0" '
               f'stroke-opacity="0.35" stroke-width="1.5">TEMPLE</text>')
    # diamonds flanking SUNKEN
    for sx in (-1, 1):
        x = cx + sx * (small * 3.75)
        yy = y1 - small * 0.36
        out.append(f'<path d="M{x - 9},{yy} L{x},{yy - 9} L{x + 9},{yy} L{x},{yy + 9} Z" fill="{GOLD}" '
                   f'stroke="{OUTLINE}" stroke-width="3"/>')
        x2 = cx + sx * (small * 3.75 + 16)
        out.append(f'<line x1="{x2}" y1="{yy}" x2="{x2 + sx * 96}" y2="{yy}" stroke="{GOLD}" '
                   f'stroke-width="3" stroke-linecap="round"/>')
    return "\n".join(out)


TITLE_DEFS = (lin("titleGold", [(0, "#fff1c4", None), (0.35, "#f2c766", None), (0.62, GOLD, None),
                                (0.63, "#b8863b", None), (1, "#7a5222", None)]))


def lantern_mark(cx, cy, r, ring=True):
    """The studio's mark: a lantern over two waves inside a ring."""
    s = []
    if ring:
        s.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#markDisc)" stroke="{OUTLINE}" stroke-width="{r * 0.06:.1f}"/>')
        s.append(f'<circle cx="{cx}" cy="{cy}" r="{r * 0.86:.1f}" fill="none" stroke="{GOLD}" stroke-width="{r * 0.05:.1f}"/>')
    k = r / 100.0
    # lantern: handle, cap, glass, base
    s.append(f'<path d="M{cx - 16 * k},{cy - 52 * k} Q{cx},{cy - 78 * k} {cx + 16 * k},{cy - 52 * k}" fill="none" '
             f'stroke="{GOLD}" stroke-width="{6 * k:.1f}" stroke-linecap="round"/>')
    s.append(f'<path d="M{cx - 30 * k},{cy - 36 * k} L{cx - 18 * k},{cy - 52 * k} L{cx + 18 * k},{cy - 52 * k} '
             f'L{cx + 30 * k},{cy - 36 * k} Z" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="{3 * k:.1f}"/>')
    s.append(f'<rect x="{cx - 24 * k}" y="{cy - 36 * k}" width="{48 * k}" height="{48 * k}" rx="{6 * k}" '
             f'fill="url(#markFlame)" stroke="{OUTLINE}" stroke-width="{3 * k:.1f}"/>')
    s.append(f'<path d="M{cx},{cy - 28 * k} C{cx + 12 * k},{cy - 12 * k} {cx + 8 * k},{cy + 4 * k} {cx},{cy + 6 * k} '
             f'C{cx - 8 * k},{cy + 4 * k} {cx - 12 * k},{cy - 12 * k} {cx},{cy - 28 * k} Z" fill="#fff6d8"/>')
    s.append(f'<rect x="{cx - 30 * k}" y="{cy + 12 * k}" width="{60 * k}" height="{10 * k}" rx="{3 * k}" '
             f'fill="{BRONZE}" stroke="{OUTLINE}" stroke-width="{3 * k:.1f}"/>')
    # waves
    for i, yy in enumerate((cy + 40 * k, cy + 60 * k)):
        d = f"M{cx - 62 * k},{yy}"
        for j in range(4):
            x0 = cx - 62 * k + j * 31 * k
            d += f" q{15.5 * k},{-14 * k} {31 * k},0"
        s.append(f'<path d="{d}" fill="none" stroke="{"#9fe3d6" if i == 0 else "#2f8f8c"}" '
                 f'stroke-width="{7 * k:.1f}" stroke-linecap="round"/>')
    return "\n".join(s)


MARK_DEFS = (rad("markDisc", [(0, "#1f3a44", None), (1, "#0b1a22", None)]) +
             rad("markFlame", [(0, "#ffe2a0", None), (0.6, TORCH, None), (1, "#c9731f", None)], cy=0.6))


def torch(x, y, scale=1.0, flame=True):
    """A wall torch: bronze cup on a wooden haft, flame on top; (x, y) is the top of the cup."""
    k = scale
    s = [f'<path d="M{x - 5 * k},{y + 8 * k} L{x - 7 * k},{y + 80 * k} L{x + 7 * k},{y + 80 * k} L{x + 5 * k},{y + 8 * k} Z" '
         f'fill="{DARK_STONE}" stroke="{OUTLINE}" stroke-width="3"/>',
         f'<path d="M{x - 20 * k},{y} L{x + 20 * k},{y} L{x + 12 * k},{y + 16 * k} L{x - 12 * k},{y + 16 * k} Z" '
         f'fill="{BRONZE}" stroke="{OUTLINE}" stroke-width="3"/>',
         f'<line x1="{x - 16 * k}" y1="{y + 3 * k}" x2="{x + 16 * k}" y2="{y + 3 * k}" stroke="{GOLD}" stroke-width="2"/>']
    if flame:
        s.append(f'<path d="M{x - 16 * k},{y} C{x - 20 * k},{y - 24 * k} {x - 4 * k},{y - 30 * k} {x - 2 * k},{y - 58 * k} '
                 f'C{x + 8 * k},{y - 36 * k} {x + 22 * k},{y - 28 * k} {x + 16 * k},{y} Z" fill="#e8762a"/>')
        s.append(f'<path d="M{x - 9 * k},{y} C{x - 12 * k},{y - 16 * k} {x},{y - 22 * k} {x + 1 * k},{y - 40 * k} '
                 f'C{x + 6 * k},{y - 24 * k} {x + 13 * k},{y - 16 * k} {x + 9 * k},{y} Z" fill="{TORCH}"/>')
        s.append(f'<path d="M{x - 4 * k},{y} C{x - 5 * k},{y - 9 * k} {x},{y - 12 * k} {x + 1 * k},{y - 22 * k} '
                 f'C{x + 3 * k},{y - 12 * k} {x + 6 * k},{y - 8 * k} {x + 4 * k},{y} Z" fill="#fff0c0"/>')
    return "\n".join(s)


def palm(x, y, h, lean, rnd, col="#0c1410", frond=None):
    """A palm silhouette leaning in the wind; (x, y) is the foot."""
    frond = frond or col
    tx, ty = x + lean, y - h
    s = [f'<path d="M{x - 10},{y} Q{x + lean * 0.2},{y - h * 0.55} {tx - 4},{ty} L{tx + 5},{ty + 2} '
         f'Q{x + lean * 0.25 + 12},{y - h * 0.55} {x + 12},{y} Z" fill="{col}"/>']
    for i in range(7):
        a = math.radians(-170 + i * 26 + rnd.uniform(-6, 6)) if lean < 0 else math.radians(-10 - i * 26 + rnd.uniform(-6, 6))
        L = h * rnd.uniform(0.42, 0.55)
        ex, ey = tx + math.cos(a) * L, ty + math.sin(a) * L * 0.6 + L * 0.35
        mx, my = tx + math.cos(a) * L * 0.5, ty + math.sin(a) * L * 0.5 - 12
        nx, ny = -math.sin(a) * 9, math.cos(a) * 9
        s.append(f'<path d="M{f(tx)},{f(ty)} Q{f(mx + nx)},{f(my + ny)} {f(ex)},{f(ey)} '
                 f'Q{f(mx - nx)},{f(my - ny)} {f(tx)},{f(ty)} Z" fill="{frond}"/>')
    return "\n".join(s)


def cloud_band(rnd, y, h, n, color, alpha, x0=-100, x1=1380):
    s = []
    for _ in range(n):
        cx = rnd.uniform(x0, x1)
        cy = y + rnd.uniform(0, h)
        rx = rnd.uniform(90, 240)
        ry = rx * rnd.uniform(0.18, 0.32)
        s.append(f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{color}" fill-opacity="{alpha}"/>')
    return "\n".join(s)


def sea_glints(rnd, y0, y1, n, color, alpha, x0=0, x1=1280, centre=None, spread=None):
    s = []
    for _ in range(n):
        yy = rnd.uniform(y0, y1)
        t = (yy - y0) / max(1, (y1 - y0))
        if centre is not None:
            xx = rnd.gauss(centre, spread * (0.4 + t))
        else:
            xx = rnd.uniform(x0, x1)
        L = rnd.uniform(10, 40) * (0.5 + t)
        s.append(f'<line x1="{f(xx - L / 2)}" y1="{f(yy)}" x2="{f(xx + L / 2)}" y2="{f(yy)}" stroke="{color}" '
                 f'stroke-opacity="{alpha:.2f}" stroke-width="{1 + 2 * t:.1f}" stroke-linecap="round"/>')
    return "\n".join(s)


# ---------------------------------------------------------------- boot

def boot():
    defs = MARK_DEFS
    # the glow of the stage: a radial gradient over 1280 x 720 reaching 0.75 of each side, drawn in bands
    b = ['<rect x="-160" y="-120" width="1600" height="960" fill="#05090c"/>',
         radial_layers(640, 360, 960, 540, [(0, "#14262e"), (0.7, "#0a1318"), (1, "#05090c")],
                       reach=math.hypot(640 / 960, 360 / 540), clip=(0, 0, 1280, 720), cid="bootBg"),
         lantern_mark(640, 300, 110),
         f'<text x="640" y="472" font-family="Lato" font-weight="900" font-size="40" letter-spacing="12" '
         f'text-anchor="middle" fill="{HIGHLIGHT}">LANTERN REEF</text>',
         f'<text x="640" y="504" font-family="Lato" font-weight="400" font-size="18" letter-spacing="8" '
         f'text-anchor="middle" fill="#9fe3d6" fill-opacity="0.7">GAMES</text>']
    # quiet loading look: a thin track with a short lit stretch, and three dots
    b.append('<rect x="540" y="586" width="200" height="4" rx="2" fill="#2a3e46"/>')
    b.append(f'<rect x="540" y="586" width="46" height="4" rx="2" fill="{TORCH}" fill-opacity="0.8"/>')
    b.append(f'<text x="640" y="626" font-family="Lato" font-size="16" letter-spacing="6" text-anchor="middle" '
             f'fill="#8aa4aa" fill-opacity="0.8">LOADING</text>')
    write_wide("boot.svg", "\n".join(b), defs)


# ---------------------------------------------------------------- splash

SPLASH_WATERLINE = 452


def splash():
    rnd = random.Random(7)
    W = SPLASH_WATERLINE
    defs = (lin("spSky", [(0, "#05080f", None), (0.55, "#101a2a", None), (1, "#1d3140", None)]) +
            lin("spFarSea", [(0, "#183c48", None), (1, "#0b2630", None)]))
    b = [band("url(#spSky)", 0, 720, "#05080f", "#1d3140"),
         radial_layers(940, 130, 420, 300, [(0, "#e8f1f4", 0.9), (0.08, "#c9dce2", 0.5), (0.3, "#5d7a8a", 0.12),
                                            (1, "#2a3e4e", 0)]),
         '<circle cx="940" cy="130" r="26" fill="#eef5f2" fill-opacity="0.85"/>']
    b.append(cloud_band(rnd, 60, 160, 16, "#0a1019", 0.55))
    b.append(cloud_band(rnd, 150, 120, 10, "#2b3d50", 0.25))
    for _ in range(60):
        b.append(f'<circle cx="{rnd.uniform(0, 1280):.0f}" cy="{rnd.uniform(0, 300):.0f}" r="{rnd.uniform(0.6, 1.6):.1f}" '
                 f'fill="#dfe8f0" fill-opacity="{rnd.uniform(0.2, 0.7):.2f}"/>')
    # a far temple silhouette on the horizon, right of centre, small
    b.append(f'<path d="M1010,{W} L1010,{W - 22} L1030,{W - 22} L1030,{W - 40} L1050,{W - 40} L1050,{W - 58} '
             f'L1064,{W - 58} L1070,{W - 76} L1076,{W - 58} L1090,{W - 58} L1090,{W - 40} L1110,{W - 40} '
             f'L1110,{W - 22} L1130,{W - 22} L1130,{W} Z" fill="#0a121b"/>')
    b.append(band("url(#spFarSea)", W - 4, 720 - W + 4, bottom="#0b2630"))
    write_wide("splash_sky.svg", "\n".join(b), defs)

    # foreground water that hides the title until it rises
    defs = (lin("spWater", [(0, "#145e6a", None), (0.08, "#0e4452", None), (0.5, "#0a2c38", None), (1, "#06161d", None)]) +
            lin("spLine", [(0, "#9fe3d6", 0.35), (0.5, "#9fe3d6", 0.7), (1, "#9fe3d6", 0.35)], 0, 0, 1, 0))
    h = 720 - W + 8
    d = "M0,8"
    for i in range(33):
        d += f" q20,{-7 if i % 2 else -4} 40,0"
    d += f" L1280,{h} L0,{h} Z"
    b = [f'<path d="{d}" fill="url(#spWater)"/>',
         '<path d="M0,8 ' + " ".join(f"q20,{-7 if i % 2 else -4} 40,0" for i in range(33)) +
         '" fill="none" stroke="url(#spLine)" stroke-width="2.5"/>']
    b.append(sea_glints(rnd, 18, h - 20, 90, "#9fe3d6", 0.18))
    b.append(sea_glints(rnd, 14, 140, 40, "#ffb347", 0.35, centre=640, spread=90))
    # wide windows: the water goes on beyond the stage (mirrored at its edges, the wave line too) and below it,
    # darkened outwards as the sky behind it is
    below = wide.Y0 + wide.H - wide.STAGE_H
    body, defs = wide.mirror("\n".join(b), defs, 0.6, "#05080f", "spW", box=(0, 0, 1280, h),
                             area=(wide.X0, 0, wide.W, h + below), sides="lrb")
    out.write("art/shell/splash_water.svg", doc(wide.W, h + below, body, defs, wide.X0, 0))

    # the title's broken reflection on the water (drawn flipped, in strips)
    defs = lin("rfl", [(0, GOLD, 0.55), (1, GOLD, 0)])
    b = []
    for i in range(16):
        yy = 6 + i * 7.5
        w = 620 * (1 - i * 0.035)
        off = rnd.uniform(-14, 14)
        b.append(f'<rect x="{f(380 - w / 2 + off)}" y="{f(yy)}" width="{f(w)}" height="3.2" rx="1.6" '
                 f'fill="{GOLD}" fill-opacity="{0.5 * (1 - i / 16):.2f}"/>')
    write("splash_reflection.svg", 760, 130, "\n".join(b), defs)

    # a ripple ring, centred in its box
    b = ['<ellipse cx="300" cy="30" rx="296" ry="26" fill="none" stroke="#9fe3d6" stroke-opacity="0.55" stroke-width="3"/>',
         '<ellipse cx="300" cy="31" rx="270" ry="21" fill="none" stroke="#9fe3d6" stroke-opacity="0.22" stroke-width="2"/>']
    write("ripple.svg", 600, 60, "\n".join(b))

    # warm torch glow behind the title
    defs = rad("tg", [(0, "#ffd48a", 0.75), (0.3, TORCH, 0.4), (0.7, "#c9731f", 0.12), (1, "#c9731f", 0)])
    write("title_glow.svg", 1000, 460, '<ellipse cx="500" cy="230" rx="500" ry="230" fill="url(#tg)"/>', defs)

    # small subtitle
    b = [f'<text x="380" y="30" font-family="Lato" font-weight="700" font-size="24" letter-spacing="7" '
         f'text-anchor="middle" fill="#e6f4ee" fill-opacity="0.85">AN ESCAPE FROM THE FLOODED HALLS</text>']
    write("splash_subtitle.svg", 760, 40, "\n".join(b))


def title():
    b = title_lettering(380, 8)
    write("title.svg", 760, 200, b, TITLE_DEFS)


# ---------------------------------------------------------------- menu

def menu():
    rnd = random.Random(11)
    defs = (lin("mSky", [(0, "#060a12", None), (0.5, "#111b2b", None), (1, "#1f2f40", None)]) +
            lin("mSea", [(0, "#16414c", None), (0.4, "#0d2c38", None), (1, "#06161d", None)]) +
            rad("mHaze", [(0, "#4a6478", 0.35), (1, "#4a6478", 0)]))
    b = [band("url(#mSky)", 0, 720, "#060a12", "#1f2f40"),
         '<ellipse cx="640" cy="420" rx="760" ry="220" fill="url(#mHaze)"/>']
    b.append(cloud_band(rnd, -40, 200, 22, "#05080e", 0.6))
    b.append(cloud_band(rnd, 100, 200, 18, "#2a3a4e", 0.28))
    b.append(cloud_band(rnd, 250, 140, 14, "#1a2736", 0.5))
    # slanted rain curtains far out at sea
    for i in range(5):
        x = 60 + i * 270 + rnd.uniform(-40, 40)
        b.append(f'<path d="M{x},{250} L{x + 110},{250} L{x + 30},{470} L{x - 80},{470} Z" fill="#3a5064" fill-opacity="0.14"/>')
    b.append(band("url(#mSea)", 462, 258, bottom="#06161d"))
    b.append('<line x1="0" y1="462" x2="1280" y2="462" stroke="#5f8a94" stroke-opacity="0.45" stroke-width="2"/>')
    b.append(sea_glints(rnd, 470, 700, 120, "#9fe3d6", 0.14))
    # the temple, the plaza and the nearer jungle are drawn over it in menu_temple.svg, whose margins (its
    # picture mirrored, palms and all) take the darkening of both
    b.append('<rect x="0" y="716" width="1280" height="124" fill="#120c08"/>')   # the plaza's near edge
    write_wide("menu_sky.svg", "\n".join(b), defs, shaded=False)

    # the temple, its rock and the wet forecourt, torch-lit; transparent above
    rnd = random.Random(12)
    defs = (lin("tStone", [(0, "#4a3626", None), (1, "#2a1d14", None)]) +
            lin("tRock", [(0, "#1f1a16", None), (1, "#0d0a08", None)]) +
            lin("tFloor", [(0, "#3b2a1e", None), (1, "#140d08", None)]) +
            rad("tGate", [(0, "#ffcf7a", 0.9), (0.5, TORCH, 0.5), (1, "#7a3a10", 0.1)], cy=0.8) +
            lin("tStep", [(0, "#5a4230", None), (1, "#2e2017", None)]))
    b = []
    # rocky island under the temple
    b.append('<path d="M120,520 Q200,470 300,478 L420,470 L860,470 L980,476 Q1080,468 1170,520 L1280,560 L1280,720 '
             'L0,720 L0,560 Z" fill="url(#tRock)"/>')
    # the stepped temple: five tiers
    tiers = [(300, 470, 980, 436), (360, 436, 920, 402), (420, 402, 860, 368), (480, 368, 800, 334), (540, 334, 740, 300)]
    for i, (x0, yb, x1, yt) in enumerate(tiers):
        b.append(f'<rect x="{x0}" y="{yt}" width="{x1 - x0}" height="{yb - yt}" fill="url(#tStone)" stroke="{OUTLINE}" stroke-width="3"/>')
        # course lines and blocks
        b.append(f'<line x1="{x0 + 3}" y1="{yt + 3}" x2="{x1 - 3}" y2="{yt + 3}" stroke="{STONE}" stroke-opacity="0.6" stroke-width="2"/>')
        yy = (yt + yb) / 2
        b.append(f'<line x1="{x0}" y1="{yy}" x2="{x1}" y2="{yy}" stroke="{SHADOW}" stroke-opacity="0.7" stroke-width="1.5"/>')
        for bx in range(x0 + 30 + (i % 2) * 20, x1 - 10, 46):
            b.append(f'<line x1="{bx}" y1="{yt}" x2="{bx}" y2="{yy}" stroke="{SHADOW}" stroke-opacity="0.6" stroke-width="1.5"/>')
            b.append(f'<line x1="{bx + 23}" y1="{yy}" x2="{bx + 23}" y2="{yb}" stroke="{SHADOW}" stroke-opacity="0.6" stroke-width="1.5"/>')
    # shrine on top with a corbelled roof
    b.append(f'<rect x="576" y="258" width="128" height="42" fill="url(#tStone)" stroke="{OUTLINE}" stroke-width="3"/>')
    b.append(f'<path d="M560,262 L640,238 L720,262 Z" fill="#3a2a1e" stroke="{OUTLINE}" stroke-width="3"/>')
    b.append(f'<path d="M614,300 L614,280 Q640,262 666,280 L666,300 Z" fill="url(#tGate)" stroke="{OUTLINE}" stroke-width="3"/>')
    # carved relief panels either side of the stair: a coiled sea serpent
    for cx in (330, 950):
        b.append(f'<rect x="{cx - 36}" y="390" width="72" height="36" fill="#2a1d14" stroke="{SHADOW}" stroke-width="2"/>')
        b.append(f'<path d="M{cx - 26},414 Q{cx - 18},398 {cx - 8},412 T{cx + 10},412 T{cx + 24},404" fill="none" '
                 f'stroke="{LIT_STONE}" stroke-opacity="0.55" stroke-width="3.5" stroke-linecap="round"/>')
        b.append(f'<circle cx="{cx + 25}" cy="403" r="3.5" fill="{LIT_STONE}" fill-opacity="0.7"/>')
    # central stair from the forecourt to the shrine
    b.append('<path d="M570,520 L710,520 L676,300 L604,300 Z" fill="url(#tStep)" stroke="#1a120c" stroke-width="3"/>')
    for i in range(1, 22):
        t = i / 22
        y = 520 - t * 220
        hw = 70 - t * 34
        b.append(f'<line x1="{f(640 - hw)}" y1="{f(y)}" x2="{f(640 + hw)}" y2="{f(y)}" stroke="{LIT_STONE}" '
                 f'stroke-opacity="{0.15 + 0.35 * (1 - t):.2f}" stroke-width="1.5"/>')
    # gate pillars at the foot of the stair
    for x in (415, 835):
        b.append(f'<rect x="{x}" y="410" width="30" height="112" fill="#3b2a1e" stroke="{OUTLINE}" stroke-width="3"/>')
        b.append(f'<rect x="{x - 6}" y="400" width="42" height="14" fill="{STONE}" stroke="{OUTLINE}" stroke-width="3"/>')
    # torches on the pillars
    b.append(torch(430, 380, 1.0))
    b.append(torch(850, 380, 1.0))
    # forecourt floor: wet flagstones with reflections
    b.append('<path d="M0,560 L120,520 L1170,520 L1280,560 L1280,720 L0,720 Z" fill="url(#tFloor)"/>')
    for i in range(6):
        y = 536 + i * i * 6
        b.append(f'<line x1="0" y1="{y}" x2="1280" y2="{y}" stroke="{SHADOW}" stroke-width="{1.5 + i * 0.5}"/>')
    for i in range(-12, 13):
        b.append(f'<line x1="{640 + i * 46}" y1="520" x2="{640 + i * 150}" y2="720" stroke="{SHADOW}" stroke-width="2"/>')
    # puddles with torch reflections
    for cx, cy, rx in ((430, 600, 110), (850, 600, 110), (640, 680, 180), (220, 640, 120), (1060, 650, 130)):
        b.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{rx * 0.16:.0f}" fill="#0e2a33" fill-opacity="0.75"/>')
        b.append(f'<ellipse cx="{cx}" cy="{cy - 2}" rx="{rx * 0.85:.0f}" ry="{rx * 0.08:.0f}" fill="none" stroke="#9fe3d6" stroke-opacity="0.15" stroke-width="1.5"/>')
    for x in (430, 850):
        b.append(f'<ellipse cx="{x}" cy="602" rx="9" ry="14" fill="{TORCH}" fill-opacity="0.3"/>'
                 f'<ellipse cx="{x}" cy="600" rx="4" ry="8" fill="#ffe2a0" fill-opacity="0.45"/>')
    # warm light pools from the torches
    for x in (430, 850):
        b.append(radial_layers(x, 400, 260, 220, [(0, TORCH, 0.55), (0.4, "#e8762a", 0.18), (1, "#e8762a", 0)]))
    # palms bending in the wind
    b.append(palm(70, 560, 330, 90, rnd, "#0a0f0c", "#0d1a12"))
    b.append(palm(190, 540, 240, 70, rnd, "#0b120e", "#10201a"))
    b.append(palm(1200, 560, 320, 80, rnd, "#0a0f0c", "#0d1a12"))
    b.append(palm(1090, 530, 210, 60, rnd, "#0b120e", "#10201a"))
    # jungle undergrowth at the edges
    for x0, sgn in ((0, 1), (1280, -1)):
        for i in range(14):
            cx = x0 + sgn * rnd.uniform(0, 260)
            cy = rnd.uniform(520, 700)
            r = rnd.uniform(30, 70)
            col = "#0f1d14" if i % 2 else "#14261a"
            b.append(f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(r)}" ry="{f(r * 0.6)}" fill="{col}"/>')
    b.append(radial_layers(640, 360, 960, 540, [(0, "#000000", 0), (0.65, "#000000", 0), (1, "#05070a", 0.75)],
                           reach=math.hypot(640 / 960, 360 / 540), clip=(0, 0, 1280, 720), cid="vign"))
    write_wide("menu_temple.svg", "\n".join(b), defs)


def rain(name, w, period, n, seed, slant=0.22, alpha=(0.18, 0.4), width=(1.0, 2.0), length=(22, 48), color="#b9cde0"):
    """A rain sheet made of copies of one band of drops, each copy moved by (-slant*period, period): moving the sheet
    by that vector shows the same picture, so a tween over one period loops without a seam."""
    rnd = random.Random(seed)
    copies = 4  # covers the 720 high stage plus one period of travel
    h = period * copies
    drops = [(rnd.uniform(-400, w + 400), rnd.uniform(0, period), rnd.uniform(*length),
              rnd.uniform(*alpha), rnd.uniform(*width)) for _ in range(n)]
    b = []
    for c in range(copies):
        for x, y, L, a, sw in drops:
            xx = x - c * slant * period
            yy = y + c * period
            b.append(f'<line x1="{f(xx)}" y1="{f(yy)}" x2="{f(xx - slant * L)}" y2="{f(yy + L)}" stroke="{color}" '
                     f'stroke-opacity="{a:.2f}" stroke-width="{sw:.1f}" stroke-linecap="round"/>')
    write(name, w, h, "\n".join(b))
    return h


def flash():
    defs = (lin("fl", [(0, "#cfe2ff", 0.55), (0.6, "#9ab8e0", 0.2), (1, "#9ab8e0", 0)]))
    b = ['<rect width="1280" height="480" fill="url(#fl)"/>',
         ]
    bolt = "M1098,70 L1084,132 L1096,150 L1070,214 L1080,236 L1056,300 L1064,330 L1044,400 L1050,456"
    fork = "M1070,214 L1046,244 L1040,282 L1024,310"
    for d, wdt in ((bolt, 1.0), (fork, 0.6)):
        b.append(f'<path d="{d}" fill="none" stroke="#b8d0ff" stroke-opacity="0.3" stroke-width="{12 * wdt}" stroke-linejoin="round"/>')
        b.append(f'<path d="{d}" fill="none" stroke="#f4f8ff" stroke-opacity="0.95" stroke-width="{3.5 * wdt}" stroke-linejoin="round"/>')
    write("lightning.svg", 1280, 480, "\n".join(b), defs)


def torch_glow():
    defs = rad("g", [(0, "#ffd48a", 0.6), (0.3, TORCH, 0.28), (1, "#e8762a", 0)])
    write("torch_glow.svg", 240, 240, '<circle cx="120" cy="120" r="120" fill="url(#g)"/>', defs)


# ---------------------------------------------------------------- controls

def plate_button(name, label, w=300, h=88, pressed=False, size=30):
    """A carved stone tablet with a gold rim and the label in Lato Black."""
    o = 3 if pressed else 0
    top = "#5a4230" if not pressed else "#3b2a1e"
    bot = "#2e2017" if not pressed else "#22170f"
    defs = (lin("pf", [(0, top, None), (1, bot, None)]) +
            lin("pr", [(0, "#ffe6a0", None), (0.5, GOLD, None), (1, "#8a5e22", None)]) +
            rad("pg", [(0, TORCH, 0.35 if not pressed else 0.55), (1, TORCH, 0)], cy=0.5, r=0.6))
    b = [f'<rect x="3" y="{6}" width="{w - 6}" height="{h - 8}" rx="14" fill="{SHADOW}" fill-opacity="0.6"/>' if not pressed else "",
         f'<rect x="3" y="{3 + o}" width="{w - 6}" height="{h - 9}" rx="14" fill="url(#pf)" stroke="{OUTLINE}" stroke-width="3"/>',
         f'<rect x="9" y="{9 + o}" width="{w - 18}" height="{h - 21}" rx="10" fill="url(#pg)" stroke="url(#pr)" stroke-width="3"/>',
         f'<line x1="22" y1="{12 + o}" x2="{w - 22}" y2="{12 + o}" stroke="#fff3d0" stroke-opacity="0.35" stroke-width="2" stroke-linecap="round"/>']
    for sx in (22, w - 22):
        b.append(f'<path d="M{sx - 6},{h / 2 - 1 + o} L{sx},{h / 2 - 7 + o} L{sx + 6},{h / 2 - 1 + o} L{sx},{h / 2 + 5 + o} Z" '
                 f'fill="{GOLD}" stroke="{OUTLINE}" stroke-width="1.5"/>')
    fill = "#fff1c4" if not pressed else "#ffd27a"
    ty = h / 2 + size * 0.36 - 2 + o
    b.append(f'<text x="{w / 2}" y="{ty + 2}" font-family="Lato" font-weight="900" font-size="{size}" letter-spacing="2" '
             f'text-anchor="middle" fill="{SHADOW}" fill-opacity="0.8">{label}</text>')
    b.append(f'<text x="{w / 2}" y="{ty}" font-family="Lato" font-weight="900" font-size="{size}" letter-spacing="2" '
             f'text-anchor="middle" fill="{fill}">{label}</text>')
    write(name, w, h, "\n".join(b), defs)


def music_toggle():
    for state in ("on", "off"):
        for pressed in (False,):
            defs = (rad("md", [(0, "#d9b27a" if state == "on" else "#8a7a60", None), (0.7, BRONZE if state == "on" else "#5e5140", None),
                               (1, "#6a4a1e" if state == "on" else "#3b3228", None)], cx=0.4, cy=0.35, r=0.7))
            b = ['<circle cx="42" cy="44" r="38" fill="#1c130d" fill-opacity="0.55"/>',
                 f'<circle cx="42" cy="42" r="38" fill="url(#md)" stroke="{OUTLINE}" stroke-width="3"/>',
                 f'<circle cx="42" cy="42" r="31" fill="none" stroke="#fff3d0" stroke-opacity="0.35" stroke-width="2"/>']
            ink = OUTLINE if state == "on" else "#2a231c"
            # two beamed notes
            b.append(f'<path d="M33,54 L33,26 L57,20 L57,48" fill="none" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>')
            b.append(f'<path d="M33,26 L57,20 L57,27 L33,33 Z" fill="{ink}"/>')
            b.append(f'<ellipse cx="28" cy="55" rx="7.5" ry="5.5" transform="rotate(-20 28 55)" fill="{ink}"/>')
            b.append(f'<ellipse cx="52" cy="49" rx="7.5" ry="5.5" transform="rotate(-20 52 49)" fill="{ink}"/>')
            if state == "off":
                b.append(f'<line x1="18" y1="18" x2="66" y2="66" stroke="#8a1c12" stroke-width="6" stroke-linecap="round"/>')
                b.append(f'<line x1="18" y1="18" x2="66" y2="66" stroke="#e05a3a" stroke-width="2.5" stroke-linecap="round"/>')
            write(f"music_{state}.svg", 84, 84, "\n".join(b), defs)


def help_badge():
    for pressed in (False, True):
        o = 2 if pressed else 0
        defs = (rad("hb", [(0, "#2f8f8c" if not pressed else "#145e6a", None), (1, "#0b2e3a", None)], cx=0.4, cy=0.35, r=0.7) +
                lin("hr", [(0, "#ffe6a0", None), (1, "#8a5e22", None)]))
        b = ['' if pressed else '<circle cx="46" cy="49" r="41" fill="#1c130d" fill-opacity="0.55"/>',
             f'<circle cx="46" cy="{46 + o}" r="41" fill="url(#hb)" stroke="{OUTLINE}" stroke-width="3"/>',
             f'<circle cx="46" cy="{46 + o}" r="35" fill="none" stroke="url(#hr)" stroke-width="3.5"/>',
             f'<text x="47" y="{64 + o}" font-family="Lato" font-weight="900" font-size="52" text-anchor="middle" fill="{SHADOW}" fill-opacity="0.7">?</text>',
             f'<text x="46" y="{62 + o}" font-family="Lato" font-weight="900" font-size="52" text-anchor="middle" fill="#fff1c4">?</text>']
        write(f"help_{'down' if pressed else 'up'}.svg", 92, 92, "\n".join(b), defs)


def logo_small():
    for pressed in (False, True):
        o = 2 if pressed else 0
        defs = MARK_DEFS + lin("lp", [(0, "#1f3a44", None), (1, "#0b1a22", None)])
        b = ['' if pressed else '<rect x="2" y="6" width="196" height="76" rx="38" fill="#05090c" fill-opacity="0.5"/>',
             f'<rect x="2" y="{3 + o}" width="196" height="76" rx="38" fill="url(#lp)" stroke="{OUTLINE}" stroke-width="3"/>',
             f'<rect x="7" y="{8 + o}" width="186" height="66" rx="33" fill="none" stroke="{GOLD}" stroke-opacity="{0.9 if pressed else 0.6}" stroke-width="2"/>',
             lantern_mark(41, 41 + o, 30),
             f'<text x="80" y="{41 + o}" font-family="Lato" font-weight="900" font-size="19" letter-spacing="2" fill="{HIGHLIGHT}">LANTERN</text>',
             f'<text x="80" y="{62 + o}" font-family="Lato" font-weight="900" font-size="19" letter-spacing="2" fill="{HIGHLIGHT}">REEF</text>',
             f'<text x="136" y="{62 + o}" font-family="Lato" font-size="12" letter-spacing="2" fill="#9fe3d6">GAMES</text>']
        write(f"logo_{'down' if pressed else 'up'}.svg", 200, 84, "\n".join(b), defs)


def reveal_pieces():
    """Pieces of the menu reveal: the gold frame drawn where a button is about to appear, a sparkle, a flourish."""
    b = ['<rect x="6" y="6" width="288" height="68" rx="14" fill="none" stroke="#ffb347" stroke-opacity="0.25" stroke-width="10"/>',
         '<rect x="6" y="6" width="288" height="68" rx="14" fill="none" stroke="#ffe6a0" stroke-opacity="0.9" stroke-width="3"/>',
         '<rect x="14" y="14" width="272" height="52" rx="9" fill="#ffb347" fill-opacity="0.12"/>']
    write("btn_outline.svg", 300, 80, "\n".join(b))
    # a four-point sparkle
    defs = rad("sp", [(0, "#fffbe8", 1), (0.3, "#ffe6a0", 0.6), (1, "#ffe6a0", 0)])
    b = ['<circle cx="40" cy="40" r="30" fill="url(#sp)"/>',
         '<path d="M40,0 L45,35 L80,40 L45,45 L40,80 L35,45 L0,40 L35,35 Z" fill="#fffbe8" fill-opacity="0.9"/>']
    write("sparkle.svg", 80, 80, "\n".join(b), defs)
    # the gold flourish under the title: a line with a centre diamond
    defs = lin("fg", [(0, GOLD, 0), (0.2, GOLD, 1), (0.8, GOLD, 1), (1, GOLD, 0)], 0, 0, 1, 0)
    b = ['<rect x="0" y="10" width="600" height="4" rx="2" fill="url(#fg)"/>',
         f'<path d="M300,0 L312,12 L300,24 L288,12 Z" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="2.5"/>',
         '<circle cx="260" cy="12" r="3" fill="#ffe6a0"/><circle cx="340" cy="12" r="3" fill="#ffe6a0"/>']
    write("flourish.svg", 600, 24, "\n".join(b), defs)


# ---------------------------------------------------------------- intro

JOURNAL_W, JOURNAL_H = 760, 600
STORY = [
    "A monsoon storm broke over the island",
    "in the night. It brought down the only",
    "tunnel into the temple while the rest of",
    "the team was out at the boat landing.",
    "",
    "You are shut in, alone, inside the old",
    "sea temple. The priests knew other ways",
    "out: the floodgate, the drain under the",
    "walls, the cave to the sea.",
    "",
    "Find a way out.",
]


def intro():
    rnd = random.Random(21)
    defs = (lin("iSky", [(0, "#070b12", None), (1, "#1a2430", None)]) +
            lin("iWall", [(0, "#4a3626", None), (1, "#2a1d14", None)]) +
            lin("iFloor", [(0, "#3b2a1e", None), (1, "#120c08", None)]) +
            lin("iTank", [(0, "#e0b04a", None), (0.5, "#b8863b", None), (1, "#6e5238", None)], 0, 0, 1, 0))
    b = [band("url(#iSky)", 0, 720, "#070b12", "#1a2430")]
    b.append(cloud_band(rnd, -20, 180, 16, "#05080e", 0.6))
    # courtyard wall with the collapsed tunnel mouth on the left
    b.append(band("url(#iWall)", 230, 330))
    for r in range(7):
        y = 230 + r * 47
        b.append(f'<line x1="0" y1="{y}" x2="1280" y2="{y}" stroke="{SHADOW}" stroke-width="2"/>')
        for x in range((r % 2) * 40, 1280, 80):
            b.append(f'<line x1="{x}" y1="{y}" x2="{x}" y2="{y + 47}" stroke="{SHADOW}" stroke-width="2"/>')
    b.append(f'<rect x="-160" y="222" width="1600" height="14" fill="{STONE}" stroke="{OUTLINE}" stroke-width="3"/>')
    # tunnel arch filled with fallen rubble
    b.append(f'<path d="M120,560 L120,380 Q240,250 360,380 L360,560 Z" fill="#0d0906" stroke="{OUTLINE}" stroke-width="4"/>')
    b.append(f'<path d="M104,560 L104,376 Q240,228 376,376 L376,560" fill="none" stroke="{LIT_STONE}" stroke-width="10" stroke-opacity="0.7"/>')
    for _ in range(34):
        cx = rnd.uniform(130, 350)
        cy = rnd.uniform(360, 560)
        if cy < 380 and abs(cx - 240) > 90:
            continue
        r = rnd.uniform(14, 34)
        pp = []
        for k in range(6):
            a = k / 6 * 2 * math.pi + rnd.uniform(-0.3, 0.3)
            rr = r * rnd.uniform(0.7, 1.1)
            pp.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr * 0.8))
        col = rnd.choice([STONE, "#5a4230", DARK_STONE, "#7b5c3e"])
        b.append(f'<polygon points="{pts(pp)}" fill="{col}" stroke="{OUTLINE}" stroke-width="2.5"/>')
    # a broken beam across the rubble
    b.append(f'<path d="M118,470 L372,420 L378,438 L124,490 Z" fill="#5b3b22" stroke="{OUTLINE}" stroke-width="3"/>')
    # torch by the tunnel
    b.append(torch(430, 330, 1.1))
    b.append(radial_layers(430, 330, 330, 300, [(0, TORCH, 0.55), (0.45, "#e8762a", 0.16), (1, "#e8762a", 0)]))
    # floor
    b.append(band("url(#iFloor)", 556, 164, bottom="#120c08"))
    b.append(f'<line x1="0" y1="558" x2="1280" y2="558" stroke="{LIT_STONE}" stroke-opacity="0.5" stroke-width="3"/>')
    for i in range(-10, 12):
        b.append(f'<line x1="{640 + i * 70}" y1="558" x2="{640 + i * 170}" y2="720" stroke="{SHADOW}" stroke-width="2"/>')
    # the diver's kit left by the wall: an air tank with its valve, and a mask
    b.append(f'<rect x="226" y="592" width="40" height="104" rx="18" fill="url(#iTank)" stroke="{OUTLINE}" stroke-width="3"/>')
    b.append(f'<rect x="238" y="576" width="16" height="20" rx="3" fill="#8a8a80" stroke="{OUTLINE}" stroke-width="3"/>')
    b.append(f'<circle cx="246" cy="572" r="9" fill="#c0392b" stroke="{OUTLINE}" stroke-width="3"/>')
    b.append(f'<rect x="224" y="628" width="44" height="10" fill="#2a1d14" stroke="{OUTLINE}" stroke-width="2"/>')
    b.append(f'<line x1="236" y1="602" x2="236" y2="686" stroke="#fff3d0" stroke-opacity="0.35" stroke-width="4" stroke-linecap="round"/>')
    b.append(f'<path d="M290,666 Q290,640 318,640 L350,640 Q378,640 378,666 Q378,690 352,690 L344,690 Q334,676 324,690 L316,690 Q290,690 290,666 Z" '
             f'fill="#1f5a5e" stroke="{OUTLINE}" stroke-width="3"/>')
    b.append(f'<path d="M300,664 Q302,650 318,650 L350,650 Q366,650 368,664 Q366,678 350,678 Q334,668 318,678 Q302,678 300,664 Z" '
             f'fill="#9fe3d6" fill-opacity="0.35" stroke="#0b2e3a" stroke-width="2"/>')
    b.append(f'<path d="M290,662 Q262,656 268,680" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>')
    b.append(radial_layers(640, 360, 960, 540, [(0, "#000000", 0), (0.6, "#000000", 0), (1, "#05070a", 0.8)],
                           reach=math.hypot(640 / 960, 360 / 540), clip=(0, 0, 1280, 720), cid="vign"))
    write_wide("intro_bg.svg", "\n".join(b), defs, shade=SHADOW)

    # the field-journal page with the story
    defs = (lin("pp", [(0, "#efe0bb", None), (1, "#d8c291", None)]) +
            rad("pe", [(0, "#000000", 0), (0.7, "#5a3a18", 0), (1, "#5a3a18", 0.35)], r=0.72))
    W, H = JOURNAL_W, JOURNAL_H
    edge = [(14, 18), (220, 10), (460, 16), (746, 8), (754, 210), (748, 440), (752, 588), (500, 594), (250, 586), (8, 592), (16, 340)]
    b = [f'<polygon points="{pts([(x + 6, y + 8) for x, y in edge])}" fill="{SHADOW}" fill-opacity="0.6"/>',
         f'<polygon points="{pts(edge)}" fill="url(#pp)" stroke="#6a4a22" stroke-width="3"/>',
         f'<polygon points="{pts(edge)}" fill="url(#pe)"/>']
    # ruled lines and a margin
    # ruled lines under each written line
    y = 170
    for line in STORY:
        if line:
            b.append(f'<line x1="46" y1="{y + 8}" x2="720" y2="{y + 8}" stroke="#7a9aa8" stroke-opacity="0.3" stroke-width="1.2"/>')
        y += 38 if line else 22
    b.append('<line x1="62" y1="40" x2="62" y2="570" stroke="#b04a3a" stroke-opacity="0.35" stroke-width="1.5"/>')
    # tape on the corners and a water stain
    for x, y, a in ((40, 24, -30), (720, 26, 28)):
        b.append(f'<rect x="{x - 40}" y="{y - 12}" width="80" height="24" transform="rotate({a} {x} {y})" fill="#e8dcc0" fill-opacity="0.7" stroke="#a89878" stroke-width="1"/>')
    b.append(f'<text x="90" y="88" font-family="Lato" font-weight="900" font-size="30" fill="#3a2614">Field journal</text>')
    b.append(f'<text x="92" y="124" font-family="Lato" font-weight="700" font-size="30" fill="#6a4a22">The night of the storm</text>')
    b.append(f'<line x1="90" y1="136" x2="420" y2="136" stroke="#6a4a22" stroke-opacity="0.6" stroke-width="2"/>')
    # 30 units of Lato: a cap height of 21.5, readable on a phone
    y = 170
    for line in STORY:
        if not line:
            y += 22
            continue
        bold = line.startswith("Find")
        b.append(f'<text x="90" y="{y}" font-family="Lato" font-weight="{900 if bold else 400}" font-size="{32 if bold else 30}" '
                 f'fill="{"#6e2a14" if bold else "#2e1e10"}">{line}</text>')
        y += 38
    # underline the last line twice, as a hurried hand would
    b.append(f'<path d="M90,{y - 26} Q200,{y - 30} 318,{y - 25}" fill="none" stroke="#6e2a14" stroke-width="2.5" stroke-linecap="round"/>')
    b.append(f'<path d="M96,{y - 19} Q210,{y - 23} 300,{y - 18}" fill="none" stroke="#6e2a14" stroke-width="2" stroke-linecap="round"/>')
    # a small sketch of the temple gate in the corner
    b.append(f'<path d="M600,120 L600,78 L620,78 L620,62 L640,62 L640,46 L664,46 L664,62 L684,62 L684,78 L704,78 L704,120 Z" '
             f'fill="none" stroke="#3a2614" stroke-opacity="0.55" stroke-width="2"/>')
    b.append(f'<path d="M644,120 L644,92 Q652,84 660,92 L660,120" fill="none" stroke="#3a2614" stroke-opacity="0.55" stroke-width="2"/>')
    write("journal.svg", W, H, "\n".join(b), defs)


# ---------------------------------------------------------------- end

def end():
    rnd = random.Random(31)
    defs = (lin("eSky", [(0, "#2a3f66", None), (0.35, "#8a6a8a", None), (0.62, "#f2a068", None), (0.72, "#ffd08a", None)]) +
            rad("eSun", [(0, "#fff6d8", 1), (0.12, "#ffe2a0", 0.9), (0.4, "#ffb347", 0.35), (1, "#ff8a47", 0)]) +
            lin("eSea", [(0, "#f0b070", None), (0.06, "#5a7a88", None), (0.4, "#145e6a", None), (1, "#0b2e3a", None)]) +
            lin("eIsle", [(0, "#3a2a30", None), (1, "#1a1418", None)]) +
            lin("eBoat", [(0, "#a8804f", None), (1, "#5b3b22", None)]))
    HZ = 470
    b = [band("url(#eSky)", 0, 720, "#2a3f66", "#ffd08a")]
    b.append(f'<circle cx="1040" cy="{HZ}" r="380" fill="url(#eSun)"/>')
    b.append(f'<circle cx="1040" cy="{HZ + 6}" r="52" fill="#fff3d0"/>')
    for _ in range(14):
        cx = rnd.uniform(-50, 1330)
        cy = rnd.uniform(60, 300)
        rx = rnd.uniform(90, 220)
        b.append(f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(rx * 0.12)}" fill="#ffc8a0" fill-opacity="{rnd.uniform(0.15, 0.35):.2f}"/>')
        b.append(f'<ellipse cx="{f(cx + 10)}" cy="{f(cy + rx * 0.1)}" rx="{f(rx * 0.9)}" ry="{f(rx * 0.08)}" fill="#5a4a70" fill-opacity="0.25"/>')
    # the temple island behind, on the left, a torch still burning in its gate
    b.append(f'<path d="M-40,{HZ} Q20,{HZ - 56} 90,{HZ - 66} L300,{HZ - 70} Q380,{HZ - 44} 440,{HZ} Z" fill="url(#eIsle)"/>')
    cx = 190
    for i, wdt in enumerate((320, 260, 200, 140, 84)):
        yb, yt = 60 + i * 28, 88 + i * 28
        b.append(f'<rect x="{cx - wdt / 2}" y="{HZ - yt}" width="{wdt}" height="{yt - yb}" fill="#2e2228" stroke="#1a1418" stroke-width="2"/>')
        b.append(f'<line x1="{cx - wdt / 2 + 4}" y1="{HZ - yt + 3}" x2="{cx + wdt / 2 - 4}" y2="{HZ - yt + 3}" stroke="#c98a70" stroke-opacity="0.35" stroke-width="2"/>')
    b.append(f'<path d="M{cx - 30},{HZ - 200} L{cx},{HZ - 226} L{cx + 30},{HZ - 200} Z" fill="#2e2228"/>')
    b.append(f'<path d="M{cx - 24},{HZ - 60} L{cx + 24},{HZ - 60} L{cx + 12},{HZ - 200} L{cx - 12},{HZ - 200} Z" fill="#3a2c32"/>')
    b.append(f'<path d="M{cx - 9},{HZ - 172} L{cx - 9},{HZ - 186} Q{cx},{HZ - 194} {cx + 9},{HZ - 186} L{cx + 9},{HZ - 172} Z" fill="#ffb347" fill-opacity="0.85"/>')
    b.append(palm(30, HZ - 46, 150, 40, rnd, "#1e1618", "#241a1e"))
    b.append(palm(390, HZ - 20, 120, -30, rnd, "#1e1618", "#241a1e"))
    # sea
    b.append(band("url(#eSea)", HZ, 720 - HZ, bottom="#0b2e3a"))
    b.append(sea_glints(rnd, HZ + 4, 710, 90, "#ffe2a0", 0.45, centre=1040, spread=70))
    b.append(sea_glints(rnd, HZ + 4, 710, 80, "#9fe3d6", 0.2))
    b.append(f'<ellipse cx="200" cy="{HZ + 8}" rx="260" ry="10" fill="#1a1418" fill-opacity="0.35"/>')
    # gulls
    for gx, gy, s in ((1050, 170, 1.0), (1110, 140, 0.7), (990, 206, 0.6)):
        b.append(f'<path d="M{gx - 18 * s},{gy} Q{gx - 9 * s},{gy - 10 * s} {gx},{gy} Q{gx + 9 * s},{gy - 10 * s} {gx + 18 * s},{gy}" '
                 f'fill="none" stroke="#3a2a30" stroke-width="3" stroke-linecap="round"/>')
    write_wide("end_bg.svg", "\n".join(b), defs)

    # the stone tablet behind the texts of the end screen: solid, so the dawn does not show through the texts
    defs = (lin("et", [(0, "#2a1d14", None), (1, "#1c130d", None)]) +
            lin("er", [(0, "#ffe6a0", None), (0.5, GOLD, None), (1, "#8a5e22", None)]) + TITLE_DEFS)
    W, H = 560, 440
    b = [f'<rect x="4" y="10" width="{W - 8}" height="{H - 14}" rx="26" fill="#05090c" fill-opacity="0.3"/>',
         f'<rect x="4" y="4" width="{W - 8}" height="{H - 12}" rx="26" fill="url(#et)" stroke="{OUTLINE}" stroke-width="3"/>',
         f'<rect x="14" y="14" width="{W - 28}" height="{H - 32}" rx="18" fill="none" stroke="url(#er)" stroke-width="3"/>']
    for t, fill, st in ((8, SHADOW, ""), (0, "url(#titleGold)", f' stroke="{OUTLINE}" stroke-width="8" paint-order="stroke" stroke-linejoin="round"')):
        fo = ' fill-opacity="0.6"' if fill == SHADOW else ""
        b.append(f'<text x="{W / 2}" y="{92 + t / 2}" font-family="Lato" font-weight="900" font-size="66" '
                 f'text-anchor="middle" fill="{fill}"{fo}{st}>You escaped!</text>')
    b.append(f'<text x="{W / 2 + 1}" y="150" font-family="Lato" font-weight="700" font-size="30" letter-spacing="2" '
             f'text-anchor="middle" fill="#e6f4ee">Your escape took</text>')
    b.append(f'<path d="M{W / 2 - 170},170 L{W / 2 - 12},170 M{W / 2 + 12},170 L{W / 2 + 170},170" stroke="{GOLD}" stroke-opacity="0.7" stroke-width="2"/>')
    b.append(f'<path d="M{W / 2 - 7},170 L{W / 2},163 L{W / 2 + 7},170 L{W / 2},177 Z" fill="{GOLD}"/>')
    write("end_panel.svg", W, H, "\n".join(b), defs)

    # the team's boat coming in, lower right; drawn apart so the glitter stays under it
    b = ['<g transform="translate(-990 -480)">']
    bx, by = 1132, 652
    b.append(f'<path d="M{bx - 120},{by - 30} L{bx + 130},{by - 30} Q{bx + 110},{by + 10} {bx + 80},{by + 14} L{bx - 96},{by + 14} Z" '
             f'fill="url(#eBoat)" stroke="{OUTLINE}" stroke-width="3"/>')
    b.append(f'<line x1="{bx - 110}" y1="{by - 20}" x2="{bx + 120}" y2="{by - 20}" stroke="{GOLD}" stroke-width="3"/>')
    b.append(f'<rect x="{bx - 30}" y="{by - 70}" width="70" height="40" fill="#d9cbb0" stroke="{OUTLINE}" stroke-width="3"/>')
    b.append(f'<rect x="{bx - 18}" y="{by - 62}" width="20" height="16" fill="#2f8f8c" stroke="{OUTLINE}" stroke-width="2"/>')
    b.append(f'<rect x="{bx + 10}" y="{by - 62}" width="20" height="16" fill="#2f8f8c" stroke="{OUTLINE}" stroke-width="2"/>')
    # a teammate on the deck, waving
    fx = bx - 78
    b.append(f'<path d="M{fx - 9},{by - 30} L{fx - 7},{by - 62} Q{fx},{by - 68} {fx + 7},{by - 62} L{fx + 9},{by - 30} Z" fill="#c0392b" stroke="{OUTLINE}" stroke-width="3"/>')
    b.append(f'<circle cx="{fx}" cy="{by - 74}" r="9" fill="#c98a5a" stroke="{OUTLINE}" stroke-width="3"/>')
    b.append(f'<path d="M{fx + 6},{by - 60} L{fx + 20},{by - 80} L{fx + 26},{by - 96}" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>')
    b.append(f'<path d="M{fx + 6},{by - 60} L{fx + 20},{by - 80} L{fx + 26},{by - 96}" fill="none" stroke="#c98a5a" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>')
    b.append(f'<line x1="{bx + 70}" y1="{by - 30}" x2="{bx + 70}" y2="{by - 150}" stroke="{OUTLINE}" stroke-width="4"/>')
    b.append(f'<path d="M{bx + 72},{by - 148} L{bx + 110},{by - 138} L{bx + 72},{by - 128} Z" fill="#c0392b" stroke="{OUTLINE}" stroke-width="2"/>')
    # the wake ends short of the stage's right edge (wide windows mirror the sea there, not the boat)
    b.append(f'<path d="M{bx - 150},{by + 18} Q{bx - 10},{by + 30} {bx + 128},{by + 20}" fill="none" stroke="#fff3d0" stroke-opacity="0.5" stroke-width="3" stroke-linecap="round"/>')
    b.append("</g>")
    write("end_boat.svg", 290, 210, "\n".join(b), lin("eBoat", [(0, "#a8804f", None), (1, "#5b3b22", None)]))

    # two sets of sun glitter on the water, cross-faded in a loop so the sea twinkles
    for i, seed in enumerate((41, 42)):
        r = random.Random(seed)
        # the glitter goes on over the margins, mirrored at the stage's sides and foot
        body, gdefs = wide.mirror(sea_glints(r, 4, 240, 110, "#fff3d0", 0.7, centre=1040, spread=70), "",
                                  gid=f"eg{i}", box=(0, 0, 1280, 250), area=(wide.X0, 0, wide.W, 370), sides="lrb",
                                  shaded=False, overlap=False)
        out.write(f"art/shell/end_glitter{i + 1}.svg", doc(wide.W, 370, body, gdefs, wide.X0, 0))


def icon():
    """The application icon: the stepped temple between night sky and sea, in a gold-rimmed tile."""
    out.write("art/icon.svg", ICON)


ICON = """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#17202e"/>
      <stop offset="1" stop-color="#2b3550"/>
    </linearGradient>
    <linearGradient id="sea" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#1d7a78"/>
      <stop offset="1" stop-color="#06161d"/>
    </linearGradient>
    <linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#f4d27a"/>
      <stop offset="1" stop-color="#b8863b"/>
    </linearGradient>
    <radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">
      <stop offset="0" stop-color="#ffb347" stop-opacity="0.9"/>
      <stop offset="1" stop-color="#ffb347" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <rect x="8" y="8" width="240" height="240" rx="44" fill="url(#sky)"/>
  <circle cx="128" cy="118" r="70" fill="url(#glow)"/>
  <path d="M60 150 L60 134 L76 134 L76 118 L92 118 L92 102 L108 102 L108 86 L148 86 L148 102 L164 102 L164 118 L180 118 L180 134 L196 134 L196 150 Z" fill="url(#gold)" stroke="#1a120c" stroke-width="5" stroke-linejoin="round"/>
  <path d="M120 150 L120 112 Q128 100 136 112 L136 150 Z" fill="#1a120c"/>
  <path d="M8 150 H248 V204 Q248 248 204 248 H52 Q8 248 8 204 Z" fill="url(#sea)"/>
  <path d="M40 172 Q64 164 88 172 T136 172 T184 172 T224 172" fill="none" stroke="#9fe3d6" stroke-opacity="0.55" stroke-width="5" stroke-linecap="round"/>
  <path d="M56 204 Q80 196 104 204 T152 204 T200 204" fill="none" stroke="#9fe3d6" stroke-opacity="0.35" stroke-width="5" stroke-linecap="round"/>
  <rect x="8" y="8" width="240" height="240" rx="44" fill="none" stroke="#e0b04a" stroke-width="8"/>
</svg>
"""


def main():
    icon()
    boot()
    splash()
    title()
    menu()
    rain("rain_far.svg", wide.W, 240, 188, 5, alpha=(0.1, 0.22), width=(0.8, 1.3), length=(14, 28))
    rain("rain_near.svg", wide.W, 360, 88, 6, alpha=(0.22, 0.42), width=(1.4, 2.2), length=(36, 64))
    flash()
    torch_glow()
    for key, label in (("play", "PLAY"), ("newgame", "NEW GAME"), ("moregames", "MORE GAMES"),
                       ("begin", "BEGIN"), ("playagain", "PLAY AGAIN")):
        plate_button(f"btn_{key}_up.svg", label)
        plate_button(f"btn_{key}_down.svg", label, pressed=True)
    music_toggle()
    help_badge()
    logo_small()
    reveal_pieces()
    intro()
    end()


if __name__ == "__main__":
    main()
