#!/bin/sh
# Installs what is missing, builds Sunken Temple and runs every test: the unit tests and the scenario scripts,
# the desktop window under Xvfb, the browser build in headless Chromium (the scenarios again, a touch run on a phone,
# the pictures against the desktop's), the same again under AddressSanitizer and UndefinedBehaviorSanitizer, again under
# clang's UndefinedBehaviorSanitizer (which also checks float-to-int casts), and short fuzzing runs of the save-file
# and content loaders side by side. Runs from any checkout, blanks in its path included; skips nothing.
set -eu
cd "$(dirname "$0")"
ROOT=$(pwd)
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
# Leaks are checked: tests/leaks.supp names only libraries' one-time allocations, so a leak of ours fails.
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=\"$ROOT/tests/leaks.supp\":print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$JOBS")

# Not skipped without clang: tools/setup.sh --test installs it, and GCC's sanitizer misses these casts.
echo "== tests under clang's UndefinedBehaviorSanitizer, float-to-int casts included"
CXX=clang++ cmake -S . -B build-ubsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DST_WERROR=ON -DST_UBSAN=ON >/dev/null
cmake --build build-ubsan -j "$JOBS"
(cd build-ubsan && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$JOBS")

# Each fuzzer's progress goes to its log; the stage prints one line for each from libFuzzer's final stats, and the
# log's end when one fails.
echo "== fuzzing the save-file and the content loaders side by side (30 s each)"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DST_FUZZ=ON >/dev/null
cmake --build build-fuzz --target store_fuzz content_fuzz -j "$JOBS"
mkdir -p build-fuzz/corpus build-fuzz/content-corpus
cp tests/fuzz/content_seeds/* build-fuzz/content-corpus/
./build-fuzz/store_fuzz -max_total_time=30 -print_final_stats=1 build-fuzz/corpus >build-fuzz/store_fuzz.log 2>&1 &
store_pid=$!
./build-fuzz/content_fuzz -max_total_time=30 -print_final_stats=1 build-fuzz/content-corpus \
  >build-fuzz/content_fuzz.log 2>&1 &
content_pid=$!
fuzz_summary() {  # NAME PID: waits for it, prints its line; fails when it found something
  status=0
  wait "$2" || status=$?
  log="build-fuzz/$1.log"
  fuzz_stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
  if [ "$status" -eq 0 ]; then
    echo "$1: pass, $(fuzz_stat number_of_executed_units) runs ($(fuzz_stat average_exec_per_sec)/s), $(fuzz_stat new_units_added) new inputs, peak $(fuzz_stat peak_rss_mb) MB"
  else
    echo "$1: FAIL (status $status), the end of $log:"
    tail -n 60 "$log"
  fi
  return "$status"
}
fuzz_failed=0
fuzz_summary store_fuzz "$store_pid" || fuzz_failed=1
fuzz_summary content_fuzz "$content_pid" || fuzz_failed=1
[ "$fuzz_failed" -eq 0 ]
echo "== all tests passed"
