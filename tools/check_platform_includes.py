#!/usr/bin/env python3
"""The engine and its backends (src/platform/) know no game rule: no file there includes a controller's header
(src/shell, state, navigation, inventory, puzzles, hud, audio, presentation, game). What the game tells a backend
comes through the engine's own interfaces (the scene, `PlayedGame`, `ScreensInReach`). Exits 1, naming each
include, if one does.

usage: check_platform_includes.py SRC_DIR
"""
import pathlib
import re
import sys

CONTROLLERS = ("shell", "state", "navigation", "inventory", "puzzles", "hud", "audio", "presentation", "game")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]((?:%s)/[^>"]+)[>"]' % "|".join(CONTROLLERS))

# None is let pass: the record (platform/save_record.h) is the engine's, its keys the game's (state/record_keys.h),
# and the entry points that make the game (main.cpp, web_main.cpp, window_session.cpp) live in src/ itself.


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    src = pathlib.Path(argv[1])
    bad = []
    for path in sorted((src / "platform").rglob("*")):
        if path.suffix not in (".h", ".cpp", ".hpp", ".cc"):
            continue
        rel = path.relative_to(src).as_posix()
        for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if m:
                bad.append(f"src/{rel}:{n}: includes {m.group(1)}")
    for b in bad:
        print(b)
    if bad:
        print(f"{len(bad)} include(s) of controller headers under src/platform/ (see tools/check_platform_includes.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
