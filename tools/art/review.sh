#!/bin/sh
# Art review: a screenshot of every screen, room and close-up view, and two contact sheets of them.
# Usage: sh tools/art/review.sh [OUTDIR]   (needs the game built in build/, and ImageMagick for the sheets)
set -eu
cd "$(dirname "$0")/../.."
out=${1:-build/art-review}
mkdir -p "$out"
data=$(mktemp -d)
script="$out/review.st"
{
  echo "screenshot $out/01-boot.png"; echo "tick 1"
  echo "tick 40"; echo "screenshot $out/02-splash.png"
  echo "tick 37"; echo "tick 40"; echo "screenshot $out/03-menu.png"
  echo "tap playBtn1"; echo "screenshot $out/04-intro.png"
  echo "tap startBtn2"
  for r in a b c d e f g h i j k l m n o p q r s t u; do
    echo "show $r"; echo "tick 12"; echo "screenshot $out/room-$r.png"
  done
  for v in riverPuzzle chest1 chest2 shed crate; do
    echo "show b"; echo "view $v"; echo "tick 3"; echo "screenshot $out/view-$v.png"
  done
  echo "show end"; echo "tick 12"; echo "screenshot $out/39-end.png"
} > "$script"
./build/sunken-temple --headless --data-dir "$data" --script "$script"
rm -rf "$data"
if command -v montage >/dev/null 2>&1; then
  montage "$out"/room-[a-i].png -tile 3x3 -geometry 640x360+2+2 "$out/sheet-dry.png"
  montage "$out"/room-[j-u].png -tile 4x3 -geometry 640x360+2+2 "$out/sheet-flooded.png"
  montage "$out"/view-*.png "$out"/0*.png "$out"/39-end.png -tile 4x3 -geometry 640x360+2+2 "$out/sheet-screens.png"
fi
echo "screenshots in $out"
