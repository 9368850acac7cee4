"""The committed content is what the art pipeline makes of its sources, and it passes the pipeline's check.

    python3 -B -m unittest discover -s tools/art
"""
import filecmp
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import raster_tool as art_raster

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
GENERATED = ("art", "symbols", "library.json")


def raster_tool():
    """build/art-raster, built from tools/art/raster.c."""
    art_raster.build()
    return art_raster.TOOL


def files(root):
    out = set()
    for top in GENERATED:
        p = os.path.join(root, top)
        if os.path.isfile(p):
            out.add(top)
        for dirpath, _, names in os.walk(p):
            out.update(os.path.relpath(os.path.join(dirpath, n), root) for n in names)
    return out


class Pipeline(unittest.TestCase):
    def test_committed_content_is_what_the_pipeline_generates(self):
        with tempfile.TemporaryDirectory() as tmp:
            subprocess.run([sys.executable, "-B", os.path.join(HERE, "build.py"), "--content", tmp], check=True)
            made, committed = files(tmp), files(CONTENT)
            self.assertEqual(sorted(committed - made), [], "committed files no generator writes")
            self.assertEqual(sorted(made - committed), [], "generated files missing from content/")
            differ = [rel for rel in sorted(made) if not filecmp.cmp(os.path.join(tmp, rel),
                                                                     os.path.join(CONTENT, rel), shallow=False)]
            self.assertEqual(differ, [], "run tools/art/build.py and commit the result")

    def test_every_screen_reads_and_taps_at_phone_size(self):
        sys.path.insert(0, HERE)
        import phone
        content = phone.Content(CONTENT)
        self.assertEqual(phone.faults(content), [])
        # the walk sees what a player meets: the HUD's places and buttons, each lock's buttons, the gauge's words
        seen = {name: ({t.path for t in targets}, {txt for _, txt, _ in text})
                for name, targets, text in phone.screens(content)}
        self.assertLessEqual({"menuBtn", "hintBtn", "gameMusic", "slot1", "slot10"}, seen["a"][0])
        self.assertLessEqual({f"zooms/crateLock/upA{i}" for i in range(1, 6)}, seen["view crate"][0])
        # and the clips the locks take presses on: dials, cycle buttons, disks, pipe segments, levers
        self.assertLessEqual({f"lockerLock/n{i}" for i in range(1, 4)}, seen["c"][0])
        self.assertLessEqual({f"toolbox/n{i}" for i in range(1, 5)}, seen["a"][0])
        self.assertLessEqual({f"-/btnFlip{i}" for i in range(1, 5)} | {"-/lever"}, seen["u"][0])
        self.assertLessEqual({f"zooms/diskLock/diskmc{i}" for i in range(1, 4)} | {"zooms/diskLock/lever"},
                             seen["view chest2"][0])
        self.assertLessEqual({f"zooms/pipes/s{i}" for i in range(1, 16)}, seen["view riverPuzzle"][0])
        self.assertLessEqual({f"zooms/chest1Lock/abtn{i}" for i in range(1, 7)}, seen["view chest1"][0])
        self.assertLessEqual({"AIR SUPPLY", "0", "40"}, seen["j"][1])

    def test_phone_measure_finds_small_and_overlapping_targets(self):
        sys.path.insert(0, HERE)
        import phone
        with tempfile.TemporaryDirectory() as tmp:
            os.makedirs(os.path.join(tmp, "symbols"))
            lib = {"symbolFiles": ["symbols/s.json"], "root": "GameRoot"}
            btn = lambda r: {"kind": "button", "up": "pic", "hit": [r]}  # noqa: E731
            syms = {
                "pic": {"kind": "image", "svg": "p.svg", "x": 0, "y": 0, "w": 10, "h": 10, "hit": "none"},
                "small": btn({"circle": [0, 0, 40]}), "big": btn({"rect": [0, 0, 90, 90]}),
                "label": {"kind": "text", "w": 100, "h": 30, "size": 24},
                # a lock's dial: a clip whose picture takes presses over 76 units (the locker's dials were)
                "face": {"kind": "image", "svg": "p.svg", "x": 0, "y": 0, "w": 10, "h": 10,
                         "hit": [{"rect": [0, 0, 76, 90]}]},
                "dialClip": {"kind": "clip", "frames": 1, "children": [{"symbol": "face"}]},
                "lock": {"kind": "clip", "frames": 1, "children": [
                    {"symbol": "dialClip", "name": "n1", "x": 200}, {"symbol": "dialClip", "name": "deco", "x": 400}]},
                "zooms_92": {"kind": "clip", "frames": 6, "labels": {v: 2 + i for i, v in enumerate(phone.VIEWS)}},
                "GameRoot": {"kind": "clip", "frames": 39,
                             "labels": dict({"menuz": 3, "intro": 4, "end": 39},
                                            **{r: 7 + i for i, r in enumerate(phone.ROOMS)}),
                             "children": [
                                 {"symbol": "small", "name": "dot", "frames": ["a", "a"], "x": 100, "y": 100},
                                 {"symbol": "big", "name": "b1", "frames": ["b", "b"], "x": 0, "y": 0},
                                 {"symbol": "big", "name": "b2", "frames": ["b", "b"], "x": 80, "y": 0},
                                 {"symbol": "big", "name": "b3", "frames": ["c", "c"], "x": 0, "y": 0, "scale": 0.5},
                                 {"symbol": "label", "name": "t", "frames": ["d", "d"]},
                                 {"symbol": "big", "name": "edge", "frames": ["e", "e"], "x": 1250, "y": 0},
                                 {"symbol": "lock", "name": "lk", "frames": ["f", "f"], "y": 100}]}}
            with open(os.path.join(tmp, "library.json"), "w") as fh:
                json.dump(lib, fh)
            with open(os.path.join(tmp, "symbols", "s.json"), "w") as fh:
                json.dump({"symbols": syms}, fh)
            with open(os.path.join(tmp, "p.svg"), "w") as fh:
                fh.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10" width="10" height="10"/>')
            found = phone.faults(phone.Content(tmp))
        self.assertEqual(len(found), 6, found)
        self.assertIn("a: target dot is 80 units across", found[0])
        self.assertIn("b: targets b1 and b2 overlap", found[1])
        self.assertIn("c: target b3 is 45 units across", found[2])
        self.assertIn("d: lettering", found[3])
        self.assertIn("e: target edge lies too far beyond the stage", found[4])
        self.assertIn("f: target lk/n1 is 76 units across", found[5])  # the clip named like a dial, not "deco"

    @unittest.skipUnless(shutil.which("cc") and shutil.which("pkg-config"), "needs a C compiler and librsvg")
    def test_item_pictures_share_one_scale(self):
        sys.path.insert(0, os.path.join(HERE, "hud"))
        import items
        tool = raster_tool()
        pictures = [os.path.join(CONTENT, "art", "items", f"itm{n}.svg") for n in range(1, 26)]
        out = subprocess.run([tool, "-b"] + pictures, capture_output=True, text=True, check=True).stdout
        for n, line in enumerate(out.splitlines(), 1):
            x, y, w, h = map(int, line.rsplit(None, 4)[1:])  # the path first: it may hold blanks
            want = 59 if n == 10 else items.SIZE.get(n, items.ICON_SIZE)
            with self.subTest(item=n):
                self.assertLessEqual(abs(max(w, h) - want), 2, f"item {n} fills {w} x {h}")
                if n != 10:
                    self.assertLessEqual(abs(x + w / 2 - 36), 3, f"item {n} is off centre")
                    self.assertLessEqual(abs(y + h / 2 - 36), 3, f"item {n} is off centre")

    @unittest.skipUnless(shutil.which("cc") and shutil.which("pkg-config"), "needs a C compiler and librsvg")
    def test_radial_layers_look_like_the_gradient(self):
        sys.path.insert(0, HERE)
        from kit.light import radial_layers
        from kit.svg import doc, rad
        corner = (640 ** 2 / 960 ** 2 + 360 ** 2 / 540 ** 2) ** 0.5
        cases = {  # name: (gradient stops, radial_layers arguments, the shape the gradient fills, its bbox radius)
            "opaque, over a rectangle": ([(0, "#14262e"), (0.7, "#0a1318"), (1, "#05090c")],
                                         dict(cx=640, cy=360, rx=960, ry=540, reach=corner, clip=(0, 0, 1280, 720)),
                                         '<rect width="1280" height="720" fill="url(#g)"/>', 0.75),
            "bright glow fading out": ([(0, "#e8f1f4", 0.9), (0.08, "#c9dce2", 0.5), (0.3, "#5d7a8a", 0.12),
                                        (1, "#2a3e4e", 0)], dict(cx=940, cy=130, rx=420, ry=300),
                                       '<ellipse cx="940" cy="130" rx="420" ry="300" fill="url(#g)"/>', 0.5),
            "warm pools, odd centres": ([(0, "#ffb347", 0.55), (0.35, "#ffb347", 0.25), (1, "#ffb347", 0)],
                                        dict(cx=65, cy=330, rx=80, ry=80),
                                        '<circle cx="65" cy="330" r="80" fill="url(#g)"/>', 0.5),
            "vignette darkening outwards": ([(0, "#000000", 0), (0.65, "#000000", 0), (1, "#05070a", 0.75)],
                                            dict(cx=640, cy=360, rx=960, ry=540, reach=corner,
                                                 clip=(0, 0, 1280, 720)),
                                            '<rect width="1280" height="720" fill="url(#g)"/>', 0.75),
        }
        tool = raster_tool()
        ground = '<rect x="-40" y="-40" width="1360" height="800" fill="#8a6a44"/>'
        with tempfile.TemporaryDirectory() as tmp:
            pairs = []
            for n, (name, (seq, kw, shape, r)) in enumerate(cases.items()):
                layers = radial_layers(seq=seq, **kw)
                self.assertNotIn("Gradient", layers, name)
                a, b = os.path.join(tmp, f"{n}a.svg"), os.path.join(tmp, f"{n}b.svg")
                with open(a, "w") as fh:
                    fh.write(doc(1280, 720, ground + shape, rad("g", seq, r=r)))
                with open(b, "w") as fh:
                    fh.write(doc(1280, 720, ground + layers))
                pairs += [a, b]
            out = subprocess.run([tool, "-d", "-s", "1,1.5,2"] + pairs, capture_output=True, text=True,
                                 check=True).stdout.splitlines()
        self.assertEqual(len(out), 3 * len(cases))
        for name, rows in zip(cases, (out[i:i + 3] for i in range(0, len(out), 3))):
            for row in rows:
                _, _, scale, most, over = row.split()
                with self.subTest(case=name, scale=scale):
                    # a level or three from the gradient's own 8-bit steps; a seam or a pixel covered twice
                    # would stand out by tens of levels
                    self.assertLessEqual(int(most), 6, row)

    @unittest.skipUnless(os.path.exists(os.path.join(HERE, "..", "..", "build", "sunken-temple"))
                         and shutil.which("cc") and shutil.which("pkg-config"), "needs the game built in build/")
    def test_margins_go_on_from_the_stage_with_no_step_at_its_edge(self):
        """Every screen at 19.5:9 and 4:3: the luminance either side of each stage edge that has a margin."""
        sys.path.insert(0, HERE)
        import seams
        with tempfile.TemporaryDirectory() as tmp:
            rows = seams.steps(seams.screenshots(tmp))
        screens = {r[0] for r in rows}
        self.assertEqual(len(screens), 4 + len(seams.ROOMS) + len(seams.VIEWS), sorted(screens))
        # a 19.5:9 window has margins left and right, a 4:3 one above and below: both are measured
        self.assertEqual({(r[1], r[2]) for r in rows}, {("1688x780", "left"), ("1688x780", "right"),
                                                       ("1024x768", "top"), ("1024x768", "bottom")})
        over = [r for r in rows if seams.faulty(r)]
        self.assertEqual(over, [], "screens whose margin steps at the stage's edge")

    def test_edge_step_measure_sees_a_seam(self):
        """The measure itself: a margin darker than the stage by 30 levels is seen, a mirrored one is not."""
        sys.path.insert(0, HERE)
        import seams
        tool = seams.tool()
        with tempfile.TemporaryDirectory() as tmp:
            svg = os.path.join(tmp, "s.svg")
            # a stage of 100 x 60 at x 20 in a window of 140 x 60: bright left half, a darker margin on the
            # left, a margin on the right that mirrors the stage's gradient
            with open(svg, "w") as fh:
                fh.write('<svg xmlns="http://www.w3.org/2000/svg" width="140" height="60"><defs>'
                         '<linearGradient id="g" x1="20" x2="120" gradientUnits="userSpaceOnUse">'
                         '<stop offset="0" stop-color="#808080"/><stop offset="1" stop-color="#404040"/>'
                         '</linearGradient></defs><rect width="140" height="60" fill="#626262"/>'
                         '<rect x="20" width="100" height="60" fill="url(#g)"/>'
                         '<rect width="20" height="60" fill="#626262"/>'
                         '<rect x="120" width="20" height="60" fill="#404040"/></svg>')
            png = os.path.join(tmp, "s.png")
            subprocess.run([tool, "-p", png, "-s", "1", svg], check=True)
            out = subprocess.run([tool, "-e", "20,0,100,60", png], capture_output=True, text=True,
                                 check=True).stdout.split("\n")
        left, right = (line.split() for line in out[:2])
        self.assertEqual(left[1], "left")
        self.assertGreater(float(left[2]), 25)       # 0x80 against 0x62: 30 levels, all along the edge
        self.assertGreater(float(left[6]), 25)
        self.assertLess(float(right[2]), 2)          # the gradient's end against its own colour
        self.assertLess(float(right[6]), 2)

    def test_content_passes_the_check(self):
        r = subprocess.run([sys.executable, "-B", os.path.join(HERE, "check.py"), "--content", CONTENT],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)


if __name__ == "__main__":
    unittest.main()
