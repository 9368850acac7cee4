"""Writes the art and symbols of rooms a-e and the views chest1, chest2, shed, crate.

usage: python3 tools/art/dry_ae/build.py [room ...]   (default: all)
"""
import os
import sys

import common
import room_a
import room_b
import room_c
import room_d
import room_e
import views

MODULES = {"a": room_a, "b": room_b, "c": room_c, "d": room_d, "e": room_e, "views": views}


def main():
    for name in sys.argv[1:] or MODULES:
        MODULES[name].build()
    path = common.out.path("symbols/dry_ae.json")
    old = {}
    if sys.argv[1:] and os.path.exists(path):
        import json
        old = json.load(open(path))["symbols"]
    old.update(common.SYMBOLS)
    common.write_json("symbols/dry_ae.json", {"symbols": dict(sorted(old.items()))})


if __name__ == "__main__":
    main()
