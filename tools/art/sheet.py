#!/usr/bin/env python3
"""Contact sheet of screenshots: one PNG of several, in a grid, drawn by librsvg (tools/art/raster.c).

    python3 tools/art/sheet.py OUT.png COLUMNS IN.png ...
"""
import base64
import os
import subprocess
import sys
import tempfile

import raster_tool

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "..", "build", "art-raster")
W, H = 640, 360  # each screenshot's cell, a half of the stage


def main():
    out, cols, files = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    if not os.path.exists(TOOL):
        raster_tool.build(TOOL)
    cells = []
    for i, fn in enumerate(files):
        with open(fn, "rb") as fh:
            data = base64.b64encode(fh.read()).decode()
        cells.append(f'<image x="{(i % cols) * (W + 4) + 2}" y="{(i // cols) * (H + 4) + 2}" width="{W}" height="{H}" '
                     f'preserveAspectRatio="xMidYMid meet" href="data:image/png;base64,{data}"/>')
    rows = (len(files) + cols - 1) // cols
    w, h = cols * (W + 4), rows * (H + 4)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as fh:
        fh.write(f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}">'
                 f'<rect width="{w}" height="{h}" fill="#000"/>{"".join(cells)}</svg>')
    try:
        subprocess.run([TOOL, "-p", out, "-s", "1", fh.name], check=True)
    finally:
        os.unlink(fh.name)


if __name__ == "__main__":
    main()
