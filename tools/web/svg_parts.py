"""A large SVG cut into parts the browser reads one at a time.

A browser reads an SVG picture (parses, styles and lays out every element) in one go on the page's own thread:
a room's background of a thousand elements holds a slow phone's page for 150 ms or more, and nothing moves
meanwhile. Cut into parts of a few hundred elements each, drawn one over the other into the same bitmap, the
same picture costs the page a few short turns instead, with frames drawn between them.

The cut keeps the picture as it was:
- each part is the whole document with only some of what it draws: the elements are shared out in the order
  they are painted, so painting the parts one over the other paints every element over the same ones as before;
- a group is shared out across parts only where drawing its children apart gives the same pixels: a group that
  only moves them (`transform`), cuts them to a shape (`clip-path`) or hands them paint properties does; one
  with an `opacity`, a `filter`, a `mask` or a `style` is drawn as one and stays whole in one part;
- the wide backgrounds' margins are `<use>` copies of the whole stage's drawing mirrored at its edges, of which
  a strip 200 units wide shows: a copy becomes the elements of that drawing that reach the strip (a browser
  builds every element of every copy, seen or not), each kept whole with the paint it has;
- each part keeps of the `<defs>` only what it refers to (gradients, clips), and a part with no text none of
  the lettering's fonts (those are added after the cut, `embed_fonts`).

`split(svg_bytes)` gives the parts' bytes, or [] for a picture small enough to stay whole.
"""
import copy
import math
import re
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
XLINK = "http://www.w3.org/1999/xlink"
NS = "{%s}" % SVG
HREFS = ("href", "{%s}href" % XLINK)
ET.register_namespace("", SVG)
ET.register_namespace("xlink", XLINK)

# Elements a part holds at most (about 30 ms of a phone's page at a quarter of a desktop's speed), and the
# least a picture must hold before it is cut at all. (Parts of 600 from 800 gave 10-15 long tasks on the bench's ten
# room changes where these give 1-5, and the rooms no sooner whole.)
PART_ELEMENTS = 400
MIN_ELEMENTS = 500
# Attributes of a group that make it one drawing (its children composited together first).
WHOLE_GROUP = {"opacity", "filter", "mask", "style", "mix-blend-mode", "isolation"}
# Elements that draw nothing themselves and are not drawn where they stand.
NOT_DRAWN = {"defs", "clipPath", "mask", "linearGradient", "radialGradient", "pattern", "symbol", "marker",
             "filter", "title", "desc", "metadata", "style"}
PART_MARK = "data-st-part"
NUM = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
REF = re.compile(r"url\(\s*#([^)\s]+)\s*\)")
IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def local(el):
    return el.tag[len(NS):] if isinstance(el.tag, str) and el.tag.startswith(NS) else None


# ------------------------------------------------------------------ geometry (conservative boxes)

def multiply(a, b):
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1], a[0] * b[2] + a[2] * b[3],
            a[1] * b[2] + a[3] * b[3], a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def invert(m):
    a, b, c, d, e, f = m
    det = a * d - b * c
    if abs(det) < 1e-12:
        return None
    return (d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det)


def parse_transform(text):
    """The matrix of a `transform` attribute; None for one this does not read."""
    m = IDENTITY
    text = (text or "").strip()
    rest = re.sub(r"\w+\s*\([^)]*\)", "", text).replace(",", "").strip()
    if rest:
        return None
    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", text):
        v = [float(x) for x in NUM.findall(args)]
        if name == "matrix" and len(v) == 6:
            t = tuple(v)
        elif name == "translate" and len(v) in (1, 2):
            t = (1, 0, 0, 1, v[0], v[1] if len(v) == 2 else 0)
        elif name == "scale" and len(v) in (1, 2):
            t = (v[0], 0, 0, v[1] if len(v) == 2 else v[0], 0, 0)
        elif name == "rotate" and len(v) in (1, 3):
            a = math.radians(v[0])
            t = (math.cos(a), math.sin(a), -math.sin(a), math.cos(a), 0, 0)
            if len(v) == 3:
                t = multiply(multiply((1, 0, 0, 1, v[1], v[2]), t), (1, 0, 0, 1, -v[1], -v[2]))
        else:
            return None
        m = multiply(m, t)
    return m


