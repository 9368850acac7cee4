#!/usr/bin/python3
"""Puts the game's content into the web site the browser build serves, beside the page the web build wrote.

    build_site.py --content content --site build-web/site --masks build/st-masks --screens build/st-screens

Writes under the site: content/ (boot.bin: the JSON and the hit masks the game's loader reads, in one file; the
SVG art with its lettering's Lato glyphs embedded, Latin WOFF2 subsets of the three Lato weights, the sounds; never
the TTFs), icons/ rendered from the game's icon, a .br and a .gz twin of every file that compresses,
asset-manifest.json (the build's version, which files the first screens need, the pictures of the screen after
the boot's, which the page decodes while the game loads, and the parts of the pictures served cut, svg_parts.py),
and the version in sw.js; beside the page, the game's own pages (walkthrough.html, about.html:
tools/walkthrough/page.py), which the links open and the offline copy keeps.
The same input gives the same bytes.

content/boot.bin, so that the page fetches what the loader reads in one request:
    ST-BOOT 1\n
    [["content/library.json", 1234], ["content/masks.bin", 5678], ...]\n   (one line of JSON: path, size in bytes)
    the files' bytes, one after the other in that order
"""
import argparse
import base64
import functools
import gzip
import hashlib
import html
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import logging
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "walkthrough"))
import page as own_pages  # noqa: E402  (tools/walkthrough/page.py)
import svg_parts  # noqa: E402  (beside this file)

try:
    import brotli
    from fontTools.ttLib import TTFont
except ImportError:
    own_pages.run_again_under_debian_python(__name__ == "__main__")
    raise

# Lato's 'created' date predates what fontTools thinks plausible; that is no fault of ours.
logging.getLogger("fontTools").setLevel(logging.ERROR)

SVG_NS = "{http://www.w3.org/2000/svg}"
PLACEHOLDER = "__ST_BUILD_VERSION__"
WEIGHT_FILES = own_pages.WEIGHT_FILES
# Files worth a precompressed twin; the rest (MP3, PNG, WOFF2) are compressed already.
COMPRESSIBLE = {".html", ".js", ".mjs", ".wasm", ".json", ".svg", ".bin", ".css", ".webmanifest", ".txt", ".map"}
# The page's fonts: Latin (as the usual web "latin" range) plus whatever else the game's texts use.
LATIN = [*range(0x20, 0x7F), *range(0xA0, 0x100), 0x131, 0x152, 0x153, 0x2BB, 0x2BC, 0x2C6, 0x2DA, 0x2DC,
         *range(0x2000, 0x2070), 0x2074, 0x20AC, 0x2122, 0x2191, 0x2193, 0x2212, 0x2215, 0xFEFF, 0xFFFD]
BOOT_BUNDLE = "content/boot.bin"
# The root frames whose pictures the page decodes before the game runs: the splash. The boot screen (frame 1) is up
# for one tick, too short for its picture to be worth the page's time.
PRELOADED_FRAMES = (2,)
BOOT_MAGIC = b"ST-BOOT 1\n"
# Symbol files whose pictures the boot, splash and menu draw; everything else follows in the background.
FIRST_SYMBOL_FILES = ("symbols/root.json", "symbols/shell.json", "symbols/hud.json")
ICONS = (("icons/icon-192.png", 192, False), ("icons/icon-512.png", 512, False),
         ("icons/icon-maskable-512.png", 512, True))


def css_weight(value):
    if value is None or value in ("normal", "inherit"):
        return 400
    if value == "bold":
        return 700
    try:
        return int(value)
    except ValueError:
        return 400


def nearest_weight(w):
    return min(WEIGHT_FILES, key=lambda k: (abs(k - w), k))


def svg_lettering(data):
    """{weight: set of characters} of the Lato texts in an SVG."""
    root = ET.fromstring(data)
    parent = {child: p for p in root.iter() for child in p}

    def inherited(el, name):
        while el is not None:
            if name in el.attrib:
                return el.attrib[name]
            m = re.search(r"(?:^|;)\s*" + name + r"\s*:\s*([^;]+)", el.attrib.get("style", ""))
            if m:
                return m.group(1).strip()
            el = parent.get(el)
        return None

    used = {}
    for el in root.iter():
        if el.tag.replace(SVG_NS, "") not in ("text", "tspan", "textPath"):
            continue
        family = inherited(el, "font-family") or ""
        if "lato" not in family.lower():
            continue
        text = (el.text or "") + "".join(c.tail or "" for c in el)
        weight = nearest_weight(css_weight(inherited(el, "font-weight")))
        used.setdefault(weight, set()).update(ch for ch in text if not ch.isspace() or ch == " ")
    return used


