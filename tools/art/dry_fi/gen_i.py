"""Room "i", the river stair: stair down beside the underground river, aqueduct with the sluice box, wall torches."""
import math

import random

from kit import *  # noqa: F401,F403
from kit.stone import masonry  # noqa: F401

CAVE = (660, 80, 520, 492)          # the river's cavern opening: x, y, w, h (the dark river covers it)
CAVE_SPRING = 230
SLUICE = (832, 112, 176, 150)       # the sluice box on the aqueduct
AQ_Y = (196, 262)                   # aqueduct deck top and bottom
TORCH_L = (620, 170)                # bracket centres
TORCH_R = (1230, 170)
DOWN = (440, 450)

LIGHT = lighting([(620, 150, 520, 0.8), (1230, 150, 420, 0.7), (64, 300, 220, 0.35), (920, 420, 380, 0.25)],
                 ambient=0.26, vig=0.9)


def cave_path(dx=0, dy=0):
    x, y, w, h = CAVE
    x, y, sp = x + dx, y + dy, CAVE_SPRING + dy
    return f"M{x},{y + h} L{x},{sp} Q{x + 6},{y} {x + w / 2},{y} Q{x + w - 6},{y} {x + w},{sp} L{x + w},{y + h} Z"


def background():
    s = Svg(1280, 720).widen("stone", seed="i", base="#5a4330")
    rng = random.Random("i_bg")
    s.add(masonry(s, 0, 0, 1280, 720, 14, rng, base="#62492f", light=LIGHT, cols=(5, 10)))
    # the cavern: rock, the tunnel the river comes from, the water, the aqueduct
    x, y, w, h = CAVE
    rock = s.lin("rock", 0, 0, 0, 1, [(0, "#1e1610"), (1, "#3a2c20")])
    s.defn(f'<clipPath id="cave"><path d="{cave_path()}"/></clipPath>')
    s.add('<g clip-path="url(#cave)">')
    s.add(path(cave_path(), rock))
    for _ in range(40):
        rx, ry = rng.uniform(x + 10, x + w - 10), rng.uniform(y + 40, 330)
        r = rng.uniform(14, 40)
        s.add(ellipse(rx, ry, r, r * 0.6, shade("#5a4330", LIGHT(rx, ry) * 0.8), extra=fo(0.6)))
    s.add(path(f"M{x + 160},{340} L{x + 160},{300} Q{x + 260},{236} {x + 360},{300} L{x + 360},{340} Z", "#050302"))
    s.add(path(f"M{x + 160},{340} L{x + 160},{300} Q{x + 260},{236} {x + 360},{300} L{x + 360},{340}", stroke="#5a4330", sw=8))
    water = s.lin("water", 0, 0, 0, 1, [(0, "#0b2e3a"), (0.4, "#145e6a"), (1, "#0b2e3a")])
    s.add(poly([(x + 150, 340), (x + 370, 340), (x + w, 470), (x + w, y + h), (x, y + h), (x, 470)], water))
    for k in range(16):    # current lines fanning out toward the viewer
        t = k / 15
        x0 = x + 160 + 200 * t
        x1 = x - 40 + (w + 80) * t
        s.add(path(f"M{x0:.0f},{345} Q{(x0 + x1) / 2 + 20:.0f},{450} {x1:.0f},{y + h}", stroke="#2f8f8c", sw=2 + 2 * abs(t - 0.5),
                   extra=so(0.35)))
    for _ in range(26):
        gx, gy = rng.uniform(x + 40, x + w - 40), rng.uniform(380, 560)
        s.add(ellipse(gx, gy, rng.uniform(10, 28), 2, "#9fe3d6", extra=fo(rng.uniform(0.15, 0.35))))
    s.add(glow_pool(s, "refl", 640, 470, 170, GLOW, 0.25))
    s.add(glow_pool(s, "refr", 1180, 470, 150, GLOW, 0.2))
    # the aqueduct across the river, carrying the pipes to the sluice box
    top, bot = AQ_Y
    s.add(rect(x - 10, top, w + 20, bot - top, shade("#7a5c3e", 0.8), stroke=OUTLINE, sw=3))
    s.add(rect(x - 10, top, w + 20, 8, HIGH, extra=fo(0.4)))
    for bx in range(x + 10, x + w, 64):
        s.add(line(bx, top + 10, bx, bot, SHADOW, 2, so(0.5)))
    for px in (x + 90, x + w - 90):     # piers into the water
        s.add(rect(px - 26, bot, 52, 250, shade("#6a4f36", 0.6), stroke=OUTLINE, sw=3))
        s.add(ellipse(px, 500 + (px - x) * 0.02, 44, 8, "#9fe3d6", extra=fo(0.25)))
    pipe = s.lin("pipe", 0, 0, 0, 1, [(0, "#f0c866"), (0.5, BRONZE), (1, "#5e4019")])
    s.add(rect(x - 10, top - 24, SLUICE[0] - x + 20, 18, pipe, stroke=OUTLINE, sw=2.5))
    s.add(rect(SLUICE[0] + SLUICE[2] - 10, top - 24, x + w - SLUICE[0] - SLUICE[2] + 20, 18, pipe, stroke=OUTLINE, sw=2.5))
    s.add('</g>')
    s.add(path(cave_path(), "none", "#4e3a29", 16))
    s.add(path(cave_path(), "none", HIGH, 2, so(0.25)))
    # the pier between the stair and the river, and the right wall
    s.add(rect(580, 60, 80, 512, shade("#7a5c3e", 0.75), stroke=OUTLINE, sw=3))
    for yy in range(100, 572, 48):
        s.add(line(580, yy, 660, yy, SHADOW, 3, so(0.6)))
    # doorway to the gatehouse
    s.add(path("M4,430 L4,210 Q65,140 126,210 L126,430 Z", "#0e0906"))
    s.add(path("M4,430 L4,210 Q65,140 126,210 L126,430", stroke="#8a6a48", sw=10))
    # the landing: flagstones in front of the door and the stair head
    for r, (y0, y1) in enumerate([(430, 452), (452, 480), (480, 516), (516, 562), (562, 620), (620, 720)]):
        for k in range(-2, 9):
            off = 45 if r % 2 else 0
            a_, b_ = k * 90 + off, k * 90 + 90 + off
            q = [(a_ + 2, y0 + 1), (b_ - 2, y0 + 1), (b_ - 2, y1 - 2), (a_ + 2, y1 - 2)]
            if q[0][0] > 580:
                continue
            q = [(min(px, 580), py) for px, py in q]
            t = rng.uniform(-0.2, 0.15)
            c = mix("#6e5238", HIGH, t) if t > 0 else mix("#6e5238", SHADOW, -t)
            s.add(poly(q, shade(c, LIGHT((q[0][0] + q[1][0]) / 2, (y0 + y1) / 2) * 0.95)))
    # the stair going down beside the river, away from the viewer, to the idol hall
    near_y, far_y = 600, 330
    nx0, nx1, fx0, fx1 = 250, 560, 380, 500
    s.add(poly([(nx0 - 20, near_y), (fx0 - 10, far_y), (fx1 + 10, far_y), (nx1 + 20, near_y)], "#120b07"))
    steps = 12
    for k in range(steps, -1, -1):
        t = k / steps
        yy = far_y + (near_y - far_y) * t ** 1.3
        x0_ = fx0 + (nx0 - fx0) * t
        x1_ = fx1 + (nx1 - fx1) * t
        rise = 5 + 14 * t
        s.add(rect(x0_, yy - rise, x1_ - x0_, rise, shade("#7a5c3e", 0.15 + 0.7 * t)))
        s.add(line(x0_, yy - rise, x1_, yy - rise, HIGH, 1 + 1.5 * t, so(0.15 + 0.45 * t)))
    for side in (0, 1):        # the stair's parapets
        xa, xb = (nx0, fx0) if side == 0 else (nx1, fx1)
        d = -1 if side == 0 else 1
        s.add(poly([(xa + d * 4, near_y + 20), (xb + d * 2, far_y), (xb + d * 14, far_y - 6), (xa + d * 40, near_y - 10)],
                   shade("#7a5c3e", 0.6), OUTLINE, 3))
        s.add(line(xb + d * 14, far_y - 6, xa + d * 40, near_y - 10, HIGH, 2, so(0.45)))
    s.add(path(f"M{fx0},{far_y} L{fx0},{far_y - 60} Q440,{far_y - 110} {fx1},{far_y - 60} L{fx1},{far_y} Z", "#000000"))
    s.add(path(f"M{fx0 - 8},{far_y} L{fx0 - 8},{far_y - 62} Q440,{far_y - 124} {fx1 + 8},{far_y - 62} L{fx1 + 8},{far_y}",
               stroke="#8a6a48", sw=10))
    # torch brackets (the torches themselves are separate)
    for tx, ty in (TORCH_L, TORCH_R):
        s.add(rect(tx - 22, ty + 36, 44, 14, BRONZE, 4, OUTLINE, 2.5))
        s.add(rect(tx - 6, ty + 46, 12, 36, "#4a3220", stroke=OUTLINE, sw=2))
    return s


