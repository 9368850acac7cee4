#!/bin/sh
# Installs what is missing, builds Sunken Temple and runs every test: the unit tests and the scenario scripts,
# the desktop window under Xvfb, the same again under AddressSanitizer and UndefinedBehaviorSanitizer, and a short
# fuzzing run of the save-file loader.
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

echo "== tests under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DST_WERROR=ON -DST_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$JOBS"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$JOBS")

if command -v clang++ >/dev/null 2>&1 && [ -d tests/fuzz ]; then
  echo "== fuzzing the save-file loader (30 s)"
  CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DST_FUZZ=ON >/dev/null
  cmake --build build-fuzz --target store_fuzz -j "$JOBS"
  mkdir -p build-fuzz/corpus
  ./build-fuzz/store_fuzz -max_total_time=30 -print_final_stats=1 build-fuzz/corpus
fi
echo "== all tests passed"
