"""SVG documents, numbers and gradients.

Coordinates are written with one decimal at most (a tenth of a stage unit is far below a pixel on any screen
the game runs on) and gradient parameters with three; a stop at full opacity leaves the attribute out.
"""

__all__ = ["f", "g", "fo", "so", "pts", "doc", "stops", "lin", "rad", "Defs", "Svg"]


def f(v):
    """A coordinate: one decimal, no trailing zeros."""
    if isinstance(v, str):
        return v
    s = f"{v:.1f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def g(v):
    """A gradient parameter or an opacity: three decimals, no trailing zeros."""
    if isinstance(v, str):
        return v
    if isinstance(v, int):
        return str(v)
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def fo(a):
    return f' fill-opacity="{g(a)}"'


def so(a):
    return f' stroke-opacity="{g(a)}"'


def pts(seq):
    return " ".join(f"{f(x)},{f(y)}" for x, y in seq)


def doc(w, h, body, defs="", ox=0, oy=0):
    """A whole SVG file of w x h; (ox, oy) is the top-left corner of the drawing's own coordinates."""
    if ox or oy:
        body = f'<g transform="translate({f(-ox)},{f(-oy)})">{body}</g>'
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {f(w)} {f(h)}" width="{f(w)}" height="{f(h)}">'
            f"{d}{body}</svg>\n")


def stops(seq):
    """Gradient stops from (offset, colour) or (offset, colour, opacity)."""
    out = []
    for s in seq:
        a = s[2] if len(s) > 2 else None
        op = "" if a is None or a == 1 else f' stop-opacity="{g(a)}"'
        out.append(f'<stop offset="{g(s[0])}" stop-color="{s[1]}"{op}/>')
    return "".join(out)


def lin(id_, seq, x1=0, y1=0, x2=0, y2=1, user=False):
    u = ' gradientUnits="userSpaceOnUse"' if user else ""
    return (f'<linearGradient id="{id_}" x1="{g(x1)}" y1="{g(y1)}" x2="{g(x2)}" y2="{g(y2)}"{u}>'
            f"{stops(seq)}</linearGradient>")


def rad(id_, seq, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False, transform=None):
    u = ' gradientUnits="userSpaceOnUse"' if user else ""
    fxy = f' fx="{g(fx)}" fy="{g(fy)}"' if fx is not None else ""
    t = f' gradientTransform="{transform}"' if transform else ""
    return f'<radialGradient id="{id_}" cx="{g(cx)}" cy="{g(cy)}" r="{g(r)}"{fxy}{u}{t}>{stops(seq)}</radialGradient>'


class Defs:
    """The gradients of one picture, each under an id of its own; the methods return the paint to use."""

    def __init__(self):
        self.items = []
        self.n = 0

    def _id(self, name):
        self.n += 1
        return f"{name}{self.n}"

    def lin(self, seq, x1=0, y1=0, x2=0, y2=1, units="bbox", name="l"):
        i = self._id(name)
        self.items.append(lin(i, seq, x1, y1, x2, y2, units == "user"))
        return f"url(#{i})"

    def rad(self, seq, cx=0.5, cy=0.5, r=0.5, units="bbox", fx=None, fy=None, name="r"):
        i = self._id(name)
        self.items.append(rad(i, seq, cx, cy, r, fx, fy, units == "user"))
        return f"url(#{i})"

    def raw(self, s):
        self.items.append(s)

    def text(self):
        return "".join(self.items)


class Svg:
    """A picture under construction: a body and gradients under names given by the caller (each made once)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = set()
        self._wide = None

    def widen(self, kind="stone", **kw):
        """Draw this full-screen picture over the wide area (kit.wide: "stone", "water" or "plain")."""
        self._wide = (kind, kw)
        return self

    def add(self, s):
        self.body.append(s)
        return self

    def defn(self, s):
        self.defs.append(s)

    def lin(self, gid, x1, y1, x2, y2, seq, units="objectBoundingBox"):
        if gid not in self._ids:
            self._ids.add(gid)
            self.defs.append(lin(gid, seq, x1, y1, x2, y2, units == "userSpaceOnUse"))
        return f"url(#{gid})"

    def rad(self, gid, cx, cy, r, seq, units="userSpaceOnUse", fx=None, fy=None):
        if gid not in self._ids:
            self._ids.add(gid)
            self.defs.append(rad(gid, seq, cx, cy, r, fx, fy, units == "userSpaceOnUse"))
        return f"url(#{gid})"

    def text(self):
        body, defs = "".join(self.body), "".join(self.defs)
        if self._wide is None:
            return doc(self.w, self.h, body, defs)
        from . import wide
        kind, kw = self._wide
        body, defs = getattr(wide, kind)(body, defs, **kw)
        return doc(wide.W, wide.H, body, defs, wide.X0, wide.Y0)

    def save(self, rel):
        from . import out
        out.write("art/" + rel, self.text())
        return "art/" + rel
