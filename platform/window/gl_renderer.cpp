/*
 * Turns a FrameDrawList into OpenGL calls. Init reads the shader sources, links the programs and
 * sets up shared buffers. Draw then runs the passes of a frame and hands meshes to DrawMeshes and
 * flat discs and ribbons to DrawSoft. Mesh buffers are made on first use by MeshFor and kept until
 * Shutdown. Each pass sets the depth, blend and cull state it needs and relies on the pass before
 * it, so the order of steps in Draw matters. Init must succeed before Draw, and Shutdown needs the
 * same context still current.
 */
#include "platform/window/gl_renderer.h"

#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/window/gl_api.h"

namespace platform {

namespace {

// Reads in binary mode, so line endings arrive as stored. An empty file counts as success and
// gives an empty string; false means the file could not be opened.
bool ReadText(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

// Returns the shader name, or 0 with the driver's log in `error`; the failed shader is deleted
// here, so the caller has nothing to free. The log is cut to what fits in 2048 bytes.
unsigned Compile(GLenum type, const std::string& src, std::string& error) {
    const GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    // The null length array tells GL that the source is null-terminated, as c_str() guarantees.
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The browser's WebGL 2 takes GLSL ES 3.00 only; the desktop takes 3.30 core.
#ifdef __EMSCRIPTEN__
constexpr bool kEsShaders = true;
#else
constexpr bool kEsShaders = false;
#endif

// Drops alpha, for uniforms declared as vec3; SetColor4 keeps it.
void SetColor3(int loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }
void SetColor4(int loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
void SetVec3(int loc, const Vec3& v) { glUniform3f(loc, v.x, v.y, v.z); }

}  // namespace

// Compiles both stages with a generated header in front, then links them. On each failure path the
// objects made so far are deleted before returning 0, and `error` names the stage that failed. The
// caller owns the returned program.
unsigned GlRenderer::BuildProgram(const std::string& vert, const std::string& frag,
                                  const std::string& defines, bool es, std::string& error) {
    const std::string header =
        es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" + defines
           : "#version 330 core\n" + defines;
    std::string e;
    const unsigned vs = Compile(GL_VERTEX_SHADER, header + vert, e);
    if (!vs) {
        error = "vertex shader: " + e;
        return 0;
    }
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, header + frag, e);
    if (!fs) {
        glDeleteShader(vs);
        error = "fragment shader: " + e;
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Shaders still attached to a program are only marked for deletion here; GL frees them
    // together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Builds one variant of the mesh shader and looks up its uniforms. A variant may lack some of
// them: the lookup then gives -1, and GL silently ignores a glUniform call on location -1, so Use
// and DrawMeshes can set the full list without asking which variant is bound.
bool GlRenderer::LoadMeshProgram(MeshProgram& p, const std::string& vert, const std::string& frag,
                                 const char* variant, std::string& error) {
    std::string defines;
    // Cuts one word off the front each turn: "LIT INSTANCED" gives "#define LIT 1" and then
    // "#define INSTANCED 1". At the last word find returns npos, substr takes the rest, and the
    // empty string ends the loop.
    for (std::string v = variant; !v.empty();) {  // "LIT INSTANCED": one define each
        const size_t space = v.find(' ');
        defines += "#define " + v.substr(0, space) + " 1\n";
        v = space == std::string::npos ? "" : v.substr(space + 1);
    }
    p.id = BuildProgram(vert, frag, defines, kEsShaders, error);
    if (!p.id) {
        error = std::string("mesh shader ") + variant + ": " + error;
        return false;
    }
    auto u = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.model = u("uModel");
    p.viewProjection = u("uViewProjection");
    p.normalMatrix = u("uNormalMatrix");
    p.time = u("uTime");
    p.wobble = u("uWobble");
    p.wobbleSpeed = u("uWobbleSpeed");
    p.cameraPosition = u("uCameraPosition");
    p.lightDirection = u("uLightDirection");
    p.lightColor = u("uLightColor");
    p.lightIntensity = u("uLightIntensity");
    p.ambient = u("uAmbient");
    p.skyTop = u("uSkyTop");
    p.skyHorizon = u("uSkyHorizon");
    p.skyBottom = u("uSkyBottom");
    p.fog = u("uFog");
    p.color = u("uColor");
    p.shadowColor = u("uShadowColor");
    p.rimColor = u("uRimColor");
    return true;
}

// Needs a current GL context. Stops at the first file or program that fails and returns its error;
// programs already linked stay in their members, where Shutdown finds and deletes them.
Status GlRenderer::Init(const std::string& dir) {
    std::string meshV, meshF, skyV, skyF, softV, softF;
    for (auto [name, dst] : {std::pair{"mesh.vert", &meshV},
                             {"mesh.frag", &meshF},
                             {"sky.vert", &skyV},
                             {"sky.frag", &skyF},
                             {"soft.vert", &softV},
                             {"soft.frag", &softF}})
        if (!ReadText(dir + "/" + name, *dst)) return Status::Error("cannot read shader " + dir + "/" + name);

    std::string err;
    // The five variants share one pair of sources and differ by defines alone. The || chain stops
    // at the first failure, so `err` describes that variant.
    if (!LoadMeshProgram(lit_, meshV, meshF, "LIT", err) ||
        !LoadMeshProgram(unlit_, meshV, meshF, "UNLIT", err) ||
        !LoadMeshProgram(jelly_, meshV, meshF, "JELLY", err) ||
        !LoadMeshProgram(litInstanced_, meshV, meshF, "LIT INSTANCED", err) ||
        !LoadMeshProgram(unlitInstanced_, meshV, meshF, "UNLIT INSTANCED", err))
        return Status::Error(err);
    skyProgram_ = BuildProgram(skyV, skyF, "", kEsShaders, err);
    if (!skyProgram_) return Status::Error("sky shader: " + err);
    softProgram_ = BuildProgram(softV, softF, "", kEsShaders, err);
    if (!softProgram_) return Status::Error("soft shader: " + err);
    skyInvVp_ = glGetUniformLocation(skyProgram_, "uInverseViewProjection");
    skyCam_ = glGetUniformLocation(skyProgram_, "uCameraPosition");
    skyTop_ = glGetUniformLocation(skyProgram_, "uSkyTop");
    skyHorizon_ = glGetUniformLocation(skyProgram_, "uSkyHorizon");
    skyBottom_ = glGetUniformLocation(skyProgram_, "uSkyBottom");
    skySharp_ = glGetUniformLocation(skyProgram_, "uGradientHeight");
    softVp_ = glGetUniformLocation(softProgram_, "uViewProjection");

    // The phone build compiles the same files as GLSL ES 3.0; check that they
    // still do, where the driver takes ES shaders (Mesa does).
#ifndef __EMSCRIPTEN__
    if (epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) {
        // Points at the sources read above, which outlive the loop below.
        struct Variant {
            const std::string *v, *f;
            const char* defines;
        };
        const Variant variants[] = {{&meshV, &meshF, "#define LIT 1\n"},
                                    {&meshV, &meshF, "#define UNLIT 1\n"},
                                    {&meshV, &meshF, "#define JELLY 1\n"},
                                    {&meshV, &meshF, "#define LIT 1\n#define INSTANCED 1\n"},
                                    {&meshV, &meshF, "#define UNLIT 1\n#define INSTANCED 1\n"},
                                    {&skyV, &skyF, ""},
                                    {&softV, &softF, ""}};
        // A trial compile: each program is deleted as soon as it links, and a failure is logged
        // without making Init fail.
        for (const auto& va : variants) {
            std::string esErr;
            if (unsigned p = BuildProgram(*va.v, *va.f, va.defines, true, esErr))
                glDeleteProgram(p);
            else
                Log::Warning("Shader does not compile as GLSL ES 3.0: " + esErr);
        }
    }
#endif

    // These names have no storage yet; DrawInstances and DrawSoft allocate it when they first find
    // their data larger than the capacity.
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &softVao_);
    glGenBuffers(1, &softVbo_);
    // Each glVertexAttribPointer call records the buffer bound to GL_ARRAY_BUFFER at that moment
    // in the vertex array, so softVbo_ has to be bound first. DrawSoft can later reallocate the
    // storage without repeating this, because the buffer name stays the same.
    glBindVertexArray(softVao_);
    glBindBuffer(GL_ARRAY_BUFFER, softVbo_);
    const GLsizei stride = sizeof(SoftVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SoftVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SoftVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SoftVertex, color)));
    glEnableVertexAttribArray(3);
    // `shape` tells the soft shader which kind of fragment this is: Draw passes 0 for particles, 1
    // for shadows and 2 for trails.
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SoftVertex, shape)));
    glBindVertexArray(0);
    return {};
}

