"""Pieces used in more than one flooded room: the bronze pull levers, pipes, the room helper."""
from kit import *  # noqa: F401,F403
from kit.water import *  # noqa: F401,F403
from kit.symbols import image_sym, place


class Room:
    def __init__(self, lib, label):
        self.lib, self.label, self.children = lib, label, []

    def image(self, sid, fname, text, x=0, y=0, w=1280, h=720, hit="none"):
        rel = f"art/rooms/{self.label}/{fname}"
        self.lib.file(rel, text)
        self.lib.symbols[sid] = image_sym(rel, x, y, w, h, hit)
        return sid

    def place(self, symbol, name=None, x=0, y=0, **kw):
        self.children.append(place(symbol, name, x, y, [self.label, self.label], **kw))

    ARROWS = {"up": ("upArrowBtn_224", 640, 70), "down": ("downArrowBtn_254", 640, 512),
              "left": ("leftArrowBtn_234", 64, 300), "right": ("rightArrow_221", 1216, 300)}

    def arrow(self, direction, x=None, y=None):
        sym, ax, ay = self.ARROWS[direction]
        self.place(sym, x=ax if x is None else x, y=ay if y is None else y)

    def finish(self):
        self.place("fadeInClip", "fadein" + self.label)
        self.place("fade1copy_227", "fade" + self.label)
        self.lib.rooms[self.label] = {"children": self.children}


# ----------------------------------------------------------------------------- levers

LEVER_ART = "art/rooms/k/"


# each hall's lever has a plate of its own: "bronze", a riveted plate (the lever gallery "k", the sealed gate
# "m", the offering box "u"); "stele", a round-topped stone-set plate with a carved wave (the upper vault "t")
PLATE_OUTLINE = {"bronze": "M20 4H72Q88 4 88 20V172Q88 188 72 188H20Q4 188 4 172V20Q4 4 20 4Z",
                 "stele": "M4 188V50Q4 4 46 4Q88 4 88 50V188Z"}


def lever_plate(pressed, style="bronze"):
    outline = PLATE_OUTLINE[style]
    stele = style == "stele"
    defs = (lin("pl", [(0, "#b8c4a0", 1), (0.5, "#6d8a72", 1), (1, "#2f4a40", 1)] if stele else
                [(0, "#d9ae62", 1), (0.5, "#9a6d2c", 1), (1, "#4e3412", 1)], x1=0, y1=0, x2=1, y2=1)
            + lin("slot", [(0, "#02080a", 1), (1, "#14282c", 1)], x1=0, y1=0, x2=1, y2=0))
    rim = GOLD if pressed else "#f3d58f"
    b = [path(outline, "url(#pl)", extra=f'stroke="{OUTLINE}" stroke-width="3"'),
         path("M14 40Q18 10 46 9Q74 10 78 40" if stele else "M20 9H72Q83 9 83 20",
              extra=f'stroke="{rim}" stroke-opacity="0.8" stroke-width="{4 if pressed else 2}"'),
         rect(36, 24 + 20 * stele, 20, 144 - 20 * stele, "url(#slot)", extra=f'rx="10" stroke="{OUTLINE}" stroke-width="2"')]
    if stele:
        # a carved wave across the crown, and two pins instead of four rivets
        b.append(path("M14 34q8 -8 16 0t16 0t16 0t16 0", extra=f'stroke="{OUTLINE}" stroke-opacity="0.7" stroke-width="3"'))
        for y in (30, 176):
            b.append(circle(46 if y == 30 else 18, y, 4, "#2f4a40", extra='stroke="#d8e6c8" stroke-opacity="0.6" stroke-width="1"'))
        b.append(circle(74, 176, 4, "#2f4a40", extra='stroke="#d8e6c8" stroke-opacity="0.6" stroke-width="1"'))
        b.append(ellipse(70, 120, 10, 30, "#3f9c86", extra='fill-opacity="0.4"'))
        if pressed:
            b.append(path(outline, "none", extra=f'stroke="{GOLD}" stroke-width="5" stroke-opacity="0.9"'))
        return doc(92, 192, "".join(b), defs)
    for x, y in ((16, 16), (76, 16), (16, 176), (76, 176)):
        b.append(circle(x, y, 4, "#5d3f18", extra='stroke="#f7dc9a" stroke-opacity="0.6" stroke-width="1"'))
    # verdigris
    b.append(ellipse(22, 120, 10, 24, "#3f9c86", extra='fill-opacity="0.35"'))
    b.append(ellipse(72, 60, 8, 16, "#3f9c86", extra='fill-opacity="0.3"'))
    # engraved up/down marks
    b.append(path("M46 6L40 14H52ZM46 186L40 178H52Z", "#2a1a08", extra='fill-opacity="0.7"'))
    if pressed:
        b.append(path("M20 4H72Q88 4 88 20V172Q88 188 72 188H20Q4 188 4 172V20Q4 4 20 4Z", "none",
                      extra=f'stroke="{GOLD}" stroke-width="5" stroke-opacity="0.9"'))
    return doc(92, 192, "".join(b), defs)


