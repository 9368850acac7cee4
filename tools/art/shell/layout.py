#!/usr/bin/env python3
"""Writes content/symbols/shell.json (the shell's symbols) and content/symbols/shell/screens.json (their placements
on the GameRoot frames 1 boot, 2 splash, 3 menu, 4 intro and 39 end). The splash and reveal timings are worked
out here, so edit this file rather than the JSON.

Run from anywhere: python3 tools/art/shell/layout.py
"""
import json
import os

from kit import out
from kit.wide import H, W, X0, Y0
from kit.symbols import button_sym, clip_sym, image_sym
from kit.symbols import place as kit_place

ART = "art/shell/"

symbols = {}


def image(id_, svg, w, h, x=0, y=0, hit="none"):
    symbols[id_] = image_sym(ART + svg, x, y, w, h, hit)


def button(id_, up, down, hit=None):
    symbols[id_] = button_sym(up, down, hit)


def clip(id_, frames, children, stops=None, labels=None):
    symbols[id_] = clip_sym(children, frames, labels, stops)


def place(symbol, x=0, y=0, frames=None, name=None, tween=None, **kw):
    if tween:
        kw["tween"] = tween
    return kit_place(symbol, name, x, y, frames or None, **kw)


def keyframes(symbol, x, y, keys, **kw):
    """Placements that move one picture through keyframes [(frame, {prop: value}), ...], one span per pair."""
    out = []
    for (f0, a), (f1, b) in zip(keys, keys[1:]):
        if f1 - f0 < 1:
            continue
        last_pair = (f1, b) == keys[-1]
        last = f1 if last_pair else f1 - 1
        # a span ends one frame before the next keyframe, on the value reached there
        frac = 1.0 if last_pair else (last - f0) / (f1 - f0)
        tween = {}
        static = {}
        for k in sorted(set(a) | set(b)):
            va, vb = a.get(k, b.get(k)), b.get(k, a.get(k))
            vb = round(va + (vb - va) * frac, 3)
            if va != vb:
                tween[k] = [va, vb]
            else:
                static[k] = va
        xs = static.pop("x", x)
        ys = static.pop("y", y)
        if "scale" in tween:
            tween["scaleX"] = tween["scaleY"] = tween.pop("scale")
        out.append(place(symbol, xs, ys, (f0, last), tween=tween or None, **static, **kw))
    return out


# ---------------------------------------------------------------- pictures

image("shellBootScreen", "boot.svg", W, H, X0, Y0)
image("shellSplashSky", "splash_sky.svg", W, H, X0, Y0)
image("shellSplashWater", "splash_water.svg", W, 276 + H + Y0 - 720, X0)
image("shellSplashReflection", "splash_reflection.svg", 760, 130, -380, 0)
image("shellSplashSubtitle", "splash_subtitle.svg", 760, 40, -380, -20)
image("shellRipple", "ripple.svg", 600, 60, -300, -30)
image("shellTitle", "title.svg", 760, 200, -380, -100)
image("shellTitleGlow", "title_glow.svg", 1000, 460, -500, -230)
image("shellSparkle", "sparkle.svg", 80, 80, -40, -40)
image("shellBtnOutline", "btn_outline.svg", 300, 80, -150, -40)
image("shellFlourish", "flourish.svg", 600, 24, -300, -12)
image("shellMenuSky", "menu_sky.svg", W, H, X0, Y0)
image("shellMenuTemple", "menu_temple.svg", W, H, X0, Y0)
image("shellRainFar", "rain_far.svg", W, 960, X0)
image("shellRainNear", "rain_near.svg", W, 1440, X0)
image("shellLightning", "lightning.svg", 1280, 480)
image("shellTorchGlow", "torch_glow.svg", 240, 240, -120, -120)
image("shellIntroCourtyard", "intro_bg.svg", W, H, X0, Y0)
image("shellJournal", "journal.svg", 760, 600)
image("shellEndDawn", "end_bg.svg", W, H, X0, Y0)
image("shellEndPanel", "end_panel.svg", 560, 440)
image("shellEndBoat", "end_boat.svg", 290, 210)
image("shellEndGlitter1", "end_glitter1.svg", W, 370, X0)
image("shellEndGlitter2", "end_glitter2.svg", W, 370, X0)