GlRenderer::~GlRenderer() { Shutdown(); }

// Safe to call twice, and the destructor calls it again: after the first run the ids are 0 and the
// caches empty, so the next call returns before touching GL. The same holds for a renderer that
// was never initialised, which may have no context at all.
void GlRenderer::Shutdown() {
    if (!lit_.id && !skyProgram_ && meshes_.empty() && coarseMeshes_.empty()) return;
    for (auto* cache : {&meshes_, &coarseMeshes_}) {
        for (auto& [k, m] : *cache) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        cache->clear();
    }
    // Programs from a partly failed Init are covered too, since those never built still hold 0.
    for (unsigned* p : {&lit_.id, &unlit_.id, &jelly_.id, &litInstanced_.id, &unlitInstanced_.id,
                        &skyProgram_, &softProgram_})
        if (*p) {
            glDeleteProgram(*p);
            *p = 0;
        }
    if (softVbo_) glDeleteBuffers(1, &softVbo_);
    if (softVao_) glDeleteVertexArrays(1, &softVao_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    softVbo_ = softVao_ = emptyVao_ = instanceVbo_ = 0;
    instanceCapacity_ = 0;
}

// Returns the cached GPU copy of a mesh and builds it on the first request. Kinds without a coarse
// form are looked up as Full, so both detail levels share one entry. The reference stays valid
// while the cache grows, because unordered_map does not move its elements on a rehash. A cache
// miss changes the GL_ARRAY_BUFFER binding and leaves no vertex array bound.
const GlRenderer::GpuMesh& GlRenderer::MeshFor(const MeshParams& params, MeshDetail detail) {
    if (!HasCoarseDetail(params.kind)) detail = MeshDetail::Full;  // the same either way
    auto& cache = detail == MeshDetail::Coarse ? coarseMeshes_ : meshes_;
    const uint64_t key = params.Key();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    const MeshData data = BuildMesh(params, detail);
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The element buffer binding is part of the vertex array, so this must happen while g.vao is
    // bound; drawing then needs the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    // Indices are 32-bit, which the draw calls must match with GL_UNSIGNED_INT.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // Unbound here so that later buffer binds cannot change this mesh's element buffer by
    // accident.
    glBindVertexArray(0);
    g.count = static_cast<int>(data.indices.size());
    return cache.emplace(key, g).first->second;
}

// Switches program only when it differs from `current`, and uploads the values that stay the same
// for the whole frame: camera, light, sky and fog. GL keeps uniforms per program, so draws that
// stay on one program need no second upload. Per-mesh values are left to the caller.
const GlRenderer::MeshProgram& GlRenderer::Use(const MeshProgram& p, const FrameDrawList& list,
                                               const MeshProgram*& current) {
    if (&p == current) return p;
    current = &p;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &list.camera.viewProjection[0][0]);
    glUniform1f(p.time, list.time);
    SetVec3(p.cameraPosition, list.camera.position);
    SetVec3(p.lightDirection, list.light.direction);
    SetColor3(p.lightColor, list.light.color);
    glUniform1f(p.lightIntensity, list.light.intensity);
    glUniform1f(p.ambient, list.light.ambient);
    SetColor3(p.skyTop, list.sky.top);
    SetColor3(p.skyHorizon, list.sky.horizon);
    SetColor3(p.skyBottom, list.sky.bottom);
    glUniform2f(p.fog, list.sky.fogStart, list.sky.fogEnd);
    return p;
}