class Fonts:
    def __init__(self, content):
        self.ttf = {w: os.path.join(content, "fonts", name + ".ttf") for w, name in WEIGHT_FILES.items()}
        self.cmap = {}
        for w, path in self.ttf.items():
            with TTFont(path, lazy=True) as font:
                self.cmap[w] = set(font.getBestCmap())
        self.missing = {}

    def has_any(self, weight, chars):
        """Whether Lato draws any of the characters (noting those it lacks)."""
        for c in chars:
            if ord(c) not in self.cmap[weight] and not c.isspace():
                self.missing.setdefault(c, weight)
        return any(ord(c) in self.cmap[weight] for c in chars)

    def face_css(self, weight, chars):
        have = {ord(c) for c in chars if ord(c) in self.cmap[weight]}
        data = base64.b64encode(own_pages.woff2_subset(self.ttf[weight], have)).decode("ascii")
        return ('@font-face{font-family:"Lato";font-style:normal;font-weight:%d;'
                'src:url(data:font/woff2;base64,%s) format("woff2")}' % (weight, data))


def _number(v):
    return ("%.4f" % v).rstrip("0").rstrip(".")


def shaped_width(ttf, chars, size, spacing):
    """The width librsvg gives a line of Lato: the shaped advances (kerning included; no optional ligatures
    between spaced letters, as CSS and pango have it) and the spacing between letters, none after the last."""
    features = ["--features=-liga,-clig,-dlig"] if spacing else []
    try:
        out = subprocess.run(["hb-shape", "--output-format=json", "--no-glyph-names", *features, ttf, "--", chars],
                             check=True, capture_output=True, text=True).stdout
    except FileNotFoundError:
        raise SystemExit("build_site: hb-shape is missing (Debian's libharfbuzz-bin; sh tools/setup.sh --web)")
    return sum(g["ax"] for g in json.loads(out)) * size / units_per_em(ttf) + spacing * (len(chars) - 1)


@functools.lru_cache(maxsize=None)
def units_per_em(ttf):
    with TTFont(ttf, lazy=True) as font:
        return font["head"].unitsPerEm


def anchor_at_start(text, fonts):
    """Letter-spaced Lato texts that are centred or right-aligned, anchored at their start instead, where librsvg
    places their first letter. Chromium and Firefox count a spacing after the last letter when they centre or
    right-align a text, WebKit and librsvg do not; a text anchored at its start has nothing to disagree on, and
    keeps its kerning (a letter in a run of its own would lose it)."""
    def fix(m):
        tag, body = m.group(1), m.group(2)
        attr = {k: v for k, v in re.findall(r'\s([a-z-]+)="([^"]*)"', tag)}
        try:
            spacing, x, size = float(attr.get("letter-spacing", "0")), float(attr["x"]), float(attr["font-size"])
        except (KeyError, ValueError):
            return m.group(0)
        anchor = attr.get("text-anchor", "start")
        if not spacing or anchor not in ("middle", "end") or "lato" not in attr.get("font-family", "").lower():
            return m.group(0)
        ttf = fonts.ttf[nearest_weight(css_weight(attr.get("font-weight")))]
        width = shaped_width(ttf, html.unescape(body), size, spacing)
        start = x - (width / 2 if anchor == "middle" else width)
        tag = re.sub(r'(\sx=")[^"]*"', lambda a: a.group(1) + _number(start) + '"', tag)
        return re.sub(r'\stext-anchor="[^"]*"', "", tag) + body + "</text>"
    return re.sub(r"(<text\b[^>]*>)([^<]+)</text>", fix, text)


