#!/bin/sh
# Rasterization cost of every picture at scales 1, 1.5 and 2 (ms, one core, best of 3), slowest at 1.5 first.
# Usage: sh tools/art/raster.sh [CONTENT_DIR] [LIMIT_MS]   (default content/ and 60: rows over it are marked)
set -eu
cd "$(dirname "$0")/../.."
content=${1:-content}
limit=${2:-60}
mkdir -p build
tool=build/art-raster
if [ ! -x "$tool" ] || [ tools/art/raster.c -nt "$tool" ]; then
  cc -O2 -Wall -o "$tool" tools/art/raster.c $(pkg-config --cflags --libs librsvg-2.0 cairo)
fi
status=0
find "$content/art" -name '*.svg' | sort > build/art-raster.list
# one picture at a time on one core, so that the figures compare
# one file name a line: split on newlines only, unglobbed, so that names with blanks stay whole
old_ifs=$IFS
IFS='
'
set -f
taskset -c 0 "$tool" -l "$limit" $(cat build/art-raster.list) > build/art-raster.txt || status=$?
set +f
IFS=$old_ifs
head -1 build/art-raster.txt
tail -n +2 build/art-raster.txt | sort -k3 -g -r
exit $status
