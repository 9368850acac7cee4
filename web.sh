#!/bin/sh
# Installs what is missing, builds the browser version of Sunken Temple into build-web/site/ and serves it at
# http://127.0.0.1:8080/ (pass --host 0.0.0.0 to reach it from a phone on the same network; --build builds only).
# The desktop toolchain builds st-masks and st-screens (the hit masks and the first screen's pictures, for the
# browser) in build-release/ first.
set -eu
cd "$(dirname "$0")"
build_only=false
serve_args=""
for a in "$@"; do
  case "$a" in
    --build) build_only=true ;;
    *) serve_args="$serve_args $a" ;;
  esac
done
sh tools/setup.sh
sh tools/setup.sh --web
# Debian's emscripten runs on the system's Node, which finds Debian's own packages (acorn) only through NODE_PATH.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target st-masks st-screens
if [ ! -f build-web/build.ninja ]; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build-web
python3 tools/web/build_site.py --content content --site build-web/site --masks build-release/st-masks \
  --screens build-release/st-screens
$build_only && exit 0
# shellcheck disable=SC2086
exec python3 tools/web/serve.py build-web/site $serve_args
