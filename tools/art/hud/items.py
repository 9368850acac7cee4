"""The 25 item pictures (and the coconut and the burning torch), each drawn in a 72 x 72 box.

Every drawing returns (defs, body) with gradient ids prefixed by `p`, so that a picture can be embedded
in another file (the pickups lying in the rooms) without id clashes. Light comes from the top left.
"""
import math

from kit import OUTLINE, RIM, f, gear_path, lin, pts, rad, spiral_path

O = f'stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"'
O2 = f'stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"'

STEEL = [(0, "#f4f7f9"), (0.35, "#b9c4cc"), (0.7, "#77848f"), (1, "#454e57")]
WOOD = [(0, "#c89a62"), (0.5, "#8e6238"), (1, "#5a3a1e")]
BRONZE_G = [(0, "#ffe6a0"), (0.3, "#e0b04a"), (0.7, "#a8742c"), (1, "#5e3c14")]
GOLD_G = [(0, "#fff6c8"), (0.25, "#f2cf6a"), (0.6, "#d29a32"), (1, "#7a4a12")]


# --- 1 and 16: the pick axes -------------------------------------------------------------------

def _pick_head(steel_id):
    return (f'<path d="M-6,-27 Q-20,-28 -32,-7 Q-20,-18 -6,-15 Z" fill="url(#{steel_id})" {O}/>'
            f'<path d="M6,-27 Q18,-27 26,-18 L31,-10 L22,-7 Q16,-15 6,-15 Z" fill="url(#{steel_id})" {O}/>'
            f'<path d="M-8,-24 Q-19,-24 -28,-11" fill="none" stroke="{RIM}" stroke-opacity="0.7" stroke-width="1.5" stroke-linecap="round"/>'
            f'<path d="M8,-24 Q17,-24 23,-17" fill="none" stroke="{RIM}" stroke-opacity="0.6" stroke-width="1.5" stroke-linecap="round"/>'
            f'<path d="M29,-10 L22,-8" stroke="#ffffff" stroke-opacity="0.8" stroke-width="1.2"/>')


def _pick(p, broken):
    steel = p + "s"
    wood = p + "w"
    if not broken:
        defs = lin(steel, STEEL, 0, 0, 0.3, 1) + lin(wood, WOOD, 0, 0, 1, 0)
        handle = (f'<rect x="-4.5" y="-16" width="9" height="49" rx="3" fill="url(#{wood})" {O}/>'
                  f'<path d="M-1.5,-10 L-1.5,20 M1.8,-4 L1.8,10" stroke="#3e2812" stroke-opacity="0.55" stroke-width="1"/>'
                  f'<rect x="-5.5" y="19" width="11" height="12" rx="2" fill="#5a3a22" {O2}/>'
                  f'<path d="M-5,22 L5,24 M-5,26 L5,28" stroke="#2a1a0e" stroke-width="1.2"/>'
                  f'<path d="M-3,-14 L-3,17" stroke="{RIM}" stroke-opacity="0.35" stroke-width="1.2"/>')
        eye = (f'<rect x="-7" y="-30" width="14" height="17" rx="2" fill="url(#{steel})" {O}/>'
               f'<path d="M-4,-27 L4,-27" stroke="#ffffff" stroke-opacity="0.7" stroke-width="1.2"/>')
        return defs, f'<g transform="translate(37,38) rotate(38) scale(0.94)">{handle}{_pick_head(steel)}{eye}</g>'
    # rusted through: the pick arm has snapped off at a crack, the adze is chipped, the handle broken short
    rust = [(0, "#e09a62"), (0.35, "#a85a2a"), (0.75, "#6e3516"), (1, "#3e1c0c")]
    defs = (lin(steel, rust, 0, 0, 0.3, 1)
            + lin(wood, [(0, "#a88a66"), (0.5, "#6e5236"), (1, "#3e2c1a")], 0, 0, 1, 0))
    spots = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}"/>' for x, y, r, c in (
        (15, -22, 2.2, "#d2702e"), (-11, -21, 1.6, "#d2702e"), (20, -15, 1.3, "#f08a3a"),
        (2, -23, 1.5, "#5a2810"), (-3, -18, 1.1, "#d2702e"), (10, -19, 1, "#5a2810")))
    stub = (f'<path d="M-4.5,-16 L4.5,-16 L4.5,-2 L2.5,1 L3,4.5 L0.5,2 L-1,6 L-2.5,1.5 L-4.5,3 Z" fill="url(#{wood})" {O}/>'
            f'<path d="M-1,-12 L-1,-1" stroke="#2e2012" stroke-opacity="0.6" stroke-width="1"/>')
    arm = (f'<path d="M-6,-27 Q-11,-27.4 -14.5,-25.6 L-12.5,-22.5 L-15.5,-19.8 L-13.5,-16.6 Q-10,-15.3 -6,-15 Z" fill="url(#{steel})" {O}/>')
    adze = (f'<path d="M6,-27 Q18,-27 26,-18 L27.5,-14 L25,-14.5 L24,-11 L21.5,-12 L22,-7 Q16,-15 6,-15 Z" fill="url(#{steel})" {O}/>'
            f'<path d="M9,-26 L12.5,-21.5 L10.5,-18.5 L13,-16" fill="none" stroke="{OUTLINE}" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/>')
    eye = (f'<rect x="-7" y="-30" width="14" height="17" rx="2" fill="url(#{steel})" {O}/>'
           f'<path d="M-2,-30 L0.5,-25.5 L-1.5,-21.5 L1,-16.5" fill="none" stroke="{OUTLINE}" stroke-width="1.8" stroke-linejoin="round"/>')
    head = f'<g transform="translate(34,40) rotate(-24)">{stub}{arm}{adze}{eye}{spots}</g>'
    # the snapped-off pick point, fallen below the head
    tip = (f'<g transform="translate(15,40) rotate(-8)">'
           f'<path d="M-1,-9 Q-8,-7 -14,2 Q-7,-3 0,-2 L-2,-4.5 Z" fill="url(#{steel})" {O2}/>'
           f'<circle cx="-5" cy="-5" r="1" fill="#d2702e"/></g>')
    # the lower half of the handle, lying apart with its splintered end
    piece = (f'<g transform="translate(45,60) rotate(-70)">'
             f'<path d="M-4.5,-14 L-2.5,-17 L-1,-13 L1,-17.5 L2.5,-13.5 L4.5,-15.5 L4.5,12 Q0,15 -4.5,12 Z" fill="url(#{wood})" {O}/>'
             f'<rect x="-4.5" y="3" width="9" height="3" fill="#2e2012" fill-opacity="0.55"/>'
             f'<path d="M-1.5,-11 L-1.5,1" stroke="#2e2012" stroke-opacity="0.5" stroke-width="1"/></g>')
    return defs, tip + piece + head


