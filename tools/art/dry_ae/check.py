"""Checks dry_ae.json and the room/view files of rooms a-e: references, SVG boxes, named children, timings."""
import json
import re
import subprocess
import sys
import time
from pathlib import Path

CONTENT = Path(__file__).resolve().parents[3] / "content"
LIB = json.loads((CONTENT / "symbols/dry_ae.json").read_text())["symbols"]
EXTERNAL = {"rightArrow_221", "leftArrowBtn_234", "upArrowBtn_224", "downArrowBtn_254", "fade1copy_227",
            "fadeInClip"}
FILES = [f"symbols/rooms/{r}.json" for r in "abcde"] + [f"symbols/views/{v}.json" for v in
                                                         ("chest1", "chest2", "shed", "crate")]
# class -> names that must stand on frame 1 (and on frame 2 where listed)
NEEDS = {
    "toolboxMc_125": ({"n1", "n2", "n3", "n4", "btn"}, set()),
    "fridgeLock_129": ({"n1", "n2", "n3", "btn"}, set()),
    "cupboareDoorscopy2_101": ({f"abtn{i}" for i in range(1, 7)} | {"lever"},
                               {f"abtn{i}" for i in range(1, 7)} | {"lever"}),
    "cupboareDoorscopy_143": ({f"abtn{i}" for i in range(1, 5)} | {"lever"}, {f"abtn{i}" for i in range(1, 5)} | {"lever"}),
    "metalBox12copy2_144": (set(), set()),
    "cupboareDoorscopy3_111": ({"diskmc1", "diskmc2", "diskmc3", "lever"}, set()),
    "stoneMove_312": (set(), {"worm"}),
    "fireMcd_216": ({"hit"}, {"hit"}),
}
for k in range(1, 6):
    for fr in (0, 1):
        NEEDS["metalBox12copy2_144"][fr].update({f"letter{k}", f"upA{k}", f"downA{k}", "lever"})
for hs in ("vine2cut_235", "fridgeLockcopy_142", "gumScrape_115", "snakeScare_236", "gemRelease_311",
           "diskSet__249", "diskSet_copy_250", "diskSet_copy2_251"):
    NEEDS[hs] = ({"hit"}, set())
errors = []


def known(sid):
    return sid in LIB or sid in EXTERNAL or sid.startswith("Item")


def names_on(sym, frame):
    out = set()
    for c in sym["children"]:
        fr = c.get("frames", [1, sym.get("frames", 1)])
        if fr[0] <= frame <= fr[1] and "name" in c:
            out.add(c["name"])
    return out


for sid, s in LIB.items():
    k = s["kind"]
    if k == "image":
        svg = (CONTENT / s["svg"]).read_text()
        m = re.search(r'viewBox="0 0 ([\d.]+) ([\d.]+)"', svg)
        if not m or float(m.group(1)) != s["w"] or float(m.group(2)) != s["h"]:
            errors.append(f"{sid}: viewBox differs from w x h")
        if "<filter" in svg or " opacity=" in svg:
            errors.append(f"{sid}: filter or group opacity")
    elif k == "button":
        for look in ("up", "down"):
            if look in s and s[look] not in LIB:
                errors.append(f"{sid}: missing look {s[look]}")
    elif k == "clip":
        for c in s["children"]:
            if not known(c["symbol"]):
                errors.append(f"{sid}: unknown child {c['symbol']}")
    if sid in NEEDS:
        for i, need in enumerate(NEEDS[sid]):
            miss = need - names_on(s, i + 1)
            if miss:
                errors.append(f"{sid} frame {i + 1}: missing {sorted(miss)}")

for rel in FILES:
    p = CONTENT / rel
    if not p.exists():
        continue
    for c in json.loads(p.read_text())["children"]:
        if not known(c["symbol"]):
            errors.append(f"{rel}: unknown {c['symbol']}")

print("\n".join(errors) or "ok")
if "--time" in sys.argv:
    Path("/tmp/dry_ae_empty.svg").write_text('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1280 720" '
                                             'width="1280" height="720"/>')
    base = []
    for _ in range(3):
        t = time.time()
        subprocess.run(["rsvg-convert", "-w", "1280", "/tmp/dry_ae_empty.svg"], stdout=subprocess.DEVNULL)
        base.append(time.time() - t)
    b = min(base)
    for sid, s in sorted(LIB.items()):
        if s["kind"] == "image" and s["w"] * s["h"] >= 200000:
            ts = []
            for _ in range(3):
                t = time.time()
                subprocess.run(["rsvg-convert", "-w", str(s["w"]), str(CONTENT / s["svg"])], stdout=subprocess.DEVNULL)
                ts.append(time.time() - t)
            print(f"{s['svg']}: {1000 * (min(ts) - b):.0f} ms over an empty run")
sys.exit(1 if errors else 0)
