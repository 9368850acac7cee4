#!/bin/sh
# Installs what is missing, builds Sunken Temple and starts it in a window. It builds in build-release/, apart
# from the test build in build/, so neither rebuilds everything after the other.
set -eu
cd "$(dirname "$0")"
sh tools/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target sunken-temple
exec ./build-release/sunken-temple "$@"
