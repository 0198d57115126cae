#pragma once
// Draws Dear ImGui's draw data (the game's UI) with OpenGL 3.3 core or WebGL 2.
//
// It sets every piece of GL state it needs before it draws and restores none
// of it: the scene renderer sets its own state at the start of every frame.
// It also reads no state back. (ImGui's own GL back end saves and restores
// some twenty states around every frame with glGetIntegerv; in a browser each
// of those is a round trip to the GPU process that waits for all the work
// queued before it, which made a frame in the page many times slower.)
#include <string>

#include "platform/core/result.h"

struct ImDrawData;

namespace platform {

class ImGuiRenderer {
  public:
    ImGuiRenderer() = default;
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    /// Builds the shader from `shaderDir` (imgui.vert, imgui.frag) and uploads
    /// ImGui's font atlas; call with a current GL context, after the fonts are
    /// added to the atlas. Registers itself as ImGui's renderer back end.
    Status Init(const std::string& shaderDir);
    /// Draws the draw data into the current framebuffer. Afterwards: blending
    /// on, depth test, culling and scissor test off, no program, vertex array
    /// or texture bound.
    void Draw(const ImDrawData* data);
    /// Frees its GL objects; call while the context is still current.
    void Shutdown();

  private:
    void SetUpState(const ImDrawData& data, int fbWidth, int fbHeight);

    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0, fontTexture_ = 0;
    int projection_ = -1, texture_ = -1;
    long vboCapacity_ = 0, eboCapacity_ = 0;
    bool baseVertex_ = false;
    bool registered_ = false;
};

}  // namespace platform
