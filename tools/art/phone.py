#!/usr/bin/env python3
"""Measures every screen of the content at phone size: lettering heights and tap targets, in stage units.

    python3 tools/art/phone.py [--content DIR] [--all]

A phone in landscape is 844 x 390 CSS px; the 1280 x 720 stage is drawn there at 390/720 = 0.5417. Text a
player reads needs 11.4 CSS px of cap height (21 stage units), a tap target 44 CSS px (82 stage units) in its
smaller dimension, and no two targets may share a point (unless one holds the other whole: a guard over what
it hides, such as the dark, the vines or a grate, takes every press there until it goes). The walk follows the engine's rules: a placement's
x, y, rotation and scale, frame spans, includes; a button takes presses where its `hit` or its up look's
hit lies; a lock's dial, button, disk, pipe segment or lever that is a clip takes presses over everything in
it that does (PRESSED_CHILD); an image with explicit hit shapes is a hotspot or a pickup; pictures hit as `bounds` are backdrops,
gates, lock plates and blockers, which hide what lies under them rather than being tapped.
"""
import argparse
import json
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
PHONE_SCALE = 390 / 720
MIN_CAP = 21          # stage units: 11.4 CSS px at phone scale (Lato size 30 and up)
MIN_TARGET = 82       # stage units: 44 CSS px at phone scale
CAP = 0.7165          # Lato's cap height in em
GRID = 4              # overlap test resolution, stage units
ROOMS = "abcdefghijklmnopqrstu"
# lettering that carries nothing a player needs: the studio's badge, a maker's plate, stencils, ornaments
DECORATION = {"LANTERN", "REEF", "GAMES", "J. MOSS &#183; GARDEN", "&#9670;",
              "tunnel: blocked"}
# pictures with hit shapes are hotspots under these names (and pickups' pictures); any other picture that
# takes presses is a cover: a gate, a lock's plate, a backdrop, which keeps presses from what lies under it
TAPPED_PICTURE = {"hit", "itm"}
# buttons that are covers: the close-up views' blocker over the room
COVER_NAMES = {"blocker"}
# clips a player taps or drags as a whole (their pictures take the press for them)
TAPPED_CLIPS = {"inventorySlot", "boneDrag_280", "popUpMccopy_179", "MusicMenuMc_52"}
# the names of the children a lock or a lever takes presses on (src/puzzles: the dials n1.., the cycle buttons,
# the disks, the pipe segments, the try button and the lever); such a child that is a clip is one target, over
# everything under it that takes presses
PRESSED_CHILD = re.compile(r"(n\d|btnFlip\d|abtn\d|diskmc\d|s\d{1,2}|lever|btn|hit)")
VIEWS = ["riverPuzzle", "chest1", "chest2", "shed", "crate"]


def read_json(path):
    with open(path) as fh:
        return json.load(fh)


def mat(p):
    """The affine matrix (a, b, c, d, e, f) of a placement: translate, rotate, scale."""
    sx = p.get("scaleX", p.get("scale", 1))
    sy = p.get("scaleY", p.get("scale", 1))
    r = math.radians(p.get("rotation", 0))
    cs, sn = math.cos(r), math.sin(r)
    return (cs * sx, sn * sx, -sn * sy, cs * sy, p.get("x", 0), p.get("y", 0))


def mul(m, n):
    a, b, c, d, e, f = m
    a2, b2, c2, d2, e2, f2 = n
    return (a * a2 + c * b2, b * a2 + d * b2, a * c2 + c * d2, b * c2 + d * d2, a * e2 + c * f2 + e, b * e2 + d * f2 + f)


def apply(m, x, y):
    return (m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5])


def inverse(m):
    a, b, c, d, e, f = m
    det = a * d - b * c
    return (d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det)


def scale_of(m):
    """The smaller of the two axis scales of m."""
    return min(math.hypot(m[0], m[1]), math.hypot(m[2], m[3]))


class Content:
    def __init__(self, root):
        self.root = root
        lib = read_json(os.path.join(root, "library.json"))
        self.symbols = {}
        for rel in lib["symbolFiles"]:
            self.symbols.update(read_json(os.path.join(root, rel))["symbols"])
        self._svg = {}

    def children(self, sym):
        out = []
        for c in sym.get("children", []):
            if "include" in c:
                out += self.children(read_json(os.path.join(self.root, c["include"])))
            else:
                out.append(c)
        return out

    def on_frame(self, sym, frame):
        labels = sym.get("labels", {})
        n = sym.get("frames", 1)
        for c in self.children(sym):
            lo, hi = (labels.get(v, v) for v in c.get("frames", [1, n]))
            if lo <= frame <= hi:
                yield c

    def lettering(self, rel):
        """(font size, text) of each <text> in a picture, in the picture's viewBox units, and the viewBox width."""
        if rel not in self._svg:
            with open(os.path.join(self.root, rel)) as fh:
                src = fh.read()
            vb = re.search(r'viewBox="0 0 ([\d.]+) ([\d.]+)"', src)
            texts = [(float(m.group(1)), re.sub(r"<[^>]+>", "", m.group(2)))
                     for m in re.finditer(r'<text[^>]*font-size="([\d.]+)"[^>]*>(.*?)</text>', src)]
            self._svg[rel] = (float(vb.group(1)), texts)
        return self._svg[rel]


