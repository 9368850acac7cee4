"""Checks of the game's own pages (page.py): they stand alone and link only within themselves, the walkthrough page
holds every step of docs/walkthrough.md, the about page the licences, and Markdown the pages cannot draw is refused.

    python3 -B -m unittest discover -s tools/walkthrough
"""
import html
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import page

ROOT = page.ROOT


class Links(html.parser.HTMLParser):
    """Every reference a page makes, its ids, its tags and the text of its <pre>."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.refs, self.ids, self.tags, self.pre, self.in_pre = [], set(), set(), [], False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        self.tags.add(tag)
        self.refs += [(tag, a[k]) for k in ("href", "src", "action", "srcset", "poster", "data") if k in a]
        if "id" in a:
            self.ids.add(a["id"])
        self.in_pre = self.in_pre or tag == "pre"

    def handle_endtag(self, tag):
        if tag == "pre":
            self.in_pre = False

    def handle_data(self, data):
        if self.in_pre:
            self.pre.append(data)


class WrittenPages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        # As CMake and the site builder run it (under Debian's Python, which has fontTools).
        for out in ("a", "b"):
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "walkthrough", "page.py"), "--out",
                            os.path.join(cls.tmp, out)], check=True)
        cls.pages = {}
        for name in page.PAGES:
            with open(os.path.join(cls.tmp, "a", name), encoding="utf-8") as f:
                cls.pages[name] = f.read()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def parsed(self, name):
        p = Links()
        p.feed(self.pages[name])
        p.close()
        return p

    def test_the_same_input_gives_the_same_bytes(self):
        self.assertEqual(sorted(os.listdir(os.path.join(self.tmp, "a"))), sorted(page.PAGES))
        for name in page.PAGES:
            with open(os.path.join(self.tmp, "b", name), encoding="utf-8") as f:
                self.assertEqual(f.read(), self.pages[name], name)

    def test_each_page_stands_alone_and_links_only_to_itself_and_the_other(self):
        for name, text in self.pages.items():
            with self.subTest(name):
                p = self.parsed(name)
                self.assertNotIn("script", p.tags)
                for tag, ref in p.refs:
                    if ref.startswith("#"):
                        self.assertIn(ref[1:], p.ids, "%s links to #%s, which it lacks" % (name, ref[1:]))
                    else:
                        self.assertIn(ref, page.PAGES, "%s refers to %s (<%s>)" % (name, ref, tag))
                self.assertEqual(re.findall(r"url\((?!data:)", text), [], "a style fetches nothing")
                self.assertRegex(text, r"Content-Security-Policy\" content=\"default-src 'none'")
                faces = re.findall(r'font-weight:(\d+);font-display:swap;src:url\(data:font/woff2;base64,', text)
                self.assertEqual(sorted(map(int, faces)), [400, 700, 900], "the Lato weights the page draws")
                self.assertIn('name="viewport" content="width=device-width', text)

    def test_the_walkthrough_holds_every_step_with_its_taps(self):
        with open(os.path.join(ROOT, "docs", "walkthrough.md"), encoding="utf-8") as f:
            md = f.read()
        steps = re.findall(r"^### (\w+)\. ", md, flags=re.M)
        self.assertGreater(len(steps), 20)
        text = self.pages["walkthrough.html"]
        p = self.parsed("walkthrough.html")
        for sid in steps:
            self.assertIn("step-" + sid, p.ids)
            self.assertIn(("a", "#step-" + sid), p.refs, "the contents list step %s" % sid)
        self.assertEqual(text.count('<p class="taps">'), md.count("\nTaps: "))
        self.assertEqual(text.count('<p class="dive">'), md.count("\nUnder water: "))
        self.assertIn(("a", "about.html"), p.refs)

    def test_the_about_page_carries_the_licences(self):
        p = self.parsed("about.html")
        with open(os.path.join(ROOT, "content", "fonts", "LICENSE-Lato.txt"), encoding="utf-8") as f:
            self.assertEqual("".join(p.pre), f.read().strip("\n"))
        text = html.unescape(re.sub(r"<[^>]+>", "", self.pages["about.html"]))
        text = " ".join(text.split())
        for needle in ("Creative Commons Attribution 4.0", "Fluid (R3) General MIDI SoundFont", "MIT licence",
                       "Permission is hereby granted, free of charge", "SIL Open Font License",
                       "Łukasz Dziedzic", "Lantern Reef Games"):
            self.assertIn(needle, text)
        self.assertIn(("a", "walkthrough.html"), p.refs)


MD_HEAD = "# Title\n\n<!-- generated -->\n\nIntro with **bold**, *emphasis*, `code` & <3.\n\n## Act 1\n\n"


class Markdown(unittest.TestCase):
    def test_what_the_walkthrough_writes_becomes_the_pages_parts(self):
        title, toc, body = page.walkthrough_html(
            MD_HEAD + "### 1. First (Exit H, optional)\n\n*In the yard.* Take the *small* disk.\n\n"
            "Under water: 3 moves.\n\nTaps: left; take it.\n\n### 21h. Out\n\nA line\nrunning on.\n")
        self.assertEqual(title, "Title")
        self.assertEqual(toc, [("Act 1", [("1", "First"), ("21h", "Out")])])
        self.assertEqual(body, [
            "<p>Intro with <strong>bold</strong>, <em>emphasis</em>, <code>code</code> &amp; &lt;3.</p>",
            "<h2>Act 1</h2>",
            '<h3 id="step-1"><span class="num">1</span> First <span class="note">Exit H, optional</span></h3>',
            '<p><span class="where">In the yard.</span> Take the <em>small</em> disk.</p>',
            '<p class="dive">Under water: 3 moves.</p>',
            '<p class="taps"><strong>Taps</strong> left; take it.</p>',
            '<h3 id="step-21h"><span class="num">21h</span> Out</h3>',
            "<p>A line running on.</p>"])

    def test_markdown_the_pages_cannot_draw_is_refused(self):
        cases = {
            "a list": MD_HEAD + "- item\n",
            "a numbered list": MD_HEAD + "1. item\n",
            "a table": MD_HEAD + "| a | b |\n",
            "a quote": MD_HEAD + "> quoted\n",
            "a code block": MD_HEAD + "```\nx\n```\n",
            "a link": MD_HEAD + "See [here](https://a.example/).\n",
            "raw HTML": MD_HEAD + "A <a href=x>link</a>.\n",
            "a stray star": MD_HEAD + "A * star.\n",
            "a deep heading": MD_HEAD + "#### Deep\n",
            "a step without a number": MD_HEAD + "### First\n",
            "a step before any act": "# Title\n\n### 1. First\n",
            "no title": "## Act\n\n### 1. First\n",
            "two titles": MD_HEAD + "# Again\n",
            "no steps": "# Title\n\n## Act\n\nText.\n",
        }
        for what, md in cases.items():
            with self.subTest(what):
                with self.assertRaises(page.PageError):
                    page.walkthrough_html(md)

    def test_the_sounds_licences_are_a_list_of_items_with_quotes(self):
        out = page.licences_section("# Sounds\n\n## Licences\n\n- One, `code`,\n  two.\n\n  > Quoted\n  > on.\n"
                                    "  >\n  > Second.\n- Three.\n\n## Later\n\nNot this.\n")
        self.assertEqual(out, "<ul>\n<li><p>One, <code>code</code>, two.</p><blockquote><p>Quoted on.</p>"
                              "<p>Second.</p></blockquote></li>\n<li><p>Three.</p></li>\n</ul>")
        for bad in ("# Sounds\n\nNo section.\n", "## Licences\n\nProse, not a list.\n", "## Licences\n\n"):
            with self.subTest(bad):
                with self.assertRaises(page.PageError):
                    page.licences_section(bad)


if __name__ == "__main__":
    unittest.main()
