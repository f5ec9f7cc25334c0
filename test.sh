#!/usr/bin/env bash
# Builds and runs every test: a normal build, then AddressSanitizer + UBSan,
# then a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure_packages.sh
zv_ensure_packages window fuzz

jobs=$(nproc)

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2" >/dev/null
cmake --build build/release -j"$jobs"
ctest --test-dir build/release -j"$jobs" --output-on-failure
# Every worked example with its figures, every formula typeset, no display
# needed; a FAIL ends the run.
build/release/desktop/zevrik-orbista --selftest

# The sanitizer build also carries the coverage hooks and the fuzz targets.
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0" \
  -DZV_SANITIZE=ON -DZV_FUZZ=ON -DZV_BUILD_BENCH=OFF >/dev/null
cmake --build build/asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan -j"$jobs" --output-on-failure
# The window comes up under a virtual X server.
scripts/window_smoke.sh build/release/desktop/zevrik-orbista
# A short run of every fuzz target; a finding fails the run.
scripts/fuzz.sh 20 build/asan
echo "all tests passed (release and sanitizers), the self-test passed, the window came up and the fuzz targets found nothing"
