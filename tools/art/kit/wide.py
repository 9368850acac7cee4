"""Backgrounds for wide windows: the stage is 1280 x 720, but a wide phone (up to 21:9) or a 4:3 tablet shows
the area x -200 .. 1480, y -120 .. 840 around it. Full-screen backgrounds are drawn over that whole area: what
they show on the stage stays as it was, and each margin is the stage's own picture mirrored at its edge, so that
walls, floors, the sea and the sky go on with no seam and no straight line where the stage ends. Over the
margins a vignette darkens outwards from nothing at the edge, so that the eye stays on the stage (nothing there
can be tapped). The mirrored copies are `<use>` of the stage's drawing: librsvg draws each one only where it
reaches the picture, a strip of 200 units at most."""
from .palette import ABYSS, SHADOW
from .svg import f, lin

X0, Y0, W, H = -200, -120, 1680, 960
BOX = (X0, Y0, W, H)
STAGE_W, STAGE_H = 1280, 720
# the four margins: left, right, above and below the stage
STAGE = (0, 0, STAGE_W, STAGE_H)


def _ease(strength):
    """Stops of the vignette from the stage's edge (0) out to the drawn area's edge (1): it starts flat, so that
    no step shows at the edge, and is darkest at the window's edge."""
    return [(t, t * t * strength) for t in (0, 0.25, 0.5, 0.75, 1)]


def vignette(gid, strength, shade=SHADOW, box=STAGE, area=BOX):
    """(body, defs) of the darkening over the margins of `box` within `area`; the corners take both sides'."""
    x, y, w, h = box
    ax, ay, aw, ah = area
    sides = [("L", (x, 0, ax, 0), (ax, ay, x - ax, ah)), ("R", (x + w, 0, ax + aw, 0), (x + w, ay, ax + aw - x - w, ah)),
             ("T", (0, y, 0, ay), (ax, ay, aw, y - ay)), ("B", (0, y + h, 0, ay + ah), (ax, y + h, aw, ay + ah - y - h))]
    body = defs = ""
    for side, (x1, y1, x2, y2), (rx, ry, rw, rh) in sides:
        if rw <= 0 or rh <= 0:
            continue
        defs += lin(gid + side, [(t, shade, a) for t, a in _ease(strength)], x1, y1, x2, y2, user=True)
        body += f'<rect x="{f(rx)}" y="{f(ry)}" width="{f(rw)}" height="{f(rh)}" fill="url(#{gid}{side})"/>'
    return body, defs


def mirror(body, defs, strength=0.75, shade=SHADOW, gid="wm", box=STAGE, area=BOX, sides="lrtb", shaded=True,
           margin=None, overlap=True):
    """The drawing `body`, clipped to `box` (the stage by default), and its mirror images across the sides of
    the box named in `sides` (l, r, t, b), then the vignette over them unless
    `shaded` is False (a layer under another wide layer leaves the shade to the one on top). `margin`, when
    given, is what the mirrors show instead of `body`: the same scene less what must not be seen twice (the
    camp's two tents are a clue's count)."""
    x, y, w, h = box

    def clip_rect(cid, o):
        lo_x, hi_x = x - o * ("l" in sides), x + w + o * ("r" in sides)
        lo_y, hi_y = y - o * ("t" in sides), y + h + o * ("b" in sides)
        return (f'<clipPath id="{cid}"><rect x="{f(lo_x)}" y="{f(lo_y)}" width="{f(hi_x - lo_x)}" '
                f'height="{f(hi_y - lo_y)}"/></clipPath>')
    # The copies are drawn first, each reaching a unit into the box, and the picture over them clipped to the
    # box: where the edge cuts a pixel, the pixel is the picture over its own mirror image, not over nothing
    # (two antialiased edges meeting leave a faint line). A translucent layer (overlap False) is cut at the
    # box alone: under it the unit would show as a line of its own.
    o = 1 if overlap else 0
    clips = clip_rect(gid + "C", o) + (clip_rect(gid + "E", 0) if o else "")
    out = f'<defs><g id="{gid}S" clip-path="url(#{gid}C)">{body}</g>'
    if margin is not None:
        out += f'<g id="{gid}M" clip-path="url(#{gid}C)">{margin}</g>'
    out += "</defs>"
    across_x = [(-1, 2 * x)] * ("l" in sides) + [(-1, 2 * (x + w))] * ("r" in sides)
    across_y = [(-1, 2 * y)] * ("t" in sides) + [(-1, 2 * (y + h))] * ("b" in sides)
    # no corner copies: a letterboxed window shows margins beside the stage or above and below it, never both
    copies = [(a, 1, e, 0) for a, e in across_x] + [(1, d, 0, f_) for d, f_ in across_y]
    for a, d, e, f_ in copies:
        out += f'<use href="#{gid}{"S" if margin is None else "M"}" transform="matrix({a} 0 0 {d} {f(e)} {f(f_)})"/>'
    out += (f'<g clip-path="url(#{gid}E)"><use href="#{gid}S"/></g>' if o else f'<use href="#{gid}S"/>')
    if shaded:
        v, vd = vignette(gid + "V", strength, shade, box, area)
        out += v
        defs += vd
    return out, defs + clips


def stone(body, defs, seed=1, base=None, strength=0.75, sky=None, margin=None):
    """A dry room's drawing over the wide area. Returns (body, defs)."""
    return mirror(body, defs, strength, margin=margin)


def water(body, defs, strength=0.75):
    """A flooded room's drawing over the wide area, darkened towards the abyss."""
    return mirror(body, defs, strength, ABYSS)


def plain(body, defs, under="", strength=0.6, seam=0.15, shade=SHADOW, shaded=True, margin=None):
    """Any other screen: `under` is drawn under the screen on the stage (a sky, the sea, a backdrop)."""
    return mirror(under + body, defs, strength, shade, shaded=shaded,
                  margin=None if margin is None else under + margin)


def doc_wide(kind, body, defs="", **kw):
    """The whole SVG file of a full-screen picture drawn over the wide area."""
    from .svg import doc
    body, defs = globals()[kind](body, defs, **kw)
    return doc(W, H, body, defs, X0, Y0)


def above(body, defs, w, h, gid):
    """The SVG file of a picture w x h that stands on the stage's top edge, mirrored at that edge over the
    margin above, so that a tall window sees it go on (a curtain, a crack, the light on the water); its
    symbol stands at y + Y0 and is h - Y0 tall."""
    from .svg import doc
    out = f'<g id="{gid}A">{body}</g><use href="#{gid}A" transform="matrix(1 0 0 -1 0 0)"/>'
    return doc(w, h - Y0, out, defs, 0, Y0)