BTN_W, BTN_H = 300, 88
for key, id_ in (("play", "shellPlayBtn"), ("newgame", "shellNewGameBtn"), ("moregames", "shellMoreGamesBtn"),
                 ("begin", "shellBeginBtn"), ("playagain", "shellPlayAgainBtn")):
    image(id_ + "Up", f"btn_{key}_up.svg", BTN_W, BTN_H, hit="bounds")
    image(id_ + "Down", f"btn_{key}_down.svg", BTN_W, BTN_H, hit="bounds")
    button(id_, id_ + "Up", id_ + "Down", [{"rect": [0, 0, BTN_W, BTN_H]}])

# music toggle of the menu: soundBtn is a two-look clip that takes presses
image("shellMusicOn", "music_on.svg", 84, 84, hit="bounds")
image("shellMusicOff", "music_off.svg", 84, 84, hit="bounds")
clip("shellMenuSoundBtn", 2, [place("shellMusicOn", frames=(1, 1)), place("shellMusicOff", frames=(2, 2))], stops=[1, 2])
clip("MusicMenuMc_52", 1, [place("shellMenuSoundBtn", name="soundBtn")])

# the studio's logo: a button on the menu, a one-frame clip on the end screen
image("shellLogoUp", "logo_up.svg", 200, 84, hit="bounds")
image("shellLogoDown", "logo_down.svg", 200, 84, hit="bounds")
button("shellLogoBtn", "shellLogoUp", "shellLogoDown")
clip("Logo2copy_4", 1, [place("shellLogoBtn", name="logo")])
clip("shellLogoClip", 1, [place("shellLogoUp")])
clip("Logo2copy2_169", 1, [place("shellLogoClip", name="logo")])

# walkthrough badge
image("shellHelpUp", "help_up.svg", 92, 92, hit="none")
image("shellHelpDown", "help_down.svg", 92, 92, hit="none")
button("shellHelpBtn", "shellHelpUp", "shellHelpDown", [{"circle": [46, 46, 46]}])
clip("helpBtnMc_172", 1, [place("shellHelpBtn", name="wtbtn")])

# score of the end screen
symbols["shellScoreText"] = {"kind": "text", "w": 560, "h": 100, "size": 76, "color": "#ffe6b0", "align": "center",
                             "valign": "middle", "font": "Lato", "weight": "black", "shadow": "#1c130d", "text": ""}
clip("scoreMc_319", 1, [place("shellScoreText", name="scoreMc")])
# how many hints the player took, under the score (the hints controller writes it)
symbols["shellHintsText"] = {"kind": "text", "w": 560, "h": 40, "size": 30, "color": "#f4e6c8", "align": "center",
                             "valign": "middle", "font": "Lato", "weight": "bold", "shadow": "#1c130d", "text": ""}

# ---------------------------------------------------------------- looping decoration


def rain_loop(id_, pic, period, frames, slant=0.22):
    """One period of travel along the sheet's own repeat vector, so the loop has no seam."""
    step = (frames - 1) / frames
    x0, y0 = slant * period, -period
    clip(id_, frames, [place(pic, frames=(1, frames), tween={
        "x": [round(x0, 2), round(x0 - slant * period * step, 2)],
        "y": [y0, round(y0 + period * step, 2)]})])


rain_loop("shellRainFarLoop", "shellRainFar", 240, 12)
rain_loop("shellRainNearLoop", "shellRainNear", 360, 8)

# torch light breathing; two lengths so neighbouring torches do not pulse together
for id_, n in (("shellTorchFlickerA", 20), ("shellTorchFlickerB", 14)):
    h = n // 2
    clip(id_, n, keyframes("shellTorchGlow", 0, 0, [(1, {"scale": 0.94, "alpha": 0.75}), (h + 1, {"scale": 1.08, "alpha": 1}),
                                                     (n, {"scale": 0.96, "alpha": 0.8})]))

