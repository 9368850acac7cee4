#!/usr/bin/env python3
"""Writes the HUD, the common controls, the item pictures and the 26 pickups: SVG art and symbol files.

  python3 tools/art/hud/gen.py [--content DIR]

Output (under content/): art/common/, art/hud/, art/items/, symbols/hud.json, symbols/hud/strip.json,
symbols/items.json. Re-running rewrites them all from this script.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import controls  # noqa: E402
import items  # noqa: E402
from kit import out, wide  # noqa: E402
from kit.symbols import button_sym, image_sym  # noqa: E402
from kit import GOLD, OUTLINE, doc, rad, star4  # noqa: E402

# class, item number, kind of the `itm` child; the coconut lies in the garden but fills a place as "itm1"
PICKUPS = [
    ("Item_1_185", 1, "clip"), ("Item_1copy_18", 1, "button"), ("Item_2_183", 2, "button"),
    ("Item_3_82", 3, "button"), ("Item_4_75", 4, "button"), ("Item_5_71", 5, "clip"),
    ("Item_6_175", 6, "button"), ("Item_7_69", 7, "button"), ("Item_8_66", 8, "button"),
    ("Item_9_85", 9, "clip"), ("Item_10_121", 10, "clip"), ("Item_11_64", 11, "button"),
    ("Item_12_62", 12, "button"), ("Item_13_60", 13, "button"), ("Item_14_78", 14, "button"),
    ("Item_15_87", 15, "clip"), ("Item_16_202", 16, "clip"), ("Item_17_198", 17, "button"),
    ("Item_18_194", 18, "clip"), ("Item_19_192", 19, "button"), ("Item_20_190", 20, "button"),
    ("Item21_196", 21, "button"), ("Item_22_188", 22, "button"), ("Item23_186", 23, "button"),
    ("Item_24_195", 24, "clip"), ("Item_25_200", 25, "button"),
]

# contact shadow under each item lying in a room: half width and height, in the 96 box of a pickup
SHADOW = {6: (15, 4.5), 7: (21, 5.5), 8: (27, 6.5), 15: (12, 4), 11: (19, 5), 12: (19, 5), 13: (19, 5),
          3: (24, 5), 9: (22, 5), 10: (22, 5), 1: (26, 6), 16: (28, 6), 17: (24, 5.5)}
PICKUP_HIT = [{"circle": [0, 0, 42]}]


class Layout:
    """Where the HUD's parts stand (stage units); docs/layout.md shows the same table."""
    X0, X1 = wide.X0, wide.X0 + wide.W   # the strip runs the width a 21:9 window shows around the stage
    TILE = 84                    # every control and place: 84 x 84 (a phone's 44 CSS px is 82 stage units)
    ROW = 630                    # top of the controls' row
    MENU_X = 12
    SLOT_X0, SLOT_STEP = 112, 88
    HINT_X = 1092
    MUSIC_X = 1184
    INFO = (112, 578, 876, 44)   # x, y, w, h; text size 30: a cap height of 21.5
    COUNTER = (1000, 578, 268, 44)
    TEXT_SIZE = 30              # a cap height of 21.5: 11.6 CSS px on a phone

    @classmethod
    def slot_x(cls, n):
        return cls.SLOT_X0 + (n - 1) * cls.SLOT_STEP