def transformed(m, box):
    x0, y0, x1, y1 = box
    xs = [m[0] * x + m[2] * y + m[4] for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1))]
    ys = [m[1] * x + m[3] * y + m[5] for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1))]
    return (min(xs), min(ys), max(xs), max(ys))


def points_box(points):
    if not points:
        return None
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys))


PATH_ARGS = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}


def path_box(d):
    """A box holding the path: its end and control points (a curve stays within them), an arc's ends widened
    by its larger radius."""
    tokens = re.findall(r"[MmLlHhVvCcSsQqTtAaZz]|" + NUM.pattern, d)
    points, x, y, sx, sy, cmd, i = [], 0.0, 0.0, 0.0, 0.0, None, 0
    while i < len(tokens):
        if tokens[i].isalpha():
            cmd = tokens[i]
            i += 1
        if cmd is None:
            return None
        big = cmd.upper()
        if big == "Z":
            x, y = sx, sy
            continue
        n = PATH_ARGS[big]
        try:
            v = [float(t) for t in tokens[i:i + n]]
        except ValueError:
            return None
        if len(v) < n:
            return None
        i += n
        ox, oy = (x, y) if cmd.islower() else (0.0, 0.0)
        if big == "H":
            x = v[0] + ox
            points.append((x, y))
        elif big == "V":
            y = v[0] + oy
            points.append((x, y))
        elif big == "A":
            r = max(abs(v[0]), abs(v[1]))
            nx, ny = v[5] + ox, v[6] + oy
            points += [(x - r, y - r), (x + r, y + r), (nx - r, ny - r), (nx + r, ny + r)]
            x, y = nx, ny
        else:
            for k in range(0, n, 2):
                points.append((v[k] + ox, v[k + 1] + oy))
            x, y = points[-1]
        if big == "M":
            sx, sy = x, y
            cmd = "l" if cmd.islower() else "L"  # further pairs after a move are lines
    return points_box(points)


def number(el, name):
    m = NUM.match((el.get(name) or "0").strip())
    return float(m.group()) if m else None


def own_box(el, pad):
    """A box holding what `el` draws, in its parent's coordinates, widened by `pad` (its stroke); None where
    this cannot tell (text, images, copies, anything unread): such an element is always kept."""
    tag = local(el)
    if tag in NOT_DRAWN:
        return ()
    if tag == "g":
        box = ()
        for child in el:
            b = own_box(child, pad)
            if b is None:
                return None
            if b != ():
                box = b if box == () else (min(box[0], b[0]), min(box[1], b[1]), max(box[2], b[2]), max(box[3], b[3]))
        local_box = box
    else:
        g = lambda name: number(el, name)  # noqa: E731
        if tag == "rect":
            vals = [g("x"), g("y"), g("width"), g("height")]
            local_box = None if None in vals else (vals[0], vals[1], vals[0] + vals[2], vals[1] + vals[3])
        elif tag in ("circle", "ellipse"):
            rx = g("r") if tag == "circle" else g("rx")
            ry = g("r") if tag == "circle" else g("ry")
            cx, cy = g("cx"), g("cy")
            local_box = None if None in (rx, ry, cx, cy) else (cx - rx, cy - ry, cx + rx, cy + ry)
        elif tag == "line":
            vals = [g("x1"), g("y1"), g("x2"), g("y2")]
            local_box = None if None in vals else points_box([(vals[0], vals[1]), (vals[2], vals[3])])
        elif tag in ("polygon", "polyline"):
            v = [float(t) for t in NUM.findall(el.get("points", ""))]
            local_box = points_box(list(zip(v[::2], v[1::2])))
        elif tag == "path":
            local_box = path_box(el.get("d", ""))
        else:
            return None
        if local_box is None:
            return None
        local_box = (local_box[0] - pad, local_box[1] - pad, local_box[2] + pad, local_box[3] + pad)
    if local_box == ():
        return ()
    if el.get("transform"):
        m = parse_transform(el.get("transform"))
        if m is None:
            return None
        local_box = transformed(m, local_box)
    return local_box