def itm1(p):
    return _pick(p, False)


def itm16(p):
    return _pick(p, True)


# --- 2: the cog ----------------------------------------------------------------------------------

def itm2(p):
    g = p + "g"
    h = p + "h"
    defs = (lin(g, [(0, "#a9dcb6"), (0.35, "#5f9e78"), (0.75, "#336b50"), (1, "#1d3f30")], 0, 0, 1, 1)
            + rad(h, [(0, "#e6c27a"), (0.6, "#b8863b"), (1, "#6a4a1e")], 0.4, 0.35, 0.7))
    body = f'<path d="{gear_path(36, 36, 32, 24.5, 8, 0.34, 0.56, phase=-math.pi / 2)}" fill="url(#{g})" {O}/>'
    # worn bronze showing through the verdigris on the tooth tips
    for i in range(8):
        a = -math.pi / 2 + i * math.pi / 4
        x1, y1 = 36 + 30.5 * math.cos(a - 0.12), 36 + 30.5 * math.sin(a - 0.12)
        x2, y2 = 36 + 30.5 * math.cos(a + 0.12), 36 + 30.5 * math.sin(a + 0.12)
        body += (f'<path d="M{f(x1)},{f(y1)} L{f(x2)},{f(y2)}" stroke="#e6c27a" stroke-opacity="0.85" '
                 f'stroke-width="2" stroke-linecap="round"/>')
    body += (f'<circle cx="36" cy="36" r="18" fill="#244c39" fill-opacity="0.55" stroke="{OUTLINE}" stroke-width="1.6"/>'
             f'<circle cx="36" cy="36" r="18" fill="none" stroke="#c7f0d2" stroke-opacity="0.35" stroke-width="1.2" '
             f'stroke-dasharray="28 85" stroke-dashoffset="-50"/>')
    for i in range(4):
        a = math.pi / 4 + i * math.pi / 2
        cx, cy = 36 + 12 * math.cos(a), 36 + 12 * math.sin(a)
        body += f'<circle cx="{f(cx)}" cy="{f(cy)}" r="3.6" fill="#0f1f18" stroke="{OUTLINE}" stroke-width="1.2"/>'
    body += (f'<circle cx="36" cy="36" r="8" fill="url(#{h})" {O2}/>'
             f'<rect x="32.5" y="32.5" width="7" height="7" fill="#120c08"/>'
             f'<path d="M16.3,28.8 A21,21 0 0 1 28.8,16.3" fill="none" stroke="{RIM}" stroke-opacity="0.55" stroke-width="1.8" stroke-linecap="round"/>')
    return defs, body


# --- 3, 4, 5: the gems ---------------------------------------------------------------------------

def itm3(p):
    """Blue pigment stone: a long six-sided gem whose point is rubbed flat like a crayon."""
    a, b, c = p + "a", p + "b", p + "c"
    defs = (lin(a, [(0, "#cfe2ff"), (1, "#7eaaf0")], 0, 0, 1, 0)
            + lin(b, [(0, "#6f9ef0"), (1, "#3a68c8")], 0, 0, 1, 0)
            + lin(c, [(0, "#2f57ad"), (1, "#182f70")], 0, 0, 1, 0))
    # drawn along +x, then turned to lie diagonally
    top = pts([(-27, -10), (14, -10), (26, -3.5), (-30, -3.5)])
    mid = pts([(-30, -3.5), (26, -3.5), (27, 3.5), (-30, 3.5)])
    bot = pts([(-30, 3.5), (27, 3.5), (14, 10), (-27, 10)])
    body = (f'<g transform="translate(36,37) rotate(-38)">'
            f'<polygon points="{pts([(-27,-10),(14,-10),(26,-3.5),(27,3.5),(14,10),(-27,10),(-31,0)])}" fill="#1d3b86" {O}/>'
            f'<polygon points="{top}" fill="url(#{a})"/>'
            f'<polygon points="{mid}" fill="url(#{b})"/>'
            f'<polygon points="{bot}" fill="url(#{c})"/>'
            # the cut back end
            f'<polygon points="{pts([(-27,-10),(-30,-3.5),(-31,0),(-30,3.5),(-27,10),(-24,3.5),(-24,-3.5)])}" fill="#4d7fd8" fill-opacity="0.8"/>'
            f'<path d="M-24,-3.5 L-24,3.5" stroke="#e6f0ff" stroke-opacity="0.5" stroke-width="1"/>'
            # the worn flat tip: chalky and rounded
            f'<path d="M24,-5.5 Q29,0 24.5,5.5 L26.5,3.5 L27,0 L26,-3.5 Z" fill="#c9dcff"/>'
            f'<path d="M14,-10 L26,-3.5 L27,3.5 L14,10" fill="none" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M-27,-10 L14,-10 M-30,-3.5 L26,-3.5 M-30,3.5 L27,3.5" stroke="{OUTLINE}" stroke-opacity="0.45" stroke-width="0.9"/>'
            f'<path d="M-22,-7.5 L10,-7.5" stroke="#ffffff" stroke-opacity="0.85" stroke-width="1.5" stroke-linecap="round"/>'
            f'<path d="M-18,6.5 L4,6.5" stroke="#9fc0ff" stroke-opacity="0.35" stroke-width="1.2"/>'
            f'</g>'
            # pigment dust rubbed off the tip
            f'<circle cx="60" cy="14" r="1.6" fill="#7eaaf0" fill-opacity="0.8"/><circle cx="64" cy="18" r="1.1" fill="#7eaaf0" fill-opacity="0.6"/>'
            f'<circle cx="57" cy="8" r="0.9" fill="#9fc0ff" fill-opacity="0.7"/>')
    return defs, body


