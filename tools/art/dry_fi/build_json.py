#!/usr/bin/env python3
"""Writes the symbols of rooms f-i and the river view (content/symbols/dry_fi.json) and their placement files.

Run the gen_*.py art generators first (this script imports them and regenerates the SVGs)."""
import json
import os

import re

import gen_f
import gen_g
import gen_h
import gen_i
import gen_view

from kit import out, wide
from kit.symbols import button_sym, clip_sym, image_sym, place

SYM = out.path("symbols")
symbols = {}


def image(sid, svg, w, h, hit="none", x=0, y=0):
    symbols[sid] = image_sym(svg, x, y, w, h, hit)
    return sid


def button(sid, up, down=None, hit=None):
    symbols[sid] = button_sym(up, down, hit)
    return sid


def clip(sid, children, frames=1, labels=None, stops=None):
    symbols[sid] = clip_sym(children, frames, labels, stops)
    return sid


def pl(symbol, name=None, x=0, y=0, frames=None, **kw):
    return place(symbol, name, round(x, 1), round(y, 1), frames or None, **kw)


def room_file(rel, label, children):
    for c in children:
        if "include" not in c:
            c["frames"] = [label, label]
    write(os.path.join(SYM, rel), {"children": children})


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def fades(label):
    # the room's ambient life and progress (tools/art/life) under its fades
    return [{"include": f"symbols/life/{label}.json"}, pl("fadeInClip", "fadein" + label), pl("fade1copy_227", "fade" + label)]


# ---------------------------------------------------------------- room f
# seven bones scattered on the flagstones: (x, y, rotation, scale)
BONES = [(100, 470, -35, 1.0), (520, 535, 4, 0.8), (800, 505, -25, 1.0), (940, 400, 80, 0.85),
         (1210, 480, 55, 0.95), (700, 296, 2, 0.75), (1020, 530, -10, 0.9)]
# what each of bone1 .. bone7 looks like: three femurs, two ribs, a jaw and the skull (the one lying upright)
BONE_LOOKS = ["boneDrag_280", "f_boneRib", "boneDrag_280", "boneDrag_280", "f_boneRib", "f_boneSkull", "f_boneJaw"]


