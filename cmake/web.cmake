# The browser build (configured with emcmake; scripts/web.sh does it): the same
# layers compiled to wasm against the libraries scripts/web-libs.sh built into
# GLOOPA_WEB_PREFIX. Tests, benchmarks and fuzzers are desktop-only.
set(GLOOPA_WEB_PREFIX "" CACHE PATH "Prefix of the wasm libraries (scripts/web-libs.sh)")
if(NOT EXISTS "${GLOOPA_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "GLOOPA_WEB_PREFIX='${GLOOPA_WEB_PREFIX}' holds no wasm libraries: build with scripts/web.sh")
endif()
set(GLOOPA_TESTS OFF CACHE BOOL "" FORCE)
set(GLOOPA_BENCH OFF CACHE BOOL "" FORCE)
set(GLOOPA_FUZZ OFF CACHE BOOL "" FORCE)
set(GLOOPA_WINDOW ON CACHE BOOL "" FORCE)

set(P "${GLOOPA_WEB_PREFIX}")
# One imported target per library, named as the desktop build's find_package
# and pkg-config targets are, so the layers link the same names.
function(gloopa_web_lib name)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${L_LIBS})
    list(APPEND libs "${P}/lib/lib${l}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}" INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}"
    INTERFACE_COMPILE_OPTIONS "${L_OPTIONS}")
endfunction()

# Objects are compiled by clang itself, with the flags emcc would hand it
# (`emcc --cflags`, as Emscripten documents for calling clang directly): emcc is
# a Python program that costs about 0.4 s to start, per file. No compile flag of
# this build is an emcc setting (-s...); those are all link options.
find_program(GLOOPA_EM_CONFIG em-config HINTS "${EMSCRIPTEN_ROOT_PATH}" REQUIRED)
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" --cflags OUTPUT_VARIABLE em_cflags
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${GLOOPA_EM_CONFIG}" LLVM_ROOT OUTPUT_VARIABLE em_llvm
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${GLOOPA_EM_CONFIG}" CLANG_ADD_VERSION OUTPUT_VARIABLE em_clang_version
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(em_clangxx "${em_llvm}/clang++")
if(em_clang_version)
  string(APPEND em_clangxx "-${em_clang_version}")
endif()
set(CMAKE_CXX_COMPILE_OBJECT "${em_clangxx} ${em_cflags} <DEFINES> <INCLUDES> <FLAGS> -o <OBJECT> -c <SOURCE>")

# One precompiled header per target: the standard headers nearly every file
# includes, and glm through platform/core/math.h. Parsing them was over half of
# each file's compile time.
set(GLOOPA_WEB_PCH <algorithm> <array> <atomic> <chrono> <cmath> <coroutine> <cstdint> <cstdio> <cstdlib>
  <cstring> <functional> <map> <memory> <numeric> <optional> <random> <span> <string> <string_view>
  <tuple> <typeindex> <unordered_map> <unordered_set> <utility> <variant> <vector>
  "${CMAKE_SOURCE_DIR}/platform/core/math.h")
function(gloopa_web_pch)
  foreach(t ${GLOOPA_LAYER_NAMES} gloopa_window gloopa)
    if(TARGET ${t})
      target_precompile_headers(${t} PRIVATE ${GLOOPA_WEB_PCH})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL gloopa_web_pch)

# The web toolchain's libc++ has only <experimental/coroutine>: a small header
# on this build's include path stands where <coroutine> is missing.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/platform/window/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)
gloopa_web_lib(glm::glm INCLUDES "${P}/include")
gloopa_web_lib(nlohmann_json::nlohmann_json INCLUDES "${P}/include")
gloopa_web_lib(SQLite::SQLite3 LIBS sqlite3 INCLUDES "${P}/include")
gloopa_web_lib(PkgConfig::BT LIBS BulletDynamics BulletCollision LinearMath INCLUDES "${P}/include/bullet")
gloopa_web_lib(SDL2::SDL2 LIBS SDL2 INCLUDES "${P}/include/SDL2;${P}/include")
gloopa_web_lib(PkgConfig::IMGUI LIBS imgui stb INCLUDES "${P}/include/imgui;${P}/include"
  DEFINES IMGUI_IMPL_OPENGL_ES3)
# WebGL 2 comes with Emscripten's GL ES 3 headers: no loader.
gloopa_web_lib(PkgConfig::EPOXY)

# The page's executable: gloopa.js + gloopa.wasm + gloopa.data (the assets and
# the UI fonts, at the paths the game reads them from).
set(GLOOPA_WEB_INITIAL_MEMORY 33554432 CACHE STRING "Initial wasm memory in bytes (it grows as needed)")
function(gloopa_web_app target)
  set(web "${CMAKE_SOURCE_DIR}/platform/window/web")
  set(fonts /usr/share/fonts/truetype/dejavu)
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=${GLOOPA_WEB_INITIAL_MEMORY}
    -sENVIRONMENT=web -sEXIT_RUNTIME=0
    -lidbfs.js --js-library "${web}/library.js" --pre-js "${web}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf")
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web}/library.js;${web}/pre.js;${packed}")
endfunction()
