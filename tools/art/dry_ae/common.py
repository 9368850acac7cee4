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