def stroke_pad(root):
    """How far any stroke may reach beyond its path: the widest stroke of the picture, mitred (a mitre reaches
    four half-widths at most by default), and a unit for antialiasing."""
    widest = 1.0
    for el in root.iter():
        w = el.get("stroke-width")
        if w is not None:
            m = NUM.match(w.strip())
            if m:
                widest = max(widest, float(m.group()))
    return 2 * widest + 1


# ------------------------------------------------------------------ the copies of the stage's drawing

def simple_clips(root):
    """{id: box} of the clip paths that are one untransformed rectangle in user space."""
    out = {}
    for el in root.iter(NS + "clipPath"):
        kids = list(el)
        if (el.get("id") and el.get("clipPathUnits", "userSpaceOnUse") == "userSpaceOnUse" and not el.get("transform")
                and len(kids) == 1 and local(kids[0]) == "rect" and not kids[0].get("transform")):
            box = own_box(kids[0], 0)
            if box:
                out[el.get("id")] = box
    return out


def inline_copies(root):
    """Each `<use>` of a group becomes a group of the elements of that group that reach the picture."""
    ids = {el.get("id"): el for el in root.iter() if el.get("id")}
    clips = simple_clips(root)
    pad = stroke_pad(root)
    vb = [float(v) for v in NUM.findall(root.get("viewBox", ""))]
    view = (vb[0], vb[1], vb[0] + vb[2], vb[1] + vb[3]) if len(vb) == 4 else None

    def copy_of(use, group, ctm):
        g = ET.Element(NS + "g", {k: v for k, v in group.attrib.items() if k != "id"})
        if use.get("transform"):
            g.set("transform", use.get("transform"))
        window = None
        inverse = invert(ctm) if view and ctm else None
        if inverse:
            window = transformed(inverse, view)
            clip = REF.fullmatch(group.get("clip-path", "")) if group.get("clip-path") else None
            if group.get("clip-path") and not (clip and clip.group(1) in clips):
                window = None  # cut to a shape this does not read: keep all
            elif clip:
                c = clips[clip.group(1)]
                window = (max(window[0], c[0]), max(window[1], c[1]), min(window[2], c[2]), min(window[3], c[3]))
        for child in group:
            box = own_box(child, pad) if window else None
            if box == () and local(child) in NOT_DRAWN:
                pass  # a clip or gradient of its own: kept, it may be referred to from inside
            elif box and (box[2] < window[0] or box[0] > window[2] or box[3] < window[1] or box[1] > window[3]):
                continue
            kept = copy.deepcopy(child)
            for el in kept.iter():
                el.attrib.pop("id", None)  # the group in <defs> stays the one its references find
            g.append(kept)
        return g

    def walk(parent, ctm, depth):
        for i, el in enumerate(list(parent)):
            tag = local(el)
            if tag in NOT_DRAWN:
                continue
            t = parse_transform(el.get("transform")) if el.get("transform") else IDENTITY
            here = multiply(ctm, t) if (t and ctm) else None
            if tag == "use" and depth < 8 and set(el.attrib) <= {"transform", *HREFS}:
                href = next((el.get(h) for h in HREFS if el.get(h)), "")
                group = ids.get(href[1:]) if href.startswith("#") else None
                if group is not None and local(group) == "g" and not (set(group.attrib) & WHOLE_GROUP):
                    g = copy_of(el, group, here)
                    parent.remove(el)
                    parent.insert(i, g)
                    walk(g, here, depth + 1)
                continue
            if tag == "g":
                walk(el, here, depth)

    walk(root, IDENTITY, 0)


# ------------------------------------------------------------------ sharing out and the parts

