#!/usr/bin/env bash
# One screenshot per level scene of the build list, into docs/levels/, taken by
# the window build under a virtual display while the bot plays.
#   bash scripts/gallery.sh [path/to/gloopa] [seconds into the level, default 8]
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/release/app/gloopa}"
at="${2:-8}"
[ -x "$bin" ] || bin=build/debug/app/gloopa
out=docs/levels
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 -c 'import json,re; [print(s) for s in json.load(open("assets/settings.json"))["buildList"] if re.fullmatch(r"Level[0-9]+", s)]' |
while read -r scene; do
  # The level's own number on its label, and no tutorial hint over the view.
  mkdir -p "$scratch/$scene"
  sqlite3 "$scratch/$scene/prefs.db" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,
    ival INTEGER, fval REAL, sval TEXT); INSERT INTO prefs VALUES ('CurrentLevel', 0, $(( ${scene#Level} - 1 )), NULL, NULL),
    ('ActualCurrentLevel', 0, $(( ${scene#Level} - 1 )), NULL, NULL), ('TutorialShown', 0, 1, NULL, NULL);"
  xvfb-run -a -s "-screen 0 720x1280x24" "$bin" --scene "$scene" --autoplay --screenshot "$out/${scene,,}.png" \
    --at "$at" --data-dir "$scratch/$scene" >/dev/null 2>&1 || echo "gallery: $scene failed" >&2
  echo "$out/${scene,,}.png"
done