def river_dark():
    x, y, w, h = CAVE
    s = Svg(w, h)
    s.add(path(cave_path(-x, -y), "#020101"))
    # the dark is not empty: the aqueduct's deck and the sluice box against it, the river's faint shimmer, a
    # few glints of wet stone, rimmed where the doorway's little light reaches
    # solid shapes a shade off the dark, each with a rim of the stair's light on its upper left edge
    def shape(d, body, strength):
        s.add(path(d, "#b07a44", extra=fo(strength)))
        s.add(f'<path d="{d}" fill="{body}" transform="translate(3 2.5)"/>')
    a0, a1 = AQ_Y[0] - y, AQ_Y[1] - y
    shape(f"M6,{a0} H{w - 6} V{a1} H6 Z", "#120c09", 0.55)
    for px in range(60, w, 120):
        shape(f"M{px - 4},{a1} L{px - 18},{h - 80} L{px + 58},{h - 80} L{px + 44},{a1} Z", "#0c0806", 0.35)
    sx, sy, sw_, sh = SLUICE
    shape(f"M{sx - x + 6},{sy - y + 6} h{sw_ - 12} v{sh - 12} h{-(sw_ - 12)} Z", "#1a120d", 0.7)
    for k in range(4):
        yy = h - 70 + k * 16
        s.add(path(f"M{40 + k * 30},{yy} Q{w / 2},{yy - 8} {w - 40 - k * 30},{yy}", stroke="#2f5a66", sw=2, extra=so(0.3 - k * 0.05)))
    rng = random.Random("i_glints")
    for _ in range(12):
        s.add(circle(rng.uniform(30, w - 30), rng.uniform(60, h - 100), rng.uniform(1, 2), "#c8a070", extra=fo(0.35)))
    return s