def lever_handle(down):
    defs = (lin("rod", [(0, "#5d3f18", 1), (0.5, "#e9c277", 1), (1, "#5d3f18", 1)], x1=0, y1=0, x2=1, y2=0)
            + rad("knob", [(0, "#fff0b8", 1), (0.4, GOLD, 1), (1, "#7a5216", 1)], cx=0.4, cy=0.35))
    b = [path("M26 126L33 26L43 26L36 128Z", "url(#rod)", extra=f'stroke="{OUTLINE}" stroke-width="2.5"'),
         circle(38, 20, 16, "url(#knob)", extra=f'stroke="{OUTLINE}" stroke-width="3"'),
         circle(33, 15, 4, "#fffbe6", extra='fill-opacity="0.8"'),
         circle(30, 128, 13, "url(#knob)", extra=f'stroke="{OUTLINE}" stroke-width="3"'),
         circle(30, 128, 4, "#2a1a08")]
    body = "".join(b)
    if down:
        body = f'<g transform="translate(0 150) scale(1 -1)">{body}</g>'
    return doc(60, 150, body, defs)


def build_lever_parts(lib):
    lib.file(LEVER_ART + "lever_plate.svg", lever_plate(False))
    lib.file(LEVER_ART + "lever_plate_down.svg", lever_plate(True))
    lib.file(LEVER_ART + "lever_stele.svg", lever_plate(False, "stele"))
    lib.file(LEVER_ART + "lever_stele_down.svg", lever_plate(True, "stele"))
    lib.file(LEVER_ART + "lever_handle_up.svg", lever_handle(False))
    lib.file(LEVER_ART + "lever_handle_down.svg", lever_handle(True))
    S = lib.symbols
    S["fl_lever_plate"] = {"kind": "image", "svg": LEVER_ART + "lever_plate.svg",
                           "x": -46, "y": -96, "w": 92, "h": 192, "hit": "bounds"}
    S["fl_lever_plate_down"] = {"kind": "image", "svg": LEVER_ART + "lever_plate_down.svg",
                                "x": -46, "y": -96, "w": 92, "h": 192, "hit": "bounds"}
    S["fl_lever_handle_up"] = {"kind": "image", "svg": LEVER_ART + "lever_handle_up.svg",
                               "x": -30, "y": -128, "w": 60, "h": 150, "hit": "none"}
    S["fl_lever_handle_down"] = {"kind": "image", "svg": LEVER_ART + "lever_handle_down.svg",
                                 "x": -30, "y": -22, "w": 60, "h": 150, "hit": "none"}
    S["fl_lever_btn"] = {"kind": "button", "up": "fl_lever_plate", "down": "fl_lever_plate_down",
                         "hit": [{"rect": [-56, -130, 112, 260]}]}
    for sid, f in (("fl_lever_stele", "lever_stele.svg"), ("fl_lever_stele_down", "lever_stele_down.svg")):
        S[sid] = dict(S["fl_lever_plate"], svg=LEVER_ART + f)
    S["fl_lever_stele_btn"] = dict(S["fl_lever_btn"], up="fl_lever_stele", down="fl_lever_stele_down")
    for sid, btn in (("leverMC4copy2_217", "fl_lever_btn"), ("leverMC4copy3_296", "fl_lever_btn"),
                     ("leverMC4copy4_305", "fl_lever_stele_btn"), ("leverMC4copy5_309", "fl_lever_btn")):
        S[sid] = {"kind": "clip", "frames": 2, "children": [
            {"symbol": btn, "name": "hit"},
            {"symbol": "fl_lever_handle_up", "frames": [1, 1]},
            {"symbol": "fl_lever_handle_down", "frames": [2, 2]}]}


def pipe_v(x, y0, y1, w=26):
    """A bronze pipe with flanges (for the backgrounds)."""
    out = [rect(x - w / 2, y0, w, y1 - y0, "url(#bronze)", extra=f'stroke="{OUTLINE}" stroke-width="2.5"')]
    y = y0 + 40
    while y < y1 - 20:
        out.append(rect(x - w / 2 - 5, y, w + 10, 12, "url(#bronze)", extra=f'stroke="{OUTLINE}" stroke-width="2"'))
        y += 110
    out.append(ellipse(x - w / 4, (y0 + y1) / 2, 4, (y1 - y0) / 3, "#3f9c86", extra='fill-opacity="0.3"'))
    return "".join(out)


def pipe_h(x0, x1, y, w=26):
    out = [rect(x0, y - w / 2, x1 - x0, w, "url(#bronzev)", extra=f'stroke="{OUTLINE}" stroke-width="2.5"')]
    x = x0 + 50
    while x < x1 - 20:
        out.append(rect(x, y - w / 2 - 5, 12, w + 10, "url(#bronzev)", extra=f'stroke="{OUTLINE}" stroke-width="2"'))
        x += 140
    return "".join(out)
