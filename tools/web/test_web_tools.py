#!/usr/bin/python3
"""Checks of the web site builder and server: /usr/bin/python3 -B -m unittest discover -s tools/web"""
import gzip
import http.client
import io
import json
import os
import shutil
import socket
import stat
import struct
import subprocess
import sys
import tempfile
import zlib
import threading
import time
import unittest
import http.server

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import brotli  # noqa: E402
import build_site  # noqa: E402
import serve  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

LETTERED = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100" width="200" height="100">'
            '<g font-family="Lato" font-weight="bold"><text x="10" y="40">Gate</text>'
            '<text x="10" y="80" font-weight="900">Q<tspan>z</tspan>!</text></g>'
            '<text x="100" y="80" style="font-family: Lato; font-weight: 400">ab</text>'
            '<text x="150" y="80" font-family="Serif">XY</text></svg>')


def fixture_content(root):
    """A small content folder: one lettered picture, one plain room picture, the three fonts, two sounds."""
    content = os.path.join(root, "content")
    for d in ("symbols", "art/shell", "art/rooms", "fonts", "sounds"):
        os.makedirs(os.path.join(content, d))
    for name in ("Lato-Regular.ttf", "Lato-Bold.ttf", "Lato-Black.ttf", "LICENSE-Lato.txt"):
        shutil.copy(os.path.join(REPO, "content", "fonts", name), os.path.join(content, "fonts", name))
    shutil.copy(os.path.join(REPO, "content", "art", "icon.svg"), os.path.join(content, "art", "icon.svg"))
    with open(os.path.join(content, "art", "shell", "sign.svg"), "w") as f:
        f.write(LETTERED)
    with open(os.path.join(content, "art", "rooms", "bg.svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>')
    library = {"stage": {"width": 1280, "height": 720, "fps": 32}, "root": "GameRoot",
               "fonts": ["fonts/Lato-Regular.ttf"], "sounds": {"SoundIdM": "sounds/menu.mp3"},
               "symbolFiles": ["symbols/shell.json", "symbols/rooms.json"]}
    with open(os.path.join(content, "library.json"), "w") as f:
        json.dump(library, f)
    with open(os.path.join(content, "symbols", "shell.json"), "w") as f:
        json.dump({"symbols": {"sign": {"kind": "image", "svg": "art/shell/sign.svg", "w": 200, "h": 100,
                                        "text": "Ünder wäter \u2026"}}}, f)
    with open(os.path.join(content, "symbols", "rooms.json"), "w") as f:
        json.dump({"symbols": {"bg": {"kind": "image", "svg": "art/rooms/bg.svg", "w": 10, "h": 10}}}, f)
    for name in ("menu.mp3", "grind.mp3"):
        with open(os.path.join(content, "sounds", name), "wb") as f:
            f.write(b"ID3" + bytes(range(256)) * 8)
    with open(os.path.join(content, "sounds", "README.md"), "w") as f:
        f.write("not served\n\n## Licences\n\n- The fixture's sounds: CC BY 4.0.\n")
    # A stand-in for st-masks (its own test is the desktop build's): it must be called with the content folder.
    tool = os.path.join(root, "st-masks")
    with open(tool, "w") as f:
        f.write('#!/bin/sh\n[ -f "$1/library.json" ] || exit 3\nprintf "STMASK1\\n\\0" > "$2"\n')
    os.chmod(tool, os.stat(tool).st_mode | stat.S_IEXEC)
    # And for st-screens: the splash (frame 2) shows the lettered sign.
    screens_tool(os.path.join(root, "st-screens"), "art/shell/sign.svg")
    return content, tool


def screens_tool(path, *lines):
    """A stand-in st-screens printing `lines` when asked for the splash's frame, with the content folder."""
    with open(path, "w") as f:
        f.write('#!/bin/sh\n[ -f "$1/library.json" ] && [ "$2" = 2 ] && [ $# = 2 ] || exit 3\n' +
                "".join("echo '%s'\n" % line for line in lines))
    os.chmod(path, 0o755)


def page(site):
    os.makedirs(site, exist_ok=True)
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write("<!doctype html><title>t</title>" + "<p>padding</p>" * 50)
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write('const VERSION = "__ST_BUILD_VERSION__";\n' + "// cache every asset\n" * 20)


def build(content, site, tool, screens=None):
    screens = screens or os.path.join(os.path.dirname(content), "st-screens")
    return subprocess.run([sys.executable, os.path.join(HERE, "build_site.py"), "--content", content,
                           "--site", site, "--masks", tool, "--screens", screens], check=True, capture_output=True,
                          text=True)


def tree(site):
    out = {}
    for rel in build_site.site_files(site):
        with open(os.path.join(site, rel), "rb") as f:
            out[rel] = f.read()
    return out


def cmap_of_face(css):
    import base64
    import re
    faces = {}
    for weight, data in re.findall(r'font-weight:(\d+);src:url\(data:font/woff2;base64,([A-Za-z0-9+/=]+)\)', css):
        font = TTFont(io.BytesIO(base64.b64decode(data)))
        faces[int(weight)] = {chr(c) for c in font.getBestCmap()}
    return faces


def png_alpha_columns(png):
    """The columns of a PNG (8-bit RGBA, as rsvg-convert writes it) that hold any ink."""
    pos, idat, width = 8, b"", 0
    while pos < len(png):
        n, kind = struct.unpack(">I4s", png[pos:pos + 8])
        body = png[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, prev, inked = zlib.decompress(idat), width * 4, bytearray(width * 4), set()
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a, b, c = line[i - 4] if i >= 4 else 0, prev[i], prev[i - 4] if i >= 4 else 0
            p = a + b - c
            pred = (0, a, b, (a + b) // 2,
                    a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c)[kind]
            line[i] = (line[i] + pred) & 255
        inked.update(i // 4 for i in range(3, stride, 4) if line[i] > 96)
        prev = line
    return inked


def ink_difference(a, b, content):
    """How many pixel columns apart librsvg draws the ink of two SVG texts (with the content's Lato)."""
    cols = []
    for text in (a, b):
        svg = '<svg xmlns="http://www.w3.org/2000/svg" width="300" height="60">%s</svg>' % text
        env = dict(os.environ, FONTCONFIG_FILE=fontconfig_for(content))
        png = subprocess.run(["rsvg-convert"], input=svg.encode(), capture_output=True, check=True, env=env).stdout
        cols.append(png_alpha_columns(png))
    return max(abs(min(cols[0]) - min(cols[1])), abs(max(cols[0]) - max(cols[1])))


def fontconfig_for(content):
    """A fontconfig file that finds the content's own Lato first."""
    path = os.path.join(content, "fonts.conf")
    if not os.path.exists(path):
        with open(path, "w") as f:
            f.write('<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
                    '<dir>%s</dir><include ignore_missing="yes">/etc/fonts/fonts.conf</include>'
                    '<cachedir>%s</cachedir></fontconfig>' % (os.path.join(content, "fonts"),
                                                              os.path.join(content, "fc-cache")))
    return path


class BuildSiteTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        cls.content, cls.tool = fixture_content(cls.tmp)
        cls.site = os.path.join(cls.tmp, "site")
        page(cls.site)
        cls.log = build(cls.content, cls.site, cls.tool).stdout
        cls.files = tree(cls.site)
        cls.manifest = json.loads(cls.files["asset-manifest.json"])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def test_lettered_art_carries_exactly_its_glyphs_per_weight(self):
        svg = self.files["content/art/shell/sign.svg"].decode()
        faces = cmap_of_face(svg)
        self.assertEqual(set(faces), {400, 700, 900})
        self.assertEqual(faces[700], set("Gate"))
        self.assertEqual(faces[900], set("Qz!"))
        self.assertEqual(faces[400], set("ab"))
        # The rest of the picture is untouched, the font comes first so that every text can use it.
        self.assertTrue(svg.startswith('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100" '
                                       'width="200" height="100"><style>@font-face{'))
        self.assertIn(LETTERED[LETTERED.index(">") + 1:], svg)
        with open(os.path.join(self.content, "art/rooms/bg.svg"), "rb") as f:
            self.assertEqual(self.files["content/art/rooms/bg.svg"], f.read())

    def test_spaced_centred_texts_are_anchored_at_their_start_where_librsvg_puts_them(self):
        fonts = build_site.Fonts(self.content)
        for text in ('<text x="150" y="40" font-family="Lato" font-weight="900" font-size="28" letter-spacing="3" '
                     'text-anchor="middle">AIR SUPPLY</text>',
                     '<text x="290" y="40" font-family="Lato" font-size="24" letter-spacing="1.5" '
                     'text-anchor="end">Tal &amp; Way</text>'):
            moved = build_site.anchor_at_start(text, fonts)
            self.assertNotIn("text-anchor", moved)
            # The same ink, to within a pixel, as librsvg draws the text anchored as it was.
            self.assertLessEqual(ink_difference(text, moved, self.content), 1, moved)
        for untouched in ('<text x="100" font-family="Lato" font-size="20" letter-spacing="4">AB</text>',
                          '<text x="100" font-family="Lato" font-size="20" text-anchor="middle">AB</text>',
                          '<text x="1 2" font-family="Lato" font-size="20" letter-spacing="4" '
                          'text-anchor="middle">AB</text>',
                          '<text x="100" font-family="Serif" font-size="20" letter-spacing="4" '
                          'text-anchor="middle">AB</text>'):
            self.assertEqual(build_site.anchor_at_start(untouched, fonts), untouched)

    def test_a_text_lato_cannot_draw_gets_no_empty_font(self):
        svg = b'<svg xmlns="http://www.w3.org/2000/svg"><text font-family="Lato">\xe2\x97\x86</text></svg>'
        fonts = build_site.Fonts(self.content)
        self.assertEqual(build_site.embed_fonts(svg, fonts), svg)
        self.assertEqual(fonts.missing, {"\u25c6": 400})

    def test_page_fonts_are_latin_subsets_with_the_games_texts(self):
        for name in ("Lato-Regular", "Lato-Bold", "Lato-Black"):
            font = TTFont(io.BytesIO(self.files["content/fonts/%s.woff2" % name]))
            self.assertEqual(font.flavor, "woff2")
            have = {chr(c) for c in font.getBestCmap()}
            self.assertTrue(set("AZaz09 .,!?éüÄ€") <= have, name)
            self.assertIn("\u2026", have)  # used by a text of the content
            self.assertNotIn("\u0416", have)  # Cyrillic is not Latin
        self.assertFalse([r for r in self.files if r.endswith(".ttf")])
        self.assertIn("content/fonts/LICENSE-Lato.txt", self.files)

    def test_content_sounds_masks_and_icons(self):
        for rel in ("content/boot.bin", "content/sounds/menu.mp3", "content/sounds/grind.mp3"):
            self.assertIn(rel, self.files)
        self.assertNotIn("content/sounds/README.md", self.files)
        for rel, size in (("icons/icon-192.png", 192), ("icons/icon-512.png", 512),
                          ("icons/icon-maskable-512.png", 512)):
            png = self.files[rel]
            self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual((int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")), (size, size))

    def test_boot_bundle_holds_the_json_and_the_masks_and_nothing_stays_loose(self):
        data = self.files["content/boot.bin"]
        magic = b"ST-BOOT 1\n"
        self.assertTrue(data.startswith(magic))
        end = data.index(b"\n", len(magic))
        index = json.loads(data[len(magic):end])
        at, held = end + 1, {}
        for rel, size in index:
            held[rel] = data[at:at + size]
            at += size
        self.assertEqual(at, len(data))
        self.assertEqual(len(index), len(held))
        expected = {}
        for rel in ("library.json", "symbols/shell.json", "symbols/rooms.json"):
            with open(os.path.join(self.content, rel), "rb") as f:
                expected["content/" + rel] = f.read()
        expected["content/masks.bin"] = b"STMASK1\n\0"  # what the stand-in mask tool writes
        self.assertEqual(held, expected)
        # The loader's files are fetched in the bundle only: the offline copy holds each once.
        for rel in expected:
            self.assertNotIn(rel, self.files)

    def test_twins_decode_to_the_file_and_only_where_they_save_bytes(self):
        plain = {r: d for r, d in self.files.items() if not r.endswith((".br", ".gz"))}
        for rel, data in plain.items():
            br, gz = self.files.get(rel + ".br"), self.files.get(rel + ".gz")
            if rel.endswith((".mp3", ".png", ".woff2")):
                self.assertIsNone(br, rel)
                self.assertIsNone(gz, rel)
            if br is not None:
                self.assertEqual(brotli.decompress(br), data, rel)
                self.assertLess(len(br), len(data))
            if gz is not None:
                self.assertEqual(gzip.decompress(gz), data, rel)
        for rel in ("index.html", "sw.js", "content/boot.bin", "content/art/shell/sign.svg",
                    "asset-manifest.json"):
            self.assertIn(rel + ".br", self.files)

    def test_manifest_lists_every_file_once_first_screens_first(self):
        first, rest = self.manifest["first"], self.manifest["rest"]
        listed = first + rest + self.manifest["onDemand"]
        self.assertEqual(len(listed), len(set(listed)))
        expected = {r for r in self.files if not r.endswith((".br", ".gz"))} - {"asset-manifest.json", "sw.js"}
        self.assertEqual(set(listed), expected)
        for rel in ("index.html", "content/boot.bin", "content/fonts/Lato-Black.woff2", "content/art/shell/sign.svg"):
            self.assertIn(rel, first)
        for rel in ("content/art/rooms/bg.svg", "content/sounds/menu.mp3", "content/sounds/grind.mp3",
                    "icons/icon-192.png", "walkthrough.html", "about.html"):
            self.assertIn(rel, rest)

    def test_service_worker_names_the_version(self):
        sw = self.files["sw.js"].decode()
        self.assertNotIn("__ST_BUILD_VERSION__", sw)
        self.assertIn('const VERSION = "%s";' % self.manifest["version"], sw)
        self.assertRegex(self.manifest["version"], r"^[0-9a-f]{16}$")

    def test_same_input_same_bytes_and_a_change_makes_a_new_version(self):
        again = os.path.join(self.tmp, "again")
        page(again)
        build(self.content, again, self.tool)
        self.assertEqual(tree(again), self.files)
        # Built once more over itself (sw.js already versioned): still the same bytes.
        build(self.content, again, self.tool)
        self.assertEqual(tree(again), self.files)
        # Content removed from the source leaves the site; any change gives a new version.
        os.rename(os.path.join(self.content, "art/rooms/bg.svg"), os.path.join(self.tmp, "bg.svg"))
        try:
            build(self.content, again, self.tool)
        finally:
            os.rename(os.path.join(self.tmp, "bg.svg"), os.path.join(self.content, "art/rooms/bg.svg"))
        changed = tree(again)
        self.assertNotIn("content/art/rooms/bg.svg", changed)
        self.assertNotIn("content/art/rooms/bg.svg.br", changed)
        version = json.loads(changed["asset-manifest.json"])["version"]
        self.assertNotEqual(version, self.manifest["version"])
        self.assertIn(version, changed["sw.js"].decode())

    def test_the_splash_pictures_are_named_for_decoding_early(self):
        self.assertEqual(self.manifest["preload"], ["content/art/shell/sign.svg"])
        self.assertIn("content/art/shell/sign.svg", self.manifest["first"])

    def test_a_screens_tool_that_fails_or_names_what_the_site_lacks_fails_the_build(self):
        for name, lines in (("failing-screens", None), ("lost-screens", ("art/shell/gone.svg",))):
            site, tool = os.path.join(self.tmp, name + "-site"), os.path.join(self.tmp, name)
            page(site)
            if lines is None:
                with open(tool, "w") as f:
                    f.write("#!/bin/sh\nexit 1\n")
                os.chmod(tool, 0o755)
            else:
                screens_tool(tool, *lines)
            with self.assertRaises(subprocess.CalledProcessError, msg=name):
                build(self.content, site, self.tool, screens=tool)
            self.assertFalse(os.path.exists(os.path.join(site, "asset-manifest.json")), name)

    def test_a_failing_mask_tool_fails_the_build(self):
        broken, tool = os.path.join(self.tmp, "broken"), os.path.join(self.tmp, "failing-masks")
        page(broken)
        with open(tool, "w") as f:
            f.write("#!/bin/sh\nexit 1\n")
        os.chmod(tool, 0o755)
        with self.assertRaises(subprocess.CalledProcessError):
            build(self.content, broken, tool)
        self.assertFalse(os.path.exists(os.path.join(broken, "asset-manifest.json")))


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        site = cls.site = os.path.join(cls.tmp, "site")
        files = {
            "index.html": b"<!doctype html>" + b"x" * 3000,
            "sw.js": b"self.x=1;" * 400,
            "asset-manifest.json": b"{}",
            "app.js": b"console.log(1);" * 300,
            "sunken-temple.wasm": b"\0asm" + bytes(5000),
            "manifest.webmanifest": b"{}",
            "content/art/a.svg": b"<svg/>" * 500,
            "content/sounds/menu.mp3": bytes(range(256)) * 40,
            "content/fonts/Lato-Black.woff2": b"wOF2" + bytes(100),
            "content/.hidden": b"secret",
        }
        for rel, data in files.items():
            os.makedirs(os.path.dirname(os.path.join(site, rel)), exist_ok=True)
            with open(os.path.join(site, rel), "wb") as f:
                f.write(data)
            if rel.endswith((".js", ".svg", ".html", ".wasm")):
                with open(os.path.join(site, rel + ".br"), "wb") as f:
                    f.write(brotli.compress(data))
                with open(os.path.join(site, rel + ".gz"), "wb") as f:
                    f.write(gzip.compress(data, mtime=0))
        cls.files = files
        with open(os.path.join(cls.tmp, "outside.txt"), "wb") as f:
            f.write(b"outside")
        os.symlink(os.path.join(cls.tmp, "outside.txt"), os.path.join(site, "link.txt"))
        serve.Handler.root = os.path.realpath(site)
        serve.Handler.quiet = True
        cls.server = serve.Server(("127.0.0.1", 0), serve.Handler)
        cls.port = cls.server.server_address[1]
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.tmp)

    def get(self, path, method="GET", **headers):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        c.request(method, path, headers=headers)
        r = c.getresponse()
        body = r.read()
        c.close()
        return r.status, {k.lower(): v for k, v in r.getheaders()}, body

    def test_types(self):
        for path, ctype in (("/", "text/html; charset=utf-8"), ("/app.js", "text/javascript; charset=utf-8"),
                            ("/sunken-temple.wasm", "application/wasm"),
                            ("/manifest.webmanifest", "application/manifest+json"),
                            ("/content/art/a.svg", "image/svg+xml"), ("/content/sounds/menu.mp3", "audio/mpeg"),
                            ("/content/fonts/Lato-Black.woff2", "font/woff2"),
                            ("/asset-manifest.json", "application/json")):
            status, h, _ = self.get(path)
            self.assertEqual((status, h["content-type"]), (200, ctype), path)

    def test_precompressed_twins_by_accept_encoding(self):
        plain = self.files["app.js"]
        for accept, coding, decode in (("gzip, deflate, br", "br", brotli.decompress),
                                       ("gzip", "gzip", gzip.decompress),
                                       ("br;q=0, gzip;q=0.5", "gzip", gzip.decompress),
                                       ("*", "br", brotli.decompress),
                                       ("identity", None, lambda b: b), ("", None, lambda b: b)):
            status, h, body = self.get("/app.js", **{"Accept-Encoding": accept})
            self.assertEqual(status, 200)
            self.assertEqual(h.get("content-encoding"), coding, accept)
            self.assertEqual(h["vary"], "Accept-Encoding")
            self.assertEqual(int(h["content-length"]), len(body))
            self.assertEqual(decode(body), plain, accept)
        # A file without twins is sent as it is, and says nothing about encodings.
        status, h, body = self.get("/content/sounds/menu.mp3", **{"Accept-Encoding": "br"})
        self.assertEqual((status, body), (200, self.files["content/sounds/menu.mp3"]))
        self.assertNotIn("content-encoding", h)
        self.assertNotIn("vary", h)

    def test_every_file_is_revalidated(self):
        # Files keep their names from build to build: one reused from the browser's cache without asking could
        # run with another build's page, module or content.
        for rel in (r for r in self.files if "/." not in r):  # dot files are not served at all
            for encoding in ("br", "identity"):
                self.assertEqual(self.get("/" + rel, **{"Accept-Encoding": encoding})[1].get("cache-control"),
                                 "no-cache", rel)
        self.assertEqual(self.get("/")[1].get("cache-control"), "no-cache")
        status, h, _ = self.get("/app.js", **{"Accept-Encoding": "br"})
        self.assertEqual(self.get("/app.js", **{"Accept-Encoding": "br", "If-None-Match": h["etag"]})[0], 304)
        self.assertEqual(self.get("/app.js", **{"If-None-Match": h["etag"]})[0], 200)  # another encoding

    def test_two_builds_never_mix(self):
        # The next build written over this one by a deploy that keeps modification times: a file changed to other
        # bytes of the same size must not be taken for the one the browser holds.
        names = ("app.js", "sunken-temple.wasm", "content/art/a.svg", "content/sounds/menu.mp3")
        held = {rel: self.get("/" + rel, **{"Accept-Encoding": "identity"}) for rel in names}
        try:
            for rel in names:
                path = os.path.join(self.site, rel)
                st = os.stat(path)
                with open(path, "wb") as f:
                    f.write(bytes(b ^ 0x55 for b in self.files[rel]))
                os.utime(path, ns=(st.st_atime_ns, st.st_mtime_ns))
            for rel in names:
                status, h, body = self.get("/" + rel, **{"Accept-Encoding": "identity",
                                                          "If-None-Match": held[rel][1]["etag"]})
                self.assertEqual(status, 200, rel + ": the older build's copy was confirmed")
                self.assertEqual(body, bytes(b ^ 0x55 for b in self.files[rel]), rel)
                self.assertEqual(h.get("cache-control"), "no-cache", rel)
        finally:
            for rel in names:
                with open(os.path.join(self.site, rel), "wb") as f:
                    f.write(self.files[rel])

    def test_ranges(self):
        mp3 = self.files["content/sounds/menu.mp3"]
        for rng, start, end in (("bytes=100-199", 100, 199), ("bytes=10000-", 10000, len(mp3) - 1),
                                ("bytes=-24", len(mp3) - 24, len(mp3) - 1), ("bytes=0-999999", 0, len(mp3) - 1)):
            status, h, body = self.get("/content/sounds/menu.mp3", Range=rng)
            self.assertEqual(status, 206, rng)
            self.assertEqual(h["content-range"], "bytes %d-%d/%d" % (start, end, len(mp3)))
            self.assertEqual(body, mp3[start:end + 1], rng)
        self.assertEqual(self.get("/content/sounds/menu.mp3", Range="bytes=99999-")[0], 416)
        self.assertEqual(self.get("/content/sounds/menu.mp3")[1]["accept-ranges"], "bytes")
        # A range of a file with twins is of its plain bytes.
        status, h, body = self.get("/app.js", Range="bytes=0-14", **{"Accept-Encoding": "br"})
        self.assertEqual((status, body), (206, b"console.log(1);"))
        self.assertNotIn("content-encoding", h)
        status, h, body = self.get("/content/sounds/menu.mp3", "HEAD")
        self.assertEqual((status, body, int(h["content-length"])), (200, b"", len(mp3)))

    def test_conditional_ranges(self):
        mp3 = self.files["content/sounds/menu.mp3"]
        status, h, _ = self.get("/content/sounds/menu.mp3")
        etag, modified = h["etag"], h["last-modified"]
        # A browser revalidating the part it holds: unchanged is 304, whatever the range.
        for inm in (etag, "W/" + etag, '"other", ' + etag, "*"):
            self.assertEqual(self.get("/content/sounds/menu.mp3", Range="bytes=0-99", **{"If-None-Match": inm})[0],
                             304, inm)
        self.assertEqual(self.get("/content/sounds/menu.mp3", Range="bytes=0-99",
                                  **{"If-None-Match": '"other"'})[0], 206)
        # If-Range: the range only of the same file, else the whole file.
        for validator, status, length in ((etag, 206, 100), (modified, 206, 100), ('"stale"', 200, len(mp3)),
                                          ("Mon, 01 Jan 2001 00:00:00 GMT", 200, len(mp3))):
            got = self.get("/content/sounds/menu.mp3", Range="bytes=0-99", **{"If-Range": validator})
            self.assertEqual((got[0], len(got[2])), (status, length), validator)

    def test_a_client_leaving_mid_response_is_no_error(self):
        err, sys.stderr = sys.stderr, io.StringIO()
        try:
            with socket.create_connection(("127.0.0.1", self.port)) as s:
                s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\1\0\0\0\0\0\0\0")  # reset on close
                s.sendall(b"GET /content/sounds/menu.mp3 HTTP/1.1\r\nHost: x\r\n\r\n")
                s.recv(10)
            time.sleep(0.3)
            self.assertEqual(self.get("/app.js")[0], 200)  # still serving
            self.assertNotIn("Traceback", sys.stderr.getvalue())
        finally:
            sys.stderr = err

    def test_nothing_outside_the_site(self):
        for path in ("/../outside.txt", "/%2e%2e/outside.txt", "/content/..%2f..%2foutside.txt", "/link.txt",
                     "/content/.hidden", "/nope.js", "/content/", "/%00", "/content/%ff.svg", "/a\\..\\b"):
            self.assertEqual(self.get(path)[0], 404, path)
        self.assertEqual(self.get("/content/../app.js")[0], 200)


class ServeLoadTest(unittest.TestCase):
    """The server under a room of phones: bursts of connections, connections left open, headers that never end.
    Each test is bounded in time: every wait has a limit far below a hung test's."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        page(self.tmp.name)
        serve.Handler.root, serve.Handler.quiet = os.path.realpath(self.tmp.name), True
        self.saved = serve.IDLE_TIMEOUT, serve.HEADER_TIMEOUT

    def tearDown(self):
        serve.IDLE_TIMEOUT, serve.HEADER_TIMEOUT = self.saved
        self.tmp.cleanup()

    def start(self, **kw):
        server = serve.Server(("127.0.0.1", 0), serve.Handler, **kw)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        return server.server_address[1]

    def test_a_burst_of_50_connections_is_served_without_a_stall(self):
        # Past a full backlog the kernel drops a connection's first packet and the client tries again a second
        # later: a burst of 50 must all connect at once.
        port = self.start()
        for burst in range(5):
            go = threading.Barrier(50)
            took, statuses = [], []

            def one():
                go.wait(5)
                t0 = time.monotonic()
                with socket.create_connection(("127.0.0.1", port), timeout=5) as c:
                    took.append(time.monotonic() - t0)
                    c.sendall(b"GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                    reply = b""
                    while chunk := c.recv(65536):
                        reply += chunk
                    statuses.append(reply.split(b" ", 2)[1])

            threads = [threading.Thread(target=one) for _ in range(50)]
            for t in threads:
                t.start()
            for t in threads:
                t.join(15)
            self.assertEqual(statuses, [b"200"] * 50, "burst %d" % burst)
            self.assertLess(max(took), 0.5, "burst %d: the slowest connect took %.2f s" % (burst, max(took)))

    def test_1000_idle_connections_hold_bounded_threads_and_are_closed(self):
        serve.IDLE_TIMEOUT = 1.0
        port = self.start(max_connections=100)
        before, most, sampling = threading.active_count(), [0], [True]

        def sample():
            while sampling[0]:
                most[0] = max(most[0], threading.active_count() - before - 1)
                time.sleep(0.01)

        sampler = threading.Thread(target=sample)
        sampler.start()
        conns = []
        try:
            conns = [socket.create_connection(("127.0.0.1", port), timeout=5) for _ in range(1000)]
            # Every one is closed by the server: at once past the cap (503), after the idle time below it.
            deadline = time.monotonic() + 10
            open_ = list(conns)
            while open_ and time.monotonic() < deadline:
                still = []
                for c in open_:
                    c.settimeout(0.001)
                    try:
                        while c.recv(4096):
                            pass
                    except (socket.timeout, BlockingIOError):
                        still.append(c)
                    except ConnectionError:
                        pass
                open_ = still
                time.sleep(0.05)
            self.assertEqual(len(open_), 0, "%d idle connections still open after 10 s" % len(open_))
        finally:
            sampling[0] = False
            sampler.join()
            for c in conns:
                c.close()
        self.assertLessEqual(most[0], 100, "more threads than the cap on connections")
        # And the server serves the next phone as before.
        c = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
        c.request("GET", "/")
        self.assertEqual(c.getresponse().status, 200)
        c.close()

    def test_headers_that_never_end_are_cut_off(self):
        serve.IDLE_TIMEOUT, serve.HEADER_TIMEOUT = 5.0, 1.0
        port = self.start()
        with socket.create_connection(("127.0.0.1", port), timeout=5) as c:
            c.sendall(b"GET / HTTP/1.1\r\n")
            t0 = time.monotonic()
            closed = False
            while time.monotonic() - t0 < 4:  # each line comes well inside the idle time
                try:
                    c.sendall(b"X-Slow: 1\r\n")
                except (BrokenPipeError, ConnectionResetError):
                    closed = True
                    break
                c.settimeout(0.2)
                try:
                    if c.recv(4096) == b"":
                        closed = True
                        break
                except socket.timeout:
                    pass
                except ConnectionError:
                    closed = True
                    break
            self.assertTrue(closed, "a request whose headers trickle on is still open after 4 s")
            self.assertLess(time.monotonic() - t0, 2.5)


class ServeLogTest(unittest.TestCase):
    def test_each_response_is_logged_with_the_bytes_sent(self):
        with tempfile.TemporaryDirectory() as site:
            page(site)
            with open(os.path.join(site, "index.html.br"), "wb") as f:
                f.write(b"12345")
            serve.Handler.root, serve.Handler.quiet = os.path.realpath(site), False
            server = serve.Server(("127.0.0.1", 0), serve.Handler)
            threading.Thread(target=server.serve_forever, daemon=True).start()
            err, sys.stderr = sys.stderr, io.StringIO()
            try:
                for headers in ({"Accept-Encoding": "br"}, {}):
                    c = http.client.HTTPConnection("127.0.0.1", server.server_address[1], timeout=10)
                    c.request("GET", "/", headers=headers)
                    c.getresponse().read()
                    c.close()
                # The server logs a response once it has sent it, which may be just after the client has it all.
                for _ in range(200):
                    if sys.stderr.getvalue().count("\n") >= 2:
                        break
                    time.sleep(0.01)
                log = sys.stderr.getvalue()
            finally:
                sys.stderr = err
                serve.Handler.quiet = True
                server.shutdown()
                server.server_close()
            size = os.path.getsize(os.path.join(site, "index.html"))
            self.assertEqual(log.splitlines(), ['127.0.0.1 "GET / HTTP/1.1" 200 5 br',
                                                '127.0.0.1 "GET / HTTP/1.1" 200 %d identity' % size])


def listening_addresses(port):
    """The local addresses of the TCP sockets listening on `port`, read from /proc (no tool of iproute2's needed)."""
    found = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as f:
                rows = f.read().splitlines()[1:]
        except FileNotFoundError:
            continue
        for row in rows:
            local, state = row.split()[1], row.split()[3]
            addr, hexport = local.split(":")
            if state != "0A" or int(hexport, 16) != port:  # 0A: LISTEN
                continue
            raw = bytes.fromhex(addr)
            # The kernel prints each 32-bit word in host order (little-endian here).
            words = b"".join(raw[i:i + 4][::-1] for i in range(0, len(raw), 4))
            found.append(socket.inet_ntop(socket.AF_INET if len(words) == 4 else socket.AF_INET6, words))
    return sorted(found)


class ServeCommandTest(unittest.TestCase):
    def test_listens_on_loopback_only_by_default(self):
        with tempfile.TemporaryDirectory() as site:
            page(site)
            with socket.socket() as s:
                s.bind(("127.0.0.1", 0))
                port = s.getsockname()[1]
            p = subprocess.Popen([sys.executable, os.path.join(HERE, "serve.py"), site, "--port", str(port),
                                  "--quiet"], stdout=subprocess.PIPE, text=True)
            try:
                self.assertEqual(p.stdout.readline().strip(),
                                 "Serving %s at http://127.0.0.1:%d/ (Ctrl+C stops)" % (os.path.realpath(site), port))
                self.assertEqual(listening_addresses(port), ["127.0.0.1"])
            finally:
                p.terminate()
                p.wait(10)
                p.stdout.close()


if __name__ == "__main__":
    unittest.main()
