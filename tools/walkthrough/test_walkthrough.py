"""Checks of the walkthrough: the committed scripts and pages are what the source gives, the scripts use only a
player's input, and, when the game is built, every script plays to its end without a tap landing elsewhere.

    python3 -B -m unittest discover -s tools/walkthrough
"""
import json
import os
import subprocess
import tempfile
import textwrap
import unittest

import generate

BINARY = os.path.join(generate.ROOT, "build", "sunken-temple")


class GeneratedFiles(unittest.TestCase):
    def setUp(self):
        self.files, _ = generate.outputs()

    def test_committed_files_match_the_source(self):
        for rel, text in sorted(self.files.items()):
            with self.subTest(rel):
                path = os.path.join(generate.ROOT, rel)
                self.assertTrue(os.path.exists(path), f"{rel} is missing: run tools/walkthrough/generate.py")
                with open(path, encoding="utf-8") as f:
                    self.assertEqual(f.read(), text, f"{rel} is out of date: run tools/walkthrough/generate.py")

    def test_scripts_use_only_what_a_player_does(self):
        allowed = {"tick", "tap", "drag", "down", "move", "up", "restart", "deactivate", "print", "expect",
                   "screenshot"}
        for rel, text in self.files.items():
            if not rel.endswith(".st"):
                continue
            for n, line in enumerate(text.splitlines(), 1):
                word = line.split(maxsplit=1)[0] if line.strip() else "#"
                if not word.startswith("#"):
                    self.assertIn(word, allowed, f"{rel}:{n}: {line}")

    def test_both_pages_list_every_step(self):
        src = generate.Source(generate.SOURCE)
        md = self.files[os.path.join("docs", "walkthrough.md")]
        page = self.files[os.path.join("docs", "walkthrough.html")]
        for step in src.steps:
            self.assertIn(f"### {step.id}. {step.title}", md)
            self.assertIn(f'id="step-{step.id}"', page)


class SimulatedPlayer(unittest.TestCase):
    """The generator refuses a walkthrough that a player could not follow."""

    ITEMS = "\n".join(f'item itm{n} Item_{n} "thing {n}" "You found thing {n}." f' for n in range(1, 12))

    def source(self, body):
        text = textwrap.dedent(self.ITEMS + "\nact \"A\"\nstep 1 f \"T\"\n" + body + "\nscenario t\nboot\nwalk h\nendscenario\n")
        with tempfile.NamedTemporaryFile("w", suffix=".src", delete=False) as f:
            f.write(text)
        self.addCleanup(os.unlink, f.name)
        return generate.Source(f.name)

    def play(self, body):
        return generate.script(self.source(body), None, "t", {}, measure=True)[0]

    def test_an_eleventh_item_does_not_fit(self):
        body = "\n".join(f"take itm{n}" for n in range(1, 12))
        with self.assertRaisesRegex(generate.SourceError, "no free place for the thing 11"):
            self.play(body)

    def test_selecting_the_held_item_again_would_put_it_back(self):
        with self.assertRaisesRegex(generate.SourceError, "held already"):
            self.play("take itm1\nselect itm1\nselect itm1")

    def test_a_used_up_item_frees_its_place_for_the_next_pickup(self):
        script = self.play("take itm1\ntake itm2\nselect itm1\nconsume itm1\ntake itm3")
        self.assertIn('expect record slot1 "empty"', script)
        self.assertIn('expect record slot1 "itm3"', script)


class Hints(unittest.TestCase):
    """The hint table comes from the walkthrough, and the proof walks refuse a hint that does not lead on."""

    SOURCE = """
item itm1 Item_1 "thing 1" "You found thing 1." view:shelf
item itm2 Item_2 "thing 2" "You found thing 2." f
act "A"
step 1 f "First"
hint 1 f done=itm1
? Nudge one.
? Plainer one.
? Exact one.
{first}
step 2 f "Second"
hint 2 f done=itm2 after=1
? Nudge two.
? Plainer two.
? Exact two.
{second}
step 3 f "Out" routes=h
hint 3h f exit needs=itm2=1 after=2
? Out.
? Out plainer.
? Out exactly.
finish down
step 4 f "Out too" routes=s
hint 4s f exit needs=itm1=2 after=1
? Up.
? Up plainer.
? Up exactly.
scenario walk
boot
walk h{opts}
endscenario
scenario proof replays=walk
endscenario
"""

    def play(self, first="take itm1", second="take itm2", opts=""):
        with tempfile.NamedTemporaryFile("w", suffix=".src", delete=False) as f:
            f.write(self.SOURCE.format(first=first, second=second, opts=opts))
        self.addCleanup(os.unlink, f.name)
        return generate.script(generate.Source(f.name), None, "proof", {}, measure=True)[0]

    def test_each_step_is_hinted_as_the_walk_reaches_it(self):
        script = self.play()
        pressed = [l for l in script.splitlines() if l.startswith("expect record hintStep ")]
        self.assertEqual(pressed, ['expect record hintStep "1"', 'expect record hintStep "2"',
                                   'expect record hintStep "3h"'])
        self.assertIn('expect info "Nudge one."', script)
        self.assertIn('expect info "Nudge two."', script)
        self.assertIn('expect info "Out."', script)
        self.assertIn("expect record hintsUsed 3", script)
        self.assertIn('expect text hintsText "3 hints"', script)

    def test_a_walk_that_does_another_step_first_is_refused(self):
        with self.assertRaisesRegex(generate.SourceError, "the hint names 1, not step 2"):
            self.play(first="", second="take itm2\ntake itm1")

    def test_a_hint_never_done_is_refused(self):
        # The hoarding walk is not held to the walkthrough's order, but what it is told must still get done.
        with self.assertRaisesRegex(generate.SourceError, "never done: 1"):
            self.play(first="", second="take itm2", opts=" hoard")

    def test_every_hint_of_the_table_is_shown_by_a_proof_walk(self):
        files, _ = generate.outputs()
        shown = set()
        for rel, text in files.items():
            if rel.startswith(os.path.join("tests", "scenarios", "hints_")):
                shown |= {l.split('"')[1] for l in text.splitlines() if l.startswith("expect record hintStep ")}
        table = json.loads(files[os.path.join("content", "hints.json")])
        self.assertEqual(shown, {s["id"] for s in table["steps"]})


@unittest.skipUnless(os.path.exists(BINARY), "the game is not built")
class Scenarios(unittest.TestCase):
    def test_every_script_plays_to_its_end(self):
        files, _ = generate.outputs()
        for rel, text in sorted(files.items()):
            if not rel.endswith(".st"):
                continue
            with self.subTest(rel), tempfile.TemporaryDirectory() as data:
                run = subprocess.run([BINARY, "--headless", "--data-dir", data, "--script", "-"], input=text,
                                     capture_output=True, text=True, timeout=600)
                self.assertEqual(run.returncode, 0, run.stderr)
                landed = [l for l in run.stdout.splitlines() if " landed on " in l]
                self.assertEqual(landed, [], "a tap reached something else")


if __name__ == "__main__":
    unittest.main()
