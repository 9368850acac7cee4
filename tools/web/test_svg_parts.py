"""svg_parts: a large picture cut into parts that paint, one over the other, what the whole painted."""
import glob
import os
import re
import unittest
import xml.etree.ElementTree as ET

import svg_parts

NS = svg_parts.NS
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def doc(body, defs="", view="0 0 100 100"):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%s"><defs>%s</defs>%s</svg>' % (view, defs, body)).encode()


def drawn(part):
    """The `n` of every element drawn in a part, in painting order, and the ids its <defs> hold."""
    root = ET.fromstring(part)
    ns = [el.get("n") for el in root.iter() if el.get("n") and not any(el in d.iter() for d in root.iter(NS + "defs"))]
    ids = [el.get("id") for d in root.iter(NS + "defs") for el in d if el.get("id")]
    return ns, ids


class Parts(unittest.TestCase):
    def test_elements_are_shared_out_in_painting_order_and_a_group_drawn_as_one_stays_whole(self):
        rects = "".join('<rect n="r%d" x="%d" y="0" width="5" height="5" fill="url(#%s)"/>'
                        % (i, i, "a" if i < 10 else "b") for i in range(30))
        faded = '<g opacity="0.5" n="whole">' + "".join('<rect n="f%d" x="1" y="1" width="2" height="2"/>' % i
                                                     for i in range(8)) + "</g>"
        nested = '<g transform="translate(1,1)">' + rects + faded + "</g>"
        defs = '<linearGradient id="a"/><linearGradient id="b"/><linearGradient id="unused"/>'
        parts = svg_parts.split(doc(nested, defs), part_elements=10, min_elements=5)
        self.assertGreater(len(parts), 2)
        order, wholes = [], 0
        for part in parts:
            ns, ids = drawn(part)
            order += [n for n in ns if not n.startswith("f")]
            if "whole" in ns:
                wholes += 1
                self.assertEqual([n for n in ns if n.startswith("f")], ["f%d" % i for i in range(8)])
            # only what the part refers to
            numbers = [int(n[1:]) for n in ns if n[0] == "r"]
            wanted = {g for g, used in (("a", any(i < 10 for i in numbers)), ("b", any(i >= 10 for i in numbers)))
                      if used}
            self.assertEqual(set(ids), wanted, ns)
        self.assertEqual(order, ["r%d" % i for i in range(30)] + ["whole"])
        self.assertEqual(wholes, 1)

    def test_a_mirrored_copy_holds_what_reaches_the_picture_and_the_stage_all(self):
        # The stage is 0..100 wide, the picture shows 20 units beside it; the copy mirrored at the left edge
        # shows the stage's first 20 units only.
        stage = ('<g id="s" clip-path="url(#c)"><rect n="near" x="2" y="0" width="10" height="10"/>'
                 '<rect n="far" x="60" y="0" width="10" height="10"/>'
                 '<path n="curve" d="M 90 0 C 10 0 10 0 90 10 Z"/></g>' + "".join(
                     '<rect n="pad%d" x="50" y="50" width="1" height="1"/>' % i for i in range(3)))
        defs = '<clipPath id="c"><rect x="0" y="0" width="100" height="100"/></clipPath>' + stage
        body = '<use href="#s" transform="matrix(-1 0 0 1 0 0)"/><use href="#s"/>'
        parts = svg_parts.split(doc(body, defs, view="-20 0 140 100"), part_elements=1000, min_elements=3)
        self.assertEqual(parts, [])  # small enough whole
        parts = svg_parts.split(doc(body, defs, view="-20 0 140 100"), part_elements=2, min_elements=3)
        ns = [n for p in parts for n in drawn(p)[0]]
        # the copy: near, and the curve, whose control points reach x 10; then the stage whole
        self.assertEqual(ns, ["near", "curve", "near", "far", "curve"])
        self.assertTrue(all("c" in drawn(p)[1] for p in parts))  # each clipped by the one clip path

    def test_small_pictures_stay_whole(self):
        self.assertEqual(svg_parts.split(doc('<rect x="0" y="0" width="1" height="1"/>')), [])

    def test_the_game_s_large_pictures_are_cut_small(self):
        cut = 0
        for f in sorted(glob.glob(os.path.join(ROOT, "content", "art", "**", "*.svg"), recursive=True)):
            with open(f, "rb") as fh:
                data = fh.read()
            parts = svg_parts.split(data)
            large = len(re.findall(rb"<[a-zA-Z]", data)) >= svg_parts.MIN_ELEMENTS
            self.assertEqual(bool(parts), large, f)
            cut += bool(parts)
            for p in parts:
                n = len(re.findall(rb"<[a-zA-Z]", p))
                self.assertLessEqual(n, svg_parts.PART_ELEMENTS * 1.25, "%s: a part of %d elements" % (f, n))
        self.assertGreaterEqual(cut, 3)  # the largest room backgrounds


if __name__ == "__main__":
    unittest.main()