def embed_fonts(data, fonts):
    """The SVG with a @font-face of exactly the glyphs its Lato texts use, so a browser drawing it as an image
    (which cannot reach the page's fonts) letters it as librsvg does with the installed Lato."""
    used = svg_lettering(data)
    if not used:
        return data
    css = "".join(fonts.face_css(w, used[w]) for w in sorted(used) if fonts.has_any(w, used[w]))
    text = anchor_at_start(data.decode("utf-8"), fonts)
    if not css:
        return text.encode("utf-8")
    m = re.search(r"<svg\b[^>]*>", text)
    if not m or m.group(0).endswith("/>"):
        raise SystemExit("build_site: no root <svg> element to hold the fonts")
    return (text[:m.end()] + "<style>" + css + "</style>" + text[m.end():]).encode("utf-8")


def game_texts(content):
    """Every character of the texts in the content's JSON, so the page's fonts can draw them all."""
    chars = set()

    def walk(v):
        if isinstance(v, str):
            chars.update(v)
        elif isinstance(v, dict):
            for k, x in v.items():
                walk(k)
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)

    for path in json_files(content):
        with open(os.path.join(content, path), encoding="utf-8") as f:
            walk(json.load(f))
    return {ord(c) for c in chars}


def json_files(content):
    out = []
    for dirpath, dirnames, filenames in os.walk(content):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(".json"):
                out.append(os.path.relpath(os.path.join(dirpath, name), content).replace(os.sep, "/"))
    return out


def first_svgs(content):
    """The art the boot, splash and menu draw: the pictures of the root's, the shell's and the HUD's symbols."""
    with open(os.path.join(content, "library.json"), encoding="utf-8") as f:
        library = json.load(f)
    first = set()
    for name in library.get("symbolFiles", []):
        if name not in FIRST_SYMBOL_FILES:
            continue
        with open(os.path.join(content, name), encoding="utf-8") as f:
            for symbol in json.load(f).get("symbols", {}).values():
                if isinstance(symbol, dict) and isinstance(symbol.get("svg"), str):
                    first.add(symbol["svg"])
    return first


def write(site, rel, data):
    path = os.path.join(site, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def maskable_icon(icon_svg):
    body = re.sub(r"<\?xml[^>]*\?>", "", icon_svg)
    # The icon's frame (an unfilled outline drawn last) would be cut to odd arcs by the phone's mask.
    body = re.sub(r"<rect\b[^>]*fill=\"none\"[^>]*/>\s*(</svg>\s*)$", r"\1", body)
    body = re.sub(r"<svg\b[^>]*?viewBox=\"[^\"]*\"", '<svg x="0" y="0" width="256" height="256" viewBox="8 8 240 240"',
                  body, count=1)
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256"><defs>'
            '<linearGradient id="mSky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#17202e"/>'
            '<stop offset="1" stop-color="#2b3550"/></linearGradient>'
            '<linearGradient id="mSea" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1d7a78"/>'
            '<stop offset="1" stop-color="#06161d"/></linearGradient></defs>'
            '<rect width="256" height="160" fill="url(#mSky)"/><rect y="152" width="256" height="104" fill="url(#mSea)"/>'
            + body + "</svg>")


def render_icons(content, site):
    icon = os.path.abspath(os.path.join(content, "art", "icon.svg"))
    rsvg = shutil.which("rsvg-convert")
    if not rsvg:
        raise SystemExit("build_site: rsvg-convert is missing (Debian package librsvg2-bin; sh tools/setup.sh --web)")
    with open(icon, encoding="utf-8") as f:
        icon_svg = f.read()
    with tempfile.TemporaryDirectory() as tmp:
        for rel, size, maskable in ICONS:
            source = icon
            if maskable:
                # A maskable icon is cropped by the phone to a circle or a rounded square: the art fills the whole
                # square (its rounded corners filled with its own sky and sea, its frame left out), and the temple
                # stays well inside the safe circle of 80 %.
                source = os.path.join(tmp, "maskable.svg")
                with open(source, "w", encoding="utf-8") as f:
                    f.write(maskable_icon(icon_svg))
            out = os.path.join(site, rel)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            subprocess.run([rsvg, "-w", str(size), "-h", str(size), "-f", "png", "-o", out, source], check=True)


def twins(data):
    out = {}
    br = brotli.compress(data, quality=11)
    if len(br) < len(data):
        out[".br"] = br
    gz = gzip.compress(data, compresslevel=9, mtime=0)
    if len(gz) < len(data):
        out[".gz"] = gz
    return out


def site_files(site):
    out = []
    for dirpath, dirnames, filenames in os.walk(site):
        dirnames.sort()
        for name in sorted(filenames):
            out.append(os.path.relpath(os.path.join(dirpath, name), site).replace(os.sep, "/"))
    return out


