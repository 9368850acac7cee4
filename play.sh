#!/bin/sh
# Installs what is missing, builds Sunken Temple and starts it in a window.
set -eu
cd "$(dirname "$0")"
sh tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target sunken-temple
exec ./build/sunken-temple "$@"