def drawn_units(root):
    """The elements drawn as one, in the order they are painted: [(element, elements it holds)]."""
    units = []

    def walk(parent):
        for el in parent:
            tag = local(el)
            if tag in NOT_DRAWN or tag is None:
                continue
            if tag == "g" and not (set(el.attrib) & WHOLE_GROUP):
                walk(el)
            else:
                units.append((el, sum(1 for _ in el.iter())))
    walk(root)
    return units


def references(el):
    out = set()
    for k, v in el.attrib.items():
        if k in HREFS and v.startswith("#"):
            out.add(v[1:])
        else:
            out.update(REF.findall(v))
    return out


def keep_referred_defs(root):
    """Drops from every `<defs>` what nothing drawn refers to, directly or through what it refers to."""
    defs_parents = {}
    for d in root.iter(NS + "defs"):
        for child in d:
            defs_parents[child] = d
    by_id = {}
    for child in defs_parents:
        for el in child.iter():
            if el.get("id"):
                by_id[el.get("id")] = child
    wanted, todo = set(), []
    in_defs = set()
    for child in defs_parents:
        in_defs.update(child.iter())
    for el in root.iter():
        if el not in in_defs and local(el) != "defs":
            todo.extend(references(el))
    while todo:
        ref = todo.pop()
        top = by_id.get(ref)
        if top is None or top in wanted:
            continue
        wanted.add(top)
        for el in top.iter():
            todo.extend(references(el))
    for child, d in defs_parents.items():
        if child not in wanted:
            d.remove(child)
    for parent in list(root.iter()):
        for d in [c for c in parent if local(c) == "defs" and len(c) == 0]:
            parent.remove(d)


def drop_empty_groups(root):
    changed = True
    while changed:
        changed = False
        for parent in list(root.iter()):
            for g in [c for c in parent if local(c) == "g" and len(c) == 0]:
                parent.remove(g)
                changed = True


DEFINITIONS = {"clipPath", "mask", "linearGradient", "radialGradient", "pattern", "symbol", "marker", "filter"}


def hoist_definitions(root):
    """Every clip, gradient and the like into the picture's first `<defs>`, wherever it was written: what it
    draws is in the space of the element that refers to it, not of where it stands, and a copy of a drawing
    then refers to the one definition instead of holding the whole drawing for the sake of one inside it."""
    top = next((c for c in root if local(c) == "defs"), None)
    if top is None:
        top = ET.Element(NS + "defs")
        root.insert(0, top)
    for parent in list(root.iter()):
        for el in list(parent):
            if local(el) in DEFINITIONS and parent is not top:
                parent.remove(el)
                top.append(el)
    for parent in list(root.iter()):
        for d in [c for c in parent if local(c) == "defs" and c is not top and len(c) == 0]:
            parent.remove(d)


def split(data, part_elements=PART_ELEMENTS, min_elements=MIN_ELEMENTS):
    """The parts of an SVG picture (bytes each, painted first to last), or [] when it stays whole."""
    root = ET.fromstring(data)
    if local(root) != "svg" or sum(1 for _ in root.iter()) < min_elements:
        return []
    hoist_definitions(root)
    inline_copies(root)
    units = drawn_units(root)
    total = sum(n for _, n in units)
    count = math.ceil(total / part_elements)
    if count < 2:
        return []
    share, part, filled = total / count, 0, 0
    for el, n in units:
        if filled and filled + n / 2 > share * (part + 1) and part < count - 1:
            part += 1
        el.set(PART_MARK, str(part))
        filled += n
    parts = []
    for k in range(part + 1):
        doc = copy.deepcopy(root)
        for parent in list(doc.iter()):
            for el in list(parent):
                mark = el.get(PART_MARK)
                if mark is not None:
                    if mark != str(k):
                        parent.remove(el)
                    else:
                        del el.attrib[PART_MARK]
        drop_empty_groups(doc)
        keep_referred_defs(doc)
        parts.append(ET.tostring(doc, encoding="unicode").encode("utf-8"))
    return parts
