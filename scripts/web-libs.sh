#!/usr/bin/env bash
# Builds the libraries of the browser build for wasm, from Debian's own source
# packages of the versions the desktop build links: SDL2, Bullet (LinearMath,
# BulletCollision, BulletDynamics), SQLite (its amalgamation), Dear ImGui (core
# with its SDL2 and OpenGL3 back ends) and the stb code ImGui and the host use.
# The header-only libraries (glm, nlohmann-json) are copied beside them.
#
#   scripts/web-libs.sh SRC_DIR PREFIX
#
# SRC_DIR holds the unpacked source packages (as `apt-get source` leaves them);
# everything is installed into PREFIX (include/, lib/). scripts/web.sh calls this
# once per cache key: the key covers this file, so a change here rebuilds.
#
# Every object of every library is one edge of a single Ninja graph, so all the
# cores stay busy to the end. No library's own build system runs: SDL's CMake
# configure alone took 5 minutes on 2 cores (each of its checks starts emcc).
# Instead the sources are listed here (see each library below), and they are
# compiled by clang itself with the flags emcc hands it (`emcc --cflags`, the
# way Emscripten documents for calling clang directly): emcc is a Python program
# and costs about 0.4 s to start, per file.
set -euo pipefail

src=$1
prefix=$2
jobs=${GLOOPA_WEB_JOBS:-6}
# Size matters more than the last per cent of speed in these libraries; the
# game itself is built with -O2 too.
OPT="-O2 -g0 -DNDEBUG"
export NODE_PATH=/usr/share/nodejs

one() {  # the single unpacked folder matching a pattern
  local d
  d=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1" | sort | tail -n 1)
  [ -n "$d" ] || { echo "web-libs: no source folder $1 in $src" >&2; exit 1; }
  echo "$d"
}
sdl=$(one 'libsdl2-*')
bullet=$(one 'bullet-*')
sqlite=$(one 'sqlite3-*')
imgui=$(one 'imgui-*')
build=$src/build
mkdir -p "$prefix/include" "$prefix/lib" "$build"

llvm=$(em-config LLVM_ROOT)
ver=$(em-config CLANG_ADD_VERSION)
cc=$llvm/clang${ver:+-$ver}
cxx=$llvm/clang++${ver:+-$ver}
emflags=$(emcc --cflags)

