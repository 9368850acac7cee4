#!/bin/sh
# Installs what is missing, builds Sunken Temple and runs every test: the unit tests and the scenario scripts,
# the desktop window under Xvfb, the browser build in headless Chromium (the scenarios again, a touch run on a phone,
# the pictures against the desktop's), the same again under AddressSanitizer and UndefinedBehaviorSanitizer, again under
# clang's UndefinedBehaviorSanitizer (which also checks float-to-int casts), and short fuzzing runs of the save-file
# and content loaders.
set -eu
cd "$(dirname "$0")"
sh tools/setup.sh --test
JOBS=$(nproc)

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DST_WERROR=ON >/dev/null
cmake --build build -j "$JOBS"
echo "== tests"
(cd build && ctest --output-on-failure -j "$JOBS")

echo "== sound pipeline checks"
python3 -B -m unittest discover -s tools/sounds
echo "== the art pipeline regenerates the committed content, which passes its check"
python3 -B -m unittest discover -s tools/art
echo "== walkthrough listing agrees with the walkthrough scenarios"
python3 -B -m unittest discover -s tools/walkthrough

echo "== web: the site builder and server, then the browser build in Chromium, Firefox ESR and WebKitGTK"
/usr/bin/python3 -B -m unittest discover -s tools/web
sh ./web.sh --build
(cd tests/web && npm test)

echo "== tests under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DST_WERROR=ON -DST_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$JOBS"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$JOBS")

# Not skipped without clang: tools/setup.sh --test installs it, and GCC's sanitizer misses these casts.
echo "== tests under clang's UndefinedBehaviorSanitizer, float-to-int casts included"
CXX=clang++ cmake -S . -B build-ubsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DST_WERROR=ON -DST_UBSAN=ON >/dev/null
cmake --build build-ubsan -j "$JOBS"
(cd build-ubsan && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$JOBS")

if command -v clang++ >/dev/null 2>&1 && [ -d tests/fuzz ]; then
  echo "== fuzzing the save-file loader (30 s)"
  CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DST_FUZZ=ON >/dev/null
  cmake --build build-fuzz --target store_fuzz content_fuzz -j "$JOBS"
  mkdir -p build-fuzz/corpus
  ./build-fuzz/store_fuzz -max_total_time=30 -print_final_stats=1 build-fuzz/corpus
  echo "== fuzzing the content loader (30 s)"
  mkdir -p build-fuzz/content-corpus
  cp tests/fuzz/content_seeds/* build-fuzz/content-corpus/
  ./build-fuzz/content_fuzz -max_total_time=30 -print_final_stats=1 build-fuzz/content-corpus
fi
echo "== all tests passed"
