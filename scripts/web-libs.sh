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
set -euo pipefail

src=$1
prefix=$2
jobs=${GLOOPA_WEB_JOBS:-6}
# Size matters more than the last per cent of speed in these libraries; the
# game itself is built with -O2.
CFLAGS_WASM="-O2 -g0"
export NODE_PATH=/usr/share/nodejs

one() {  # the single unpacked folder matching a pattern
  local d
  d=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1" | sort | tail -n 1)
  [ -n "$d" ] || { echo "web-libs: no source folder $1 in $src" >&2; exit 1; }
  echo "$d"
}

mkdir -p "$prefix/include" "$prefix/lib" "$src/build"
build=$src/build

echo "== SDL2"
sdl=$(one 'libsdl2-*')
emcmake cmake -S "$sdl" -B "$build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS="$CFLAGS_WASM" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF >"$build/sdl2.log"
cmake --build "$build/sdl2" -j "$jobs" >>"$build/sdl2.log"
cmake --install "$build/sdl2" >>"$build/sdl2.log"

echo "== Bullet"
bullet=$(one 'bullet-*')
emcmake cmake -S "$bullet" -B "$build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="$CFLAGS_WASM" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF \
  -DINSTALL_LIBS=OFF >"$build/bullet.log"
cmake --build "$build/bullet" -j "$jobs" --target LinearMath BulletCollision BulletDynamics >>"$build/bullet.log"
for lib in LinearMath BulletCollision BulletDynamics; do
  cp "$(find "$build/bullet/src/$lib" -name "lib$lib.a" | head -n 1)" "$prefix/lib/"
done
mkdir -p "$prefix/include/bullet"
(cd "$bullet/src" && find LinearMath BulletCollision BulletDynamics -name '*.h' -print0 |
  xargs -0 cp --parents -t "$prefix/include/bullet" && cp btBulletCollisionCommon.h btBulletDynamicsCommon.h "$prefix/include/bullet/")

echo "== SQLite"
sqlite=$(one 'sqlite3-*')
# The amalgamation is generated from the source tree (it needs tclsh and the host compiler).
if [ ! -f "$build/sqlite/sqlite3.c" ]; then
  mkdir -p "$build/sqlite"
  (cd "$build/sqlite" && "$sqlite/configure" --disable-tcl >"$build/sqlite.log" &&
    make -j "$jobs" sqlite3.c >>"$build/sqlite.log")
fi
# No WAL (the browser has no shared memory), no threads, no extension loading.
emcc $CFLAGS_WASM -DSQLITE_OMIT_WAL -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_DQS=0 \
  -c "$build/sqlite/sqlite3.c" -o "$build/sqlite/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite/sqlite3.o"
cp "$build/sqlite/sqlite3.h" "$build/sqlite/sqlite3ext.h" "$prefix/include/"

echo "== header-only: glm, nlohmann-json, stb"
cp -r /usr/include/glm "$prefix/include/"
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/include/stb"
cp /usr/include/stb/stb_truetype.h /usr/include/stb/stb_rect_pack.h /usr/include/stb/stb_image_write.h \
  "$prefix/include/stb/"

echo "== stb code"
# Debian ships this code compiled in libstb; here it is compiled once for wasm.
cat >"$build/stb_impl.c" <<'EOF'
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#include <stb/stb_image_write.h>
EOF
emcc $CFLAGS_WASM -I"$prefix/include" -c "$build/stb_impl.c" -o "$build/stb_impl.o"
emar rcs "$prefix/lib/libstb.a" "$build/stb_impl.o"

echo "== Dear ImGui"
imgui=$(one 'imgui-*')
mkdir -p "$build/imgui" "$prefix/include/imgui/backends"
# As Debian builds it: the stb code comes from libstb, not from ImGui's copies.
# WebGL 2 is GL ES 3 ("#version 300 es").
IMGUI_FLAGS=(-std=c++17 $CFLAGS_WASM -I"$imgui" -I"$prefix/include" -I"$prefix/include/SDL2"
  -DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION '-DIMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>'
  -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION '-DIMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>'
  -DIMGUI_IMPL_OPENGL_ES3)
objs=()
for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
  o="$build/imgui/$(basename "$f").o"
  em++ "${IMGUI_FLAGS[@]}" -c "$imgui/$f.cpp" -o "$o" &
  objs+=("$o")
done
wait
emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
cp "$imgui"/*.h "$prefix/include/imgui/"
cp "$imgui"/backends/imgui_impl_sdl.h "$imgui"/backends/imgui_impl_opengl3.h "$prefix/include/imgui/backends/"

echo "web-libs: installed into $prefix"