class Shape:
    """A hit shape in some local space, with the matrix to the stage."""

    def __init__(self, spec, m):
        self.kind, self.v = next(iter(spec.items()))
        self.m = m
        self.inv = inverse(m)

    def box(self):
        k, v = self.kind, self.v
        if k == "rect":
            pts = [(v[0], v[1]), (v[0] + v[2], v[1]), (v[0], v[1] + v[3]), (v[0] + v[2], v[1] + v[3])]
        elif k == "circle":
            pts = [(v[0] - v[2], v[1] - v[2]), (v[0] + v[2], v[1] + v[2]), (v[0] - v[2], v[1] + v[2]),
                   (v[0] + v[2], v[1] - v[2])]
        elif k == "ellipse":
            pts = [(v[0] - v[2], v[1] - v[3]), (v[0] + v[2], v[1] + v[3]), (v[0] - v[2], v[1] + v[3]),
                   (v[0] + v[2], v[1] - v[3])]
        else:
            pts = list(zip(v[0::2], v[1::2]))
        s = [apply(self.m, x, y) for x, y in pts]
        return (min(p[0] for p in s), min(p[1] for p in s), max(p[0] for p in s), max(p[1] for p in s))

    def smaller(self):
        """The smaller dimension of the shape on the stage."""
        k, v, sc = self.kind, self.v, scale_of(self.m)
        if k == "rect":
            return min(v[2], v[3]) * sc
        if k == "circle":
            return 2 * v[2] * sc
        if k == "ellipse":
            return 2 * min(v[2], v[3]) * sc
        xs, ys = v[0::2], v[1::2]
        return min(max(xs) - min(xs), max(ys) - min(ys)) * sc

    def contains(self, x, y):
        lx, ly = apply(self.inv, x, y)
        k, v = self.kind, self.v
        if k == "rect":
            return v[0] <= lx <= v[0] + v[2] and v[1] <= ly <= v[1] + v[3]
        if k == "circle":
            return (lx - v[0]) ** 2 + (ly - v[1]) ** 2 <= v[2] ** 2
        if k == "ellipse":
            return ((lx - v[0]) / v[2]) ** 2 + ((ly - v[1]) / v[3]) ** 2 <= 1
        p = list(zip(v[0::2], v[1::2]))
        inside = False
        for (x1, y1), (x2, y2) in zip(p, p[1:] + p[:1]):
            if (y1 > ly) != (y2 > ly) and lx < x1 + (ly - y1) * (x2 - x1) / (y2 - y1):
                inside = not inside
        return inside


