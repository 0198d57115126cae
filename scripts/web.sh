#!/usr/bin/env bash
# Builds the browser version of Gloopa into build/web/ (index.html, gloopa.js,
# gloopa.wasm, gloopa.data), setting up what it needs on a Debian 12 machine:
# Debian's emscripten, and SDL2, Bullet, SQLite and Dear ImGui built for wasm
# from Debian's source packages of the versions the desktop build uses.
#
#   bash scripts/web.sh                  build
#   bash scripts/web.sh --serve [PORT]   build, then serve it on http://localhost:PORT/ (default 8080)
#   bash scripts/web.sh --serve [PORT] --lan
#                                        ... on every network interface, for a phone on the same network
#
# The wasm libraries are built once into ${GLOOPA_WEB_CACHE:-~/.cache/gloopa/web}, under a key of
# their versions, the emscripten version and scripts/web-libs.sh; later runs rebuild the game only
# (Ninja, in build/web-obj). GLOOPA_WEB_DEBSRC=DIR takes the source packages' .dsc files from DIR
# instead of `apt-get source`. GLOOPA_WEB_JOBS sets the parallel jobs (default: the usable cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${GLOOPA_WEB_CACHE:-$HOME/.cache/gloopa/web}
jobs=${GLOOPA_WEB_JOBS:-$(nproc)}  # (nproc counts the cores this process may use)
serve=0
port=8080
bind=127.0.0.1
while [ $# -gt 0 ]; do
  case $1 in
    --serve)
      serve=1
      if [ $# -gt 1 ] && [[ $2 =~ ^[0-9]+$ ]]; then port=$2; shift; fi ;;
    --lan) bind=0.0.0.0 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# --- packages -----------------------------------------------------------------
# Debian's emscripten (3.1.6); tcl and the host compiler generate SQLite's
# amalgamation; the header-only libraries and the fonts are packed from the system.
packages=(emscripten cmake ninja-build build-essential dpkg-dev tcl python3 libglm-dev nlohmann-json3-dev
  libstb-dev fonts-dejavu-core libsdl2-dev libbullet-dev libsqlite3-dev libimgui-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web.sh: installing ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
# Emscripten's optimizer finds acorn through this.
export NODE_PATH=/usr/share/nodejs
# Emscripten's system libraries (libc, libc++, GL...) come prebuilt with Debian's
# package, in its frozen cache (/usr/share/emscripten/cache): nothing of them is
# built here, and EM_CACHE is left alone.

# --- source packages ------------------------------------------------------------
# Source package names and the versions of the -dev packages the desktop build links.
declare -A dev_of=([libsdl2]=libsdl2-dev [bullet]=libbullet-dev [sqlite3]=libsqlite3-dev [imgui]=libimgui-dev)
versions=""
for s in libsdl2 bullet sqlite3 imgui; do
  versions+="$s=$(dpkg-query -W -f='${source:Version}' "${dev_of[$s]}") "
done
emver=$(emcc --version | sed -n 1p)  # (sed reads it all: head would break the pipe)
key=$( (echo "$versions"; echo "$emver"; cat "$root/scripts/web-libs.sh") | sha256sum | cut -c1-16)
prefix=$cache/libs-$key

if [ ! -f "$prefix/.done" ]; then
  t0=$(date +%s)
  work=$cache/src-$key
  rm -rf "$work" "$prefix"
  mkdir -p "$work"
  if [ -n "${GLOOPA_WEB_DEBSRC:-}" ]; then
    for s in libsdl2 bullet sqlite3 imgui; do
      v=$(dpkg-query -W -f='${source:Version}' "${dev_of[$s]}")
      dsc="$GLOOPA_WEB_DEBSRC/${s}_${v#*:}.dsc"
      [ -f "$dsc" ] || { echo "web.sh: no $dsc" >&2; exit 1; }
      (cd "$work" && dpkg-source -x "$dsc" >/dev/null)
    done
  else
    # A deb-src entry for the suites the binary packages come from.
    if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
      if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        echo "web.sh: adding a deb-src entry (/etc/apt/sources.list.d/debian-src.sources)"
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
          $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
      else
        grep -hE '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
          $SUDO tee /etc/apt/sources.list.d/debian-src.list >/dev/null
      fi
      $SUDO apt-get update
    fi
    for s in libsdl2 bullet sqlite3 imgui; do
      v=$(dpkg-query -W -f='${source:Version}' "${dev_of[$s]}")
      (cd "$work" && apt-get source -q "$s=$v" >/dev/null)
    done
  fi
  GLOOPA_WEB_JOBS=$jobs bash "$root/scripts/web-libs.sh" "$work" "$prefix"
  touch "$prefix/.done"
  rm -rf "$work"
  echo "web.sh: wasm libraries built in $(($(date +%s) - t0)) s ($prefix)"
fi

# --- the game -------------------------------------------------------------------
obj=$root/build/web-obj
out=$root/build/web
t0=$(date +%s)
if [ ! -f "$obj/build.ninja" ] || ! grep -q "GLOOPA_WEB_PREFIX:PATH=$prefix\$" "$obj/CMakeCache.txt" 2>/dev/null; then
  rm -rf "$obj"
  emcmake cmake -S "$root" -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLOOPA_WEB_PREFIX="$prefix" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
fi
cmake --build "$obj" -j "$jobs" --target gloopa
mkdir -p "$out"
cp "$obj/app/gloopa.js" "$obj/app/gloopa.wasm" "$obj/app/gloopa.data" "$out/"
cp "$root/platform/window/web/index.html" "$out/index.html"
echo "web.sh: build/web ready in $(($(date +%s) - t0)) s:"
for f in index.html gloopa.js gloopa.wasm gloopa.data; do
  printf '  %-11s %9d bytes, %9d gzip\n' "$f" "$(stat -c %s "$out/$f")" "$(gzip -9 -c "$out/$f" | wc -c)"
done

if [ "$serve" = 1 ]; then
  exec python3 "$root/scripts/web-serve.py" --dir "$out" --port "$port" --bind "$bind"
fi