// Copies of one mesh under the same (lit or unlit) shader, in one call: their
// model matrices and colours go into the instance buffer, read per instance.
void GlRenderer::DrawInstances(const MeshDraw* first, size_t count, const FrameDrawList& list,
                               const MeshProgram*& current) {
    // Jelly draws must not reach this point, as they would get the lit program; DrawMeshes filters
    // them out.
    Use(first->shader == ShaderKind::Unlit ? unlitInstanced_ : litInstanced_, list, current);
    instances_.clear();
    for (size_t i = 0; i < count; ++i) instances_.push_back({first[i].model, first[i].color});
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = instances_.size() * sizeof(Instance);
    // Grows to twice the need, so a slowly rising count does not reallocate each time: a batch of
    // 800 bytes allocates 1600, and later batches up to that size reuse it.
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    // A first-time mesh is built here, which binds its own vertex buffer to GL_ARRAY_BUFFER. That
    // is why instanceVbo_ is bound again before the pointers below are set; without it they would
    // read mesh vertices as matrices.
    const GpuMesh& m = MeshFor(first->mesh, first->detail);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = sizeof(Instance);
    // A matrix attribute takes four consecutive locations, one column each: column 2 goes to
    // location 5, two Vec4 past the start of the matrix. Locations 0 to 2 belong to the mesh's own
    // vertices. The pointers live in each mesh's vertex array, so they are set for whichever mesh
    // is drawn.
    for (int c = 0; c < 4; ++c) {
        const GLuint loc = static_cast<GLuint>(3 + c);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Instance, model) + sizeof(Vec4) * c));
        // A divisor of 1 advances the attribute once per copy instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(7, 1);
    glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++drawCalls_;
    // Counted per copy: 3 copies of a mesh with 36 indices add 108.
    vertices_ += static_cast<long long>(m.count) * static_cast<long long>(count);
}

