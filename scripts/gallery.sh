#!/usr/bin/env bash
# One screenshot per level scene of the build list, into docs/levels/, taken by
# the window build under a virtual display while the bot plays.
#   bash scripts/gallery.sh [path/to/gloopa] [seconds into the level]
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/release/app/gloopa}"
at="${2:-5}"
[ -x "$bin" ] || bin=build/debug/app/gloopa
out=docs/levels
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 -c 'import json,re; [print(s) for s in json.load(open("assets/settings.json"))["buildList"] if re.fullmatch(r"Level[0-9]+", s)]' |
while read -r scene; do
  xvfb-run -a -s "-screen 0 720x1280x24" "$bin" --scene "$scene" --autoplay --screenshot "$out/${scene,,}.png" \
    --at "$at" --data-dir "$scratch/$scene" >/dev/null 2>&1 || echo "gallery: $scene failed" >&2
  echo "$out/${scene,,}.png"
done
