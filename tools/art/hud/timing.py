#!/usr/bin/env python3
"""Prints how long librsvg takes to load and rasterize each picture of the HUD, the controls and the items.

  python3 tools/art/hud/timing.py [--content DIR] [--scale S]

Calls librsvg and cairo directly (as the game does), so that process start-up and PNG encoding, which
dwarf the drawing itself under rsvg-convert, stay out of the figures. Each figure is the best of five runs.
"""
import argparse
import ctypes
import os
import re
import time

rsvg = ctypes.CDLL("librsvg-2.so.2")
cairo = ctypes.CDLL("libcairo.so.2")
gobject = ctypes.CDLL("libgobject-2.0.so.0")


class Rect(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double), ("y", ctypes.c_double), ("width", ctypes.c_double), ("height", ctypes.c_double)]


rsvg.rsvg_handle_new_from_file.restype = ctypes.c_void_p
rsvg.rsvg_handle_new_from_file.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
rsvg.rsvg_handle_render_document.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.POINTER(Rect), ctypes.c_void_p]
rsvg.rsvg_handle_render_document.restype = ctypes.c_int
cairo.cairo_image_surface_create.restype = ctypes.c_void_p
cairo.cairo_image_surface_create.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int]
cairo.cairo_create.restype = ctypes.c_void_p
cairo.cairo_create.argtypes = [ctypes.c_void_p]
cairo.cairo_destroy.argtypes = [ctypes.c_void_p]
cairo.cairo_surface_destroy.argtypes = [ctypes.c_void_p]
cairo.cairo_surface_flush.argtypes = [ctypes.c_void_p]
gobject.g_object_unref.argtypes = [ctypes.c_void_p]


def raster_ms(path, w, h):
    best = None
    for _ in range(5):
        t = time.perf_counter()
        handle = rsvg.rsvg_handle_new_from_file(path.encode(), None)
        if not handle:
            raise SystemExit(f"librsvg cannot read {path}")
        surf = cairo.cairo_image_surface_create(0, w, h)
        cr = cairo.cairo_create(surf)
        ok = rsvg.rsvg_handle_render_document(handle, cr, ctypes.byref(Rect(0, 0, w, h)), None)
        cairo.cairo_surface_flush(surf)
        dt = time.perf_counter() - t
        cairo.cairo_destroy(cr)
        cairo.cairo_surface_destroy(surf)
        gobject.g_object_unref(handle)
        if not ok:
            raise SystemExit(f"librsvg cannot render {path}")
        best = dt if best is None else min(best, dt)
    return 1000 * best


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--content", default=os.path.normpath(os.path.join(here, "..", "..", "..", "content")))
    ap.add_argument("--scale", type=float, default=1.0, help="display scale (1 = 1280 x 720)")
    a = ap.parse_args()
    worst, total = ("", 0.0), 0.0
    for d in ("art/common", "art/hud", "art/items"):
        for name in sorted(os.listdir(os.path.join(a.content, d))):
            if not name.endswith(".svg"):
                continue
            rel = os.path.join(d, name)
            path = os.path.join(a.content, rel)
            w, h = (int(v) for v in re.search(r'viewBox="0 0 (\d+) (\d+)"', open(path).read()).groups())
            ms = raster_ms(path, max(1, round(w * a.scale)), max(1, round(h * a.scale)))
            total += ms
            if ms > worst[1]:
                worst = (rel, ms)
            print(f"{rel:40s} {w:5d}x{h:<4d} {ms:7.2f} ms")
    print(f"slowest: {worst[0]} {worst[1]:.2f} ms; all pictures together: {total:.1f} ms")


if __name__ == "__main__":
    main()