def room_f():
    a = gen_f.build()
    image("f_bg", a["bg"], wide.W, wide.H, x=wide.X0, y=wide.Y0)
    rx, ry = gen_f.MOUTH
    sw, sh = 2 * rx + 4, 2 * ry + 4
    image("f_wellShaftImg", a["shaft"], sw, sh, hit=[{"ellipse": [sw / 2, sh / 2, rx, ry]}])
    button("f_wellShaftBtn", "f_wellShaftImg", hit=[{"ellipse": [sw / 2, sh / 2, rx, ry]}])
    clip("_btnPresscopy23_276", [pl("f_wellShaftBtn", "btn1")])
    grx, gry = rx + 10, ry + 8
    gw, gh = 2 * grx + 8, 2 * gry + 8
    disc = [{"ellipse": [gw / 2, gry + 4, grx - 2, gry - 1]}]
    image("f_grateImg", a["grate"], gw, gh, hit=disc)
    button("f_grateBtn", "f_grateImg", hit=disc)
    clip("_btnPresscopy24_275", [pl("f_grateBtn", "btn1")])
    orx, ory = rx + 4, 40
    ow, oh = 2 * orx + 8, 2 * ory + 18
    image("f_grateOpenImg", a["grateOpen"], ow, oh)
    clip("waterHoleLocked_274", [
        pl("_btnPresscopy24_275", "grate", -gw / 2, -(gry + 4), frames=[1, 1]),
        pl("f_grateOpenImg", None, -ow / 2, -110 - (ory + 4), frames=[2, 2]),
    ], frames=2)
    x, y, w, h = gen_f.SLAB
    image("f_platformImg", a["platform"], w, h)
    clip("f_platform", [pl("f_platformImg")])
    bx, by, bw, bh = gen_f.BLOCK
    image("f_blockImg", a["block"], bw, bh)
    image("f_blockOpenImg", a["blockOpen"], bw + 96, bh)
    clip("f_blockDisk", [pl("f_blockOpenImg"), pl("Item_6_175", None, 16 + (bw - 42) / 2, 48 + (bh - 62) / 2)])
    clip("f_stoneSet", [pl("f_blockImg"), pl("f_blockDisk", "disk", visible=False)])
    # a bone is small to take in a finger: it takes presses well around its picture. Four shapes share one box
    # and one hit area (the drag and the slab test see the same bone whatever it looks like), and one art class
    for key, sid in (("bone", "boneDrag_280"), ("skull", "f_boneSkull"), ("rib", "f_boneRib"), ("jaw", "f_boneJaw")):
        image(sid + "Img" if key != "bone" else "f_boneImg", a[key], 128, 48, hit=[{"rect": [-64, -56, 128, 112]}],
              x=-64, y=-24)
        clip(sid, [pl(sid + "Img" if key != "bone" else "f_boneImg", "skull")])
        if key != "bone":
            symbols[sid]["class"] = "boneDrag_280"
    clip("f_bones", [pl(BONE_LOOKS[i], f"bone{i + 1}", bx_, by_, rotation=r, scale=sc)
                     for i, (bx_, by_, r, sc) in enumerate(BONES)])
    cx, cy = gen_f.WELL
    room_file("rooms/f.json", "f", [
        pl("f_bg", "f_bg"),
        pl("_btnPresscopy23_276", "f_wayDown", cx - sw / 2, cy - sh / 2),
        pl("waterHoleLocked_274", "f_well", cx, cy),
        pl("f_platform", "platform1", x, y),
        pl("f_stoneSet", "stoneSet1", bx, by),
        pl("leftArrowBtn_234", "f_left", 64, 300),
        pl("downArrowBtn_254", "f_down", 640, 512),
    ] + fades("f"))
    room_file("rooms/f_top.json", "f", [pl("f_bones", "bones")])


# ---------------------------------------------------------------- room g
def path_ends(d):
    nums = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", d)]
    return (nums[0], nums[1]), (nums[-2], nums[-1])