def itm4(p):
    """Flat green crystal wedge with a chisel edge."""
    t, s, e = p + "t", p + "s", p + "e"
    defs = (lin(t, [(0, "#c9f7d6"), (0.4, "#5fd08a"), (1, "#1f8a4c")], 0, 0, 1, 1)
            + lin(s, [(0, "#1f8a4c"), (1, "#0d4a28")], 0, 0, 0, 1)
            + lin(e, [(0, "#e8fff0"), (1, "#8fe8b0")], 0, 0, 1, 0))
    outline = [(7, 27), (17, 15), (62, 27), (65, 33), (64, 41), (21, 60), (8, 51)]
    top = [(7, 27), (17, 15), (62, 27), (56, 33), (15, 44)]
    bevel = [(56, 33), (62, 27), (65, 33), (64, 41)]
    side = [(7, 27), (15, 44), (56, 33), (64, 41), (21, 60), (8, 51)]
    body = (f'<polygon points="{pts(outline)}" fill="#0d4a28" {O}/>'
            f'<polygon points="{pts(side)}" fill="url(#{s})"/>'
            f'<polygon points="{pts(top)}" fill="url(#{t})"/>'
            f'<polygon points="{pts(bevel)}" fill="url(#{e})"/>'
            f'<path d="M15,44 L56,33 L64,41 M56,33 L62,27" fill="none" stroke="{OUTLINE}" stroke-opacity="0.5" stroke-width="1"/>'
            f'<path d="M15,44 L21,60" stroke="#0a3a1e" stroke-width="1"/>'
            f'<path d="M62.5,28 L65,33 L64,40.5" fill="none" stroke="#ffffff" stroke-width="1.4" stroke-linecap="round"/>'
            f'<path d="M19,19 L44,25" stroke="#ffffff" stroke-opacity="0.8" stroke-width="1.6" stroke-linecap="round"/>'
            f'<path d="M12,30 L16,39" stroke="#ffffff" stroke-opacity="0.5" stroke-width="1.2" stroke-linecap="round"/>'
            f'<path d="M26,50 L46,44" stroke="#6fe0a0" stroke-opacity="0.45" stroke-width="1.2"/>'
            f'<path d="M30,27 L36,31 L28,34" fill="none" stroke="#e8fff0" stroke-opacity="0.35" stroke-width="0.9"/>')
    return defs, body


def itm5(p):
    """Round amethyst, brilliant cut, seen from above."""
    g = p + "g"
    defs = rad(g, [(0, "#e6ccff"), (0.45, "#a066e0"), (1, "#4a1a80")], 0.38, 0.32, 0.75)
    cx, cy, R, T = 36, 36, 28, 13
    body = f'<circle cx="{cx}" cy="{cy}" r="{R}" fill="url(#{g})" {O}/>'
    tab = [(cx + T * math.cos(math.radians(22.5 + 45 * i)), cy + T * math.sin(math.radians(22.5 + 45 * i))) for i in range(8)]
    gir = [(cx + (R - 1.5) * math.cos(math.radians(45 * i)), cy + (R - 1.5) * math.sin(math.radians(45 * i))) for i in range(8)]
    shades = ["#f0dcff", "#c490f0", "#8a4ad0", "#5e2a9e", "#3e1470", "#5e2a9e", "#9a5ae0", "#d4a8ff"]
    for i in range(8):
        a, b = tab[i - 1], tab[i]
        g0 = gir[i]
        body += f'<polygon points="{pts([a, g0, b])}" fill="{shades[i]}" fill-opacity="0.75"/>'
        g1 = gir[(i + 1) % 8]
        body += f'<polygon points="{pts([b, g0, g1])}" fill="{shades[(i + 4) % 8]}" fill-opacity="0.35"/>'
    body += (f'<polygon points="{pts(tab)}" fill="#b37ff0" stroke="#2a0c4a" stroke-opacity="0.6" stroke-width="1"/>'
             f'<polygon points="{pts(tab[5:8] + tab[0:1])}" fill="#f4e6ff" fill-opacity="0.55"/>')
    for a, b in zip(tab, gir):
        pass
    body += "".join(f'<path d="M{f(tab[i][0])},{f(tab[i][1])} L{f(gir[i][0])},{f(gir[i][1])} L{f(tab[i-1][0])},{f(tab[i-1][1])}" '
                    f'fill="none" stroke="#2a0c4a" stroke-opacity="0.45" stroke-width="0.8"/>' for i in range(8))
    body += (f'<circle cx="{cx}" cy="{cy}" r="{R}" fill="none" {O}/>'
             f'<path d="M14,26 Q19,13 32,9" fill="none" stroke="#ffffff" stroke-opacity="0.75" stroke-width="2" stroke-linecap="round"/>'
             f'<circle cx="30" cy="29" r="2" fill="#ffffff" fill-opacity="0.9"/>')
    return defs, body


# --- 6, 7, 8: the stone disks --------------------------------------------------------------------

