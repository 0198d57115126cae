#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ in the sanitizer build (clang with the
# address and undefined-behaviour sanitizers and the fuzzer's coverage, the tree
# scripts/test.sh builds and tests), seeds them from the shipped assets and a real
# preference store, and runs them side by side for SECONDS each (default 60). Fails
# on any crash, leak, hang (an input taking over 10 s) or sanitizer report; the
# input that caused it is kept in build/sanitize/fuzz-run/artifacts/.
#   bash scripts/fuzz.sh [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
JOBS=${2:-$(nproc)}
B=build/sanitize/fuzz-run
# The targets write their inputs to files and the store syncs every commit:
# a memory-backed folder keeps that from being the bottleneck.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$JOBS" --target asset_loader_fuzz prefs_open_fuzz
FUZZ_BIN=build/sanitize/fuzz

# Seeds: every shipped asset, prefixed with the byte that names its kind.
SEEDS="$B/seeds"
rm -rf "$SEEDS"
mkdir -p "$SEEDS/asset_loader" "$SEEDS/prefs_open" "$B/corpus/asset_loader" "$B/corpus/prefs_open" "$B/artifacts"
seed() { { printf '%s' "$1"; cat "$2"; } >"$SEEDS/asset_loader/$1_$(basename "$(dirname "$2")")_$(basename "$2")"; }
for f in assets/scenes/*.json; do seed s "$f"; done
for f in assets/animators/*.json; do seed a "$f"; done
for f in assets/data/chapters.json; do seed d "$f"; done
for f in assets/data/level_designs/*.json; do seed l "$f"; done
seed m assets/data/chapter_db.json
seed n assets/data/chapter_db_mono.json
seed p assets/settings.json
# Nesting just inside and just past the readers' limit (256 levels).
nest() { python3 -c 'import sys; d = int(sys.argv[2]); print(sys.argv[1] + "[" * d + "]" * d, end="")' "$1" "$2"; }
for k in s l n; do
  nest "$k" 256 >"$SEEDS/asset_loader/${k}_nest256"
  nest "$k" 257 >"$SEEDS/asset_loader/${k}_nest257"
done
# A scene whose objects nest as deep as a file may.
python3 -c 'import sys
d = 126
o = {"name": "Leaf"}
for i in range(d): o = {"name": "N%d" % i, "children": [o]}
import json; sys.stdout.write("s" + json.dumps({"objects": [o]}))' >"$SEEDS/asset_loader/s_deep_objects"
# A dictionary of the words asset files are made of: every key and name the
# shipped files use, and JSON's own tokens.
DICT="$B/asset_loader.dict"
{
  printf '"{"\n"}"\n"["\n"]"\n":"\n","\n"true"\n"false"\n"null"\n"1e999"\n"-1e39"\n"3.5e38"\n"18446744073709551616"\n'
  grep -rhoE '"[A-Za-z0-9_./#:-]{1,40}"' assets | sort -u | sed 's/"/\\"/g; s/^/"/; s/$/"/'
} >"$DICT"
# A real store as the game writes it (WAL mode, a few keys), and pieces of it.
STORE="$SEEDS/prefs_open/store.db"
sqlite3 "$STORE" "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT); INSERT INTO prefs VALUES ('CurrentLevel', 0, 3, NULL, NULL), ('Volume', 1, NULL, 0.5, NULL), ('LastLevel', 2, NULL, NULL, 'Level3');" >/dev/null
head -c 100 "$STORE" >"$SEEDS/prefs_open/header_only.db"
head -c 3000 "$STORE" >"$SEEDS/prefs_open/truncated.db"
: >"$SEEDS/prefs_open/empty.db"

# Both targets at once (each is one process): they take the same wall time as one.
run_target() {
  local target=$1 log="$B/$1.log" extra=()
  [ "$target" = asset_loader ] && extra=(-dict="$DICT")
  "$FUZZ_BIN/${target}_fuzz" "$B/corpus/$target" "$SEEDS/$target" -max_total_time="$SECONDS_EACH" "${extra[@]}" \
    -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$B/artifacts/${target}-" >"$log" 2>&1
}
targets=(asset_loader prefs_open)
echo "fuzz: ${targets[*]} for ${SECONDS_EACH}s each"
pids=()
for target in "${targets[@]}"; do
  run_target "$target" &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log="$B/$target.log"
  if ! wait "${pids[$i]}"; then
    status=1
    echo "fuzz: $target FAILED; see $log and $B/artifacts/"
    grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -20 || true
  fi
  grep -E "^Done [0-9]+ runs|stat::number_of_executed_units|stat::peak_rss_mb" "$log" | sed "s/^/fuzz: $target: /" || true
done
exit $status