def clear_previous(site):
    """Removes what this script wrote last time, so that nothing of an older content lingers; returns the
    version it stamped then (or None)."""
    old_version = None
    manifest_path = os.path.join(site, "asset-manifest.json")
    if os.path.exists(manifest_path):
        with open(manifest_path, encoding="utf-8") as f:
            old_version = json.load(f).get("version")
    for d in ("content", "icons"):
        shutil.rmtree(os.path.join(site, d), ignore_errors=True)
    for rel in site_files(site):
        if rel.endswith((".br", ".gz")) or rel == "asset-manifest.json":
            os.remove(os.path.join(site, rel))
    return old_version


def boot_bundle(files):
    """The bundle of [(site path, bytes)] the page writes into the game's file system."""
    index = json.dumps([[rel, len(data)] for rel, data in files], ensure_ascii=False, separators=(",", ":"))
    return BOOT_MAGIC + index.encode("utf-8") + b"\n" + b"".join(data for _, data in files)


def copy_content(content, site, masks_tool):
    def copy(rel, data=None):
        if data is None:
            with open(os.path.join(content, rel), "rb") as f:
                data = f.read()
        write(site, "content/" + rel, data)

    fonts = Fonts(content)
    boot = []
    for rel in json_files(content):
        with open(os.path.join(content, rel), "rb") as f:
            boot.append(("content/" + rel, f.read()))
    parts = {}
    for dirpath, dirnames, filenames in os.walk(os.path.join(content, "art")):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(".svg"):
                rel = os.path.relpath(os.path.join(dirpath, name), content).replace(os.sep, "/")
                with open(os.path.join(content, rel), "rb") as f:
                    data = f.read()
                cut = svg_parts.split(data)
                if not cut:
                    copy(rel, embed_fonts(data, fonts))
                    continue
                # A large picture only as its parts (the page paints them one over the other): the whole would
                # be downloaded and kept offline for nothing.
                names = [rel[:-len(".svg")] + ".%d.svg" % (i + 1) for i in range(len(cut))]
                for part_rel, part in zip(names, cut):
                    copy(part_rel, embed_fonts(part, fonts))
                parts["content/" + rel] = ["content/" + n for n in names]
    for c, w in sorted(fonts.missing.items()):
        print("build_site: Lato has no glyph for U+%04X %r (weight %d): the browser draws it in another font"
              % (ord(c), c, w), file=sys.stderr)

    page_chars = set(LATIN) | game_texts(content)
    for w, name in WEIGHT_FILES.items():
        copy("fonts/%s.woff2" % name, own_pages.woff2_subset(fonts.ttf[w], page_chars & fonts.cmap[w]))
    copy("fonts/LICENSE-Lato.txt")
    for name in sorted(os.listdir(os.path.join(content, "sounds"))):
        if name.endswith(".mp3"):
            copy("sounds/" + name)
    with tempfile.TemporaryDirectory() as tmp:
        masks = os.path.join(tmp, "masks.bin")
        subprocess.run([os.path.abspath(masks_tool), content, masks], check=True, stdout=subprocess.DEVNULL)
        with open(masks, "rb") as f:
            boot.append(("content/masks.bin", f.read()))
    write(site, BOOT_BUNDLE, boot_bundle(boot))
    return parts


def stamp_version(site, old_version):
    """The build's version, a hash of every file as built (sw.js with its placeholder, so that a change there
    counts too), written into sw.js. Returns it and the files it covers."""
    sw_path = os.path.join(site, "sw.js")
    sw = None
    if os.path.exists(sw_path):
        with open(sw_path, encoding="utf-8") as f:
            sw = f.read()
        if PLACEHOLDER not in sw:
            # Built over an earlier build whose sw.js the web build left as it was.
            if not old_version or old_version not in sw:
                raise SystemExit("build_site: sw.js holds neither %s nor the last build's version" % PLACEHOLDER)
            sw = sw.replace(old_version, PLACEHOLDER)
    files = [rel for rel in site_files(site) if rel != "asset-manifest.json"]
    digest = hashlib.sha256()
    for rel in files:
        digest.update(rel.encode("utf-8") + b"\0")
        if rel == "sw.js":
            data = sw.encode("utf-8")
        else:
            with open(os.path.join(site, rel), "rb") as f:
                data = f.read()
        digest.update(hashlib.sha256(data).digest())
    version = digest.hexdigest()[:16]
    if sw is not None:
        write(site, "sw.js", sw.replace(PLACEHOLDER, version).encode("utf-8"))
    return version, files


