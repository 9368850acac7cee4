#!/usr/bin/python3
"""The game's own pages: the players' walkthrough and the page about the game (credits and licences).

    page.py --out DIR [--content content] [--walkthrough docs/walkthrough.md]

Writes DIR/walkthrough.html (from docs/walkthrough.md, which generate.py writes from walkthrough.src) and
DIR/about.html (the credits, the font's licence content/fonts/LICENSE-Lato.txt and the sounds' licences, the
"Licences" section of content/sounds/README.md). Each page stands alone: its style and the Lato glyphs it uses
(WOFF2 subsets) are inside it, it fetches nothing and links only to the other page, so that it reads the same
from the web site (offline too) and from the folder the desktop game is installed in. The same input gives the
same bytes. CMake writes them for the desktop (build/pages, installed to share/sunken-temple/pages);
tools/web/build_site.py beside the web build's page.
"""
import argparse
import base64
import html
import html.parser
import io
import logging
import os
import re
import sys


def run_again_under_debian_python(is_main):
    """fontTools and brotli are Debian packages of Debian's own Python; a Python from elsewhere on PATH may lack
    them, so a command (`is_main`) that misses them runs again under Debian's, where there is one."""
    if (is_main and os.path.exists("/usr/bin/python3")
            and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3")):
        os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])


def load_fonttools():
    """fontTools' subsetter (and the brotli it needs for WOFF2), from Debian's Python if need be."""
    try:
        from fontTools import subset
    except ImportError:
        run_again_under_debian_python(__name__ == "__main__")
        raise
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    return subset


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The pages, by file name; the game's browser service knows them by these names (ST_BUNDLED_PAGES).
PAGES = ("walkthrough.html", "about.html")
WEIGHT_FILES = {400: "Lato-Regular", 700: "Lato-Bold", 900: "Lato-Black"}
# What each element is drawn in, by the style below (everything else is 400).
BOLD = {"h2": 700, "h3": 700, "strong": 700, "b": 700, "summary": 700, "nav": 700, "h1": 900}
CLASS_WEIGHT = {"name": 900}


class PageError(Exception):
    pass


# ---------------------------------------------------------------- a little Markdown

def inline(text):
    """The inline Markdown our sources use: `code`, **bold**, *emphasis*; the rest is escaped text."""
    if re.search(r"\]\(|<[a-zA-Z/!]", text):
        raise PageError("links and raw HTML are not written into the pages: %r" % text)
    out = []
    for i, part in enumerate(re.split(r"`([^`]*)`", text)):
        if i % 2:
            out.append("<code>%s</code>" % html.escape(part, quote=False))
            continue
        part = html.escape(part, quote=False)
        part = re.sub(r"\*\*(.+?)\*\*", r"<strong>\1</strong>", part)
        part = re.sub(r"(?<![\w*])\*(?!\s)(.+?)(?<!\s)\*(?![\w*])", r"<em>\1</em>", part)
        if "*" in part:
            raise PageError("an unmatched * in %r" % text)
        out.append(part)
    return "".join(out)


def blocks(lines):
    """Paragraphs: runs of lines between blank ones, each joined into one line of text."""
    out, cur = [], []
    for line in lines + [""]:
        if line.strip():
            cur.append(line)
        elif cur:
            out.append(cur)
            cur = []
    return out


BLOCK_SYNTAX = re.compile(r"^(\s{4}|```|\||>|[-*+] |\d+[.)] )")


def walkthrough_html(md):
    """The body and the contents list of the walkthrough page, from the Markdown generate.py writes."""
    body, toc, title = [], [], None
    lines = re.sub(r"<!--.*?-->", "", md, flags=re.S).splitlines()
    for block in blocks(lines):
        first = block[0]
        if first.startswith("#"):
            if len(block) > 1:
                raise PageError("a heading runs on: %r" % block)
            m = re.match(r"^(#{1,3}) (.+)$", first)
            if not m:
                raise PageError("not a heading our pages know: %r" % first)
            level, text = len(m.group(1)), m.group(2)
            if level == 1:
                if title is not None:
                    raise PageError("a second title: %r" % text)
                title = text
                continue
            if level == 2:
                body.append("<h2>%s</h2>" % inline(text))
                toc.append((text, []))
                continue
            step = re.match(r"^(\d+[a-z]?)\. (.+?)(?: \(([^()]+)\))?$", text)
            if not step:
                raise PageError("a step heading is 'N. Title (notes)': %r" % text)
            if not toc:
                raise PageError("step %s comes before any act" % step.group(1))
            sid, name, notes = step.groups()
            note = ' <span class="note">%s</span>' % html.escape(notes) if notes else ""
            body.append('<h3 id="step-%s"><span class="num">%s</span> %s%s</h3>' % (sid, sid, inline(name), note))
            toc[-1][1].append((sid, name))
            continue
        if BLOCK_SYNTAX.match(first):
            raise PageError("Markdown our pages do not draw: %r" % first)
        text = " ".join(line.strip() for line in block)
        where = re.match(r"^\*(In [^*]+)\*\s+(.*)$", text)
        if where:
            body.append('<p><span class="where">%s</span> %s</p>' % (inline(where.group(1)), inline(where.group(2))))
        elif text.startswith("Taps: "):
            body.append('<p class="taps"><strong>Taps</strong> %s</p>' % inline(text[len("Taps: "):]))
        elif text.startswith("Under water: "):
            body.append('<p class="dive">%s</p>' % inline(text))
        else:
            body.append("<p>%s</p>" % inline(text))
    if title is None:
        raise PageError("the walkthrough has no title")
    if not any(steps for _, steps in toc):
        raise PageError("the walkthrough has no steps")
    return title, toc, body


