/*
 * Draws Dear ImGui's output with OpenGL. Init builds the UI program, one vertex array with two
 * growing buffers, and the font texture, then registers itself in ImGuiIO. Draw sets the GL state
 * through SetUpState, uploads each draw list over the previous one and issues its commands with
 * their own clip rectangle and texture. Init needs a current GL context and an ImGui context whose
 * fonts are already added. Shutdown undoes the registration and frees the GL objects.
 */
#include "platform/window/imgui_renderer.h"

#include <imgui.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/window/gl_api.h"
#include "platform/window/gl_renderer.h"

namespace platform {

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kEsShaders = true;  // WebGL 2: GLSL ES 3.00, no base-vertex draws
#else
constexpr bool kEsShaders = false;
#endif

// Returns false only if the file cannot be opened; an empty file gives an empty string and true.
bool ReadText(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

// Follows the index width ImGui was built with, so changing ImDrawIdx needs no edit here.
constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

}  // namespace

// Harmless after an explicit Shutdown, which leaves each name at 0.
ImGuiRenderer::~ImGuiRenderer() { Shutdown(); }

// On failure it returns before touching ImGuiIO, and registered_ stays false, so Shutdown leaves
// ImGui's settings alone.
Status ImGuiRenderer::Init(const std::string& dir) {
    std::string vert, frag, err;
    for (auto [name, dst] : {std::pair{"imgui.vert", &vert}, {"imgui.frag", &frag}})
        if (!ReadText(dir + "/" + name, *dst)) return Status::Error("cannot read shader " + dir + "/" + name);
    program_ = GlRenderer::BuildProgram(vert, frag, "", kEsShaders, err);
    if (!program_) return Status::Error("UI shader: " + err);
    projection_ = glGetUniformLocation(program_, "uProjection");
    texture_ = glGetUniformLocation(program_, "uTexture");

    // One vertex array for good: ImDrawVert's layout never changes.
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Stored in the vertex array, unlike the GL_ARRAY_BUFFER binding, which SetUpState has to
    // repeat.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const GLsizei stride = sizeof(ImDrawVert);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // The colour is four packed bytes; GL_TRUE scales them, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, col)));
    glBindVertexArray(0);

    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Builds the font atlas if that has not happened yet. ImGui owns the pixels; they are only
    // read here for the upload.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // The default minifying filter expects mipmaps. Only level 0 is uploaded, so without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The GL texture name itself is stored as ImGui's texture id, and Draw casts it back. Other
    // textures shown in the UI must be passed the same way.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));

    // GL 3.2 draws with a base vertex, so a draw list may pass 64k vertices
    // with 16-bit indices; GL ES 3.0 cannot.
    baseVertex_ = !kEsShaders;
    io.BackendRendererName = "gloopa_gl";
    if (baseVertex_) io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    registered_ = true;
    return {};
}

// Can be called more than once. ImGui's context may already be gone, and GetIO needs one, so the
// check comes first; the GL objects are freed either way.
void ImGuiRenderer::Shutdown() {
    if (registered_ && ImGui::GetCurrentContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.Fonts->SetTexID(nullptr);
        io.BackendRendererName = nullptr;
        io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
    }
    registered_ = false;
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    fontTexture_ = ebo_ = vbo_ = vao_ = program_ = 0;
    // Forgetting the capacities makes the first Draw after a new Init allocate storage for the new
    // buffers.
    vboCapacity_ = eboCapacity_ = 0;
}

// Sets the state the UI draws with; runs at the start of Draw and again when a command asks for a
// reset. It leaves the depth range and depth mask untouched.
void ImGuiRenderer::SetUpState(const ImDrawData& data, int fbWidth, int fbHeight) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour blends as usual, while alpha adds up as coverage: 0.5 drawn over 0.5 gives 0.5 + 0.5
    // * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, fbWidth, fbHeight);
    // Display points to clip space, y down.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Each row written here is a column for GL. With a display of 800 by 600 at the origin, x runs
    // from -1 at 0 to 1 at 800, and y from 1 at 0 down to -1 at 600.
    const float ortho[4][4] = {
        {2.f / (r - l), 0.f, 0.f, 0.f},
        {0.f, 2.f / (t - b), 0.f, 0.f},
        {0.f, 0.f, -1.f, 0.f},
        {(r + l) / (l - r), (t + b) / (b - t), 0.f, 1.f},
    };
    glUseProgram(program_);
    glUniform1i(texture_, 0);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, &ortho[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

// Does nothing without data or before a successful Init.
void ImGuiRenderer::Draw(const ImDrawData* data) {
    if (!data || !program_) return;
    const int fbWidth = static_cast<int>(data->DisplaySize.x * data->FramebufferScale.x);
    const int fbHeight = static_cast<int>(data->DisplaySize.y * data->FramebufferScale.y);
    // A minimised window can report a size of zero, which would also divide by zero in the
    // projection.
    if (fbWidth <= 0 || fbHeight <= 0) return;
    SetUpState(*data, fbWidth, fbHeight);

    const ImVec2 off = data->DisplayPos, scale = data->FramebufferScale;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        const long vtxBytes = static_cast<long>(list->VtxBuffer.Size) * static_cast<long>(sizeof(ImDrawVert));
        const long idxBytes = static_cast<long>(list->IdxBuffer.Size) * static_cast<long>(sizeof(ImDrawIdx));
        // The element buffer binding belongs to the vertex array: bound above.
        if (vtxBytes > vboCapacity_) {
            // Grows by half beyond the need: 1000 bytes allocate 1500. The buffer is shared by the
            // lists, each drawn before the next overwrites it.
            vboCapacity_ = vtxBytes + vtxBytes / 2;
            glBufferData(GL_ARRAY_BUFFER, vboCapacity_, nullptr, GL_STREAM_DRAW);
        }
        if (idxBytes > eboCapacity_) {
            eboCapacity_ = idxBytes + idxBytes / 2;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, eboCapacity_, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, vtxBytes, list->VtxBuffer.Data);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, idxBytes, list->IdxBuffer.Data);

        unsigned bound = 0;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // The reset request is a marker value and not a real function, so it must be
                // recognised before the call below.
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState) {
                    SetUpState(*data, fbWidth, fbHeight);
                    // Makes the next command that uses a texture bind it again.
                    bound = 0;
                } else {
                    cmd.UserCallback(list, &cmd);  // our own callbacks change depth state only
                }
                continue;
            }
            // Clip rectangles hold min and max corners in display points; this moves them to
            // framebuffer pixels. At a scale of 2 and no offset, 100 becomes 200.
            const float x0 = (cmd.ClipRect.x - off.x) * scale.x, y0 = (cmd.ClipRect.y - off.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - off.x) * scale.x, y1 = (cmd.ClipRect.w - off.y) * scale.y;
            // Nothing would be visible, and glScissor rejects negative sizes.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL measures the scissor from the bottom edge: in a 600 pixel high frame, y from 100
            // to 150 becomes a box starting at 450, 50 high.
            glScissor(static_cast<int>(x0), static_cast<int>(fbHeight - y1), static_cast<int>(x1 - x0),
                      static_cast<int>(y1 - y0));
            const auto tex = static_cast<unsigned>(reinterpret_cast<intptr_t>(cmd.GetTexID()));
            if (tex != bound) {
                glBindTexture(GL_TEXTURE_2D, tex);
                bound = tex;
            }
            // With an index buffer bound, GL takes this pointer as a byte offset: index 300 at two
            // bytes each is 600.
            void* first = reinterpret_cast<void*>(static_cast<intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx)));
#ifndef __EMSCRIPTEN__
            if (baseVertex_) {
                // VtxOffset is added to each index after it is read, so a 16-bit index of 5 with
                // an offset of 70000 reaches vertex 70005.
                glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), kIndexType, first,
                                         static_cast<GLint>(cmd.VtxOffset));
                continue;
            }
#endif
            // Used without base-vertex support. The flag is not set in Init then, so ImGui is not
            // told it may use vertex offsets.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), kIndexType, first);
        }
    }
    // What the next frame's scene pass expects: no scissor (it clears the
    // whole frame), nothing of the UI bound.
    glDisable(GL_SCISSOR_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace platform
