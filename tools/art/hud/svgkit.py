"""SVG helpers for the HUD, the common controls and the items.

Only shapes, gradients and fill-/stroke-opacity: no filters and no group opacity, so that librsvg
rasterizes every picture in one pass.
"""
import math

OUTLINE = "#1a120c"
SHADOW = "#1c130d"
DARK_STONE = "#3b2a1e"
STONE = "#6e5238"
LIT_STONE = "#a8804f"
HIGHLIGHT = "#d9b27a"
GLOW = "#ffb347"
GOLD = "#e0b04a"
BRONZE = "#b8863b"
RIM = "#fff3d0"


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}">'
            f"{d}{body}</svg>\n")


def _stops(stops):
    out = []
    for s in stops:
        o, c = s[0], s[1]
        a = f' stop-opacity="{s[2]}"' if len(s) > 2 else ""
        out.append(f'<stop offset="{o}" stop-color="{c}"{a}/>')
    return "".join(out)


def lin(id_, stops, x1=0, y1=0, x2=0, y2=1, user=False):
    u = ' gradientUnits="userSpaceOnUse"' if user else ""
    return (f'<linearGradient id="{id_}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}"{u}>'
            f"{_stops(stops)}</linearGradient>")


def rad(id_, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False, transform=None):
    u = ' gradientUnits="userSpaceOnUse"' if user else ""
    fxy = ""
    if fx is not None:
        fxy = f' fx="{f(fx)}" fy="{f(fy)}"'
    t = f' gradientTransform="{transform}"' if transform else ""
    return (f'<radialGradient id="{id_}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{fxy}{u}{t}>'
            f"{_stops(stops)}</radialGradient>")


def rotate_pts(points, ang, cx, cy):
    a = math.radians(ang)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def star4(cx, cy, r, thin=0.22):
    """A four-pointed glint."""
    p = []
    for i in range(8):
        a = math.radians(i * 45 - 90)
        rr = r if i % 2 == 0 else r * thin
        p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts(p)


def gear_path(cx, cy, r_tip, r_root, teeth, tip_frac=0.36, root_frac=0.54, phase=0.0):
    """Closed outline of a spur gear (straight-flanked teeth)."""
    step = 2 * math.pi / teeth
    p = []
    for i in range(teeth):
        a0 = phase + i * step
        half_root = step * root_frac / 2
        half_tip = step * tip_frac / 2
        for a, r in ((a0 - half_root, r_root), (a0 - half_tip, r_tip), (a0 + half_tip, r_tip), (a0 + half_root, r_root)):
            p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in p)
    # root arcs between teeth
    return d + " Z"


def spiral_path(cx, cy, r0, r1, turns, start=0.0, steps_per_turn=28):
    n = max(8, int(turns * steps_per_turn))
    out = []
    for i in range(n + 1):
        t = i / n
        a = start + t * turns * 2 * math.pi
        r = r0 + (r1 - r0) * t
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in out)