def licences_section(readme):
    """The "## Licences" section of the sounds' README as HTML: list items, their paragraphs and quotes."""
    m = re.search(r"^## Licences\s*$(.*?)(?=^## |\Z)", readme, flags=re.M | re.S)
    if not m:
        raise PageError("content/sounds/README.md has no '## Licences' section")
    items, cur = [], None
    for line in m.group(1).strip("\n").splitlines():
        if line.startswith("- "):
            cur = [line[2:]]
            items.append(cur)
        elif cur is not None and (line.startswith("  ") or not line.strip()):
            cur.append(line[2:])
        else:
            raise PageError("the Licences section is a list of items: %r" % line)
    if not items:
        raise PageError("the Licences section is empty")
    out = ["<ul>"]
    for item in items:
        parts = []
        for block in blocks(item):
            if all(line.startswith(">") for line in block):
                quoted = [line[1:].strip() for line in block]
                paras = "".join("<p>%s</p>" % inline(" ".join(b)) for b in blocks(quoted))
                parts.append("<blockquote>%s</blockquote>" % paras)
            elif BLOCK_SYNTAX.match(block[0]):
                raise PageError("Markdown our pages do not draw: %r" % block[0])
            else:
                parts.append("<p>%s</p>" % inline(" ".join(line.strip() for line in block)))
        out.append("<li>%s</li>" % "".join(parts))
    out.append("</ul>")
    return "\n".join(out)


# ---------------------------------------------------------------- fonts

class TextByWeight(html.parser.HTMLParser):
    """The characters a page shows, by the Lato weight the style draws them in (inherited as in CSS)."""

    VOID = {"br", "meta", "link", "img", "wbr", "hr", "input"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.used, self.skip = [], {}, 0

    def handle_starttag(self, tag, attrs):
        if tag in ("style", "title", "script"):
            self.skip += 1
        if tag in self.VOID:
            return
        classes = (dict(attrs).get("class") or "").split()
        inherited = self.stack[-1][1] if self.stack else 400
        weight = next((CLASS_WEIGHT[c] for c in classes if c in CLASS_WEIGHT), BOLD.get(tag, inherited))
        self.stack.append((tag, weight))

    def handle_endtag(self, tag):
        if tag in ("style", "title", "script"):
            self.skip -= 1
        while self.stack:
            if self.stack.pop()[0] == tag:
                break

    def handle_data(self, data):
        if not self.skip:
            self.used.setdefault(self.stack[-1][1] if self.stack else 400, set()).update(data)


def woff2_subset(ttf, codepoints):
    """A WOFF2 of just these code points of a TTF (the same input gives the same bytes); the site's fonts too."""
    ftsubset = load_fonttools()
    options = ftsubset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "liga", "calt", "ccmp", "locl", "mark", "mkmk"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]  # the copyright and the names; the licence ships as its own text
    options.notdef_outline = True
    options.hinting = False  # hinting instructions are most of a small subset, and phones draw at 2-3x anyway
    font = ftsubset.load_font(ttf, options, dontLoadGlyphNames=True)
    font.recalcTimestamp = False  # the same input must give the same bytes
    subsetter = ftsubset.Subsetter(options)
    subsetter.populate(unicodes=sorted(codepoints))
    subsetter.subset(font)
    out = io.BytesIO()
    ftsubset.save_font(font, out, options)
    return out.getvalue()


