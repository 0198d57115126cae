#pragma once
// Draws a FrameDrawList with OpenGL 3.3 core: sky, opaque meshes, blob
// shadows, transparent meshes, trails and particles, in that order. Needs a
// current GL context for its whole life.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/result.h"
#include "platform/gfx/draw_list.h"

namespace platform {

class GlRenderer {
  public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Loads and compiles the shaders in `shaderDir`. Also checks that they
    /// compile as GLSL ES 3.0 when the driver accepts ES shaders (a warning
    /// if not).
    Status Init(const std::string& shaderDir);
    void Draw(const FrameDrawList& list, int width, int height);
    /// Draw calls the latest Draw made.
    int drawCalls() const { return drawCalls_; }
    /// Vertices those calls sent (indices of indexed meshes, sky left out): a
    /// software rasteriser shades them on the calling thread.
    long long vertices() const { return vertices_; }
    /// Frees GL objects; call while the context is still current.
    void Shutdown();

    /// UI drawn in the world (a meter over an element): until EndWorldUi,
    /// fragments are depth-tested against the frame's meshes at one window
    /// depth (0 near .. 1 far), so what stands in front hides them. Writes no depth.
    static void BeginWorldUi(float depth);
    static void EndWorldUi();

    /// Builds a program from sources without a version line (see
    /// assets/shaders/README.md); returns 0 and sets `error` on failure.
    static unsigned BuildProgram(const std::string& vert, const std::string& frag, const std::string& defines,
                                 bool es, std::string& error);

  private:
    struct MeshProgram {
        unsigned id = 0;
        int model, viewProjection, normalMatrix, time, wobble, wobbleSpeed;
        int cameraPosition, lightDirection, lightColor, lightIntensity, ambient;
        int skyTop, skyHorizon, skyBottom, fog, color, shadowColor, rimColor;
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int count = 0;
    };
    struct SoftVertex {
        Vec3 position;
        Vec2 uv;
        Color color;
        float shape;
    };

    bool LoadMeshProgram(MeshProgram& p, const std::string& vert, const std::string& frag,
                         const char* variant, std::string& error);
    const GpuMesh& MeshFor(const MeshParams& params, MeshDetail detail);
    const MeshProgram& Use(const MeshProgram& p, const FrameDrawList& list, const MeshProgram*& current);
    void DrawMeshes(const std::vector<MeshDraw>& draws, const FrameDrawList& list, bool instanced);
    void DrawInstances(const MeshDraw* first, size_t count, const FrameDrawList& list,
                       const MeshProgram*& current);
    void DrawSoft(const std::vector<SoftVertex>& verts, const FrameDrawList& list);

    MeshProgram lit_, unlit_, jelly_, litInstanced_, unlitInstanced_;
    struct Instance {
        Mat4 model;
        Color color;
    };
    std::vector<Instance> instances_;
    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    int drawCalls_ = 0;
    long long vertices_ = 0;
    unsigned skyProgram_ = 0, softProgram_ = 0;
    int skyInvVp_ = -1, skyCam_ = -1, skyTop_ = -1, skyHorizon_ = -1, skyBottom_ = -1, skySharp_ = -1;
    int softVp_ = -1;
    unsigned emptyVao_ = 0, softVao_ = 0, softVbo_ = 0;
    size_t softCapacity_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_, coarseMeshes_;  // by MeshParams::Key
    std::vector<SoftVertex> scratch_;
};

}  // namespace platform
