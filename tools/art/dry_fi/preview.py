#!/usr/bin/env python3
"""Composite one GameRoot frame (or one zooms_92 frame) from the content JSON into a PNG, for review.

    preview.py f /tmp/f.png [--set NAME_OR_SYMBOL=FRAME ...] [--show NAME ...] [--hits]

Clips show frame 1 unless --set says otherwise; --show makes hidden placements visible;
--hits overlays every pressable area (buttons and hit-taking images) in translucent colours.
Symbols of other artists that are not in the library yet are drawn as labelled stand-ins.
"""
import base64
import json
import math
import os
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
CONTENT = os.path.join(ROOT, "content")


def load():
    lib = json.load(open(os.path.join(CONTENT, "library.json")))
    syms = {}
    for rel in lib["symbolFiles"]:
        p = os.path.join(CONTENT, rel)
        if os.path.exists(p):
            syms.update(json.load(open(p))["symbols"])
    return syms


def children(sym):
    out = []
    for c in sym.get("children", []):
        if "include" in c:
            p = os.path.join(CONTENT, c["include"])
            if os.path.exists(p):
                out.extend(json.load(open(p))["children"])
        else:
            out.append(c)
    return out


def frame_num(sym, f):
    if isinstance(f, int):
        return f
    return sym.get("labels", {}).get(f, None)


def on_frame(sym, pl, f):
    if "frames" not in pl:
        return True
    a, b = (frame_num(sym, x) for x in pl["frames"])
    return a <= f <= b


STANDIN = {"rightArrow_221": "→", "leftArrowBtn_234": "←", "upArrowBtn_224": "↑", "downArrowBtn_254": "↓"}


