#pragma once
// The GL API of the window layer: OpenGL through libepoxy on the desktop,
// Emscripten's GL ES 3 headers (WebGL 2) in the browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
