#!/usr/bin/env bash
# Prints every frame-cost figure of the engine in one go:
#   1. the generated tower of N stages (11 tiles each, spikes and a coin) for
#      N = 26, 90, 272, 908, played headless by the bot: the wall time of a
#      frame while the ball is in the tower, from T1 to T2 seconds of play
#      (best of REPEAT). A build that has --time-from times those frames
#      itself; an older one is measured by the difference of a T1 and a T2
#      run, in which start-up cancels out;
#   2. the headless frame of the shipped levels (6 levels, seed 1, best of REPEAT);
#   3. the benchmark binaries under build/<preset>/bench: the physics step
#      against raw Bullet, the draw-list build, the UI hit test and draw pass
#      over 1000 and 20000 elements, and the window frame (the window one runs
#      under xvfb-run when there is no display and skips without one).
#
# usage: scripts/bench.sh [GLOOPA_BINARY [ASSETS_DIR]]
#   GLOOPA_BINARY defaults to build/release/app/gloopa, ASSETS_DIR to the
#   assets folder next to it in the source tree. Give an older build's binary
#   and assets to measure it the same way (its benchmark binaries are used
#   when they exist).
# Environment: REPEAT (3), T1 (6), T2 (60: the 26-stage tower is not won
# before), TOWERS ("26 90 272 908").
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/release/app/gloopa}"
bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")"
build="$(dirname "$(dirname "$bin")")"
assets="${2:-$(dirname "$build")/../assets}"
assets="$(cd "$assets" && pwd)"
REPEAT="${REPEAT:-3}"
T1="${T1:-6}"
T2="${T2:-60}"
TOWERS="${TOWERS:-26 90 272 908}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Best (lowest) "wall_ms frames" of REPEAT runs of gloopa with the given flags.
best_run() {
    local best="" line wall frames
    for _ in $(seq "$REPEAT"); do
        rm -rf "$work/data"
        line="$("$bin" --headless --autoplay --data-dir "$work/data" "$@" 2>/dev/null | tail -1)"
        wall="$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["wall_ms"])' "$line")"
        frames="$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["frames"])' "$line")"
        if [ -z "$best" ] || python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) < float(sys.argv[2]) else 1)' "$wall" "${best% *}"; then
            best="$wall $frames"
        fi
    done
    echo "$best"
}

echo "== gloopa: $bin"
echo "== assets: $assets"
echo
timed=""
"$bin" --help 2>/dev/null | grep -q -- "--time-from" && timed=yes

# Best (lowest) ms per timed frame of REPEAT runs of gloopa with the given flags.
best_timed() {
    local best="" line ms
    for _ in $(seq "$REPEAT"); do
        rm -rf "$work/data"
        line="$("$bin" --headless --autoplay --data-dir "$work/data" "$@" 2>/dev/null | tail -1)"
        ms="$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["timed"]["ms_per_frame"])' "$line")"
        if [ -z "$best" ] || python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) < float(sys.argv[2]) else 1)' "$ms" "$best"; then
            best="$ms"
        fi
    done
    echo "$best"
}

how="frames timed in the run"
[ -n "$timed" ] || how="difference of a ${T1}s and a ${T2}s run"
echo "-- generated tower, headless frame from ${T1}s to ${T2}s of play ($how, best of $REPEAT)"
first=""
for n in $TOWERS; do
    python3 "$here/bench/tower/make_tower.py" "$assets" "$n" "$work/tower$n"
    if [ -n "$timed" ]; then
        ms="$(python3 -c "print('%.4f' % $(best_timed --assets "$work/tower$n" --max-seconds "$T2" --time-from "$T1"))")"
    else
        read -r w1 f1 <<<"$(best_run --assets "$work/tower$n" --max-seconds "$T1")"
        read -r w2 f2 <<<"$(best_run --assets "$work/tower$n" --max-seconds "$T2")"
        ms="$(python3 -c "print('%.4f' % (($w2 - $w1) / ($f2 - $f1)))")"
    fi
    [ -z "$first" ] && first="$ms"
    ratio="$(python3 -c "print('%.2f' % ($ms / $first))")"
    printf '   %4d stages (%5d tiles): %8s ms/frame   x%s of the first\n' "$n" $((n * 11)) "$ms" "$ratio"
    rm -rf "$work/tower$n"
done
echo
echo "-- shipped levels, headless frame (6 levels, seed 1, best of $REPEAT)"
read -r w f <<<"$(best_run --assets "$assets" --levels 6 --seed 1)"
printf '   %s ms over %s frames: %s ms/frame (start-up included)\n' "$w" "$f" "$(python3 -c "print('%.4f' % ($w / $f))")"
if [ -n "$timed" ]; then
    printf '   after the first %ss: %s ms/frame\n' "$T1" \
        "$(python3 -c "print('%.4f' % $(best_timed --assets "$assets" --levels 6 --seed 1 --time-from "$T1"))")"
fi
echo
for b in physics_bench render_bench ui_layout_bench window_bench; do
    exe="$build/bench/$b"
    [ -x "$exe" ] || { echo "-- $b: not built"; continue; }
    echo "-- $b"
    if [ "$b" = window_bench ] && [ -z "${DISPLAY:-}" ]; then
        if command -v xvfb-run >/dev/null; then
            xvfb-run -a -s "-screen 0 720x1280x24" "$exe" --benchmark_min_time=1 2>&1 | grep -E "^BM_|SKIP|error" || true
        else
            echo "   skipped: no display and no xvfb-run"
        fi
    else
        "$exe" --benchmark_min_time=1 2>&1 | grep -E "^BM_|SKIP|error" || true
    fi
done
