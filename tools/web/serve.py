#!/usr/bin/python3
"""Serves the web build of the game from one directory.

    serve.py SITE_DIR [--host 127.0.0.1] [--port 8080]

Only files inside SITE_DIR are served. A file's precompressed twin (.br, then .gz) is sent when the browser
accepts it; every file is revalidated on every load (`no-cache`, answered 304 while it is unchanged), so that a
page never runs with a script, a module or content of another build from the browser's cache; byte ranges of the plain files are honoured (media elements stream the music with them).

A room of phones may load the game at once: connections queue in a listen backlog of 128 rather than waiting a
second for the client to try again, a connection silent for IDLE_TIMEOUT seconds is closed, a request's line and
headers must arrive within HEADER_TIMEOUT seconds, and at most MAX_CONNECTIONS are served at once (one thread
each); one more is answered 503 and closed.
"""
import argparse
import email.utils
import http.server
import os
import posixpath
import re
import socket
import sys
import threading
import time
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
# Every file is revalidated: the files keep their names from build to build, so a browser that reused one without
# asking (the page's script, the wasm, the content bundle) could run it with another build's files.
CACHE_CONTROL = "no-cache"
ENCODINGS = ((".br", "br"), (".gz", "gzip"))
LISTEN_BACKLOG = 128
IDLE_TIMEOUT = 20.0     # seconds of silence on a connection, between requests or inside one
HEADER_TIMEOUT = 10.0   # seconds for a request's line and headers, from its first line read
MAX_CONNECTIONS = 256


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


class _HeaderDeadline:
    """The request's input, read line by line under one deadline while the request line and headers come."""

    def __init__(self, handler):
        self.handler, self.rfile, self.deadline = handler, handler.rfile, None

    def readline(self, limit=-1):
        if self.deadline is None:  # the request line: a connection may idle this long before it
            self.handler.connection.settimeout(self.handler.timeout)
            line = self.rfile.readline(limit)
            self.deadline = time.monotonic() + HEADER_TIMEOUT
            return line
        left = self.deadline - time.monotonic()
        if left <= 0:
            raise TimeoutError("the request's headers took too long")
        self.handler.connection.settimeout(min(left, self.handler.timeout))
        return self.rfile.readline(limit)

    def __getattr__(self, name):
        return getattr(self.rfile, name)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    quiet = False

    @property
    def timeout(self):  # applied to the socket by the base class: a silent connection ends
        return IDLE_TIMEOUT

    def handle(self):
        try:
            super().handle()
        except (ConnectionError, TimeoutError, socket.timeout):
            # The browser dropped the connection (a media element seeking, a page left mid-load), or it fell
            # silent: nothing to do but close it.
            self.close_connection = True

    def handle_one_request(self):
        # The first line waits as long as a connection may idle; from then on the headers have HEADER_TIMEOUT.
        plain, self.rfile = self.rfile, _HeaderDeadline(self)
        try:
            self.raw_requestline = self.rfile.readline(65537)
            if len(self.raw_requestline) > 65536:
                self.requestline, self.request_version, self.command = "", "", ""
                self.send_error(414)
                return
            if not self.raw_requestline:
                self.close_connection = True
                return
            if not self.parse_request():
                return
        finally:
            self.rfile = plain
            self.connection.settimeout(self.timeout)
        method = getattr(self, "do_" + self.command, None)
        if not method:
            self.send_error(501, "Unsupported method (%r)" % self.command)
            return
        method()
        self.wfile.flush()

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
        # The inode's change time, which no copy can carry over (a deploy that keeps modification times could
        # otherwise give a changed file of the same size its old tag).
        return '"%x-%x-%x%s"' % (st.st_ino, int(st.st_ctime_ns), st.st_size, "-" + coding if coding else "")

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
        headers.append(("Cache-Control", CACHE_CONTROL))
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


class Server(http.server.ThreadingHTTPServer):
    """The threaded server with a backlog for a room of phones and a cap on the connections served at once."""
    request_queue_size = LISTEN_BACKLOG
    daemon_threads = True

    def __init__(self, address, handler, max_connections=MAX_CONNECTIONS):
        self.slots = threading.BoundedSemaphore(max_connections)
        super().__init__(address, handler)

    def process_request(self, request, client_address):
        if not self.slots.acquire(blocking=False):
            try:
                request.settimeout(1.0)
                request.sendall(b"HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nRetry-After: 1\r\n"
                                b"Content-Length: 0\r\n\r\n")
            except OSError:
                pass
            self.shutdown_request(request)
            return
        try:
            super().process_request(request, client_address)
        except BaseException:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()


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
    server = Server((args.host, args.port), Handler)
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
