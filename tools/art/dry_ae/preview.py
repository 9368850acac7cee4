"""Composite a room or view of dry_ae.json into one PNG for review, without the engine.

usage: preview.py OUT.png rooms/a.json [symbol=frame ...]
Symbols of other files (arrows, pickups, fades) are drawn as outlines: arrows as their hit circle, pickups as
their 84 x 84 place with the id.
"""
import json
import subprocess
import sys
from pathlib import Path

CONTENT = Path(__file__).resolve().parents[3] / "content"
LIB = json.loads((CONTENT / "symbols/dry_ae.json").read_text())["symbols"]
ROOM_LABELS = {"a": 7, "b": 8, "c": 9, "d": 10, "e": 11}
VIEW_LABELS = {"riverPuzzle": 2, "chest1": 3, "chest2": 4, "shed": 5, "crate": 6}
ROT = {}
SAMPLE = {"numb": "7", "letter": "W"}


def frame_no(v, labels):
    return v if isinstance(v, int) else labels.get(v, ROOM_LABELS.get(v, VIEW_LABELS.get(v)))


def placeholder(sid, name):
    if "Arrow" in sid:
        return ('<circle r="48" fill="#ffffff" fill-opacity="0.25" stroke="#ffffff" stroke-width="3"/>'
                f'<text y="6" font-size="16" text-anchor="middle" fill="#fff" font-family="Lato">{sid[:5]}</text>')
    if sid.startswith("Item"):
        return ('<rect x="-42" y="-42" width="84" height="84" fill="#ff40ff" fill-opacity="0.35" stroke="#ff40ff" '
                f'stroke-width="2"/><text y="5" font-size="13" text-anchor="middle" fill="#fff" '
                f'font-family="Lato">{sid}</text>')
    return ""


def render(children, frame, labels, over, out):
    for c in children:
        if "include" in c:
            sub = json.loads((CONTENT / c["include"]).read_text())["children"]
            render(sub, frame, labels, over, out)
            continue
        fr = c.get("frames")
        if fr and frame is not None:
            a, b = frame_no(fr[0], labels), frame_no(fr[1], labels)
            if not (a <= frame <= b):
                continue
        if c.get("visible") is False:
            continue
        t = f'translate({c.get("x", 0)},{c.get("y", 0)})'
        if c.get("rotation"):
            t += f' rotate({c["rotation"]})'
        sx = c.get("scaleX", c.get("scale", 1))
        sy = c.get("scaleY", c.get("scale", 1))
        if sx != 1 or sy != 1:
            t += f" scale({sx},{sy})"
        if c.get("name", "") in ROT:
            t += f' rotate({ROT[c["name"]]})'
        out.append(f'<g transform="{t}">')
        draw(c["symbol"], c.get("name", ""), over, out)
        out.append("</g>")


def draw(sid, name, over, out):
    s = LIB.get(sid)
    if s is None:
        out.append(placeholder(sid, name))
        return
    k = s["kind"]
    if k == "image":
        out.append(f'<image href="content/{s["svg"]}" x="{s["x"]}" y="{s["y"]}" width="{s["w"]}" '
                   f'height="{s["h"]}" preserveAspectRatio="none"/>')
    elif k == "button":
        draw(s["up"], name, over, out)
    elif k == "text":
        txt = s.get("text") or SAMPLE.get(name, "")
        x = {"left": 0, "center": s["w"] / 2, "right": s["w"]}[s["align"]]
        anc = {"left": "start", "center": "middle", "right": "end"}[s["align"]]
        wt = {"normal": 400, "bold": 700, "black": 900}[s["weight"]]
        out.append(f'<text x="{x}" y="{s["h"] / 2 + s["size"] * 0.36}" font-family="Lato" font-weight="{wt}" '
                   f'font-size="{s["size"]}" text-anchor="{anc}" fill="{s["color"]}">{txt}</text>')
    elif k == "clip":
        fr = over.get(name, over.get(sid, 1))
        render(s["children"], fr, s.get("labels", {}), over, out)


def main():
    out_png, rel = sys.argv[1], sys.argv[2]
    over = {}
    for a in sys.argv[3:]:
        k, v = a.split("=")
        if k.endswith(".rot"):
            ROT[k[:-4]] = float(v)
        else:
            over[k] = int(v)
    children = json.loads((CONTENT / "symbols" / rel).read_text())["children"]
    body = []
    if rel.startswith("views/"):
        body.append('<rect width="1280" height="720" fill="#24180f"/>'
                    '<rect x="1168" y="20" width="96" height="96" fill="#fff" fill-opacity="0.3"/>')
    render(children, None, {}, over, body)
    body.append('<rect y="572" width="1280" height="148" fill="#120c08" fill-opacity="0.85"/>')
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1280 720" width="1280" height="720">'
           + "".join(body) + "</svg>")
    # librsvg loads images only from below the SVG's own folder
    tmp_dir = Path("/tmp/dry_ae_preview")
    tmp_dir.mkdir(exist_ok=True)
    subprocess.run(["rm", "-rf", str(tmp_dir / "content")], check=True)
    subprocess.run(["mkdir", "-p", str(tmp_dir / "content")], check=True)
    subprocess.run(["cp", "-r", str(CONTENT / "art"), str(tmp_dir / "content/art")], check=True)
    tmp = tmp_dir / (Path(out_png).stem + ".svg")
    tmp.write_text(svg)
    subprocess.run(["rsvg-convert", "-w", "1280", str(tmp), "-o", out_png], check=True)


if __name__ == "__main__":
    main()