// Draws the list in order. With `instanced` set, a run of neighbours with the same shader, mesh
// key and detail becomes one call: for A A B the first turn draws both A and moves i to 2, then B,
// a run of one, takes the single path. Equal meshes that are not adjacent are not merged.
void GlRenderer::DrawMeshes(const std::vector<MeshDraw>& draws, const FrameDrawList& list, bool instanced) {
    // Starts empty for each list, so the first draw binds its program and uploads the frame values
    // again; DrawSoft binds another program between the two mesh passes.
    const MeshProgram* current = nullptr;
    for (size_t i = 0; i < draws.size();) {
        const MeshDraw& d = draws[i];
        if (instanced && d.shader != ShaderKind::Jelly) {
            // The list keeps copies of a mesh next to each other (draw_list.cpp).
            size_t n = 1;
            const uint64_t key = d.mesh.Key();
            while (i + n < draws.size() && draws[i + n].shader == d.shader &&
                   draws[i + n].mesh.Key() == key && draws[i + n].detail == d.detail)
                ++n;
            if (n > 1) {
                DrawInstances(&d, n, list, current);
                i += n;
                continue;
            }
        }
        const MeshProgram& p = Use(d.shader == ShaderKind::Jelly   ? jelly_
                                   : d.shader == ShaderKind::Unlit ? unlit_
                                                                   : lit_,
                                   list, current);
        // The inverse transpose keeps normals at right angles to the surface under uneven scale:
        // stretching x by 2 multiplies the normal's x by 0.5.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix4fv(p.model, 1, GL_FALSE, &d.model[0][0]);
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        glUniform1f(p.wobble, d.wobble);
        glUniform1f(p.wobbleSpeed, d.wobbleSpeed);
        SetColor4(p.color, d.color);
        SetColor4(p.shadowColor, d.shadow);
        SetColor4(p.rimColor, d.rim);
        const GpuMesh& m = MeshFor(d.mesh, d.detail);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
        vertices_ += m.count;
        ++i;
    }
}

// Uploads and draws plain triangles, three vertices each, without indices. Blend, depth and cull
// state come from the caller. An empty list costs no draw call.
void GlRenderer::DrawSoft(const std::vector<SoftVertex>& verts, const FrameDrawList& list) {
    if (verts.empty()) return;
    glUseProgram(softProgram_);
    glUniformMatrix4fv(softVp_, 1, GL_FALSE, &list.camera.viewProjection[0][0]);
    glBindVertexArray(softVao_);
    glBindBuffer(GL_ARRAY_BUFFER, softVbo_);
    const size_t bytes = verts.size() * sizeof(SoftVertex);
    if (bytes > softCapacity_) {
        softCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(softCapacity_), nullptr, GL_STREAM_DRAW);
    }
    // Overwrites the buffer from its start; Draw comes here twice a frame, and GL keeps the order,
    // so the first draw still sees its own data.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    ++drawCalls_;
    vertices_ += static_cast<long long>(verts.size());
}

// Call after Draw, while its depth buffer is intact. At a depth of 0.5, a mesh pixel at 0.4 hides
// the UI and one at 0.6 does not. Pair it with EndWorldUi.
void GlRenderer::BeginWorldUi(float depth) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // Every fragment at the same depth, whatever the UI's own z.
#ifdef __EMSCRIPTEN__
    glDepthRangef(depth, depth);
#else
    glDepthRange(depth, depth);
#endif
}

