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

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
GENERATED = ("art", "symbols", "library.json")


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
                                 {"symbol": "big", "name": "edge", "frames": ["e", "e"], "x": 1250, "y": 0}]}}
            with open(os.path.join(tmp, "library.json"), "w") as fh:
                json.dump(lib, fh)
            with open(os.path.join(tmp, "symbols", "s.json"), "w") as fh:
                json.dump({"symbols": syms}, fh)
            with open(os.path.join(tmp, "p.svg"), "w") as fh:
                fh.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10" width="10" height="10"/>')
            found = phone.faults(phone.Content(tmp))
        self.assertEqual(len(found), 5, found)
        self.assertIn("a: target dot is 80 units across", found[0])
        self.assertIn("b: targets b1 and b2 overlap", found[1])
        self.assertIn("c: target b3 is 45 units across", found[2])
        self.assertIn("d: lettering", found[3])
        self.assertIn("e: target edge lies too far beyond the stage", found[4])

    @unittest.skipUnless(shutil.which("cc") and shutil.which("pkg-config"), "needs a C compiler and librsvg")
    def test_item_pictures_share_one_scale(self):
        sys.path.insert(0, os.path.join(HERE, "hud"))
        import items
        tool = os.path.join(HERE, "..", "..", "build", "art-raster")
        os.makedirs(os.path.dirname(tool), exist_ok=True)
        subprocess.run(f"cc -O2 -o {tool} {os.path.join(HERE, 'raster.c')} $(pkg-config --cflags --libs librsvg-2.0 cairo)",
                       shell=True, check=True)
        pictures = [os.path.join(CONTENT, "art", "items", f"itm{n}.svg") for n in range(1, 26)]
        out = subprocess.run([tool, "-b"] + pictures, capture_output=True, text=True, check=True).stdout
        for n, line in enumerate(out.splitlines(), 1):
            x, y, w, h = map(int, line.split()[1:])
            want = 59 if n == 10 else items.SIZE.get(n, items.ICON_SIZE)
            with self.subTest(item=n):
                self.assertLessEqual(abs(max(w, h) - want), 2, f"item {n} fills {w} x {h}")
                if n != 10:
                    self.assertLessEqual(abs(x + w / 2 - 36), 3, f"item {n} is off centre")
                    self.assertLessEqual(abs(y + h / 2 - 36), 3, f"item {n} is off centre")

    def test_content_passes_the_check(self):
        r = subprocess.run([sys.executable, "-B", os.path.join(HERE, "check.py"), "--content", CONTENT],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)


if __name__ == "__main__":
    unittest.main()
