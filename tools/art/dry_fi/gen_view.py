"""Close-up view "riverPuzzle": the pipe wall inside the sluice box, its fixed stubs, the niche, plate and lever."""
import random

from kit import *  # noqa: F401,F403
from kit.stone import masonry  # noqa: F401

PANEL = (80, 60, 1120, 500)
CELL = 100
GRID = (300, 140)                 # top-left of the 5 x 3 grid
NICHE = (880, 350, 200, 190)
PLATE = (870, 342, 220, 206)
AXE = (1000, 452)                 # centre of the pick axe pickup
LEVER = (1146, 410)               # lever pivot
SPOUT_X = 906

# position-1 look of every segment: (kind, rotation of the base picture); bases: elbow N-E, tee W-E-S, straight W-E
SEGMENTS = [("elbow", 270), ("elbow", 0), ("tee", 0), ("elbow", 270), ("elbow", 0),
            ("straight", 0), ("tee", 0), ("tee", 180), ("straight", 0), ("straight", 0),
            ("elbow", 180), ("straight", 90), ("elbow", 90), ("tee", 0), ("elbow", 180)]
# fixed stubs: (cell index, side)
STUBS = [(0, "N"), (1, "N"), (3, "N"), (4, "N"), (0, "W"), (5, "W"), (10, "W"), (4, "E"), (9, "E"),
         (10, "S"), (11, "S"), (12, "S"), (13, "S"), (14, "S")]
INLET = (5, "W")
OUTLET = (9, "E")

PIPE_W = 30