def _disk(p, r):
    face, edge = p + "f", p + "e"
    defs = (rad(face, [(0, "#d6d4cc"), (0.55, "#a3a198"), (1, "#6e6c64")], 0.38, 0.32, 0.8)
            + lin(edge, [(0, "#6e6c64"), (1, "#3c3a35")], 0, 0, 0, 1))
    cx, cy = 36, 33 + (32 - r) * 0.12
    th = 2 + r * 0.14
    body = (f'<ellipse cx="{cx}" cy="{f(cy + th)}" rx="{r}" ry="{r}" fill="url(#{edge})" {O}/>'
            f'<circle cx="{cx}" cy="{f(cy)}" r="{r}" fill="url(#{face})" {O}/>'
            f'<circle cx="{cx}" cy="{f(cy)}" r="{f(r - 2.5)}" fill="none" stroke="#5a5850" stroke-opacity="0.6" stroke-width="1.2"/>'
            f'<circle cx="{f(cx + 0.7)}" cy="{f(cy + 0.7)}" r="{f(r - 2.5)}" fill="none" stroke="#f4f2ea" stroke-opacity="0.35" stroke-width="0.8"/>')
    turns = 1.6 + r / 16
    sp = spiral_path(cx, cy, 1.0, r - 5.5, turns, start=-1.2)
    sw = 1.4 + r / 18
    body += (f'<path d="{sp}" fill="none" stroke="#f1efe6" stroke-opacity="0.55" stroke-width="{f(sw)}" '
             f'stroke-linecap="round" transform="translate(0.9,0.9)"/>'
             f'<path d="{sp}" fill="none" stroke="#3e3c36" stroke-width="{f(sw)}" stroke-linecap="round"/>')
    # a few grains and chips
    for dx, dy, rr in ((0.5, -0.45, 0.9), (-0.55, 0.3, 0.7), (0.25, 0.6, 0.8), (-0.3, -0.62, 0.6)):
        body += f'<circle cx="{f(cx + dx * r)}" cy="{f(cy + dy * r)}" r="{f(rr)}" fill="#55534c" fill-opacity="0.5"/>'
    body += (f'<path d="M{f(cx - r * 0.78)},{f(cy - r * 0.35)} A{r - 1.5},{r - 1.5} 0 0 1 {f(cx - r * 0.2)},{f(cy - r * 0.9)}" '
             f'fill="none" stroke="{RIM}" stroke-opacity="0.6" stroke-width="1.5" stroke-linecap="round"/>')
    return defs, body


def itm6(p):
    return _disk(p, 17)


def itm7(p):
    return _disk(p, 24)


def itm8(p):
    return _disk(p, 30)


# --- 9: the dagger -------------------------------------------------------------------------------

def itm9(p):
    bl, gd, gr = p + "b", p + "g", p + "r"
    defs = (lin(bl, BRONZE_G, 0, 0, 1, 0) + lin(gd, GOLD_G, 0, 0, 1, 1)
            + lin(gr, [(0, "#6a3a22"), (1, "#2e1a0e")], 0, 0, 1, 0))
    # wave-shaped blade along -y from the guard: five gentle bends
    L, R = [], []
    n = 20
    for i in range(n + 1):
        t = i / n
        y = -3 - t * 37
        w = 6.6 * (1 - t) ** 0.55 + 0.5
        off = 1.9 * math.sin(t * 2.5 * 2 * math.pi) * (1 - t * 0.5)
        L.append((off - w, y))
        R.append((off + w, y))
    tip = (0.2, -44)
    blade = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in L) + f" L{f(tip[0])},{f(tip[1])} " + \
            " L".join(f"{f(x)},{f(y)}" for x, y in reversed(R)) + " Z"
    ridge = "M" + " L".join(f"{f((l[0] + r[0]) / 2 - 1)},{f(l[1])}" for l, r in zip(L[:-2], R[:-2]))
    hl = "M" + " L".join(f"{f(l[0] + 1.8)},{f(l[1])}" for l in L[1:-4])
    body = (f'<g transform="translate(30,43) rotate(40)">'
            f'<path d="{blade}" fill="url(#{bl})" {O}/>'
            f'<path d="{ridge}" fill="none" stroke="#7a5218" stroke-width="1.3"/>'
            f'<path d="{hl}" fill="none" stroke="#fff6d0" stroke-opacity="0.75" stroke-width="1.1"/>'
            f'<path d="M-14,1 Q-9,-6 0,-4.5 Q9,-6 13,-2 Q10,3.5 0,3.5 Q-9,5 -14,1 Z" fill="url(#{gd})" {O2}/>'
            f'<circle cx="0" cy="-0.5" r="1.8" fill="#c0302a" stroke="#5a1010" stroke-width="0.7"/>'
            f'<path d="M-3.6,3 L3.6,3 L3,20 L-3,20 Z" fill="url(#{gr})" {O2}/>'
            f'<path d="M-3.4,8 L3.3,8 M-3.2,13 L3.1,13" stroke="#e0b04a" stroke-width="1.8"/>'
            f'<circle cx="0" cy="23" r="4.6" fill="url(#{gd})" {O2}/>'
            f'<circle cx="-1.3" cy="21.7" r="1.3" fill="#ffffff" fill-opacity="0.8"/>'
            f'</g>')
    return defs, body


# --- 10: the stick, and the torch it becomes -----------------------------------------------------

def _stick(p):
    bark, tar = p + "k", p + "t"
    defs = (lin(bark, [(0, "#b08656"), (0.5, "#7a5230"), (1, "#43290f")], 0, 0, 1, 0)
            + rad(tar, [(0, "#7a6250"), (0.45, "#3a2a1e"), (1, "#140d08")], 0.32, 0.3, 0.8))
    rag = "M-7.5,-13 C-11,-19 -11.5,-30 -7,-37 Q0,-42 7,-37 C11.5,-30 11,-19 7.5,-13 Q0,-9.5 -7.5,-13 Z"
    body = (f'<g transform="translate(32,47) rotate(36)">'
            # the branch, with a cut twig stub and a knot
            f'<path d="M-3.8,-16 L3.8,-16 L4.6,16 Q5,22 1.5,25 L-2,25 Q-5,22 -4.8,16 Z" fill="url(#{bark})" {O}/>'
            f'<path d="M-4.5,6 Q-9,4 -11,0 L-8.5,-1.5 Q-7,2 -4.4,2 Z" fill="url(#{bark})" {O2}/>'
            f'<ellipse cx="-9.8" cy="-0.8" rx="1.6" ry="1.1" transform="rotate(-35 -9.8 -0.8)" fill="#d8b47e"/>'
            f'<ellipse cx="1" cy="13" rx="1.6" ry="2.4" fill="#3a220e"/>'
            f'<path d="M-1.5,-10 L-2,4 M1.5,16 L1.2,22" stroke="#2e1a0a" stroke-opacity="0.55" stroke-width="1"/>'
            f'<path d="M-2.5,-12 L-3,14" stroke="{RIM}" stroke-opacity="0.3" stroke-width="1.1"/>'
            # the tarred rag wound round the top, its loose end hanging off
            f'<path d="M6,-17 Q12,-14 13,-7 L11,-8 L10.5,-5 L8.5,-7.5 L7,-5 Q6.5,-10 4,-13 Z" fill="#3a2a1e" {O2}/>'
            f'<path d="{rag}" fill="url(#{tar})" {O}/>'
            f'<path d="M-10,-19 Q0,-22 10,-27 M-10.8,-27 Q-1,-30 9,-35" fill="none" stroke="#0c0805" stroke-width="1.6" stroke-linecap="round"/>'
            f'<path d="M-9.5,-21 Q0,-24 10,-29 M-10,-29 Q-1,-32 8,-36.5" fill="none" stroke="#9a7e62" stroke-opacity="0.35" stroke-width="0.9"/>'
            f'<path d="M-6.5,-34 Q-8.5,-27 -6.5,-18" fill="none" stroke="#d8c0a0" stroke-opacity="0.55" stroke-width="1.5" stroke-linecap="round"/>'
            f'<ellipse cx="-3" cy="-31" rx="1.2" ry="2" fill="#ffffff" fill-opacity="0.35"/>'
            f'</g>')
    return defs, body


