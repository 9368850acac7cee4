"""Shared helpers for the dry rooms a-e and their close-up views.

Pieces are drawn in stage coordinates and written as SVGs cropped to their own box; the symbol's x/y puts the
box back in place, so every placement in a room can stand at 0,0 and hit shapes read as stage coordinates.
"""
import math  # noqa: F401  (the room modules take it from here)
import random  # noqa: F401

from kit import *  # noqa: F401,F403
from kit import out
from kit.stone import *  # noqa: F401,F403

SYMBOLS = {}

def image(sid, rel, box, body, defs=None, hit="alpha"):
    """An image symbol drawn in stage coordinates inside box (x, y, w, h)."""
    x, y, w, h = box
    out.write("art/" + rel, doc(w, h, body, defs.text() if defs else "", x, y))
    SYMBOLS[sid] = {"kind": "image", "svg": f"art/{rel}", "x": x, "y": y, "w": w, "h": h, "hit": hit}
    return sid


def pressed(sid, rel, box, body, defs=None, hit="alpha", dy=3):
    """The down look of a button: the same drawing pushed in a little and dimmed at the rim."""
    return image(sid, rel, box, f'<g transform="translate(0,{dy})">{body}</g>', defs, hit)


def button(sid, up, down=None, hit=None):
    s = {"kind": "button", "up": up}
    if down:
        s["down"] = down
    if hit is not None:
        s["hit"] = hit
    SYMBOLS[sid] = s
    return sid


def clip(sid, children, frames=1, labels=None, stops=None):
    s = {"kind": "clip", "frames": frames}
    if labels:
        s["labels"] = labels
    if stops:
        s["stops"] = stops
    s["children"] = children
    SYMBOLS[sid] = s
    return sid


def text(sid, w, h, size, color, weight="black", align="center", valign="middle", shadow=None, txt=""):
    s = {"kind": "text", "w": w, "h": h, "size": size, "color": color, "align": align, "font": "Lato",
         "weight": weight, "text": txt, "valign": valign}
    if shadow:
        s["shadow"] = shadow
    SYMBOLS[sid] = s
    return sid


def place(symbol, name=None, x=0, y=0, frames=None, **kw):
    p = {"symbol": symbol}
    if name:
        p["name"] = name
    if frames is not None:
        p["frames"] = list(frames)
    if x:
        p["x"] = x
    if y:
        p["y"] = y
    p.update(kw)
    return p


def write_json(rel, data):
    out.write_json(rel, data)
