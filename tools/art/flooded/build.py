#!/usr/bin/env python3
"""Writes the flooded halls (rooms j-u) and the air meter: SVG art, content/symbols/flooded.json
and the room placement files content/symbols/rooms/j.json .. u.json.

    python3 tools/art/flooded/build.py [content-dir]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kit import out  # noqa: E402
import meter  # noqa: E402
import parts
import rooms_jo
import rooms_pu


class Lib:
    def __init__(self):
        self.symbols, self.files, self.rooms = {}, {}, {}

    def file(self, rel, text):
        self.files[rel] = text


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else out.CONTENT
    lib = Lib()
    meter.build(lib)
    parts.build_lever_parts(lib)
    for fn in (rooms_jo.room_j, rooms_jo.room_k, rooms_jo.room_l, rooms_jo.room_m, rooms_jo.room_n,
               rooms_jo.room_o, rooms_pu.room_p, rooms_pu.room_q, rooms_pu.room_r, rooms_pu.room_s,
               rooms_pu.room_t, rooms_pu.room_u):
        fn(lib)
    for rel, text in lib.files.items():
        p = os.path.join(content, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w") as fh:
            fh.write(text)
    with open(os.path.join(content, "symbols", "flooded.json"), "w") as fh:
        json.dump({"symbols": lib.symbols}, fh, indent=1)
        fh.write("\n")
    for label, room in lib.rooms.items():
        with open(os.path.join(content, "symbols", "rooms", label + ".json"), "w") as fh:
            json.dump(room, fh, indent=1)
            fh.write("\n")
    print(f"{len(lib.files)} SVG files, {len(lib.symbols)} symbols, rooms {''.join(sorted(lib.rooms))}")


if __name__ == "__main__":
    main()
