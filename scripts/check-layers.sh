#!/usr/bin/env bash
# Fails when a source file includes a header from a layer above its own.
# The layers, top to bottom: app -> analytics -> game -> maker -> platform.
# A file may include its own layer and the layers below it; tests/ and bench/
# sit above every layer (they may include anything) and no layer includes them.
# Usage: scripts/check-layers.sh [root]   (root: the source tree, default: this repository)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

dirs=()
for d in app analytics game maker platform; do [ -d "$d" ] && dirs+=("$d"); done

# One pass over every include line: "file:line:text".
grep -rnE --include='*.h' --include='*.hpp' --include='*.inl' --include='*.cpp' --include='*.cc' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "${dirs[@]}" |
    awk '
    function rank(layer) {
        if (layer == "platform") return 0
        if (layer == "maker") return 1
        if (layer == "game") return 2
        if (layer == "analytics") return 3
        if (layer == "app") return 4
        if (layer == "tests" || layer == "bench" || layer == "support") return 5  # support/: tests/support
        return -1  # a library header, or a neighbour named without its folder
    }
    # "a/b/../c.h" -> "a/c.h"
    function normalise(path,    n, parts, out, i, k) {
        n = split(path, parts, "/")
        k = 0
        for (i = 1; i <= n; i++) {
            if (parts[i] == "." || parts[i] == "") continue
            if (parts[i] == ".." && k > 0) { k--; continue }
            out[++k] = parts[i]
        }
        path = ""
        for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
        return path
    }
    {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        text = substr(rest, length(line) + 2)
        if (!match(text, /["<][^">]+[">]/)) next
        inc = substr(text, RSTART + 1, RLENGTH - 2)
        if (inc ~ /^\.\.?\//) {
            dir = file; sub(/\/[^\/]*$/, "", dir)
            inc = normalise(dir "/" inc)
        }
        if (inc !~ /\//) next
        own = file; sub(/\/.*/, "", own)
        top = inc; sub(/\/.*/, "", top)
        if (rank(top) > rank(own)) {
            printf "%s:%s: includes \"%s\": layer %s is above layer %s\n", file, line, inc, top, own > "/dev/stderr"
            bad++
        }
    }
    END {
        if (bad > 0) {
            printf "layers: %d include(s) against the direction app -> analytics -> game -> maker -> platform\n", bad > "/dev/stderr"
            exit 1
        }
    }'
echo "layers: every include follows app -> analytics -> game -> maker -> platform"