def pickup_svg(draw, n, down=False):
    """An item as it lies in a room: contact shadow, the picture, and a gold glint that says "take me"."""
    rx, ry = SHADOW.get(n, (25, 6))
    d, b = draw("i")
    if draw is items.ITEMS.get(n):
        b = items.fitted(n, b)
    lift = 0 if down else 2
    defs = d + rad("sh", [(0, "#000", 0.55), (0.6, "#000", 0.3), (1, "#000", 0)], 0.5, 0.5, 0.5)
    defs += rad("gl", [(0, "#fff6d0", 0.9), (0.4, GOLD, 0.35), (1, GOLD, 0)], 0.5, 0.5, 0.5)
    body = (f'<ellipse cx="48" cy="{79 - lift / 2}" rx="{rx * (0.92 if down else 1)}" ry="{ry}" fill="url(#sh)"/>'
            f'<g transform="translate(48,{45 - lift + 2}) scale(1.1) translate(-36,-36)">{b}</g>'
            f'<circle cx="74" cy="22" r="{11 if down else 9}" fill="url(#gl)"/>'
            f'<polygon points="{star4(74, 22, 9 if down else 7.5)}" fill="#fff6d0" stroke="{GOLD}" stroke-width="0.8"/>'
            f'<polygon points="{star4(20, 68, 4)}" fill="#fff6d0" fill-opacity="0.8"/>')
    return doc(96, 96, body, defs)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--content", default=out.CONTENT)
    a = ap.parse_args()
    C = a.content

    def write(rel, text):
        path = os.path.join(C, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            fh.write(text)

    def write_json(rel, obj):
        write(rel, json.dumps(obj, indent=1) + "\n")

    hud = {}
    itm = {}

    def image(table, sid, svgrel, x, y, w, h, hit):
        table[sid] = image_sym(svgrel, x, y, w, h, hit)

    # --- arrows ---------------------------------------------------------------------------------
    for direction, cls in (("right", "rightArrow_221"), ("left", "leftArrowBtn_234"), ("up", "upArrowBtn_224"),
                           ("down", "downArrowBtn_254")):
        cap = direction.capitalize()
        for state in ("up", "down"):
            write(f"art/common/arrow_{direction}_{state}.svg", controls.arrow(direction, state == "down"))
            image(hud, f"commonArrow{cap}{state.capitalize()}", f"art/common/arrow_{direction}_{state}.svg",
                  -48, -48, 96, 96, "none")
        hud[f"commonArrow{cap}Btn"] = {"kind": "button", "up": f"commonArrow{cap}Up", "down": f"commonArrow{cap}Down",
                                       "hit": [{"circle": [0, 0, 48]}]}
        hud[cls] = {"kind": "clip", "frames": 1, "children": [{"symbol": f"commonArrow{cap}Btn", "name": "btn1"}]}

    # --- fades ----------------------------------------------------------------------------------
    # the fades cover all a wide window shows
    write("art/common/fade_out.svg", controls.black(wide.W, wide.H, "#070504"))
    write("art/common/fade_in.svg", controls.black(wide.W, wide.H, "#000000"))
    image(hud, "commonFadeOutBlack", "art/common/fade_out.svg", *wide.BOX, "none")
    image(hud, "commonFadeInBlack", "art/common/fade_in.svg", *wide.BOX, "none")
    hud["fade1copy_227"] = {"kind": "clip", "frames": 3,
                            "children": [{"symbol": "commonFadeOutBlack", "frames": [2, 3]}]}
    hud["fadeInClip"] = {"kind": "clip", "frames": 10, "stops": [10],
                         "children": [{"symbol": "commonFadeInBlack", "frames": [1, 9], "tween": {"alpha": [0.9, 0]}}]}

    # --- close-up views: back button, blocker, backdrop -----------------------------------------
    for state in ("up", "down"):
        write(f"art/common/back_{state}.svg", controls.back_button(state == "down"))
        image(hud, f"commonBack{state.capitalize()}", f"art/common/back_{state}.svg", 0, 0, 96, 96, "none")
    hud["commonBackBtn"] = {"kind": "button", "up": "commonBackUp", "down": "commonBackDown",
                            "hit": [{"circle": [48, 48, 48]}]}
    hud["backBtnMainMC_94"] = {"kind": "clip", "frames": 1, "children": [{"symbol": "commonBackBtn", "name": "backBtn"}]}
    write("art/common/clear.svg", controls.clear())
    image(hud, "commonClear", "art/common/clear.svg", 0, 0, 4, 4, "none")
    hud["commonBlockerBtn"] = {"kind": "button", "up": "commonClear", "hit": [{"rect": [0, 0, 1280, 720]}]}
    hud["bgBlock_9"] = {"kind": "clip", "frames": 1, "children": [{"symbol": "commonBlockerBtn", "name": "blocker"}]}
    write("art/common/view_bg.svg", controls.view_background())
    image(hud, "viewBackground", "art/common/view_bg.svg", *wide.BOX, [{"rect": [0, 0, 1280, 720]}])

    # --- HUD strip ------------------------------------------------------------------------------
    L = Layout
    write("art/hud/strip.svg", controls.strip(L))
    # the band takes presses only over the stage: beyond it nothing may be tapped
    image(hud, "hudStripBg", "art/hud/strip.svg", L.X0, 0, L.X1 - L.X0, 268, [{"rect": [0, 0, 1280, 148]}])
    hud["hudInfoText"] = {"kind": "text", "w": L.INFO[2], "h": L.INFO[3], "size": L.TEXT_SIZE, "color": "#f6e8c8", "shadow": "#0e0906",
                          "align": "center", "valign": "middle", "font": "Lato", "weight": "bold", "text": ""}
    hud["infoTextMc_174"] = {"kind": "clip", "frames": 2, "children": [{"symbol": "hudInfoText", "name": "infoTxt"}]}
    hud["hudCounterText"] = {"kind": "text", "w": L.COUNTER[2] - 12, "h": L.COUNTER[3], "size": L.TEXT_SIZE, "color": "#e8c98a", "shadow": "#0e0906",
                             "align": "right", "valign": "middle", "font": "Lato", "weight": "bold", "text": ""}
    hud["scoreMccopy_178"] = {"kind": "clip", "frames": 32,
                              "children": [{"symbol": "hudCounterText", "name": "scoreMc", "x": 0, "y": 0}]}
    write("art/hud/music_on.svg", controls.music_button(True))
    write("art/hud/music_off.svg", controls.music_button(False))
    image(hud, "hudMusicOn", "art/hud/music_on.svg", 0, 0, 84, 84, "bounds")
    image(hud, "hudMusicOff", "art/hud/music_off.svg", 0, 0, 84, 84, "bounds")
    hud["hudSoundBtn"] = {"kind": "clip", "frames": 2, "stops": [1, 2],
                          "children": [{"symbol": "hudMusicOn", "frames": [1, 1]}, {"symbol": "hudMusicOff", "frames": [2, 2]}]}
    hud["popUpMccopy_179"] = {"kind": "clip", "frames": 1, "children": [{"symbol": "hudSoundBtn", "name": "soundBtn"}]}
    for state in ("up", "down"):
        write(f"art/hud/menu_{state}.svg", controls.menu_button(state == "down"))
        image(hud, f"hudMenu{state.capitalize()}", f"art/hud/menu_{state}.svg", 0, 0, 84, 84, "bounds")
    hud["hudMenuBtn"] = {"kind": "button", "up": "hudMenuUp", "down": "hudMenuDown", "hit": [{"rect": [0, 0, 84, 84]}]}
    # the hint button; the hints controller is bound to its art class
    for state in ("up", "down"):
        write(f"art/hud/hint_{state}.svg", controls.hint_button(state == "down"))
        image(hud, f"hudHint{state.capitalize()}", f"art/hud/hint_{state}.svg", 0, 0, 84, 84, "bounds")
    hud["hudHintBtn"] = button_sym("hudHintUp", "hudHintDown", [{"rect": [0, 0, 84, 84]}], art_class="HintButton")

    # --- inventory places and the torch icon ----------------------------------------------------
    write("art/hud/slot.svg", controls.slot_tile())
    write("art/hud/slot_hilight.svg", controls.slot_hilight())
    image(hud, "hudSlotTile", "art/hud/slot.svg", 0, 0, 84, 84, "bounds")
    image(hud, "hudSlotHilight", "art/hud/slot_hilight.svg", -8, -8, 100, 100, "none")

    d, b = items.torch_lit("t", with_glow=False)
    write("art/hud/torch_lit.svg", doc(72, 72, b, d))
    d, b = items.torch_glow("g")
    write("art/hud/torch_glow.svg", doc(72, 72, b, d))
    image(hud, "hudTorchLit", "art/hud/torch_lit.svg", 6, 6, 72, 72, "none")
    image(hud, "hudTorchGlow", "art/hud/torch_glow.svg", 6, 6, 72, 72, "none")
    hud["hudTorchFlicker"] = {"kind": "clip", "frames": 12, "children": [
        {"symbol": "hudTorchGlow", "frames": [1, 6], "tween": {"alpha": [0.6, 1]}},
        {"symbol": "hudTorchGlow", "frames": [7, 12], "tween": {"alpha": [1, 0.6]}}]}
    hud["i10_122"] = {"kind": "clip", "frames": 2, "children": [
        {"symbol": "itemPic10", "frames": [1, 1]},
        {"symbol": "hudTorchFlicker", "frames": [2, 2]},
        {"symbol": "hudTorchLit", "frames": [2, 2]}]}

    labels = {"empty": 1}
    slot_children = [{"symbol": "hudSlotTile"}]
    for n in range(1, 26):
        labels[f"itm{n}"] = n + 1
        if n == 10:
            slot_children.append({"symbol": "i10_122", "name": "stick", "frames": ["itm10", "itm10"]})
        else:
            slot_children.append({"symbol": f"itemPic{n}", "frames": [f"itm{n}", f"itm{n}"]})
    slot_children.append({"symbol": "hudSlotHilight", "name": "hilight"})
    # the slot clip is only ever sent to frames by the inventory
    # A place is never played, only sent to a frame: it holds whichever frame it is on.
    hud["inventorySlot"] = {"kind": "clip", "frames": 26, "labels": labels, "stops": list(range(1, 27)),
                            "children": slot_children}

    strip_children = [
        {"symbol": "hudStripBg", "frames": [5, 27], "x": 0, "y": 572},
        {"symbol": "infoTextMc_174", "name": "infoLine", "frames": [5, 27], "x": L.INFO[0], "y": L.INFO[1]},
        {"symbol": "scoreMccopy_178", "name": "counter", "frames": [5, 27], "x": L.COUNTER[0], "y": L.COUNTER[1]},
        {"symbol": "popUpMccopy_179", "name": "gameMusic", "frames": [5, 27], "x": L.MUSIC_X, "y": L.ROW},
        {"symbol": "hudMenuBtn", "name": "menuBtn", "frames": [5, 27], "x": L.MENU_X, "y": L.ROW},
        {"symbol": "hudHintBtn", "name": "hintBtn", "frames": [5, 27], "x": L.HINT_X, "y": L.ROW},
    ] + [{"symbol": "inventorySlot", "name": f"slot{n}", "frames": [5, 27], "x": L.slot_x(n), "y": L.ROW}
         for n in range(1, 11)]

    # --- items ----------------------------------------------------------------------------------
    for n in range(1, 26):
        d, b = items.ITEMS[n]("a")
        b = items.fitted(n, b)
        write(f"art/items/itm{n}.svg", doc(72, 72, b, d))
        image(itm, f"itemPic{n}", f"art/items/itm{n}.svg", 6, 6, 72, 72, "none")
    for cls, n, kind in PICKUPS:
        draw = items.coconut if cls == "Item_1copy_18" else items.ITEMS[n]
        base = "coconut" if cls == "Item_1copy_18" else f"itm{n}"
        write(f"art/items/pickup_{base}.svg", pickup_svg(draw, n))
        image(itm, f"pickupArt_{cls}", f"art/items/pickup_{base}.svg", -48, -48, 96, 96, PICKUP_HIT)
        if kind == "button":
            write(f"art/items/pickup_{base}_down.svg", pickup_svg(draw, n, down=True))
            image(itm, f"pickupArtDown_{cls}", f"art/items/pickup_{base}_down.svg", -48, -48, 96, 96, PICKUP_HIT)
            itm[f"pickupItm_{cls}"] = {"kind": "button", "up": f"pickupArt_{cls}", "down": f"pickupArtDown_{cls}",
                                       "hit": PICKUP_HIT}
        else:
            itm[f"pickupItm_{cls}"] = {"kind": "clip", "frames": 1, "children": [{"symbol": f"pickupArt_{cls}"}]}
        itm[cls] = {"kind": "clip", "frames": 1, "children": [{"symbol": f"pickupItm_{cls}", "name": "itm"}]}

    write_json("symbols/hud.json", {"symbols": hud})
    write_json("symbols/hud/strip.json", {"children": strip_children})
    write_json("symbols/items.json", {"symbols": itm})


if __name__ == "__main__":
    main()