def room_g():
    a = gen_g.build()
    image("g_bg", a["bg"], wide.W, wide.H, x=wide.X0, y=wide.Y0)
    # darkness: frame 1 black over the whole room, frame 2 only the burning sconces
    image("g_darkImg", a["dark"], wide.W, wide.H, hit="bounds", x=wide.X0, y=wide.Y0)
    button("g_darkBtn", "g_darkImg", hit=[{"rect": [0, 0, 1280, 572]}])
    image("g_flameImg", a["flame"], 60, 90, x=-30, y=-86)
    clip("g_flameClip", [pl("g_flameImg", None, 0, 0, frames=[1, 8], tween={"scaleY": [1, 1.12], "scaleX": [1, 0.92]}),
                         pl("g_flameImg", None, 0, 0, frames=[9, 16], tween={"scaleY": [1.12, 1], "scaleX": [0.92, 1]})],
         frames=16)
    clip("darkness1_252", [pl("g_darkBtn", "hit", frames=[1, 1])] +
         [pl("g_flameClip", None, sx, sy + 2, frames=[2, 2]) for sx, sy in gen_g.SCONCES], frames=2)
    # the book: 1 blank, 2-70 the crayon rubs the drawing in stroke by stroke, 71 finished, 72 "end"
    lx, ly, lw, lh = gen_g.LECTERN
    image("g_bookImg", a["book"], lw, lh)
    button("g_bookBtn", "g_bookImg", hit=[{"rect": [0, 0, lw, 200]}, {"rect": [lw / 2 - 40, 200, 80, lh - 210]}])
    image("g_crayonImg", a["crayon"], 44, 60, x=-8, y=-54)
    kids = [pl("g_bookBtn", "hit")]
    crayons = []
    for k, (svg, d) in enumerate(zip(a["strokes"], a["strokePaths"])):
        sid = image(f"g_bookStroke{k + 1:02d}", svg, gen_g.BOOK[2], gen_g.BOOK[3])
        at = 3 + 4 * k
        kids.append(pl(sid, None, 0, 0, frames=[at, 72]))
        if d.startswith("BLOT"):
            p0 = (int(d[4:]) + 6, 146)
            p1 = (int(d[4:]) + 20, 156)
        else:
            p0, p1 = path_ends(d)
        crayons.append(pl("g_crayonImg", None, p0[0], p0[1], frames=[at - 1, at + 2],
                          tween={"x": [p0[0], p1[0]], "y": [p0[1], p1[1]]}))
    clip("bookMc66768_133", kids + crayons, frames=72, labels={"end": 72})
    # letter-wheel lock 1: stone box carved with waves
    x, y, w, h = gen_g.LOCK
    image("g_lockShutImg", a["lock"], w, h, hit="bounds")
    image("g_lockOpenImg", a["lockOpen"], w, h)
    image("g_wheelWindowImg", a["window"], 70, 76, x=-35, y=-38)
    symbols["g_wheelLetter"] = {"kind": "text", "x": -30, "y": -32, "w": 60, "h": 64, "size": 44, "color": "#2b1a0d",
                                "align": "center", "valign": "middle", "font": "Lato", "weight": "black", "text": "A"}
    clip("g_wheelWindow", [pl("g_wheelWindowImg"), pl("g_wheelLetter", "letter")])
    for d in ("Up", "Down"):
        image(f"g_wheel{d}Img", a[f"arrow{d}"], 76, 72, hit="bounds")
        image(f"g_wheel{d}PressedImg", a[f"arrow{d}Pressed"], 76, 72, hit="bounds")
        button(f"g_wheel{d}Btn", f"g_wheel{d}Img", f"g_wheel{d}PressedImg", hit=[{"rect": [-4, -6, 84, 84]}])
    image("g_lockLeverImg", a["lever"], 60, 150, hit="bounds")
    image("g_lockLeverPressedImg", a["leverDown"], 60, 150, hit="bounds")
    button("g_lockLeverBtn", "g_lockLeverImg", "g_lockLeverPressedImg", hit=[{"rect": [-12, 0, 84, 150]}])
    kids = [pl("g_lockShutImg", None, frames=[1, 1])]
    for i, cx in enumerate(gen_g.COLS):
        kids.append(pl("g_wheelWindow", f"letter{i + 1}", cx - x, gen_g.ROW_WIN - y, frames=[1, 1]))
        kids.append(pl("g_wheelUpBtn", f"upA{i + 1}", cx - x - 38, gen_g.ROW_UP - y - 36, frames=[1, 1]))
        kids.append(pl("g_wheelDownBtn", f"downA{i + 1}", cx - x - 38, gen_g.ROW_DOWN - y - 36, frames=[1, 1]))
    kids.append(pl("g_lockLeverBtn", "lever", gen_g.LEVER[0] - x - 30, gen_g.LEVER[1] - y - 75, frames=[1, 1]))
    kids.append(pl("g_lockOpenImg", None, frames=[2, 2]))
    clip("crateLock24_137", kids, frames=2)
    nx, ny, nw, nh = gen_g.NOTE
    image("g_noteImg", a["note"], nw, nh, hit="bounds")
    button("g_noteBtn", "g_noteImg")
    clip("text1copy26_135", [pl("g_noteBtn", "btn1")])
    hx, hy, hw, hh = gen_g.HOLE
    image("g_holeImg", a["hole"], hw, hh, hit="bounds")
    button("g_holeBtn", "g_holeImg", hit=[{"rect": [0, 10, hw, hh - 20]}])
    clip("_btnPresss1copy7_232", [pl("g_holeBtn", "btn1")])
    room_file("rooms/g.json", "g", [
        pl("g_bg", "g_bg"),
        pl("_btnPresss1copy7_232", "g_crawlHole", hx, hy),
        pl("text1copy26_135", "g_note", nx, ny),
        pl("crateLock24_137", "g_lock1", x, y),
        pl("bookMc66768_133", "g_book", lx, ly),
        pl("darkness1_252", "g_darkness"),
        pl("rightArrow_221", "g_right", 1216, 300),
    ] + fades("g"))


