"""Writes content/library.json and content/symbols/root.json: the GameRoot (one frame per screen, one per room)
and the close-up views' clip `zooms_92`."""
from kit import out

ROOMS = "abcdefghijklmnopqrstu"
VIEWS = ["riverPuzzle", "chest1", "chest2", "shed", "crate"]
SYMBOL_FILES = ["root", "shell", "hud", "items", "dry_ae", "dry_fi", "flooded", "life"]


def library():
    return {
        "stage": {"width": 1280, "height": 720, "fps": 32},
        "fonts": ["fonts/Lato-Regular.ttf", "fonts/Lato-Bold.ttf", "fonts/Lato-Black.ttf"],
        "sounds": {"SoundIdM": "sounds/menu.mp3", "SoundId": "sounds/game.mp3", "grindSound": "sounds/grind.mp3"},
        "symbolFiles": [f"symbols/{n}.json" for n in SYMBOL_FILES],
        "root": "GameRoot",
    }


def game_root():
    labels = {"menuz": 3, "intro": 4, "run": 5}
    labels.update({r: 7 + i for i, r in enumerate(ROOMS)})
    labels["end"] = 39
    children = [{"include": "symbols/shell/screens.json"}]
    children += [{"include": f"symbols/rooms/{r}.json"} for r in ROOMS]
    children += [
        {"symbol": "zooms_92", "name": "zooms", "frames": ["a", "u"]},
        {"include": "symbols/hud/strip.json"},
        {"symbol": "air_mc_297", "name": "air_mc", "frames": ["j", "u"]},
        {"include": "symbols/rooms/f_top.json"},
    ]
    return {"kind": "clip", "frames": 39, "labels": labels, "children": children}


def zooms():
    children = [{"symbol": "viewBackground", "name": "bg", "frames": [2, 6]},
                {"symbol": "bgBlock_9", "frames": [2, 6]}]
    children += [{"include": f"symbols/views/{v}.json"} for v in VIEWS]
    children.append({"include": "symbols/life/views.json"})  # ambient life and progress over the views (tools/art/life)
    children.append({"symbol": "backBtnMainMC_94", "frames": [2, 6], "x": 1168, "y": 20})
    return {"kind": "clip", "frames": 6, "labels": {v: 2 + i for i, v in enumerate(VIEWS)}, "children": children}


if __name__ == "__main__":
    out.write_json("library.json", library())
    out.write_json("symbols/root.json", {"symbols": {"GameRoot": game_root(), "zooms_92": zooms()}})