def river_lit():
    """Lit water: warm torch reflections and bright glints on the current (over the water only)."""
    x, y, w, h = CAVE
    s = Svg(w, h - 300)
    rng = random.Random("river_lit")
    for _ in range(16):
        gx, gy = rng.uniform(60, w - 60), rng.uniform(30, h - 320)
        s.add(path(f"M{gx - 18:.0f},{gy:.0f} q9,-3 18,0 t18,0", stroke=rng.choice(["#9fe3d6", "#9fe3d6", "#ffd27a"]), sw=2,
                   extra=so(rng.uniform(0.3, 0.6))))
    return s


def torch(burning=False):
    """A wall torch: a tapered wooden haft and a tarred rag wound round its top, flaring out to a ragged,
    charred end (a rounded head with stripes read as a microphone)."""
    s = Svg(80, 150)
    s.add(path("M35,148 L31,66 L49,66 L45,148 Z", "#5a3820", OUTLINE, 2.5))
    s.add(path("M37,146 L34,68 L38,68 L40,146 Z", HIGH, extra=fo(0.25)))
    tar = "#2a1a10" if not burning else "#3a1a08"
    top = [(21, 42), (25, 37), (29, 40), (33, 34), (38, 39), (42, 36), (47, 40), (52, 35), (55, 39), (59, 41)]
    s.add(poly(top + [(56, 58), (50, 72), (30, 72), (24, 58)], tar, OUTLINE, 3))
    # the rag's turns, wound slantwise, and a frayed end hanging loose
    for k in range(3):
        y0 = 46 + k * 9
        s.add(path(f"M{24 + k * 1.5},{y0 + 6} L{56 - k * 1.5},{y0 - 2}", stroke="#4a3422", sw=3, extra=so(0.9)))
        s.add(path(f"M{24 + k * 1.5},{y0 + 8.5} L{56 - k * 1.5},{y0 + 0.5}", stroke="#140c07", sw=1.5, extra=so(0.8)))
    s.add(poly([(50, 64), (60, 80), (56, 82), (47, 70)], tar, OUTLINE, 2))
    s.add(path("M40,72 L40,78", stroke="#140c07", sw=2))
    # the charred end: blackened, flecked with ash
    s.add(poly(top + [(58, 42), (22, 42)], "#120a06" if not burning else "#ff8a1f", extra=fo(0.9 if not burning else 0.8)))
    if not burning:
        for x, y in ((28, 40), (37, 39), (46, 40), (53, 39)):
            s.add(circle(x, y, 1.6, "#6a6058", extra=fo(0.8)))
    return s