def itm10(p):
    return _stick(p)


def torch_glow(p):
    """The warm light round the flame, kept apart so that it can flicker."""
    glow = p + "gl"
    return (rad(glow, [(0, "#ffd27a", 0.75), (0.5, "#ffb347", 0.3), (1, "#ff8a1e", 0)], 0.5, 0.5, 0.5),
            f'<circle cx="53" cy="17" r="19" fill="url(#{glow})"/>')


def torch_lit(p, with_glow=True):
    d0, b0 = _stick(p)
    glow, fo, fi = p + "gl", p + "fo", p + "fi"
    defs = d0 + (rad(glow, [(0, "#ffd27a", 0.75), (0.5, "#ffb347", 0.3), (1, "#ff8a1e", 0)], 0.5, 0.5, 0.5)
                 + lin(fo, [(0, "#ffe27a"), (0.6, "#ff8a1e"), (1, "#d8401a")], 0, 0, 0, 1)
                 + lin(fi, [(0, "#ffffff"), (0.5, "#fff2a8"), (1, "#ffc640")], 0, 0, 0, 1))
    # top of the rag lies at about (57, 18) once turned; the flame rises straight up from there
    flame = ((f'<circle cx="53" cy="17" r="19" fill="url(#{glow})"/>' if with_glow else "") +
             f'<path d="M43,24 Q40,14 47,7 Q47,12 50,12 Q49,4 55,0 Q55,7 59,9 Q62,5 61,2 Q68,11 64,21 Q61,28 53,28 Q46,28 43,24 Z" '
             f'fill="url(#{fo})" stroke="#8a2a0e" stroke-width="1.5" stroke-linejoin="round"/>'
             f'<path d="M47,24 Q46,17 51,12 Q52,16 54,16 Q54,10 57,7 Q58,13 60,15 Q62,20 59,24 Q56,27 52,27 Q48,27 47,24 Z" fill="url(#{fi})"/>')
    sparks = (f'<circle cx="41" cy="5" r="1.2" fill="#ffd27a"/><circle cx="66" cy="4" r="0.9" fill="#ffe6a0"/>'
              f'<circle cx="37" cy="13" r="0.8" fill="#ffb347"/>')
    return defs, b0 + flame + sparks


# --- 11, 12, 13: the golden eggs -----------------------------------------------------------------

EGG = "M36,8 C49,8 58,28 58,43 C58,57 48,65 36,65 C24,65 14,57 14,43 C14,28 23,8 36,8 Z"


def _egg(p, kind):
    g, s = p + "g", p + "s"
    defs = (rad(g, [(0, "#fffbe0"), (0.2, "#f8de84"), (0.6, "#d9a23a"), (1, "#7a4a12")], 0.36, 0.3, 0.78)
            + lin(s, [(0, "#ffffff", 0.85), (1, "#ffffff", 0)], 0, 0, 1, 1))
    body = f'<path d="{EGG}" fill="url(#{g})" {O}/>'
    if kind == 0:  # zigzag band
        zz = "M15.5,40 " + " ".join(f"L{f(15.5 + i * 2.56)},{40 + (3.2 if i % 2 else 0) + 2.2 * math.sin(i / 16 * math.pi)}" for i in range(1, 17))
        body += (f'<path d="M15,37 Q36,44 57,37" fill="none" stroke="#7a4a12" stroke-width="1.4"/>'
                 f'<path d="M15.3,47 Q36,54 56.8,47" fill="none" stroke="#7a4a12" stroke-width="1.4"/>'
                 f'<path d="{zz}" fill="none" stroke="#8a5616" stroke-width="1.3" stroke-linejoin="round"/>')
    elif kind == 1:  # band set with three small turquoise stones
        body += (f'<path d="M14.5,41 Q36,50 57.5,41 L57.8,46 Q36,55 14.3,46 Z" fill="#b07a26" stroke="#6a4010" stroke-width="1.2"/>'
                 f'<circle cx="26" cy="47" r="2.4" fill="#3fc4b4" stroke="#0f4a44" stroke-width="0.8"/>'
                 f'<circle cx="36" cy="49" r="2.6" fill="#3fc4b4" stroke="#0f4a44" stroke-width="0.8"/>'
                 f'<circle cx="46" cy="47" r="2.4" fill="#3fc4b4" stroke="#0f4a44" stroke-width="0.8"/>'
                 f'<circle cx="35.3" cy="48.2" r="0.8" fill="#ffffff"/>')
    else:  # two engraved rings with a row of raised beads between them
        body += (f'<path d="M14.3,39 Q36,47 57.7,39" fill="none" stroke="#7a4a12" stroke-width="1.3"/>'
                 f'<path d="M14.6,48.5 Q36,56.5 57.4,48.5" fill="none" stroke="#7a4a12" stroke-width="1.3"/>')
        for i in range(9):
            x = 18 + i * 4.5
            y = 44 + 4.2 * math.sin((x - 14) / 44 * math.pi) - 0.5
            body += (f'<circle cx="{f(x)}" cy="{f(y)}" r="1.5" fill="#f8de84" stroke="#7a4a12" stroke-width="0.7"/>')
    body += (f'<path d="M24,20 Q28,13 34,12" fill="none" stroke="#ffffff" stroke-opacity="0.9" stroke-width="2.5" stroke-linecap="round"/>'
             f'<ellipse cx="27" cy="27" rx="3" ry="5" transform="rotate(25 27 27)" fill="url(#{s})"/>'
             f'<path d="M50,50 Q47,59 38,62" fill="none" stroke="#ffe9a0" stroke-opacity="0.5" stroke-width="1.5" stroke-linecap="round"/>')
    return defs, body


