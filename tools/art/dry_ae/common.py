"""Shared helpers for the dry rooms a-e and their close-up views.

Pieces are drawn in stage coordinates and written as SVGs cropped to their own box; the symbol's x/y puts the
box back in place, so every placement in a room can stand at 0,0 and hit shapes read as stage coordinates.
"""
import math  # noqa: F401  (the room modules take it from here)
import random  # noqa: F401

from kit import *  # noqa: F401,F403
from kit import out
from kit.stone import *  # noqa: F401,F403
from kit import wide
from kit.symbols import button_sym, clip_sym, image_sym, place, text_sym  # noqa: F401  (place: for the rooms)

SYMBOLS = {}

def image(sid, rel, box, body, defs=None, hit="alpha"):
    """An image symbol drawn in stage coordinates inside box (x, y, w, h)."""
    x, y, w, h = box
    out.write("art/" + rel, doc(w, h, body, defs.text() if defs else "", x, y))
    SYMBOLS[sid] = image_sym(f"art/{rel}", x, y, w, h, hit)
    return sid


def wide_bg(sid, rel, body, d, kind="stone", **kw):
    """A room's background drawn over the whole area a wide window shows (kit.wide)."""
    body, extra = getattr(wide, kind)(body, "", **kw)
    d.raw(extra)
    return image(sid, rel, wide.BOX, body, d, hit="bounds")


def pressed(sid, rel, box, body, defs=None, hit="alpha", dy=3):
    """The down look of a button: the same drawing pushed in a little and dimmed at the rim."""
    return image(sid, rel, box, f'<g transform="translate(0,{dy})">{body}</g>', defs, hit)


def button(sid, up, down=None, hit=None):
    SYMBOLS[sid] = button_sym(up, down, hit)
    return sid


def clip(sid, children, frames=1, labels=None, stops=None):
    SYMBOLS[sid] = clip_sym(children, frames, labels, stops)
    return sid


def text(sid, w, h, size, color, weight="black", align="center", valign="middle", shadow=None, txt=""):
    SYMBOLS[sid] = text_sym(w, h, size, color, align, valign, weight, shadow, txt)
    return sid


def write_json(rel, data):
    out.write_json(rel, data)


def unlock_icon(cx, cy, k=1.0, fill="#1c130d"):
    """An open padlock, the sign for "open" on a lock's try button: the body, a keyhole, the shackle swung up
    on its left leg."""
    return (path(f"M{f(cx - 8 * k)},{f(cy - 2 * k)} V{f(cy - 13 * k)} A{f(8 * k)},{f(8 * k)} 0 0 1 {f(cx + 8 * k)},"
                 f"{f(cy - 13 * k)} V{f(cy - 9 * k)}", stroke=fill, sw=4 * k)
            + rect(cx - 12 * k, cy - 2 * k, 24 * k, 19 * k, fill, rx=3 * k)
            + circle(cx, cy + 5 * k, 2.6 * k, "#e8c98a") + rect(cx - 1.2 * k, cy + 6 * k, 2.4 * k, 6 * k, "#e8c98a"))