def font_faces(content, document):
    parser = TextByWeight()
    parser.feed(document)
    parser.close()
    faces = []
    for weight, chars in sorted(parser.used.items()):
        chars = {c for c in chars if not c.isspace()} | {" "}
        ttf = os.path.join(content, "fonts", WEIGHT_FILES[weight] + ".ttf")
        data = woff2_subset(ttf, {ord(c) for c in chars})
        faces.append('@font-face{font-family:"Lato";font-style:normal;font-weight:%d;font-display:swap;'
                     'src:url(data:font/woff2;base64,%s) format("woff2")}'
                     % (weight, base64.b64encode(data).decode("ascii")))
    return "\n".join(faces)


# ---------------------------------------------------------------- the pages

# Dark stone, bronze and Lato, as the game's screens; sized for a phone held upright or sideways.
STYLE = """
:root{color-scheme:dark;--stone:#15110d;--slab:#221a13;--edge:#4a3721;--bronze:#c8924a;--gold:#e8b75a;
--text:#efe2c6;--dim:#c9b58d;--sea:#8fc3d4}
*{box-sizing:border-box}
html{background:var(--stone);-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0;font-family:Lato,"Helvetica Neue",Arial,sans-serif;font-size:18px;line-height:1.55;color:var(--text);
background:radial-gradient(ellipse at 50% -10%,#3a2a19 0,var(--stone) 32em) no-repeat var(--stone);
padding:0 max(1em,env(safe-area-inset-right)) 3em max(1em,env(safe-area-inset-left))}
main,header.top,footer{max-width:42em;margin:0 auto}
header.top{display:flex;flex-wrap:wrap;align-items:center;gap:.5em 1.2em;padding:.9em 0 .6em;
border-bottom:2px solid var(--edge)}
header.top .name{font-weight:900;letter-spacing:.08em;text-transform:uppercase;color:var(--gold);font-size:1.05em}
nav.pages{display:flex;gap:.6em;margin-left:auto}
nav.pages a{font-weight:700;display:inline-block;min-height:44px;line-height:44px;padding:0 1em;border-radius:22px;color:var(--text);
text-decoration:none;border:1px solid var(--edge);background:var(--slab)}
nav.pages a[aria-current]{border-color:var(--bronze);color:var(--gold)}
.by{color:var(--bronze);margin-top:-.2em}
h1{font-weight:900;color:var(--gold);font-size:2em;line-height:1.15;margin:.8em 0 .4em;letter-spacing:.02em}
h2{font-weight:700;color:var(--bronze);font-size:1.3em;margin:2em 0 .6em;padding-bottom:.3em;
border-bottom:1px solid var(--edge)}
h3{font-weight:700;color:var(--gold);font-size:1.1em;margin:1.6em 0 .4em;scroll-margin-top:1em}
h3 .num{display:inline-block;min-width:1.9em;height:1.9em;line-height:1.9em;text-align:center;border-radius:50%;
background:var(--bronze);color:var(--stone);margin-right:.35em;font-size:.9em}
.note{color:var(--sea);font-size:.85em;white-space:nowrap}
.where{font-style:italic;color:var(--dim)}
p{margin:.5em 0}
.taps{background:var(--slab);border-left:4px solid var(--bronze);border-radius:0 8px 8px 0;padding:.6em .9em}
.taps strong{color:var(--gold);margin-right:.3em}
.dive{color:var(--sea)}
strong{color:var(--gold)}
code{font-family:inherit;color:var(--gold)}
details.contents{background:var(--slab);border:1px solid var(--edge);border-radius:10px;margin:1.2em 0;padding:0 1em}
details.contents summary{font-weight:700;min-height:48px;line-height:48px;cursor:pointer;color:var(--gold)}
details.contents ul{margin:0 0 .8em;padding:0;list-style:none}
details.contents li a{display:block;min-height:44px;padding:.55em 0;line-height:1.4;color:var(--text);
text-decoration:none;border-top:1px solid #2f2419}
details.contents .act{color:var(--bronze);margin:.8em 0 .2em;font-size:.9em;letter-spacing:.04em}
a{color:var(--gold)}
.licence{background:var(--slab);border:1px solid var(--edge);border-radius:10px;padding:.8em 1em;
white-space:pre-wrap;word-break:break-word;font-family:inherit;font-size:.8em;line-height:1.45;color:var(--dim);
max-height:28em;overflow:auto}
blockquote{margin:.6em 0;padding:.1em .9em;border-left:3px solid var(--edge);color:var(--dim);font-size:.9em}
ul{padding-left:1.3em}
li{margin:.4em 0}
footer{margin-top:3em;padding-top:1em;border-top:1px solid var(--edge);color:var(--dim);font-size:.85em}
"""


