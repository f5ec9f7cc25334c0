#!/usr/bin/env bash
# Builds and runs every test: a normal build, then AddressSanitizer + UBSan,
# then a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure_packages.sh
zv_ensure_packages window fuzz ci

jobs=$(nproc)

# Ninja schedules single files across libraries, so that cores do not wait for
# a whole library before its dependants start. A build directory made earlier
# keeps the generator it was made with.
generator() { [ -e "$1/CMakeCache.txt" ] || echo "-G Ninja"; }

# Each phase reports its wall and CPU time.
phase() {
  local TIMEFORMAT="time of $1: %0R s wall, %0U s user, %0S s system"
  shift
  time "$@"
}

phase "release configuration" cmake -S . -B build/release $(generator build/release) \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2" >/dev/null
phase "release build" cmake --build build/release -j"$jobs"
phase "release tests" ctest --test-dir build/release -j"$jobs" --output-on-failure
# Every worked example with its figures, every formula typeset, no display
# needed; a FAIL ends the run.
phase "self-test" build/release/desktop/zevrik-orbista --selftest

# The sanitizer build also carries the coverage hooks and the fuzz targets.
phase "sanitizer configuration" cmake -S . -B build/asan $(generator build/asan) \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0" -DZV_SANITIZE=ON -DZV_FUZZ=ON -DZV_BUILD_BENCH=OFF >/dev/null
phase "sanitizer build" cmake --build build/asan -j"$jobs"
phase "sanitizer tests" env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan -j"$jobs" --output-on-failure
# The window comes up under a virtual X server.
phase "window smoke test" scripts/window_smoke.sh build/release/desktop/zevrik-orbista
# A short run of every fuzz target; a finding fails the run.
phase "fuzzing" scripts/fuzz.sh 20 build/asan
echo "all tests passed (release and sanitizers), the self-test passed, the window came up and the fuzz targets found nothing"
