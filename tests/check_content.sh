#!/bin/sh
# `--check-content`: the shipped content passes (status 0); a tree with one malformed SVG fails with status 3 and a
# line naming that file. Usage: check_content.sh GAME_BINARY CONTENT_DIR WORK_DIR
set -u
game=$1 content=$2 work=$3
"$game" --check-content --content "$content" || { echo "the shipped content fails --check-content"; exit 1; }
rm -rf "$work" && mkdir -p "$work"
printf '%s' '{"symbolFiles": ["symbols.json"], "root": "GameRoot"}' > "$work/library.json"
printf '%s' '{"symbols": {"GameRoot": {"kind": "clip", "children": [{"symbol": "good"}, {"symbol": "bad"}]},
  "good": {"kind": "image", "svg": "good.svg", "w": 4, "h": 4},
  "bad": {"kind": "image", "svg": "art/bad.svg", "w": 4, "h": 4}}}' > "$work/symbols.json"
mkdir -p "$work/art"
printf '%s' "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><rect width='4' height='4'/></svg>" > "$work/good.svg"
printf '%s' "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><rect width='4'" > "$work/art/bad.svg"
"$game" --check-content --content "$work" 2> "$work/said"
status=$?
[ "$status" = 3 ] || { echo "a malformed SVG gave status $status, not 3"; cat "$work/said"; exit 1; }
grep -q 'art/bad.svg: malformed SVG' "$work/said" || { echo "the malformed SVG is not named:"; cat "$work/said"; exit 1; }
if grep -q 'good.svg' "$work/said"; then echo "a good picture was reported:"; cat "$work/said"; exit 1; fi
exit 0