def cell_centre(i):
    return GRID[0] + CELL * (i % 5) + CELL / 2, GRID[1] + CELL * (i // 5) + CELL / 2


def pipe_stroke(s, d, width=PIPE_W):
    g = s.lin("pipeg", 0, 0, 1, 1, [(0, "#f0c866"), (0.5, BRONZE), (1, "#7a5420")])
    return (path(d, stroke=OUTLINE, sw=width + 6) + path(d, stroke="#8a5e22", sw=width)
            + path(d, stroke=BRONZE, sw=width - 10) + path(d, stroke="#f6d77a", sw=5, extra=so(0.8)))


def flange(x, y, vertical, color=BRONZE):
    """A collar across a pipe end at (x, y); vertical = the pipe runs up-down."""
    w, h = (PIPE_W + 12, 10) if vertical else (10, PIPE_W + 12)
    return rect(x - w / 2, y - h / 2, w, h, color, 2, OUTLINE, 2.5) + rect(x - w / 2 + 2, y - h / 2 + 2, w - 4, 3, "#f6d77a", extra=fo(0.6))


def wall():
    x0, y0, w, h = PANEL
    s = Svg(w, h)
    rng = random.Random("v_river")
    L = lighting([(640 - x0, 60, 700, 0.55), (1000 - x0, 300, 300, 0.2)], ambient=0.45, w=w, h=h, vig=0.5)
    s.add(masonry(s, 0, 0, w, h, 8, rng, base="#6a4f36", light=L, cols=(6, 12)))
    s.add(rect(0, 0, w, h, "none", 14, OUTLINE, 6))
    s.add(rect(4, 4, w - 8, h - 8, "none", 12, GOLD, 2, so(0.35)))
    # the grid's recess
    gx, gy = GRID[0] - x0, GRID[1] - y0
    s.add(rect(gx - 10, gy - 10, 5 * CELL + 20, 3 * CELL + 20, "#1c130d", 8, OUTLINE, 3))
    # river intake at the left: water behind a grille feeding the inlet pipe
    ix, iy = 24, 220
    s.add(path(f"M{ix},{iy + 120} L{ix},{iy + 30} Q{ix + 70},{iy - 30} {ix + 140},{iy + 30} L{ix + 140},{iy + 120} Z", "#06161d", OUTLINE, 4))
    water = s.lin("iw", 0, 0, 0, 1, [(0, "#2f8f8c"), (1, "#0b2e3a")])
    s.add(rect(ix + 4, iy + 70, 132, 46, water))
    s.add(path(f"M{ix + 14},{iy + 80} q12,-6 24,0 t24,0 t24,0 t24,0", stroke="#9fe3d6", sw=2, extra=so(0.6)))
    for k in range(6):
        s.add(line(ix + 16 + k * 22, iy + 10, ix + 16 + k * 22, iy + 118, "#3a2a1c", 5))
    s.add(path(f"M{ix},{iy + 30} Q{ix + 70},{iy - 30} {ix + 140},{iy + 30}", stroke="#8a6a48", sw=10))
    # the slot the sluice plate rises into (behind the outlet pipe)
    s.add(rect(PLATE[0] - x0 - 4, PLATE[1] - y0 - 52, PLATE[2] + 8, 46, "#1c130d", 4, OUTLINE, 2))
    s.add(rect(PLATE[0] - x0 + 4, PLATE[1] - y0 - 44, PLATE[2] - 8, 30, "#0b0705", 3))
    # stubs
    for cell, side in STUBS:
        cx, cy = cell_centre(cell)
        cx, cy = cx - x0, cy - y0
        ex, ey = {"N": (cx, cy - CELL / 2), "S": (cx, cy + CELL / 2), "W": (cx - CELL / 2, cy), "E": (cx + CELL / 2, cy)}[side]
        dx, dy = {"N": (0, -1), "S": (0, 1), "W": (-1, 0), "E": (1, 0)}[side]
        vertical = side in "NS"
        if (cell, side) == INLET:
            far = (ix + 140, ey)
            s.add(pipe_stroke(s, f"M{far[0]},{far[1]} L{ex - 4},{ey}"))
            s.add(flange(ix + 150, ey, False))
        elif (cell, side) == OUTLET:
            nx = NICHE[0] - x0
            s.add(pipe_stroke(s, f"M{ex + 4},{ey} L{SPOUT_X - x0 - 18},{ey} Q{SPOUT_X - x0},{ey} {SPOUT_X - x0},{ey + 18} L{SPOUT_X - x0},{NICHE[1] - y0 - 4}"))
            s.add(flange(SPOUT_X - x0, NICHE[1] - y0 - 10, True))
        else:
            ln = 34
            s.add(pipe_stroke(s, f"M{ex - dx * 4},{ey - dy * 4} L{ex + dx * ln},{ey + dy * ln}"))
            # the stub goes into the wall through a bracket
            bx, by = ex + dx * (ln + 6), ey + dy * (ln + 6)
            s.add(circle(bx, by, 20, "#2a1d13", OUTLINE, 3) if False else
                  rect(bx - (26 if vertical else 8), by - (8 if vertical else 26), 52 if vertical else 16, 16 if vertical else 52,
                       "#4a3626", 4, OUTLINE, 3))
        s.add(flange(ex + dx * 8, ey + dy * 8, vertical, GOLD))
    # the niche behind the sluice plate, with a drain at its foot
    nx, ny, nw, nh = NICHE
    nx, ny = nx - x0, ny - y0
    ng = s.rad("niche", nx + nw / 2, ny + nh / 2, nw * 0.7, [(0, "#3a2a1e"), (1, "#120b07")])
    s.add(rect(nx - 14, ny - 14, nw + 28, nh + 28, shade("#7a5c3e", 0.8), 8, OUTLINE, 3))
    s.add(rect(nx, ny, nw, nh, ng, 6, OUTLINE, 3))
    s.add(rect(nx, ny + nh - 26, nw, 26, "#2a1d13"))
    s.add(rect(SPOUT_X - x0 - 22, ny + nh - 22, 44, 14, "#0b0705", 3))
    for k in range(4):
        s.add(line(SPOUT_X - x0 - 16 + k * 10, ny + nh - 22, SPOUT_X - x0 - 16 + k * 10, ny + nh - 8, "#6b4a1e", 2))
    # the lever's mount
    lx, ly = LEVER[0] - x0, LEVER[1] - y0
    s.add(rect(lx - 22, ly - 130, 44, 260, "#2a1d13", 12, OUTLINE, 3))
    s.add(rect(lx - 6, ly - 120, 12, 240, "#0b0705", 6))
    s.add(path(f"M{lx},{ly - 150} l-10,14 h20 z", GOLD, OUTLINE, 2))
    s.add(path(f"M{lx},{ly + 150} l-10,-14 h20 z", GOLD, OUTLINE, 2))
    return s


def tile():
    s = Svg(CELL, CELL)
    g = s.lin("tile", 0, 0, 1, 1, [(0, "#8a6a48"), (1, "#4a3626")])
    s.add(rect(3, 3, CELL - 6, CELL - 6, g, 8, OUTLINE, 3))
    s.add(rect(8, 8, CELL - 16, CELL - 16, "#5a4330", 6, SHADOW, 1.5, so(0.6)))
    s.add(line(10, 6, CELL - 10, 6, HIGH, 2, so(0.5)))
    for cx, cy in ((14, 14), (CELL - 14, 14), (14, CELL - 14), (CELL - 14, CELL - 14)):
        s.add(circle(cx, cy, 3.5, "#2a1d13"))
    return s


def piece(kind):
    """A pipe piece in its base orientation: elbow N-E, tee W-E-S, straight W-E; ends at the cell's edge centres."""
    s = Svg(CELL, CELL)
    c = CELL / 2
    if kind == "elbow":
        d = f"M{c},0 L{c},{c - 22} Q{c},{c} {c + 22},{c} L{CELL},{c}"
        ends = [(c, 6, True), (CELL - 6, c, False)]
    elif kind == "tee":
        d = f"M0,{c} L{CELL},{c} M{c},{c} L{c},{CELL}"
        ends = [(6, c, False), (CELL - 6, c, False), (c, CELL - 6, True)]
    else:
        d = f"M0,{c} L{CELL},{c}"
        ends = [(6, c, False), (CELL - 6, c, False)]
    s.add(pipe_stroke(s, d))
    if kind == "tee":
        s.add(circle(c, c, 12, BRONZE, OUTLINE, 2.5))
        s.add(circle(c, c, 4, "#f6d77a"))
    for x, y, v in ends:
        s.add(flange(x, y, v, GOLD))
    return s


def plate(raised=False):
    x, y, w, h = PLATE
    if raised:
        s = Svg(w, 50)
        g = s.lin("pl", 0, 0, 0, 1, [(0, "#5e4019"), (1, "#c8923e")])
        s.add(rect(0, 0, w, 46, g, 4, OUTLINE, 3))
        s.add(rect(w / 2 - 20, 26, 40, 14, "#3a2a10", 6, OUTLINE, 2))
        return s
    s = Svg(w, h)
    g = s.lin("pl", 0, 0, 1, 0, [(0, "#5e4019"), (0.4, "#c8923e"), (0.6, "#e0b04a"), (1, "#5e4019")])
    s.add(rect(0, 0, w, h, g, 6, OUTLINE, 4))
    for k in range(1, 4):
        s.add(line(8, k * h / 4, w - 8, k * h / 4, "#5e4019", 3))
        s.add(line(8, k * h / 4 + 3, w - 8, k * h / 4 + 3, "#f6d77a", 1.5, so(0.5)))
    for cx in (14, w - 14):
        for cy in (14, h - 14):
            s.add(circle(cx, cy, 5, "#f6d77a", OUTLINE, 1.5))
    s.add(path(f"M{w / 2 - 34},{h / 2 + 6} q17,-20 34,0 t34,0", stroke="#3a2a10", sw=6))
    s.add(rect(w / 2 - 24, h - 34, 48, 18, "#3a2a10", 8, OUTLINE, 2))
    return s


def water():
    nx, ny, nw, nh = NICHE
    s = Svg(60, nh + 10)
    g = s.lin("wf", 0, 0, 1, 0, [(0, "#2f8f8c"), (0.5, "#9fe3d6"), (1, "#145e6a")])
    s.add(path(f"M20,0 L40,0 Q42,{nh * 0.5} 44,{nh - 16} L16,{nh - 16} Q18,{nh * 0.5} 20,0 Z", g, extra=fo(0.85)))
    s.add(line(30, 4, 31, nh - 20, "#e8fffa", 2, so(0.7)))
    s.add(ellipse(30, nh - 14, 28, 8, "#9fe3d6", extra=fo(0.6)))
    s.add(ellipse(30, nh - 14, 16, 4, "#e8fffa", extra=fo(0.6)))
    return s


def lever_handle(down=False):
    s = Svg(80, 160)
    g = s.lin("lh", 0, 0, 1, 0, [(0, "#8a5e22"), (0.5, GOLD), (1, "#8a5e22")])
    if not down:
        s.add(rect(32, 24, 16, 120, g, 5, OUTLINE, 3))
        s.add(circle(40, 22, 22, g, OUTLINE, 3))
        s.add(circle(33, 15, 7, "#fff3c4", extra=fo(0.7)))
    else:
        s.add(rect(32, 16, 16, 120, g, 5, OUTLINE, 3))
        s.add(circle(40, 138, 22, g, OUTLINE, 3))
        s.add(circle(33, 131, 7, "#fff3c4", extra=fo(0.7)))
    return s


def lever_boss():
    s = Svg(60, 60)
    s.add(circle(30, 30, 26, BRONZE, OUTLINE, 3))
    s.add(circle(30, 30, 10, "#3a2a10"))
    s.add(circle(24, 24, 5, "#f6d77a", extra=fo(0.7)))
    return s


def build():
    out = {"wall": wall().save("views/riverPuzzle/pipe_wall.svg"),
           "tile": tile().save("views/riverPuzzle/segment_tile.svg"),
           "plate": plate().save("views/riverPuzzle/sluice_plate_shut.svg"),
           "plateUp": plate(True).save("views/riverPuzzle/sluice_plate_raised.svg"),
           "water": water().save("views/riverPuzzle/water_pouring.svg"),
           "handle": lever_handle().save("views/riverPuzzle/lever_up.svg"),
           "handleDown": lever_handle(True).save("views/riverPuzzle/lever_down.svg"),
           "boss": lever_boss().save("views/riverPuzzle/lever_boss.svg")}
    for k in ("elbow", "tee", "straight"):
        out[k] = piece(k).save(f"views/riverPuzzle/pipe_{k}.svg")
    return out


if __name__ == "__main__":
    print(build())
