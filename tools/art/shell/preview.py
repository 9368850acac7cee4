#!/usr/bin/env python3
"""Renders one GameRoot frame of the content to a PNG, for looking at whole screens before the engine runs them.

  python3 tools/art/shell/preview.py FRAME TICK OUT.png [--content DIR]

FRAME is a GameRoot frame number or label; TICK is the number of ticks since the screen came on: every clip
on it shows the frame it would have reached by then (stops, looping, and the shell's own controllers: the
splash stops at 78, the menu reveal at 28 and shows the three menu buttons at its frames 18, 23 and 28).
Symbol files or included files that do not exist yet are skipped. Writes OUT.svg beside OUT.png.
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
from xml.sax.saxutils import escape

CONTROLLER_STOPS = {"SplashClip": 78, "Symbol9_45": 28}
REVEAL = {"playBtn1": 18, "newGameBtn": 23, "moreGamesBtn1": 28}


def load(content):
    lib = json.load(open(os.path.join(content, "library.json")))
    symbols = {}
    for rel in lib["symbolFiles"]:
        p = os.path.join(content, rel)
        if os.path.exists(p):
            symbols.update(json.load(open(p))["symbols"])
    return lib, symbols


def children(content, sym):
    out = []
    for p in sym.get("children", []):
        if "include" in p:
            path = os.path.join(content, p["include"])
            if os.path.exists(path):
                out.extend(json.load(open(path))["children"])
        else:
            out.append(p)
    return out


def frame_no(sym, f):
    if isinstance(f, int):
        return f
    return sym.get("labels", {})[f]


def clip_frame(sid, sym, tick):
    n = sym.get("frames", 1)
    if n == 1:
        return 1
    stops = set(sym.get("stops", []))
    if sid in CONTROLLER_STOPS or sym.get("class") in CONTROLLER_STOPS:
        stops.add(CONTROLLER_STOPS.get(sid, CONTROLLER_STOPS.get(sym.get("class"))))
    f = 1
    for _ in range(tick):
        if f in stops:
            break
        f = f + 1 if f < n else 1
    return f


class Renderer:
    def __init__(self, content, symbols, tick):
        self.content, self.symbols, self.tick = content, symbols, tick
        self.out = []
        self.reveal_frame = None

    def placement_state(self, p, parent, f):
        span = p.get("frames")
        lo, hi = (1, parent.get("frames", 1)) if span is None else (frame_no(parent, span[0]), frame_no(parent, span[1]))
        if not (lo <= f <= hi):
            return None
        st = {k: p.get(k, d) for k, d in (("x", 0), ("y", 0), ("rotation", 0), ("alpha", 1))}
        sc = p.get("scale", 1)
        st["scaleX"], st["scaleY"] = p.get("scaleX", sc), p.get("scaleY", sc)
        t = 0 if hi == lo else (f - lo) / (hi - lo)
        for k, (a, b) in p.get("tween", {}).items():
            st[k] = a + (b - a) * t
        return st

    def draw(self, sid, f=None, depth=0):
        sym = self.symbols[sid]
        kind = sym["kind"]
        if kind == "image":
            href = sym["svg"]  # relative: librsvg loads only files below the composite's own folder
            self.out.append(f'<image xlink:href="{href}" x="{sym.get("x", 0)}" y="{sym.get("y", 0)}" width="{sym["w"]}" '
                            f'height="{sym["h"]}" preserveAspectRatio="none"/>')
        elif kind == "button":
            self.draw(sym["up"])
        elif kind == "text":
            self.text(sym)
        else:
            if f is None:
                f = clip_frame(sid, sym, self.tick)
            if sid == "Symbol9_45" or sym.get("class") == "Symbol9_45":
                self.reveal_frame = f
            for p in children(self.content, sym):
                st = self.placement_state(p, sym, f)
                if st is None or not p.get("visible", True):
                    continue
                name = p.get("name", "")
                if name in REVEAL and (self.reveal_frame is None or self.reveal_frame < REVEAL[name]):
                    # the menu hides its buttons until the reveal clip shows them; the reveal is drawn later,
                    # so look ahead at the frame it will be on
                    if clip_frame("Symbol9_45", self.symbols.get("Symbol9_45", {"frames": 1}), self.tick) < REVEAL[name]:
                        continue
                tr = (f'translate({st["x"]:.2f} {st["y"]:.2f}) rotate({st["rotation"]:.2f}) '
                      f'scale({st["scaleX"]:.4f} {st["scaleY"]:.4f})')
                self.out.append(f'<g transform="{tr}" opacity="{max(0, min(1, st["alpha"])):.3f}">')
                self.draw(p["symbol"], None, depth + 1)
                self.out.append("</g>")

    def text(self, sym):
        w, h, size = sym["w"], sym["h"], sym.get("size", 20)
        txt = sym.get("text", "") or sym.get("_preview", "")
        anchor = {"left": "start", "center": "middle", "right": "end"}[sym.get("align", "left")]
        x = {"start": 0, "middle": w / 2, "end": w}[anchor]
        va = sym.get("valign", "top")
        y = {"top": size * 0.9, "middle": h / 2 + size * 0.35, "bottom": h - size * 0.2}[va]
        wt = {"normal": 400, "bold": 700, "black": 900}[sym.get("weight", "normal")]
        base = (f'font-family="{sym.get("font", "Lato")}" font-weight="{wt}" font-size="{size}" text-anchor="{anchor}"')
        if sym.get("shadow"):
            self.out.append(f'<text x="{x + 2}" y="{y + 2}" {base} fill="{sym["shadow"]}">{escape(txt)}</text>')
        self.out.append(f'<text x="{x}" y="{y}" {base} fill="{sym.get("color", "#fff")}">{escape(txt)}</text>')
        self.out.append(f'<rect width="{w}" height="{h}" fill="none" stroke="#ff00ff" stroke-opacity="0.35" stroke-dasharray="4 4"/>')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("frame")
    ap.add_argument("tick", type=int)
    ap.add_argument("out")
    ap.add_argument("--content", default=os.path.join(os.path.dirname(__file__), "..", "..", "..", "content"))
    ap.add_argument("--text", action="append", default=[], help="SYMBOL=TEXT, a text the code would set")
    a = ap.parse_args()
    content = os.path.abspath(a.content)
    lib, symbols = load(content)
    for t in a.text:
        k, v = t.split("=", 1)
        symbols[k]["_preview"] = v
    root = symbols[lib["root"]]
    f = int(a.frame) if a.frame.isdigit() else root["labels"][a.frame]
    r = Renderer(content, symbols, a.tick)
    r.draw(lib["root"], f)
    work = os.path.join(os.path.dirname(os.path.abspath(a.out)), ".preview")
    os.makedirs(work, exist_ok=True)
    # librsvg loads linked pictures only from below the composite's folder (links are resolved), so copy the art
    shutil.copytree(os.path.join(content, "art"), os.path.join(work, "art"), dirs_exist_ok=True)
    svg = os.path.join(work, os.path.basename(a.out)[:-4] + ".svg")
    with open(svg, "w") as fh:
        fh.write('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="1280" height="720" viewBox="0 0 1280 720">\n'
                 '<rect width="1280" height="720" fill="#ff00ff"/>\n' + "\n".join(r.out) + "\n</svg>\n")
    subprocess.run(["rsvg-convert", "-w", "1280", svg, "-o", a.out], check=True)


if __name__ == "__main__":
    sys.exit(main())
