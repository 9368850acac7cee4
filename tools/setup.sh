#!/bin/sh
# Installs what building (and, with --test, testing) Sunken Temple needs on Debian 12, using apt-get only.
set -eu

PACKAGES="build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev librsvg2-dev libcairo2-dev libpango1.0-dev libfontconfig-dev
  nlohmann-json3-dev"
if [ "${1:-}" = "--test" ]; then
  PACKAGES="$PACKAGES libgtest-dev googletest xvfb xauth clang libclang-rt-14-dev python3"
fi
# The browser build (web.sh): the compiler, the site builder's font and compression tools, and a browser.
if [ "${1:-}" = "--web" ]; then
  PACKAGES="$PACKAGES emscripten chromium nodejs npm node-acorn brotli python3 python3-fonttools python3-brotli
    librsvg2-bin"
fi

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
