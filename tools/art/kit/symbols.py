"""The symbol library's entries (docs/content-format.md), the one way every generator writes them.

Each returns the JSON object of one symbol or placement; defaults are left out (an image hit by its alpha, a
placement at 0, 0 on all its parent's frames), so the files say only what differs."""

__all__ = ["image_sym", "button_sym", "clip_sym", "text_sym", "place"]


def _num(v):
    if isinstance(v, float):
        v = round(v, 1)
        return int(v) if v.is_integer() else v
    return v


def image_sym(svg, x, y, w, h, hit="alpha"):
    s = {"kind": "image", "svg": svg, "x": _num(x), "y": _num(y), "w": _num(w), "h": _num(h)}
    if hit != "alpha":
        s["hit"] = hit
    return s


def button_sym(up, down=None, hit=None, art_class=None):
    s = {"kind": "button"}
    if art_class:
        s["class"] = art_class
    s["up"] = up
    if down:
        s["down"] = down
    if hit:
        s["hit"] = hit
    return s


def clip_sym(children, frames=1, labels=None, stops=None):
    s = {"kind": "clip", "frames": frames}
    if labels:
        s["labels"] = labels
    if stops:
        s["stops"] = stops
    s["children"] = children
    return s


def text_sym(w, h, size, color, align="center", valign="middle", weight="bold", shadow=None, text="", x=None, y=None):
    s = {"kind": "text"}
    if x is not None:
        s["x"], s["y"] = x, y
    s.update({"w": w, "h": h, "size": size, "color": color, "align": align, "valign": valign, "font": "Lato",
              "weight": weight, "text": text})
    if shadow:
        s["shadow"] = shadow
    return s


def place(symbol, name=None, x=0, y=0, frames=None, **kw):
    p = {"symbol": symbol}
    if name:
        p["name"] = name
    if frames is not None:
        p["frames"] = list(frames)
    if x:
        p["x"] = _num(x)
    if y:
        p["y"] = _num(y)
    p.update(kw)
    return p