def document(title, current, main, content, source):
    nav = "".join('<a href="%s"%s>%s</a>' % (href, ' aria-current="page"' if href == current else "", label)
                  for href, label in (("walkthrough.html", "Walkthrough"), ("about.html", "About")))
    head_body = "\n".join([
        '<header class="top"><span class="name">Sunken Temple</span>',
        '<nav class="pages" aria-label="Pages">%s</nav></header>' % nav,
        "<main>", *main, "</main>",
        "<footer>Sunken Temple. This page comes with the game and needs no connection.</footer>"])
    fonts = font_faces(content, "<body>" + head_body + "</body>")
    return "\n".join([
        "<!DOCTYPE html>", '<html lang="en">', "<head>", '<meta charset="utf-8">',
        '<meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover">',
        '<meta name="color-scheme" content="dark">', '<meta name="theme-color" content="#15110d">',
        # A page of its own: it runs no script and fetches nothing (its fonts are inside it).
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
        "font-src data:; img-src data:\">",
        "<title>%s</title>" % html.escape(title),
        "<!-- Generated by tools/walkthrough/page.py from %s: do not edit. -->" % source,
        "<style>", fonts, STYLE.strip(), "</style>", "</head>", "<body>", head_body, "</body>", "</html>", ""])


def walkthrough_page(md, content):
    title, toc, body = walkthrough_html(md)
    contents = ['<details class="contents"><summary>Contents: every step</summary>']
    for act, steps in toc:
        contents.append('<p class="act">%s</p><ul>' % inline(act))
        contents += ['<li><a href="#step-%s">%s. %s</a></li>' % (sid, sid, inline(name)) for sid, name in steps]
        contents.append("</ul>")
    contents.append("</details>")
    intro_end = next((i for i, b in enumerate(body) if b.startswith("<h2>")), len(body))
    main = ["<h1>%s</h1>" % inline(title), *body[:intro_end], *contents, *body[intro_end:]]
    return document(title, "walkthrough.html", main, content, "docs/walkthrough.md")


def about_page(content):
    with open(os.path.join(content, "fonts", "LICENSE-Lato.txt"), encoding="utf-8") as f:
        lato = f.read()
    with open(os.path.join(content, "sounds", "README.md"), encoding="utf-8") as f:
        sounds = licences_section(f.read())
    main = [
        "<h1>Sunken Temple</h1>",
        '<p class="by">A game by Lantern Reef Games. More of our games will be listed here.</p>',
        "<p>A monsoon storm has brought down the only tunnel into an old sea temple, and you, the youngest diver of "
        "the dig, are shut inside alone. Search 21 rooms of torch-lit stone and flooded galleries, pick up and "
        "combine what the team left behind, crack the locks, turn the pipes, lay the bones, pull the sluice levers "
        "and dive against your air supply to find one of the two ways out.</p>",
        "<p>Your progress is saved as you play. Stuck? The hint button in the strip at the bottom of the screen "
        'names the next useful step, and the <a href="walkthrough.html">walkthrough</a> takes you through every '
        "puzzle.</p>",
        "<h2>Credits</h2>",
        "<ul>",
        "<li>Design, art, music, sound and code: the Sunken Temple team at Lantern Reef Games.</li>",
        "<li>Lettering: <strong>Lato</strong> by Łukasz Dziedzic, under the SIL Open Font License 1.1.</li>",
        "<li>Instrument samples of the music: the Fluid (R3) General MIDI SoundFont by Frank Wen and Toby Smithe, "
        "under the MIT licence.</li>",
        "</ul>",
        "<h2>The music and sounds</h2>",
        sounds,
        "<h2>The font: Lato</h2>",
        '<pre class="licence">%s</pre>' % html.escape(lato.strip("\n"), quote=False),
    ]
    return document("Sunken Temple: about the game", "about.html", main, content,
                    "content/fonts/LICENSE-Lato.txt and content/sounds/README.md")


def pages(content, walkthrough):
    with open(walkthrough, encoding="utf-8") as f:
        md = f.read()
    return {"walkthrough.html": walkthrough_page(md, content), "about.html": about_page(content)}


def write(out, content, walkthrough):
    """Writes the pages into `out` (made if need be); returns their file names."""
    os.makedirs(out, exist_ok=True)
    made = pages(content, walkthrough)
    assert tuple(made) == PAGES
    for name, text in made.items():
        path = os.path.join(out, name)
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        os.replace(tmp, path)
    return list(made)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", required=True, help="the folder the pages are written to")
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    ap.add_argument("--walkthrough", default=os.path.join(ROOT, "docs", "walkthrough.md"))
    args = ap.parse_args(argv)
    load_fonttools()
    try:
        write(args.out, args.content, args.walkthrough)
    except (PageError, OSError) as e:
        raise SystemExit("page.py: %s" % e)


if __name__ == "__main__":
    main()
