#!/bin/sh
# Art review: a screenshot of every screen, room and close-up view, and two contact sheets of them.
# Usage: sh tools/art/review.sh [OUTDIR] [WIDTHxHEIGHT]
# Builds the game in build/ when needed (CMake and Ninja); the contact sheets are drawn by tools/art/sheet.py.
set -eu
cd "$(dirname "$0")/../.."
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build -j6 sunken-temple >/dev/null
size=${2:-1280x720}
out=${1:-build/art-review}
mkdir -p "$out"
data=$(mktemp -d)
script="$out/review.st"
{
  echo "screenshot \"$out/01-boot.png\" $size"; echo "tick 1"
  echo "tick 40"; echo "screenshot \"$out/02-splash.png\" $size"
  echo "tick 37"; echo "tick 40"; echo "screenshot \"$out/03-menu.png\" $size"
  echo "tap playBtn1"; echo "screenshot \"$out/04-intro.png\" $size"
  echo "tap startBtn2"
  for r in a b c d e f g h i j k l m n o p q r s t u; do
    echo "show $r"; echo "tick 12"; echo "screenshot \"$out/room-$r.png\" $size"
  done
  for v in riverPuzzle chest1 chest2 shed crate; do
    echo "show b"; echo "view $v"; echo "tick 3"; echo "screenshot \"$out/view-$v.png\" $size"
  done
  echo "show end"; echo "tick 12"; echo "screenshot \"$out/39-end.png\" $size"
} > "$script"
./build/sunken-temple --headless --data-dir "$data" --script "$script"
rm -rf "$data"
python3 tools/art/sheet.py "$out/sheet-dry.png" 3 "$out"/room-[a-i].png
python3 tools/art/sheet.py "$out/sheet-flooded.png" 4 "$out"/room-[j-u].png
python3 tools/art/sheet.py "$out/sheet-screens.png" 4 "$out"/view-*.png "$out"/0*.png "$out"/39-end.png
echo "screenshots in $out"