# ---------------------------------------------------------------- room h
def room_h():
    a = gen_h.build()
    image("h_bg", a["bg"], wide.W, wide.H, x=wide.X0, y=wide.Y0)
    x, y, w, h = gen_h.ARCH
    image("h_gateShutImg", a["gate"], w, h, hit="bounds")
    image("h_gateRaisedImg", a["gateUp"], w, 150)
    clip("gate_waterlevel_306", [pl("h_gateShutImg", None, frames=[1, 1]), pl("h_gateRaisedImg", None, frames=[2, 2])], frames=2)
    room_file("rooms/h.json", "h", [pl("h_bg", "h_bg")] +
              [pl(item, None, ix, iy) for item, (ix, iy) in gen_h.ITEMS.items()] + [
        pl("downArrowBtn_254", "h_down", *gen_h.DOWN),
        pl("gate_waterlevel_306", "h_floodgate", x, y),
        pl("leftArrowBtn_234", "h_left", 64, 300),
        pl("rightArrow_221", "h_right", 1216, 300),
    ] + fades("h"))


# ---------------------------------------------------------------- room i
def torch_clip(sid, prefix):
    kids = [pl(f"i_torchBtn", "hit", -40, -20, frames=[1, 1]),
            pl("i_torchGlowImg", None, 0, 10, frames=[2, 2]),
            pl("i_torchLitImg", None, -40, -20, frames=[2, 2]),
            pl("i_flameClip", None, 0, 34, frames=[2, 2])]
    clip(sid, kids, frames=2)


def room_i():
    a = gen_i.build()
    image("i_bg", a["bg"], wide.W, wide.H, x=wide.X0, y=wide.Y0)
    x, y, w, h = gen_i.SLUICE
    image("i_sluiceImg", a["sluice"], w, h, hit="bounds")
    button("i_sluiceBtn", "i_sluiceImg")
    clip("_btnPresscopy25_204", [pl("i_sluiceBtn", "btn1")])
    cx, cy, cw, ch = gen_i.CAVE
    image("i_riverDarkImg", a["dark"], cw, ch, hit="bounds")
    image("i_riverLitImg", a["lit"], cw, ch - 300)
    clip("i_riverGlints", [
        pl("i_riverLitImg", None, 0, 0, frames=[1, 24], tween={"alpha": [0.25, 1], "y": [0, 10]}),
        pl("i_riverLitImg", None, 0, 10, frames=[25, 48], tween={"alpha": [1, 0.25], "y": [10, 20]}),
        pl("i_riverLitImg", None, cw, 20, frames=[1, 24], scaleX=-1, tween={"alpha": [1, 0.25], "y": [20, 30]}),
        pl("i_riverLitImg", None, cw, 0, frames=[25, 48], scaleX=-1, tween={"alpha": [0.25, 1], "y": [0, 10]}),
    ], frames=48)
    clip("riverPuzzle_203", [pl("i_riverDarkImg", None, frames=[1, 1]), pl("i_riverGlints", None, 0, 300, frames=[2, 2])], frames=2)
    image("i_torchImg", a["torch"], 80, 150, hit="bounds")
    button("i_torchBtn", "i_torchImg", hit=[{"rect": [-4, 0, 88, 150]}])
    image("i_torchLitImg", a["torchLit"], 80, 150)
    image("i_torchGlowImg", a["glow"], 400, 400, x=-200, y=-200)
    image("i_flameImg", a["flame"], 90, 120, x=-45, y=-112)
    clip("i_flameClip", [pl("i_flameImg", None, 0, 0, frames=[1, 10], tween={"scaleY": [1, 1.1], "scaleX": [1, 0.93]}),
                         pl("i_flameImg", None, 0, 0, frames=[11, 20], tween={"scaleY": [1.1, 1], "scaleX": [0.93, 1]})],
         frames=20)
    torch_clip("torchLight1_285", "i_torchL")
    torch_clip("torchLight1copy_287", "i_torchR")
    room_file("rooms/i.json", "i", [
        pl("i_bg", "i_bg"),
        pl("_btnPresscopy25_204", "i_sluiceBox", x, y),
        pl("riverPuzzle_203", "riverPuzzle", cx, cy),
        pl("torchLight1_285", "i_torchLeft", *gen_i.TORCH_L),
        pl("torchLight1copy_287", "i_torchRight", *gen_i.TORCH_R),
        pl("downArrowBtn_254", "i_down", *gen_i.DOWN),
        pl("leftArrowBtn_234", "i_left", 64, 300),
    ] + fades("i"))