def itm11(p):
    return _egg(p, 0)


def itm12(p):
    return _egg(p, 1)


def itm13(p):
    return _egg(p, 2)


# --- 14: the seed pod ----------------------------------------------------------------------------

def itm14(p):
    """A flat, dry, palm-sized seed pod whose hard rim is sharp as a blade."""
    pod, rim = p + "p", p + "r"
    defs = (rad(pod, [(0, "#c8a46a"), (0.55, "#8e6a3a"), (1, "#4e361a")], 0.38, 0.32, 0.75)
            + lin(rim, [(0, "#f6e8c0"), (0.5, "#c8ac74"), (1, "#7a5e34")], 0, 0, 1, 1))
    shape = "M5,47 C8,30 26,15 50,13 C60,12 67,17 66,25 C64,41 44,57 22,60 C11,61 4,56 5,47 Z"
    inner = "M10,46.5 C13,32 28,20 49,18 C57,17.5 61.5,21 61,26 C59,39 42,52 23,55 C14,56 9.5,52.5 10,46.5 Z"
    body = (f'<path d="M62,17 Q64,9 70,5 L70.5,8 Q66,11 65.5,19 Z" fill="#7a5a30" {O2}/>'
            f'<path d="{shape}" fill="url(#{rim})" {O}/>'
            f'<path d="{inner}" fill="url(#{pod})" stroke="#4a3216" stroke-width="1.2"/>'
            f'<path d="M14,47 C24,38 40,28 57,22" fill="none" stroke="#4a3216" stroke-opacity="0.7" stroke-width="1.1"/>')
    # seeds pressing up through the papery skin, in a row along the seam
    for cx, cy, rx, ry in ((20, 45, 5.6, 4), (30, 39, 6, 4.4), (41, 32.5, 6, 4.4), (51, 26.5, 5.2, 3.8)):
        body += (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" transform="rotate(-32 {cx} {cy})" fill="#a07a44" stroke="#4a3216" stroke-opacity="0.65" stroke-width="0.9"/>'
                 f'<ellipse cx="{cx - 1.4}" cy="{cy - 1.6}" rx="{f(rx * 0.5)}" ry="{f(ry * 0.33)}" transform="rotate(-32 {cx} {cy})" fill="#f0d8a8" fill-opacity="0.6"/>')
    body += (f'<path d="M16,52 Q26,50 34,45 M40,44 Q48,40 55,33" fill="none" stroke="#4a3216" stroke-opacity="0.35" stroke-width="0.9"/>'
             # the sharp rim catches the light along its edge
             f'<path d="M7.5,44 C11,29 27,16.5 50,15" fill="none" stroke="#ffffff" stroke-opacity="0.9" stroke-width="1.2" stroke-linecap="round"/>'
             f'<path d="M63.5,27 C60,42 43,55.5 23,58" fill="none" stroke="#fff4d8" stroke-opacity="0.45" stroke-width="0.9" stroke-linecap="round"/>')
    return defs, body


# --- 15: the poppy -------------------------------------------------------------------------------

def _petal(cx, cy, r, a0, a1, wob=0.08):
    """A rounded petal fan from the flower's heart (cx, cy) spanning the angles a0..a1 (degrees)."""
    pts_ = []
    n = 9
    for i in range(n + 1):
        t = i / n
        a = math.radians(a0 + (a1 - a0) * t)
        rr = r * (0.78 + 0.22 * math.sin(t * math.pi)) * (1 + wob * math.sin(t * 5 * math.pi))
        pts_.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d = f"M{f(cx)},{f(cy)} L" + " ".join(f"{f(x)},{f(y)}" for x, y in pts_[:1])
    for i in range(1, len(pts_)):
        x0, y0 = pts_[i - 1]
        x1, y1 = pts_[i]
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        # bulge the edge outward a little
        dx, dy = mx - cx, my - cy
        l = math.hypot(dx, dy) or 1
        d += f" Q{f(mx + dx / l * 1.6)},{f(my + dy / l * 1.6)} {f(x1)},{f(y1)}"
    return d + " Z"