class Target:
    def __init__(self, path, shapes, sid=""):
        self.path, self.shapes, self.sid = path, shapes, sid

    def smaller(self):
        """Smaller dimension of the area that takes the press (the largest of its shapes)."""
        return max(s.smaller() for s in self.shapes)

    def box(self):
        bs = [s.box() for s in self.shapes]
        return (min(b[0] for b in bs), min(b[1] for b in bs), max(b[2] for b in bs), max(b[3] for b in bs))

    def cells(self):
        x0, y0, x1, y1 = self.box()
        out = set()
        for gx in range(int(x0 // GRID), int(x1 // GRID) + 1):
            for gy in range(int(y0 // GRID), int(y1 // GRID) + 1):
                px, py = (gx + 0.5) * GRID, (gy + 0.5) * GRID
                if any(s.contains(px, py) for s in self.shapes):
                    out.add((gx, gy))
        return out


def image_shapes(sym, m):
    hit = sym.get("hit", "alpha")
    if isinstance(hit, list):
        return [Shape(h, m) for h in hit]
    if hit == "none":
        return []
    return [Shape({"rect": [sym["x"], sym["y"], sym["w"], sym["h"]]}, m)]


def walk(content, sid, frame, m, path, out):
    """Collects the targets and lettering under symbol sid shown on frame `frame`."""
    s = content.symbols[sid]
    kind = s["kind"]
    if kind == "button" and path.rsplit("/", 1)[-1] in COVER_NAMES:
        pass
    elif kind == "button":
        if "hit" in s:
            shapes = [Shape(h, m) for h in s["hit"]]
        else:
            shapes = image_shapes(content.symbols[s["up"]], m)
        if shapes:
            out["targets"].append(Target(path, shapes, sid))
        walk(content, s["up"], 1, m, path, {"targets": [], "text": out["text"]})
    elif kind == "image":
        if isinstance(s.get("hit"), list) and TAPPED_PICTURE & set(path.split("/")):
            out["targets"].append(Target(path, image_shapes(s, m), sid))
        vbw, texts = content.lettering(s["svg"])
        k = s["w"] / vbw * scale_of(m)
        for size, txt in texts:
            out["text"].append((path, txt, size * k * CAP))
    elif kind == "text":
        out["text"].append((path, s.get("text") or "(" + sid + ")", s["size"] * scale_of(m) * CAP))
    elif kind == "clip":
        if s.get("class", sid) in TAPPED_CLIPS or PRESSED_CHILD.fullmatch(path.rsplit("/", 1)[-1]):
            shapes = []
            collect_shapes(content, sid, m, shapes)
            if shapes:
                out["targets"].append(Target(path, shapes, sid))
            out = {"targets": [], "text": out["text"]}
        for c in content.on_frame(s, frame):
            walk(content, c["symbol"], 1, mul(m, mat(c)), f"{path}/{c.get('name', '-')}", out)


def collect_shapes(content, sid, m, shapes):
    """Every area under sid (on frame 1) that takes presses."""
    s = content.symbols[sid]
    if s["kind"] == "image":
        shapes += image_shapes(s, m)
    elif s["kind"] == "button":
        shapes += [Shape(h, m) for h in s["hit"]] if "hit" in s else image_shapes(content.symbols[s["up"]], m)
    elif s["kind"] == "clip":
        for c in content.on_frame(s, 1):
            collect_shapes(content, c["symbol"], mul(m, mat(c)), shapes)


def screens(content):
    """(name, targets, lettering) of every screen a player meets."""
    root = content.symbols["GameRoot"]
    labels = root["labels"]
    todo = [("menu", labels["menuz"], None), ("intro", labels["intro"], None), ("end", labels["end"], None)]
    todo += [(r, labels[r], None) for r in ROOMS]
    todo += [("view " + v, labels["b"], v) for v in VIEWS]
    for name, frame, view in todo:
        out = {"targets": [], "text": []}
        for c in content.on_frame(root, frame):
            sym = content.symbols[c["symbol"]]
            if c["symbol"] == "zooms_92":
                if view is None:
                    continue
                zl = sym["labels"][view]
                for z in content.on_frame(sym, zl):
                    walk(content, z["symbol"], 1, mul(mat(c), mat(z)), f"zooms/{z.get('name', '-')}", out)
                continue
            if view is not None and not c["symbol"].startswith(("hud", "Hud")) and c.get("name") not in (
                    "hud", "slot1", "slot2", "slot3", "slot4", "slot5", "slot6", "slot7", "slot8", "slot9",
                    "slot10") and not is_hud(c):
                continue
            walk(content, c["symbol"], 1, mat(c), c.get("name", "-"), out)
        yield name, out["targets"], out["text"]


def is_hud(c):
    """A GameRoot placement of the HUD strip (it stands on every play frame, views included)."""
    return c.get("frames") == [5, 27]


def faults(content):
    found = []
    for name, targets, text in screens(content):
        for path, txt, cap in text:
            if cap < MIN_CAP and txt not in DECORATION:
                found.append(f"{name}: lettering {txt!r} at {path} is {cap:.1f} units tall (needs {MIN_CAP})")
        for t in targets:
            if t.smaller() < MIN_TARGET - 0.01:
                found.append(f"{name}: target {t.path} is {t.smaller():.0f} units across (needs {MIN_TARGET})")
            # a hit area may reach past the stage's edge, but what lies on the stage must still be a target
            x0, y0, x1, y1 = t.box()
            beyond = x0 < -0.5 or y0 < -0.5 or x1 > 1280.5 or y1 > 720.5
            if beyond and min(min(x1, 1280) - max(x0, 0), min(y1, 720) - max(y0, 0)) < MIN_TARGET - 0.01:
                found.append(f"{name}: target {t.path} lies too far beyond the stage ({x0:.0f},{y0:.0f} .. {x1:.0f},{y1:.0f})")
        cells = [(t, t.cells()) for t in targets]
        for i, (a, ca) in enumerate(cells):
            for b, cb in cells[i + 1:]:
                shared = ca & cb
                # a guard over what it hides (the dark, the vines, a grate) holds all of it: one target at a time
                if shared and shared != ca and shared != cb:
                    found.append(f"{name}: targets {a.path} and {b.path} overlap")
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=CONTENT)
    ap.add_argument("--all", action="store_true", help="list every target and lettering, not only the faults")
    a = ap.parse_args()
    content = Content(a.content)
    if a.all:
        for name, targets, text in screens(content):
            print(f"== {name}")
            for t in targets:
                b = t.box()
                print(f"  target {t.smaller():5.0f}  {t.path} ({t.sid})  [{b[0]:.0f},{b[1]:.0f} .. {b[2]:.0f},{b[3]:.0f}]")
            for path, txt, cap in text:
                print(f"  text   {cap:5.1f}  {path}  {txt!r}")
    f = faults(content)
    print("\n".join(f))
    print(f"{len(f)} faults at phone size")
    return 1 if f else 0


if __name__ == "__main__":
    sys.exit(main())