def screen_pictures(content, site, screens_tool, parts):
    """The site paths of the SVGs that PRELOADED_FRAMES can show, as the desktop's loader finds them."""
    out = subprocess.run([os.path.abspath(screens_tool), content, *map(str, PRELOADED_FRAMES)], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    paths = ["content/" + line for line in out.splitlines() if line]
    for rel in paths:
        if rel not in parts and not os.path.isfile(os.path.join(site, rel)):
            raise SystemExit("build_site: %s names %s, which the site does not hold" % (screens_tool, rel))
    return paths


def write_manifest(site, content, version, files, preload, parts):
    first_art = {"content/" + p for p in first_svgs(content)}
    first_art |= {part for whole, names in parts.items() if whole in first_art for part in names}
    first, rest, on_demand = [], [], []
    for rel in files:
        if rel == "sw.js":
            continue
        if rel.startswith("sunken-temple-scripts."):
            # The automation interface's module: players never run it, so the offline copy takes it only if asked.
            on_demand.append(rel)
            continue
        if rel.startswith("content/"):
            is_first = rel.endswith(".woff2") or rel == BOOT_BUNDLE or rel in first_art
        else:
            # The page and its code; icons matter only to an install, the game's own pages only when a link opens one.
            is_first = not rel.startswith("icons/") and rel not in own_pages.PAGES
        (first if is_first else rest).append(rel)
    manifest = json.dumps({"version": version, "first": first, "rest": rest, "onDemand": on_demand,
                           "preload": preload, "parts": parts}, indent=1) + "\n"
    write(site, "asset-manifest.json", manifest.encode("utf-8"))
    return first, rest


def compress(site):
    """Writes the twins; returns {file: (bytes, bytes as served)} (the brotli twin's size where there is one)."""
    table = {}
    for rel in site_files(site):
        with open(os.path.join(site, rel), "rb") as f:
            data = f.read()
        served = len(data)
        if os.path.splitext(rel)[1] in COMPRESSIBLE:
            for ext, twin in twins(data).items():
                write(site, rel + ext, twin)
                if ext == ".br":
                    served = len(twin)
        table[rel] = (len(data), served)
    return table


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--content", required=True)
    ap.add_argument("--site", required=True)
    ap.add_argument("--masks", required=True, help="the st-masks tool of the desktop build")
    ap.add_argument("--screens", required=True, help="the st-screens tool of the desktop build")
    ap.add_argument("--walkthrough", default=os.path.join(own_pages.ROOT, "docs", "walkthrough.md"),
                    help="the walkthrough the walkthrough page is made from")
    args = ap.parse_args()
    content, site = os.path.abspath(args.content), os.path.abspath(args.site)
    os.makedirs(site, exist_ok=True)

    old_version = clear_previous(site)
    parts = copy_content(content, site, args.masks)
    render_icons(content, site)
    try:
        own_pages.write(site, content, args.walkthrough)
    except own_pages.PageError as e:
        raise SystemExit("build_site: the game's pages: %s" % e)
    preload = screen_pictures(content, site, args.screens, parts)
    version, files = stamp_version(site, old_version)
    first, rest = write_manifest(site, content, version, files, preload, parts)
    print_sizes(compress(site), first, rest)


def print_sizes(table, first, rest):
    groups = {}
    for rel, (raw, served) in table.items():
        group = "/".join(rel.split("/")[:-1][:3]) or rel  # e.g. content/art/rooms
        g = groups.setdefault(group, [0, 0, 0])
        g[0] += 1
        g[1] += raw
        g[2] += served
    print("%-32s %6s %12s %12s" % ("site part", "files", "bytes", "served (br)"))
    for group in sorted(groups):
        n, raw, served = groups[group]
        print("%-32s %6d %12d %12d" % (group, n, raw, served))
    for name, part in (("first screens", first), ("rest", rest), ("whole site", first + rest)):
        print("%-32s %6d %12d %12d" % (name, len(part), sum(table[r][0] for r in part),
                                       sum(table[r][1] for r in part)))


if __name__ == "__main__":
    main()
