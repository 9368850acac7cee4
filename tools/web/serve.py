#!/usr/bin/python3
"""Serves the web build of the game from one directory.

    serve.py SITE_DIR [--host 127.0.0.1] [--port 8080]

Only files inside SITE_DIR are served. A file's precompressed twin (.br, then .gz) is sent when the browser
accepts it; the page, the service worker and the asset manifest are revalidated on every load so that a new
build is seen at once; byte ranges of the plain files are honoured (media elements stream the music with them).
"""
import argparse
import email.utils
import http.server
import os
import posixpath
import re
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".mp3": "audio/mpeg",
    ".woff2": "font/woff2",
    ".bin": "application/octet-stream",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
    ".ico": "image/x-icon",
}
# Files that name the build: always revalidated, so a new build reaches the player on the next load.
NO_CACHE = {"index.html", "sw.js", "asset-manifest.json"}
ENCODINGS = ((".br", "br"), (".gz", "gzip"))


def accepted(header, coding):
    """Whether an Accept-Encoding header accepts a coding (q=0 refuses it; "*" stands for the codings not named)."""
    q = {}
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        if not fields[0]:
            continue
        weight = 1.0
        for f in fields[1:]:
            if f.startswith("q="):
                try:
                    weight = float(f[2:])
                except ValueError:
                    weight = 0.0
        q[fields[0].lower()] = weight
    return q.get(coding, q.get("*", 0.0)) > 0


def etag_listed(header, etag):
    """Whether an If-None-Match header names the entity tag (weakly compared, as that header is)."""
    if not header:
        return False
    tags = [t.strip() for t in header.split(",")]
    return "*" in tags or etag in [t[2:] if t.startswith("W/") else t for t in tags]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    quiet = False

    def handle(self):
        try:
            super().handle()
        except ConnectionError:
            # The browser dropped the connection (a media element seeking, a page left mid-load): nothing to do.
            self.close_connection = True

    def version_string(self):
        return "SunkenTemple"

    def log_message(self, fmt, *args):
        if not self.quiet:
            sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))

    def log_request(self, code="-", size="-"):
        pass  # each response is logged once it is sent, with the bytes of its body

    def log_sent(self, status, sent, coding):
        self.log_message('"%s" %s %d %s', self.requestline, status, sent, coding or "identity")

    def resolve(self):
        """The file a request names, inside the root only; None when there is none."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path, errors="strict")
        if "\0" in path or "\\" in path:
            return None, None
        rel = posixpath.normpath("/" + path).lstrip("/")
        if rel in ("", "."):
            rel = "index.html"
        if any(part.startswith(".") for part in rel.split("/")):
            return None, None  # no dot files, and nothing that could climb out
        full = os.path.realpath(os.path.join(self.root, *rel.split("/")))
        if os.path.commonpath([full, self.root]) != self.root:
            return None, None  # a link pointing out of the site
        if os.path.isdir(full):
            rel = posixpath.join(rel, "index.html")
            full = os.path.join(full, "index.html")
        if not os.path.isfile(full):
            return None, None
        return rel, full

    @staticmethod
    def etag(st, coding):
        return '"%x-%x%s"' % (int(st.st_mtime_ns), st.st_size, "-" + coding if coding else "")

    @staticmethod
    def last_modified(st):
        return email.utils.formatdate(st.st_mtime, usegmt=True)

    def do_HEAD(self):
        self.respond(head=True)

    def do_GET(self):
        self.respond(head=False)

    def respond(self, head):
        try:
            rel, full = self.resolve()
        except UnicodeDecodeError:
            rel, full = None, None
        if not full:
            self.send_error(404, "Not found")
            return
        name = posixpath.basename(rel)
        ext = os.path.splitext(name)[1].lower()
        ctype = TYPES.get(ext, "application/octet-stream")

        body_path, coding = full, None
        ranged = self.headers.get("Range")
        if ranged and self.headers.get("If-Range"):
            # A range of a copy the browser holds: only if that copy is still the file, else the whole file.
            plain = os.stat(full)
            if self.headers["If-Range"].strip() not in (self.etag(plain, None), self.last_modified(plain)):
                ranged = None
        if not ranged:  # a range is of the plain file's bytes; twins are for whole responses
            for suffix, enc in ENCODINGS:
                if os.path.isfile(full + suffix) and accepted(self.headers.get("Accept-Encoding"), enc):
                    body_path, coding = full + suffix, enc
                    break
        st = os.stat(body_path)
        size = st.st_size
        etag = self.etag(st, coding)

        headers = [("Content-Type", ctype), ("ETag", etag), ("Last-Modified", self.last_modified(st)),
                   ("X-Content-Type-Options", "nosniff")]
        if any(os.path.isfile(full + s) for s, _ in ENCODINGS):
            headers.append(("Vary", "Accept-Encoding"))
        if coding:
            headers.append(("Content-Encoding", coding))
        if name in NO_CACHE and "/" not in rel:
            headers.append(("Cache-Control", "no-cache"))
        if not coding:
            headers.append(("Accept-Ranges", "bytes"))

        # Checked before any range (a browser revalidating the part of a file it holds asks with both).
        if etag_listed(self.headers.get("If-None-Match"), etag):
            self.send_response(304)
            for k, v in headers:
                if k != "Content-Type":
                    self.send_header(k, v)
            self.send_header("Content-Length", "0")
            self.end_headers()
            self.log_sent(304, 0, coding)
            return

        start, end, status = 0, size - 1, 200
        if ranged:
            m = re.fullmatch(r"\s*bytes=(\d*)-(\d*)\s*", ranged)
            if m and (m.group(1) or m.group(2)):
                if m.group(1):
                    start = int(m.group(1))
                    end = min(int(m.group(2)), size - 1) if m.group(2) else size - 1
                else:  # the last N bytes
                    start = max(0, size - int(m.group(2)))
                if start > end or start >= size:
                    self.send_response(416)
                    self.send_header("Content-Range", "bytes */%d" % size)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    self.log_sent(416, 0, None)
                    return
                status = 206
                headers.append(("Content-Range", "bytes %d-%d/%d" % (start, end, size)))
        length = end - start + 1 if size else 0

        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(length))
        self.end_headers()
        if head:
            self.log_sent(status, 0, coding)
            return
        sent = 0
        with open(body_path, "rb") as f:
            f.seek(start)
            while sent < length:
                chunk = f.read(min(length - sent, 1 << 16))
                if not chunk:
                    break
                self.wfile.write(chunk)
                sent += len(chunk)
        self.log_sent(status, sent, coding)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("site")
    ap.add_argument("--host", default="127.0.0.1",
                    help="the address to listen on (0.0.0.0 to reach it from a phone on the same network)")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--quiet", action="store_true",
                    help="no request log (otherwise one line a response on standard error, with its body's bytes)")
    args = ap.parse_args()
    root = os.path.realpath(args.site)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit("serve.py: %s holds no index.html (build it first: sh ./web.sh --build)" % args.site)
    Handler.root, Handler.quiet = root, args.quiet
    server = http.server.ThreadingHTTPServer((args.host, args.port), Handler)
    server.daemon_threads = True
    host, port = server.server_address[:2]
    print("Serving %s at http://%s:%d/ (Ctrl+C stops)" % (root, host if host != "0.0.0.0" else "127.0.0.1", port),
          flush=True)
    if args.host == "0.0.0.0":
        print("From a phone on the same network: http://<this computer's address>:%d/" % port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()


if __name__ == "__main__":
    main()