def itm15(p):
    pe, pd, st = p + "a", p + "b", p + "s"
    defs = (rad(pe, [(0, "#ff9a7a"), (0.45, "#e8342c"), (1, "#9a1016")], 0.5, 0.35, 0.75)
            + rad(pd, [(0, "#c82024"), (1, "#6a080e")], 0.5, 0.5, 0.7)
            + lin(st, [(0, "#8ac060"), (1, "#3d6b2a")], 0, 0, 1, 0))
    cx, cy = 36, 28
    body = (f'<path d="M36,34 Q35,50 28,69" fill="none" stroke="{OUTLINE}" stroke-width="5.5" stroke-linecap="round"/>'
            f'<path d="M36,34 Q35,50 28,69" fill="none" stroke="url(#{st})" stroke-width="2.8" stroke-linecap="round"/>'
            f'<path d="M33,56 Q42,47 53,52 Q44,61 33,56 Z" fill="#5d8c3a" {O2}/>'
            f'<path d="M35,55.5 Q43,52 51,52.5" fill="none" stroke="#b0d880" stroke-opacity="0.6" stroke-width="0.9"/>'
            f'<path d="M{cx},{cy} L{cx},{cy}" />'
            f'<path d="{_petal(cx, cy, 24, 190, 290)}" fill="url(#{pd})" {O}/>'
            f'<path d="{_petal(cx, cy, 24, 250, 350)}" fill="url(#{pd})" {O}/>'
            f'<path d="{_petal(cx, cy + 1, 25, 95, 205)}" fill="url(#{pe})" {O}/>'
            f'<path d="{_petal(cx, cy + 1, 25, -25, 85)}" fill="url(#{pe})" {O}/>'
            f'<path d="M{cx},{cy + 2} Q{cx - 1},{cy + 14} {cx + 1},{cy + 23}" fill="none" stroke="#7a0a10" stroke-opacity="0.7" stroke-width="1.2"/>'
            f'<path d="M20,40 Q26,38 30,33 M52,40 Q46,38 42,33 M22,14 Q27,18 30,24 M50,14 Q45,18 42,24" fill="none" stroke="#7a0a10" stroke-opacity="0.5" stroke-width="1"/>'
            f'<path d="M16,36 Q15,29 19,24" fill="none" stroke="#ffd0c0" stroke-opacity="0.7" stroke-width="1.6" stroke-linecap="round"/>'
            f'<path d="M19,12 Q23,7.5 29,7" fill="none" stroke="#ff8a80" stroke-opacity="0.6" stroke-width="1.4" stroke-linecap="round"/>')
    # the black heart with stamens and the green seed cap
    body += f'<circle cx="{cx}" cy="{cy}" r="7.5" fill="#1a0e10"/>'
    for i in range(16):
        a = i * 2 * math.pi / 16
        body += f'<circle cx="{f(cx + 7.4 * math.cos(a))}" cy="{f(cy + 6.8 * math.sin(a))}" r="1.3" fill="#24121a"/>'
    body += (f'<circle cx="{cx}" cy="{cy}" r="4" fill="#7a9a50" stroke="#1a0e10" stroke-width="0.8"/>'
             f'<path d="M{cx - 3.5},{cy} L{cx + 3.5},{cy} M{cx},{cy - 3.5} L{cx},{cy + 3.5} M{cx - 2.5},{cy - 2.5} L{cx + 2.5},{cy + 2.5} M{cx + 2.5},{cy - 2.5} L{cx - 2.5},{cy + 2.5}" stroke="#2e3a1e" stroke-width="0.7"/>'
             f'<circle cx="{cx - 1.3}" cy="{cy - 1.4}" r="1" fill="#d8f0a0" fill-opacity="0.7"/>')
    return defs, body


# --- 17: the winch crank -------------------------------------------------------------------------

def itm17(p):
    br, gp = p + "b", p + "g"
    defs = lin(br, BRONZE_G, 0, 0, 1, 1) + lin(gp, [(0, "#c89a62"), (0.5, "#8e5a30"), (1, "#4a2a12")], 0, 0, 1, 0)
    body = (  # arm from the socket hub (lower left) to the grip (upper right)
        f'<path d="M17,55 L51,21" stroke="{OUTLINE}" stroke-width="12" stroke-linecap="round"/>'
        f'<path d="M17,55 L51,21" stroke="url(#{br})" stroke-width="7" stroke-linecap="round"/>'
        f'<path d="M16,52 L47,21" stroke="{RIM}" stroke-opacity="0.5" stroke-width="1.4" stroke-linecap="round"/>'
        # the hub with its square socket
        f'<circle cx="17" cy="55" r="11" fill="url(#{br})" {O}/>'
        f'<circle cx="17" cy="55" r="7.5" fill="none" stroke="#6a4418" stroke-width="1.2"/>'
        f'<rect x="13" y="51" width="8" height="8" transform="rotate(20 17 55)" fill="#1a120c"/>'
        f'<path d="M9,49 Q12,45 17,44.5" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="1.5" stroke-linecap="round"/>'
        # the turning grip standing out from the arm
        f'<circle cx="51" cy="21" r="6" fill="url(#{br})" {O2}/>'
        f'<rect x="46" y="3" width="13" height="21" rx="6" transform="rotate(28 52 14)" fill="url(#{gp})" {O}/>'
        f'<path d="M48.5,9 L53,19" transform="rotate(28 52 14) translate(-1,0)" stroke="#ffffff" stroke-opacity="0.55" stroke-width="1.5" stroke-linecap="round"/>'
        f'<ellipse cx="52" cy="14" rx="6.2" ry="2" transform="rotate(28 52 14) translate(0,-9.5)" fill="#b88a58" stroke="#4a2a12" stroke-width="1"/>'
        f'<path d="M44,34 L38,40 M33,45 L29,49" stroke="#6a4418" stroke-opacity="0.6" stroke-width="1"/>')
    return defs, body


# --- 18 - 25: the scarabs ------------------------------------------------------------------------

def _scarab(p, turquoise):
    b, h, leg = p + "b", p + "h", p + "l"
    if turquoise:
        body_g = [(0, "#d8fff4"), (0.3, "#6fdcc8"), (0.7, "#229a8c"), (1, "#0c4a44")]
        trim = "#e0b04a"
        legc = [(0, "#e6c27a"), (1, "#8a5a1a")]
    else:
        body_g = [(0, "#fff8d0"), (0.3, "#f4d070"), (0.7, "#c88a2a"), (1, "#6a3e0e")]
        trim = "#7a4a12"
        legc = [(0, "#c89a4a"), (1, "#5a3a12")]
    defs = (rad(b, body_g, 0.35, 0.25, 0.85) + rad(h, body_g, 0.4, 0.3, 0.9) + lin(leg, legc, 0, 0, 1, 1))
    legs = ""
    # front legs reach forward with toothed shins; middle and back legs reach out and back
    for side in (-1, 1):
        s = side
        for path in (f"M{36 + 9 * s},24 L{36 + 19 * s},20 L{36 + 22 * s},10",
                     f"M{36 + 13 * s},36 L{36 + 25 * s},38 L{36 + 30 * s},48",
                     f"M{36 + 11 * s},50 L{36 + 20 * s},58 L{36 + 22 * s},68"):
            legs += (f'<path d="{path}" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'
                     f'<path d="{path}" fill="none" stroke="url(#{leg})" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"/>')
        legs += (f'<path d="M{36 + 20.5 * s},16 L{36 + 23.5 * s},15.5 M{36 + 21.5 * s},12.5 L{36 + 24.5 * s},12" '
                 f'stroke="{OUTLINE}" stroke-width="1.5" stroke-linecap="round"/>')
    # head shield with its rake of teeth
    head = "M27,17 L28,10 L31,12 L33,7 L36,9.5 L39,7 L41,12 L44,10 L45,17 Q36,21 27,17 Z"
    pron = "M21,27 Q21,16 36,15 Q51,16 51,27 Q51,31 36,31 Q21,31 21,27 Z"
    ely = "M21,31 Q36,28 51,31 Q54,46 47,57 Q41,64 36,64 Q31,64 25,57 Q18,46 21,31 Z"
    body = (legs
            + f'<path d="{head}" fill="url(#{h})" {O2}/>'
            + f'<path d="{ely}" fill="url(#{b})" {O}/>'
            + f'<path d="{pron}" fill="url(#{h})" {O}/>'
            + f'<path d="M36,31 L36,63.5" stroke="{OUTLINE}" stroke-width="1.6"/>'
            + f'<path d="M29,35 Q27,47 31,58 M43,35 Q45,47 41,58" fill="none" stroke="{trim}" stroke-opacity="0.6" stroke-width="1"/>'
            + f'<path d="M24,34 Q22,44 25,52" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="1.8" stroke-linecap="round"/>'
            + f'<path d="M26,21 Q30,17.5 36,17.5" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="1.4" stroke-linecap="round"/>'
            + f'<path d="M22.5,30.8 Q36,32.5 49.5,30.8" fill="none" stroke="{trim}" stroke-width="1.2"/>')
    if turquoise:
        body += f'<path d="{ely}" fill="none" stroke="{trim}" stroke-width="1.1" transform="translate(36,46) scale(0.9) translate(-36,-46)"/>'
    return defs, body


