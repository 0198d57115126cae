#!/usr/bin/env bash
# Sets everything up, builds and runs the whole test suite with CTest, in the
# sanitizer build: clang with the address and undefined-behaviour sanitizers
# (build/sanitize; the fuzz targets of scripts/fuzz.sh are built in the same tree).
# PRESET=debug runs it in the plain GCC debug build instead (build/debug).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${PRESET:-sanitize}"
bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
