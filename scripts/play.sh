#!/usr/bin/env bash
# Sets everything up and starts the game. Extra arguments go to the game, e.g.
#   scripts/play.sh --headless --autoplay --levels 3
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target gloopa
exec ./build/release/app/gloopa "$@"