void GlRenderer::EndWorldUi() {
#ifdef __EMSCRIPTEN__
    // Restores the full range; if it stayed collapsed, the next frame's meshes would all land at
    // one depth and no longer hide each other properly.
    glDepthRangef(0.f, 1.f);
#else
    glDepthRange(0.0, 1.0);
#endif
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

// Renders into the framebuffer bound by the caller. The scissor test must be off, since it would
// limit the clear as well as the drawing.
void GlRenderer::Draw(const FrameDrawList& list, int width, int height) {
    drawCalls_ = 0;
    vertices_ = 0;
    glViewport(0, 0, width, height);
    const Color bg = list.camera.background;
    glClearColor(bg.r, bg.g, bg.b, 1);
    // glClear obeys the depth mask, so writes must be on or the old depth values would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (list.sky.enabled) {
        // With the depth test off GL writes no depth either, so the buffer keeps its cleared far
        // value and the meshes drawn next cover the sky.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(skyProgram_);
        const Mat4 inv = glm::inverse(list.camera.viewProjection);
        glUniformMatrix4fv(skyInvVp_, 1, GL_FALSE, &inv[0][0]);
        SetVec3(skyCam_, list.camera.position);
        SetColor3(skyTop_, list.sky.top);
        SetColor3(skyHorizon_, list.sky.horizon);
        SetColor3(skyBottom_, list.sky.bottom);
        glUniform1f(skySharp_, list.sky.gradientHeight);
        // Core profile refuses to draw without a vertex array. This one has no attributes enabled,
        // so the vertex shader has to place the three vertices by itself.
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls_;
    }

    // Our meshes wind clockwise seen from outside (left-handed space).
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    DrawMeshes(list.opaque, list, true);

    // From here on colours blend over the opaque meshes. Shadows are tested against depth but do
    // not write it, so overlapping discs do not cut each other out. Culling is off because the
    // quads may face either way.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);

    // Blob shadows: discs laid on the surface, lifted a hair to avoid z-fighting.
    scratch_.clear();
    for (const ShadowDraw& s : list.shadows) {
        const Vec3 n = s.normal;
        // Picks a tangent by crossing the normal with an axis it is not close to. For a floor
        // normal of (0, 1, 0), crossing with Y would give a zero vector, so X is used from 0.9
        // upward. The normal is expected to have unit length.
        const Vec3 t = math::Normalized(std::fabs(n.y) < 0.9f ? math::Cross(n, Vec3(0, 1, 0))
                                                              : math::Cross(n, Vec3(1, 0, 0)));
        const Vec3 b = math::Cross(n, t);
        const Vec3 c = s.center + n * 0.02f;
        const Color col(0.08f, 0.06f, 0.22f, s.alpha);
        // A corner of the quad around the disc, in units of the radius. The same x and y go to the
        // shader as uv, so a uv length of 1 marks the disc's edge.
        auto v = [&](float x, float y) {
            return SoftVertex{c + (t * x + b * y) * s.radius, Vec2(x, y), col, 1.f};
        };
        // Two triangles sharing the diagonal from (-1,-1) to (1,1), six vertices per shadow.
        scratch_.insert(scratch_.end(), {v(-1, -1), v(1, -1), v(1, 1), v(-1, -1), v(1, 1), v(-1, 1)});
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the discs towards the viewer in the depth test, on top of the small
    // lift along the normal, which alone is too little at grazing angles or far away.
    glPolygonOffset(-1.f, -4.f);
    DrawSoft(scratch_, list);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Transparent meshes write depth and are culled like opaque ones, so trails and particles
    // behind them are hidden. They are drawn one at a time in list order, because blending depends
    // on it.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    DrawMeshes(list.transparent, list, false);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);

    scratch_.clear();
    // Trail vertices already come as triangles in world space; `across` travels in uv.x.
    for (const TrailVertex& v : list.trailTriangles)
        scratch_.push_back({v.position, Vec2(v.across, 0), v.color, 2.f});
    // Particles: camera-facing discs.
    const Mat4& view = list.camera.view;
    // The rows of the view rotation are the camera's axes in world space. glm indexes by column
    // first, so the first row is view[0][0], view[1][0], view[2][0].
    const Vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
    for (const BillboardDraw& p : list.particles) {
        // `size` is the full width: 0.4 gives corners 0.2 from the centre along each axis.
        const float h = p.size * 0.5f;
        auto v = [&](float x, float y) {
            return SoftVertex{p.position + (right * x + up * y) * h, Vec2(x, y), p.color, 0.f};
        };
        scratch_.insert(scratch_.end(), {v(-1, -1), v(1, -1), v(1, 1), v(-1, -1), v(1, 1), v(-1, 1)});
    }
    // Trails and particles go out in one call, trails first, so particles blend over them.
    DrawSoft(scratch_, list);

    // Leaves depth writes on and the depth test off for whatever draws next; blending stays
    // enabled.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace platform
