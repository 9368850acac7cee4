"""Backgrounds for wide windows: the stage is 1280 x 720, but a 19.5:9 phone (or a 4:3 tablet) shows the area
x -160 .. 1440, y -120 .. 840 around it. Full-screen backgrounds are drawn over that whole area: what they
show on the stage stays as it was, and the margins continue the room in a few cheap shapes, darkened towards
the window's edge so that the eye stays on the stage (nothing there can be tapped)."""
import random

from .light import mix
from .palette import ABYSS, DARK_STONE, SHADOW, STONE
from .shapes import path, rect
from .svg import f, lin

X0, Y0, W, H = -160, -120, 1600, 960
BOX = (X0, Y0, W, H)
STAGE_W, STAGE_H = 1280, 720
# the four margins: left, right, above and below the stage
MARGINS = [(X0, Y0, -X0, H), (STAGE_W, Y0, X0 + W - STAGE_W, H), (0, Y0, STAGE_W, -Y0), (0, STAGE_H, STAGE_W, Y0 + H - STAGE_H)]


def _shade(gid, strength, seam, c=SHADOW):
    """Gradients for the darkening over the margins: `seam` at the stage's edge, `strength` at the window's."""
    return (lin(gid + "L", [(0, c, strength), (1, c, seam)], X0, 0, 0, 0, user=True)
            + lin(gid + "R", [(0, c, seam), (1, c, strength)], STAGE_W, 0, X0 + W, 0, user=True)
            + lin(gid + "T", [(0, c, strength), (1, c, seam)], 0, Y0, 0, 0, user=True)
            + lin(gid + "B", [(0, c, seam), (1, c, strength)], 0, STAGE_H, 0, Y0 + H, user=True))


def _over(gid):
    (lx, ly, lw, lh), (rx, ry, rw, rh), (tx, ty, tw, th), (bx, by, bw, bh) = MARGINS
    return (rect(lx, ly, lw, lh, f"url(#{gid}L)") + rect(rx, ry, rw, rh, f"url(#{gid}R)")
            + rect(tx, ty, tw, th, f"url(#{gid}T)") + rect(bx, by, bw, bh, f"url(#{gid}B)"))


def _courses(seed, mortar, rows=46):
    """Block joints of a dressed stone wall over the margins, as two paths."""
    rng = random.Random(seed)
    joints = []
    for (x, y, w, h) in MARGINS:
        yy = y
        while yy < y + h:
            joints.append(f"M{f(x)} {f(yy)}H{f(x + w)}")
            xx = x - rng.uniform(0, 120)
            while xx < x + w:
                if xx > x:
                    joints.append(f"M{f(xx)} {f(yy)}V{f(min(yy + rows, y + h))}")
                xx += rng.uniform(90, 170)
            yy += rows
    return path("".join(joints), extra=f'stroke="{mortar}" stroke-opacity="0.55" stroke-width="3"')


def stone(body, defs, seed=1, base=STONE, strength=0.85, sky=None):
    """A dry room's drawing over the wide area: dressed stone round the stage; with sky=(y, colour), the night
    sky over the walls' top at y goes on too. Returns (body, defs)."""
    # the stone darkened by 0.45 of DARK_STONE, mixed here: one pass over the whole picture instead of two
    under = rect(X0, Y0, W, H, mix(base, DARK_STONE, 0.45)) + _courses(seed, SHADOW)
    if sky:
        under += rect(X0, Y0, W, sky[0] - Y0, sky[1])
    return under + body + _over("wm"), defs + _shade("wm", strength, strength * 0.75)


def water(body, defs, strength=0.85):
    """A flooded room's drawing over the wide area: the same water above, sand below, darker outwards."""
    g = lin("wmw", [(0, "#2b8483"), (0.4, "#145e6a"), (0.72, "#0b2e3a"), (1, ABYSS)], 0, Y0, 0, 560, user=True)
    g += lin("wms", [(0, "#5a5f4a"), (1, "#27332f")], 0, 560, 0, Y0 + H, user=True)
    under = rect(X0, Y0, W, 560 - Y0, "url(#wmw)") + rect(X0, 560, W, Y0 + H - 560, "url(#wms)")
    return under + body + _over("wm"), defs + g + _shade("wm", strength, strength * 0.75, ABYSS)


def plain(body, defs, under, strength=0.6, seam=0.15, shade=SHADOW):
    """Any other screen: `under` is drawn over the wide area first (a sky, the sea: it goes on from the stage's
    edge as it is, so the darkening starts light), then the screen."""
    return under + body + _over("wm"), defs + _shade("wm", strength, seam, shade)


def doc_wide(kind, body, defs="", **kw):
    """The whole SVG file of a full-screen picture drawn over the wide area."""
    from .svg import doc
    body, defs = globals()[kind](body, defs, **kw)
    return doc(W, H, body, defs, X0, Y0)