def torch_flame():
    s = Svg(90, 120)
    s.add(glow_pool(s, "fg", 45, 80, 45, GLOW, 0.6))
    s.add(flame(s, "tf", 45, 112, 40, 104))
    return s


def torch_glow():
    s = Svg(400, 400)
    s.add(glow_pool(s, "big", 200, 200, 200, GLOW, 0.3))
    return s


def sluice_box():
    x, y, w, h = SLUICE
    s = Svg(w, h)
    s.add(ellipse(w / 2, h - 6, w * 0.55, 8, SHADOW, extra=fo(0.6)))
    body = s.lin("sb", 0, 0, 1, 0, [(0, "#4a3626"), (0.5, "#8a6a48"), (1, "#4a3626")])
    s.add(rect(8, 24, w - 16, h - 34, body, 6, OUTLINE, 3))
    s.add(poly([(2, 28), (16, 6), (w - 16, 6), (w - 2, 28)], shade("#8a6a48", 0.9), OUTLINE, 3))
    s.add(line(16, 8, w - 16, 8, HIGH, 2, so(0.6)))
    # bronze hatch showing a glimpse of the pipe wall inside
    s.add(rect(30, 40, w - 60, h - 70, "#1a120c", 6, GOLD, 3))
    pipe = s.lin("sp", 0, 0, 0, 1, [(0, "#f0c866"), (1, "#6b4a1e")])
    s.add(path(f"M36,{h / 2 + 4} L{w / 2 - 10},{h / 2 + 4} Q{w / 2},{h / 2 + 4} {w / 2},{h / 2 - 10} L{w / 2},56 M{w / 2},{h / 2 + 4} "
               f"L{w - 36},{h / 2 + 4}", stroke="#6b4a1e", sw=12))
    s.add(path(f"M36,{h / 2 + 4} L{w / 2 - 10},{h / 2 + 4} Q{w / 2},{h / 2 + 4} {w / 2},{h / 2 - 10} L{w / 2},56 M{w / 2},{h / 2 + 4} "
               f"L{w - 36},{h / 2 + 4}", stroke="#e0b04a", sw=5))
    for cx in (44, w - 44):
        s.add(circle(cx, 48, 4, GOLD, OUTLINE, 1.5))
        s.add(circle(cx, h - 38, 4, GOLD, OUTLINE, 1.5))
    s.add(rect(w / 2 - 14, h - 22, 28, 12, BRONZE, 3, OUTLINE, 2))   # the sluice outlet
    return s


def build():
    return {"bg": background().save("rooms/i/river_stair.svg"),
            "dark": river_dark().save("rooms/i/river_dark.svg"),
            "lit": river_lit().save("rooms/i/river_lit.svg"),
            "torch": torch().save("rooms/i/torch_cold.svg"),
            "torchLit": torch(True).save("rooms/i/torch_burning.svg"),
            "flame": torch_flame().save("rooms/i/torch_flame.svg"),
            "glow": torch_glow().save("rooms/i/torch_glow.svg"),
            "sluice": sluice_box().save("rooms/i/sluice_box.svg")}


if __name__ == "__main__":
    print(build())