def scarab_gold(p):
    return _scarab(p, False)


def scarab_turquoise(p):
    return _scarab(p, True)


# --- the coconut that stands in the garden niche -------------------------------------------------

def coconut(p):
    g = p + "g"
    defs = rad(g, [(0, "#b07a46"), (0.5, "#7a4a26"), (1, "#3e220e")], 0.35, 0.3, 0.8)
    body = f'<path d="M36,9 C52,9 62,22 62,38 C62,55 50,65 36,65 C21,65 10,55 10,38 C10,22 20,9 36,9 Z" fill="url(#{g})" {O}/>'
    fib = ""
    for i, (x, y, dx, dy) in enumerate(((18, 30, 5, 10), (24, 20, 6, 8), (44, 18, 6, -1), (52, 28, 3, 9), (54, 42, -1, 9),
                                        (20, 46, 6, 8), (32, 52, 7, 5), (44, 50, 6, -5), (28, 38, 6, 6), (40, 34, 6, 5))):
        fib += (f'<path d="M{x},{y} q{dx * 0.5},{dy * 0.3} {dx},{dy}" fill="none" stroke="#2e1808" stroke-opacity="0.55" stroke-width="1.2" stroke-linecap="round"/>'
                f'<path d="M{x + 1.5},{y - 0.5} q{dx * 0.5},{dy * 0.3} {dx},{dy}" fill="none" stroke="#d8a870" stroke-opacity="0.4" stroke-width="0.9" stroke-linecap="round"/>')
    eyes = (f'<ellipse cx="30" cy="21" rx="3" ry="3.6" fill="#2a160a"/>'
            f'<ellipse cx="41" cy="21" rx="3" ry="3.6" fill="#2a160a"/>'
            f'<ellipse cx="35.5" cy="29" rx="3" ry="3.6" fill="#2a160a"/>'
            f'<path d="M30,13 Q35.5,17 41,13" fill="none" stroke="#2e1808" stroke-width="1.2"/>')
    hl = f'<path d="M16,30 Q19,17 30,12" fill="none" stroke="#f0c890" stroke-opacity="0.6" stroke-width="2" stroke-linecap="round"/>'
    return defs, body + fib + eyes + hl


ITEMS = {
    1: itm1, 2: itm2, 3: itm3, 4: itm4, 5: itm5, 6: itm6, 7: itm7, 8: itm8, 9: itm9, 10: itm10,
    11: itm11, 12: itm12, 13: itm13, 14: itm14, 15: itm15, 16: itm16, 17: itm17,
    18: scarab_gold, 19: scarab_gold, 20: scarab_turquoise, 21: scarab_gold, 22: scarab_turquoise,
    23: scarab_gold, 24: scarab_gold, 25: scarab_turquoise,
}


# One visual scale for every item: each picture is fitted so that its larger side is ICON_SIZE of the 72 x 72
# icon, centred. The stick (10) keeps its size: the lit torch's flame is drawn onto its own shape.
ICON_SIZE = 60
# the three stone disks keep their order of size (the sockets they fit are small, medium and large)
SIZE = {6: 46, 7: 53}
# item: the box its picture fills in the 72 x 72 icon as drawn (x, y, w, h), measured with art-raster -b
DRAWN = {
    1: (14, 9, 54, 56), 2: (3, 3, 66, 66), 3: (7, 13, 58, 50), 4: (6, 14, 60, 47), 5: (6, 6, 60, 60),
    6: (17, 16, 38, 42), 7: (10, 9, 52, 56), 8: (4, 2, 64, 69), 9: (10, 8, 50, 58), 10: (14, 11, 47, 59),
    11: (13, 7, 46, 59), 12: (13, 7, 46, 59), 13: (13, 7, 46, 59), 14: (3, 4, 68, 58), 15: (10, 4, 52, 68),
    16: (1, 9, 59, 61), 17: (5, 2, 58, 65), 18: (4, 6, 64, 64), 19: (4, 6, 64, 64), 20: (4, 6, 64, 64),
    21: (4, 6, 64, 64), 22: (4, 6, 64, 64), 23: (4, 6, 64, 64), 24: (4, 6, 64, 64), 25: (4, 6, 64, 64),
}


def fitted(n, body):
    """The body of item n's picture, scaled about its centre to the one icon size."""
    if n == 10 or n not in DRAWN:
        return body
    x, y, w, h = DRAWN[n]
    k = SIZE.get(n, ICON_SIZE) / max(w, h)
    cx, cy = x + w / 2, y + h / 2
    return f'<g transform="translate(36,36) scale({k:.3f}) translate({-cx:.1f},{-cy:.1f})">{body}</g>'