# lightning far out over the sea, twice in quick succession, every four seconds
clip("shellLightningLoop", 128,
     keyframes("shellLightning", 0, 0, [(96, {"alpha": 1}), (100, {"alpha": 0.15})]) +
     keyframes("shellLightning", 0, 0, [(105, {"alpha": 0.7}), (111, {"alpha": 0})]))

# sun glitter on the sea of the end screen: two sets fading into each other
clip("shellEndGlitterLoop", 40,
     keyframes("shellEndGlitter1", 0, 0, [(1, {"alpha": 1}), (21, {"alpha": 0.1}), (40, {"alpha": 0.95})]) +
     keyframes("shellEndGlitter2", 0, 0, [(1, {"alpha": 0.1}), (21, {"alpha": 1}), (40, {"alpha": 0.15})]))

# ---------------------------------------------------------------- splash

WATERLINE = 452
splash = []
splash += keyframes("shellTitleGlow", 640, 300, [(1, {"alpha": 0, "scale": 0.6}), (30, {"alpha": 0.45, "scale": 0.85}),
                                                 (60, {"alpha": 1, "scale": 1.05}), (78, {"alpha": 0.9, "scale": 1.0})])
splash += keyframes("shellTitle", 640, 0, [(1, {"y": 570, "alpha": 0.3, "scale": 0.92}), (44, {"y": 296, "alpha": 1, "scale": 1.0}),
                                           (78, {"y": 286, "alpha": 1, "scale": 1.0})])
splash.append(place("shellSplashWater", 0, WATERLINE - 8, (1, 78)))
splash += keyframes("shellSplashReflection", 640, WATERLINE + 6, [(18, {"alpha": 0, "scaleY": 0.4}), (44, {"alpha": 0.85, "scaleY": 1.0}),
                                                                  (78, {"alpha": 0.6, "scaleY": 0.9})])
for start in (3, 17, 31, 45, 59):
    end = min(start + 36, 78)
    frac = (end - start) / 36
    splash += keyframes("shellRipple", 640, WATERLINE + 16,
                        [(start, {"scale": 0.2, "alpha": 0.95}), (end, {"scale": round(0.2 + 1.5 * frac, 3), "alpha": round(0.95 * (1 - frac), 3)})])
splash += keyframes("shellSplashSubtitle", 640, 0, [(48, {"y": 418, "alpha": 0}), (70, {"y": 410, "alpha": 1}), (78, {"y": 410, "alpha": 1})])
# a glint on the title once it stands
splash += keyframes("shellSparkle", 836, 252, [(52, {"scale": 0.1, "alpha": 0}), (58, {"scale": 1.3, "alpha": 1}), (66, {"scale": 0.1, "alpha": 0})])
splash += keyframes("shellSparkle", 452, 330, [(60, {"scale": 0.1, "alpha": 0}), (65, {"scale": 1.0, "alpha": 1}), (72, {"scale": 0.1, "alpha": 0})])
clip("SplashClip", 78, splash)

# ---------------------------------------------------------------- menu reveal

MENU_BTN_X = 490
MENU_BTN_Y = {"playBtn1": 300, "newGameBtn": 392, "moreGamesBtn1": 484}
REVEAL = {"playBtn1": 18, "newGameBtn": 23, "moreGamesBtn1": 28}
TITLE_Y = 128
reveal = []
reveal += keyframes("shellFlourish", 640, TITLE_Y + 106, [(1, {"scaleX": 0.02, "alpha": 0}), (12, {"scaleX": 1.0, "alpha": 1}),
                                                          (28, {"scaleX": 1.0, "alpha": 1})])
reveal += keyframes("shellSparkle", 640, TITLE_Y + 106, [(8, {"scale": 0.1, "alpha": 0}), (12, {"scale": 1.4, "alpha": 1}),
                                                         (17, {"scale": 0.1, "alpha": 0})])
