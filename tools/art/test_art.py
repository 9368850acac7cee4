"""The committed content is what the art pipeline makes of its sources, and it passes the pipeline's check.

    python3 -B -m unittest discover -s tools/art
"""
import filecmp
import os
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

    def test_content_passes_the_check(self):
        r = subprocess.run([sys.executable, "-B", os.path.join(HERE, "check.py"), "--content", CONTENT],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)


if __name__ == "__main__":
    unittest.main()