class Comp:
    def __init__(self, syms, sets, shows, hits):
        self.syms, self.sets, self.shows, self.hits = syms, sets, shows, hits
        self.cache = {}
        self.hitparts = []

    def uri(self, svg):
        if svg not in self.cache:
            data = open(os.path.join(CONTENT, svg), "rb").read()
            self.cache[svg] = "data:image/svg+xml;base64," + base64.b64encode(data).decode()
        return self.cache[svg]

    def hitshape(self, shapes, mode, r, color):
        out = []
        if mode == "bounds":
            out.append(f'<rect x="{r[0]}" y="{r[1]}" width="{r[2]}" height="{r[3]}"/>')
        elif isinstance(mode, list):
            for s in mode:
                if "rect" in s:
                    x, y, w, h = s["rect"]
                    out.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}"/>')
                elif "circle" in s:
                    out.append('<circle cx="{}" cy="{}" r="{}"/>'.format(*s["circle"]))
                elif "ellipse" in s:
                    out.append('<ellipse cx="{}" cy="{}" rx="{}" ry="{}"/>'.format(*s["ellipse"]))
                elif "poly" in s:
                    v = s["poly"]
                    out.append('<polygon points="{}"/>'.format(" ".join(f"{v[i]},{v[i+1]}" for i in range(0, len(v), 2))))
        return (f'<g fill="{color}" fill-opacity="0.35" stroke="{color}" stroke-width="2">{"".join(out)}</g>'
                if out else "")

    def draw(self, sid, name, frame=None, depth=0):
        sym = self.syms.get(sid)
        if sym is None:
            return self.standin(sid)
        k = sym["kind"]
        if k == "image":
            r = [sym.get("x", 0), sym.get("y", 0), sym["w"], sym["h"]]
            s = (f'<image href="{self.uri(sym["svg"])}" x="{r[0]}" y="{r[1]}" width="{r[2]}" height="{r[3]}" '
                 f'preserveAspectRatio="none"/>')
            if self.hits == "images":
                mode = sym.get("hit", "alpha")
                if mode == "alpha":
                    s += f'<rect x="{r[0]}" y="{r[1]}" width="{r[2]}" height="{r[3]}" fill="none" stroke="#ff00ff" stroke-width="2" stroke-dasharray="6 4"/>'
                else:
                    s += self.hitshape(None, mode, r, "#ff00ff")
            return s
        if k == "text":
            x, y, w, h = sym.get("x", 0), sym.get("y", 0), sym.get("w", 100), sym.get("h", 30)
            anchor = {"left": "start", "center": "middle", "right": "end"}[sym.get("align", "left")]
            tx = {"start": x, "middle": x + w / 2, "end": x + w}[anchor]
            wt = {"normal": 400, "bold": 700, "black": 900}[sym.get("weight", "normal")]
            return (f'<text x="{tx}" y="{y + h / 2 + sym.get("size", 20) * 0.36}" font-family="Lato" font-weight="{wt}" '
                    f'font-size="{sym.get("size", 20)}" fill="{sym.get("color", "#fff")}" text-anchor="{anchor}">'
                    f'{sym.get("text", "") or "A"}</text>')
        if k == "button":
            s = self.draw(sym["up"], None)
            if self.hits in ("buttons", "images"):
                up = self.syms.get(sym["up"], {})
                r = [up.get("x", 0), up.get("y", 0), up.get("w", 0), up.get("h", 0)]
                mode = sym.get("hit", up.get("hit", "alpha"))
                if mode == "alpha":
                    mode = "bounds"
                s += self.hitshape(None, mode, r, "#00ff66")
            return s
        f = self.sets.get(name, self.sets.get(sid, 1)) if frame is None else frame
        f = frame_num(sym, f) if not isinstance(f, int) else f
        out = []
        for pl in children(sym):
            if not on_frame(sym, pl, f):
                continue
            nm = pl.get("name")
            if pl["symbol"] in ("fadeInClip", "fade1copy_227"):
                continue   # transient: drawn only while a fade plays
            if not pl.get("visible", True) and nm not in self.shows:
                continue
            tr = f'translate({pl.get("x", 0)},{pl.get("y", 0)})'
            if pl.get("rotation"):
                tr += f' rotate({pl["rotation"]})'
            sx = pl.get("scaleX", pl.get("scale", 1))
            sy = pl.get("scaleY", pl.get("scale", 1))
            if sx != 1 or sy != 1:
                tr += f" scale({sx},{sy})"
            a = pl.get("alpha", 1)
            op = f' opacity="{a}"' if a != 1 else ""
            out.append(f'<g transform="{tr}"{op}>{self.draw(pl["symbol"], nm, None, depth + 1)}</g>')
        return "".join(out)

    def standin(self, sid):
        if sid in STANDIN:
            return ('<circle r="48" fill="#e0b04a" fill-opacity="0.55" stroke="#1a120c" stroke-width="3"/>'
                    f'<text y="14" font-size="40" text-anchor="middle" font-family="Lato" fill="#1a120c">{STANDIN[sid]}</text>')
        if sid.startswith("Item"):
            return ('<rect x="-36" y="-36" width="72" height="72" rx="10" fill="#ffffff" fill-opacity="0.25" '
                    'stroke="#fff" stroke-width="2" stroke-dasharray="5 3"/>'
                    f'<text y="5" font-size="12" text-anchor="middle" font-family="Lato" fill="#fff">{sid}</text>')
        return ""


def main():
    args = sys.argv[1:]
    label, out = args[0], args[1]
    sets, shows, hits = {}, set(), None
    i = 2
    while i < len(args):
        if args[i] == "--set":
            k, v = args[i + 1].split("=")
            sets[k] = int(v) if v.isdigit() else v
            i += 2
        elif args[i] == "--show":
            shows.add(args[i + 1])
            i += 2
        elif args[i] == "--hits":
            hits = "buttons"
            i += 1
        elif args[i] == "--imghits":
            hits = "images"
            i += 1
        else:
            raise SystemExit("unknown option " + args[i])
    syms = load()
    c = Comp(syms, sets, shows, hits)
    if label.startswith("view:"):
        v = label[5:]
        zoom = syms["zooms_92"]
        body = c.draw("zooms_92", "zooms", frame_num(zoom, v))
    else:
        root = syms["GameRoot"]
        body = c.draw("GameRoot", None, frame_num(root, label))
    hud = ('<rect x="0" y="572" width="1280" height="148" fill="#120c08" fill-opacity="0.85"/>'
           + "".join(f'<rect x="{184 + n * 92}" y="628" width="84" height="84" rx="8" fill="none" stroke="#6e5238" stroke-width="2"/>'
                     for n in range(10)))
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1280 720" width="1280" height="720">'
           f'<rect width="1280" height="720" fill="#000"/>{body}{hud}</svg>')
    tmp = out + ".svg"
    open(tmp, "w").write(svg)
    subprocess.run(["rsvg-convert", "-w", "1280", tmp, "-o", out], check=True)


if __name__ == "__main__":
    main()
