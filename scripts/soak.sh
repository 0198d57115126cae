#!/usr/bin/env bash
# Long-session memory check: the autoplay bot plays SHORT levels and then LONG
# levels headless in one session each, and the peak resident memory of the two
# runs is compared. A session that keeps what it no longer needs grows with
# the levels played; a flat one holds its peak within LIMIT_KB.
#
# usage: scripts/soak.sh [GLOOPA_BINARY]
#   GLOOPA_BINARY defaults to build/release/app/gloopa.
# Environment: SHORT (50), LONG (800), LIMIT_KB (2048), REPEAT (1: runs of each).
# Prints one line per run (levels, peak RSS in kB, wall seconds) and the
# difference of the largest peaks; exits 1 when it is above LIMIT_KB.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/release/app/gloopa}"
SHORT="${SHORT:-50}"
LONG="${LONG:-800}"
LIMIT_KB="${LIMIT_KB:-2048}"
REPEAT="${REPEAT:-1}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "== gloopa: $bin"
echo "== load: $(cut -d' ' -f1-3 /proc/loadavg)"
# Peak RSS of the child as the kernel counts it (its VmHWM), from getrusage.
peak_kb() {
    python3 - "$bin" "$work/data" "$1" <<'PY'
import json, resource, shutil, subprocess, sys, time
binary, data, levels = sys.argv[1:]
shutil.rmtree(data, ignore_errors=True)
start = time.monotonic()
out = subprocess.run([binary, "--headless", "--autoplay", "--levels", levels, "--data-dir", data],
                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
wall = time.monotonic() - start
summary = json.loads(out.stdout.strip().splitlines()[-1])
if out.returncode != 0 or summary["won"] != int(levels):
    sys.exit(f"run of {levels} levels failed: exit {out.returncode}, won {summary['won']}")
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, f"{wall:.1f}")
PY
}

best_short=0
best_long=0
for _ in $(seq "$REPEAT"); do
    for levels in "$SHORT" "$LONG"; do
        read -r kb wall < <(peak_kb "$levels")
        echo "levels $levels: peak RSS $kb kB, $wall s"
        if [ "$levels" = "$SHORT" ]; then
            [ "$kb" -gt "$best_short" ] && best_short=$kb
        else
            [ "$kb" -gt "$best_long" ] && best_long=$kb
        fi
    done
done
growth=$((best_long - best_short))
echo "== peak at $LONG levels minus peak at $SHORT levels: $growth kB (limit $LIMIT_KB kB)"
echo "== load: $(cut -d' ' -f1-3 /proc/loadavg)"
[ "$growth" -le "$LIMIT_KB" ]