for name, r in REVEAL.items():
    y = MENU_BTN_Y[name]
    # a gold frame is drawn out from the middle of the button's place and fades as the button appears in it
    reveal += keyframes("shellBtnOutline", MENU_BTN_X + BTN_W / 2, y + BTN_H / 2,
                        [(r - 6, {"scaleX": 0.1, "alpha": 0.4}), (r - 2, {"scaleX": 1.0, "alpha": 1}), (r, {"scaleX": 1.04, "alpha": 0})])
    reveal += keyframes("shellSparkle", MENU_BTN_X + 22, y + 38, [(r - 4, {"scale": 0.2, "alpha": 0}), (r - 1, {"scale": 1.0, "alpha": 1}),
                                                                  (r, {"scale": 0.4, "alpha": 0})])
clip("Symbol9_45", 28, reveal)

# ---------------------------------------------------------------- screens on the GameRoot

BOOT, SPLASH, MENU, INTRO, END = 1, 2, 3, 4, 39


def on(f, *ps):
    for p in ps:
        p["frames"] = [f, f]
    return list(ps)


screens = []
screens += on(BOOT, place("shellBootScreen"))
screens += on(SPLASH, place("shellSplashSky"), place("SplashClip"))
screens += on(MENU,
              place("shellMenuSky"),
              place("shellLightningLoop"),
              place("shellMenuTemple"),
              place("shellTorchFlickerA", 430, 360),
              place("shellTorchFlickerB", 850, 360),
              place("shellRainFarLoop"),
              place("shellRainNearLoop"),
              place("shellTitle", 640, TITLE_Y),
              place("shellPlayBtn", MENU_BTN_X, MENU_BTN_Y["playBtn1"], name="playBtn1"),
              place("shellNewGameBtn", MENU_BTN_X, MENU_BTN_Y["newGameBtn"], name="newGameBtn"),
              place("shellMoreGamesBtn", MENU_BTN_X, MENU_BTN_Y["moreGamesBtn1"], name="moreGamesBtn1"),
              place("Symbol9_45"),
              place("MusicMenuMc_52", 1168, 28),
              place("Logo2copy_4", 28, 616),
              place("helpBtnMc_172", 1160, 604))
screens += on(INTRO,
              place("shellIntroCourtyard"),
              place("shellTorchFlickerA", 430, 310),
              place("shellRainFarLoop"),
              place("shellRainNearLoop"),
              place("shellJournal", 470, 8),
              place("shellBeginBtn", 700, 614, name="startBtn2"))
screens += on(END,
              place("shellEndDawn"),
              place("shellEndGlitterLoop", 0, 470),
              place("shellEndBoat", 990, 480),
              place("shellEndPanel", 360, 40),
              place("scoreMc_319", 360, 222),
              place("shellHintsText", 360, 314, name="hintsText"),
              place("Logo2copy2_169", 540, 378),  # clear of the hints' line, inside the panel
              place("shellPlayAgainBtn", 320, 590, name="playBtn2"),
              place("shellMoreGamesBtn", 660, 590, name="moreGamesBtn2"))


def dump(obj):
    """One placement or symbol per line keeps diffs readable."""
    def enc(v, ind):
        pad = "  " * ind
        if isinstance(v, dict) and ("kind" in v or "children" in v) and ind <= 2:
            items = [f'{pad}  {json.dumps(k)}: {enc(x, ind + 1)}' for k, x in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(v, list) and v and isinstance(v[0], dict):
            return "[\n" + ",\n".join(f"{pad}  {json.dumps(x)}" for x in v) + "\n" + pad + "]"
        return json.dumps(v)
    if "symbols" in obj:
        body = ",\n".join(f'    {json.dumps(k)}: {enc(v, 2)}' for k, v in obj["symbols"].items())
        return '{\n  "symbols": {\n' + body + "\n  }\n}\n"
    return '{\n  "children": ' + enc(obj["children"], 1) + "\n}\n"


out.write("symbols/shell.json", dump({"symbols": symbols}))
out.write("symbols/shell/screens.json", dump({"children": screens}))
