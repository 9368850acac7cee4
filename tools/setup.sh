#!/bin/sh
# Installs what building (and, with --test, testing) Sunken Temple needs on Debian 12, using apt-get only.
set -eu

PACKAGES="build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev librsvg2-dev libcairo2-dev libpango1.0-dev libfontconfig-dev
  nlohmann-json3-dev
  python3 python3-fonttools python3-brotli"
# (Python and fontTools write the game's own pages, tools/walkthrough/page.py, with their Lato subsets.)
if [ "${1:-}" = "--test" ]; then
  # sox: the sound pipeline's loudness check measures test tones with it.
  PACKAGES="$PACKAGES libgtest-dev googletest xvfb xauth clang libclang-rt-14-dev python3 sox"
  # The browser build's tests, in three engines: Debian's Chromium, Firefox ESR (whose sound needs an audio device:
  # a PulseAudio null sink) and WebKitGTK's WebDriver with its MiniBrowser; and what the site builder needs (fonts
  # subset with fontTools, brotli twins, icons drawn by rsvg-convert). The tests' own Node.js and drivers are npm
  # packages pinned in tests/web/package-lock.json.
  PACKAGES="$PACKAGES chromium firefox-esr webkit2gtk-driver pulseaudio nodejs python3-fonttools python3-brotli
    librsvg2-bin libharfbuzz-bin"
  # Some Node.js packages (NodeSource's) carry npm themselves and conflict with Debian's.
  command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"
fi
# The browser build (web.sh): the compiler, the site builder's font and compression tools, and a browser.
if [ "${1:-}" = "--web" ]; then
  # node-acorn: emscripten's JS optimizer needs it; node-terser minifies the page's scripts; hb-shape
  # (libharfbuzz-bin) measures spaced lettering for the site's pictures.
  PACKAGES="$PACKAGES emscripten chromium nodejs node-acorn node-terser brotli python3 python3-fonttools python3-brotli
    librsvg2-bin libharfbuzz-bin"
  command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"
fi

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

if [ "${1:-}" = "--test" ]; then
  # The web tests' npm packages, exactly as locked (they download no browser): the browser drivers and a Node.js of
  # their own (Debian 12's is 18, which today's drivers and `node --test`'s options outrun); again whenever the lock
  # changes.
  web="$(dirname "$0")/../tests/web"
  if [ ! -f "$web/node_modules/.package-lock.json" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
    echo "Installing the web tests' npm packages (tests/web/package-lock.json)"
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
