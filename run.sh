#!/usr/bin/env bash
# Builds the program and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure_packages.sh
zv_ensure_packages

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2" >/dev/null
cmake --build build/release -j"$(nproc)" --target zevrik-orbista >&2
exec build/release/desktop/zevrik-orbista "$@"