# --- headers ----------------------------------------------------------------------
# SDL's own include/ as shipped: its SDL_config.h picks SDL_config_emscripten.h,
# the configuration SDL keeps for this platform (no threads, WebGL through EGL and
# GLES2, Web Audio, the emscripten video, events, joystick and filesystem parts).
mkdir -p "$prefix/include/SDL2"
cp "$sdl"/include/*.h "$prefix/include/SDL2/"
mkdir -p "$prefix/include/bullet"
(cd "$bullet/src" && find LinearMath BulletCollision BulletDynamics -name '*.h' -print0 |
  xargs -0 cp --parents -t "$prefix/include/bullet" && cp btBulletCollisionCommon.h btBulletDynamicsCommon.h "$prefix/include/bullet/")
cp -r /usr/include/glm "$prefix/include/"
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/include/stb"
cp /usr/include/stb/stb_truetype.h /usr/include/stb/stb_rect_pack.h /usr/include/stb/stb_image_write.h \
  "$prefix/include/stb/"
mkdir -p "$prefix/include/imgui/backends"
cp "$imgui"/*.h "$prefix/include/imgui/"
cp "$imgui"/backends/imgui_impl_sdl.h "$prefix/include/imgui/backends/"

# --- sources ------------------------------------------------------------------------
# SDL2: what its CMake build compiles for Emscripten, with the platform parts that
# SDL_config_emscripten.h turns on (generic threads: it disables threads).
sdl_sources=("$sdl"/src/*.c)
for d in atomic audio cpuinfo dynapi events file haptic hidapi joystick libm locale misc power render \
  sensor stdlib thread timer video video/yuv2rgb render/opengles2 render/software \
  audio/emscripten audio/disk audio/dummy filesystem/emscripten haptic/dummy joystick/emscripten \
  loadso/dlopen locale/emscripten misc/emscripten power/emscripten sensor/dummy thread/generic timer/unix \
  video/emscripten; do
  sdl_sources+=("$sdl/src/$d"/*.c)
done
# Bullet: the three libraries the game links, less the parts of them it has no
# use for (multi-body, GIMPACT, MLCP solvers, vehicle, character controller, task
# scheduler). Using one of those in the game needs its folder added here.
linearmath_sources=("$bullet"/src/LinearMath/*.cpp)
collision_sources=("$bullet"/src/BulletCollision/{BroadphaseCollision,CollisionDispatch,CollisionShapes,NarrowPhaseCollision}/*.cpp)
dynamics_sources=("$bullet"/src/BulletDynamics/{ConstraintSolver,Dynamics}/*.cpp)
# Dear ImGui, as Debian builds it: the stb code comes from libstb, not from
# ImGui's copies. The game draws the UI with its own renderer, so no GL back end. The demo window is
# left out: the game never opens it.
imgui_sources=("$imgui"/{imgui,imgui_draw,imgui_tables,imgui_widgets}.cpp
  "$imgui"/backends/imgui_impl_sdl.cpp)
# The stb code: Debian ships it compiled in libstb; here it is compiled for wasm.
cat >"$build/stb_impl.c" <<'EOF'
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#include <stb/stb_image_write.h>
EOF

# --- the build graph --------------------------------------------------------------
esc() { sed -e 's/\$/$$/g' -e 's/ /$ /g' -e 's/:/$:/g' <<<"$1"; }  # a path in a Ninja file
ninja_file=$build/build.ninja
{
  echo "ninja_required_version = 1.10"
  echo "emflags = $emflags"
  echo "rule cc"
  echo "  command = $cc \$emflags \$flags -c \$in -o \$out"
  echo "  description = CC \$in"
  echo "rule cxx"
  echo "  command = $cxx \$emflags \$flags -c \$in -o \$out"
  echo "  description = CXX \$in"
  echo "rule ar"
  echo "  command = rm -f \$out && emar rcs \$out \$in"
  echo "  description = AR \$out"
  # The amalgamation is generated from the source tree with tclsh and the host
  # compiler, by SQLite's own main.mk (its configure step is not needed for it).
  echo "rule amalgamation"
  echo "  command = cd \$dir && make -s -f $(esc "$sqlite")/main.mk TOP=$(esc "$sqlite") BCC=cc TCC=cc TCLSH_CMD=tclsh NAWK=awk sqlite3.c >amalgamation.log 2>&1 || { cat amalgamation.log; exit 1; }"
  echo "  description = SQLite amalgamation"
  # SQLite: one file, the longest single compile, so it is listed first to start first.
  # No WAL (the browser has no shared memory), no threads, no extension loading.
  echo "build $(esc "$build/sqlite/sqlite3.c") $(esc "$build/sqlite/sqlite3.h") $(esc "$build/sqlite/sqlite3ext.h"): amalgamation"
  echo "  dir = $(esc "$build/sqlite")"
  echo "build $(esc "$build/sqlite/sqlite3.o"): cc $(esc "$build/sqlite/sqlite3.c")"
  echo "  flags = $OPT -w -DSQLITE_OMIT_WAL -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_DQS=0"
  echo "build $(esc "$prefix/lib/libsqlite3.a"): ar $(esc "$build/sqlite/sqlite3.o")"
  lib() {  # lib NAME RULE FLAGS ROOT SOURCES...: one archive of one object per source
    local name=$1 rule=$2 flags=$3 root=$4 objs=() s o
    shift 4
    for s in "$@"; do
      o=$build/$name/${s#"$root"/}.o
      objs+=("$(esc "$o")")
      echo "build $(esc "$o"): $rule $(esc "$s")"
      echo "  flags = $flags"
    done
    echo "build $(esc "$prefix/lib/lib$name.a"): ar ${objs[*]}"
  }
  lib BulletDynamics cxx "$OPT -w -I$(esc "$bullet/src")" "$bullet/src" "${dynamics_sources[@]}"
  lib BulletCollision cxx "$OPT -w -I$(esc "$bullet/src")" "$bullet/src" "${collision_sources[@]}"
  lib LinearMath cxx "$OPT -w -I$(esc "$bullet/src")" "$bullet/src" "${linearmath_sources[@]}"
  lib SDL2 cc "$OPT -w -fno-strict-aliasing -fvisibility=hidden -I$(esc "$sdl/include") -idirafter $(esc "$sdl/src/video/khronos")" \
    "$sdl/src" "${sdl_sources[@]}"
  lib imgui cxx "-std=c++17 $OPT -w -I$(esc "$imgui") -I$(esc "$prefix/include") -I$(esc "$prefix/include/SDL2") -DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION -DIMGUI_STB_RECT_PACK_FILENAME=\"<stb/stb_rect_pack.h>\" -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION -DIMGUI_STB_TRUETYPE_FILENAME=\"<stb/stb_truetype.h>\" -DIMGUI_IMPL_OPENGL_ES3" \
    "$imgui" "${imgui_sources[@]}"
  lib stb cc "$OPT -w -I$(esc "$prefix/include")" "$build" "$build/stb_impl.c"
} >"$ninja_file"

echo "web-libs: $(grep -c '^build .*: c' "$ninja_file") files to compile ($jobs jobs)"
ninja -C "$build" -j "$jobs" >"$build/ninja.log" 2>&1 || { tail -n 40 "$build/ninja.log" >&2; exit 1; }
cp "$build/sqlite/sqlite3.h" "$build/sqlite/sqlite3ext.h" "$prefix/include/"
echo "web-libs: installed into $prefix"
