#!/usr/bin/env bash
# Sets everything up, builds and runs the whole test suite with CTest.
# PRESET=sanitize runs it under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${PRESET:-debug}"
bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