# ---------------------------------------------------------------- view riverPuzzle
FOUR = {1, 2, 3, 4, 5, 7, 8, 11, 13, 14, 15}


def view_river():
    V = gen_view
    a = V.build()
    px, py, pw, ph = V.PANEL
    image("v_river_wall", a["wall"], pw, ph)
    image("v_river_tile", a["tile"], V.CELL, V.CELL, hit="bounds", x=-V.CELL / 2, y=-V.CELL / 2)
    for k in ("elbow", "tee", "straight"):
        image(f"v_river_{k}", a[k], V.CELL, V.CELL, x=-V.CELL / 2, y=-V.CELL / 2)
    segs = []
    for i, (kind, base) in enumerate(V.SEGMENTS):
        n = i + 1
        frames = 4 if n in FOUR else 2
        kids = [pl("v_river_tile")]
        for f in range(1, frames + 1):
            kids.append(pl(f"v_river_{kind}", None, 0, 0, frames=[f, f], rotation=(base + 90 * (f - 1)) % 360))
        clip(f"v_river_seg{n}", kids, frames=frames)
        cx, cy = V.cell_centre(i)
        segs.append(pl(f"v_river_seg{n}", f"s{n}", cx - V.GRID[0], cy - V.GRID[1]))
    clip("wallPipePuzzle_96", segs)
    x, y, w, h = V.PLATE
    image("v_river_plateShut", a["plate"], w, h, hit="bounds")
    image("v_river_plateRaised", a["plateUp"], w, 50)
    image("v_river_water", a["water"], 60, V.NICHE[3] + 10)
    image("v_river_leverUpImg", a["handle"], 80, 160)
    image("v_river_leverDownImg", a["handleDown"], 80, 160)
    image("v_river_leverBoss", a["boss"], 60, 60)
    button("v_river_leverUpBtn", "v_river_leverUpImg", hit=[{"rect": [-2, 0, 84, 150]}])
    button("v_river_leverDownBtn", "v_river_leverDownImg", hit=[{"rect": [-2, 10, 84, 150]}])
    lx, ly = V.LEVER
    clip("leverMC4copy_288", [
        pl("v_river_plateShut", None, x, y, frames=[1, 1]),
        pl("v_river_leverUpBtn", "hit", lx - 40, ly - 144, frames=[1, 1]),
        pl("v_river_plateRaised", None, x, y - 48, frames=[2, 2]),
        pl("v_river_water", None, V.SPOUT_X - 30, V.NICHE[1], frames=[2, 2]),
        pl("v_river_leverDownBtn", "hit", lx - 40, ly - 16, frames=[2, 2]),
        pl("v_river_leverBoss", None, lx - 30, ly - 30),
    ], frames=2)
    view = "riverPuzzle"
    kids = [pl("v_river_wall", "v_river_wall", px, py),
            pl("Item_1_185", None, *V.AXE),
            pl("wallPipePuzzle_96", "pipes", *V.GRID),
            pl("leverMC4copy_288", "pipeLever")]
    for c in kids:
        c["frames"] = [view, view]
    write(os.path.join(SYM, "views/riverPuzzle.json"), {"children": kids})


if __name__ == "__main__":
    view_river()
    room_f()
    room_g()
    room_h()
    room_i()
    write(os.path.join(SYM, "dry_fi.json"), {"symbols": symbols})
    print(len(symbols), "symbols")
