/*
 * Draws lists of items through OpenGL 3.3 or OpenGL ES 3.0, keeping GPU copies of the meshes,
 * textures and shaders it meets. BeginFrame stores the size, DrawShadowMap fills the shadow map,
 * DrawView clears and draws a camera's items, ContinueView adds to them and DrawScreen draws in
 * pixels on top. A pass calls SetFrame, then takes each item through its program, state, material
 * and mesh. GPU copies are made on first use and sent again when the resource's version changes.
 * Impl caches the GL state, so GL calls that bypass the cache must correct it.
 */
#include "engine/render/GlDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlInternal.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace Engine {

namespace {

constexpr int kShadowSize = kShadowMapSize;
// Material samplers count up from unit 0 in Build, so this unit stays the shadow map's while a
// shader has at most seven of them.
constexpr int kShadowUnit = 7;
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

// Uniforms the device fills itself; every other uniform is a material property.
enum Builtin {
    ObjectToWorld, NormalMatrix, ViewProjection, InverseViewProjection, CameraPosition, CameraRight, CameraUp,
    LightDirection, LightColor, AmbientSky, AmbientGround, SkyTop, SkyHorizon, SkyGround, ShadowMatrix,
    ShadowMap, ShadowStrength, ShadowsOn, ShadowSoft, ShadowTexel, TimeNow, ScreenSize, BuiltinCount
};
// Build pairs these with the enum by position, so a new entry needs the same place in both lists.
// Names found here are kept out of the material's uniforms.
const char* const kBuiltinNames[BuiltinCount] = {
    "_ObjectToWorld", "_NormalMatrix", "_ViewProjection", "_InverseViewProjection", "_CameraPosition",
    "_CameraRight", "_CameraUp", "_LightDirection", "_LightColor", "_AmbientSky", "_AmbientGround", "_SkyTop",
    "_SkyHorizon", "_SkyGround", "_ShadowMatrix", "_ShadowMap", "_ShadowStrength", "_ShadowsOn", "_ShadowSoft", "_ShadowTexel",
    "_Time", "_ScreenSize"};

struct GlMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    bool used = false;
};

struct GlTexture {
    GLuint texture = 0;
    bool used = false;
};

// One uniform that a material can set. Build records it after linking, so BindMaterial needs no
// name lookups; textureUnit is -1 for anything that is not a 2D sampler.
struct MaterialUniform {
    int propertyId;
    GLint location;
    GLenum type;
    GLint size;     // array length (1 for a plain uniform)
    int textureUnit;  // for samplers
};

// A linked program with a record of what was last sent to it. GL keeps uniform values per program,
// so lastMaterial, lastMaterialVersion and viewSerial tell BindMaterial and Use what can be
// skipped. A viewSerial of 0 means never, as the first SetFrame makes the device's count 1.
struct GlProgram {
    GLuint program = 0;
    bool failed = false;
    bool used = false;
    GLint builtin[BuiltinCount];
    std::vector<MaterialUniform> uniforms;
    // The INSTANCING variant of an instancing shader: its index in programs, -1 until built, -2 when it
    // does not build.
    int32_t instanced = -1;
    const Material* lastMaterial = nullptr;
    uint64_t lastMaterialVersion = 0;
    uint64_t viewSerial = 0;
};

// The values shared by the draws of one pass; SetFrame fills it and Use copies it into a program
// the first time that program draws in the pass.
struct Frame {
    Matrix4x4 viewProjection, inverseViewProjection;
    Vector3 position, right, up;
    LightingInfo lighting;
    int width = 1, height = 1;
};

void SetColor(GLint loc, Color c) {
    if (loc >= 0) Gl::Uniform4f(loc, c.r, c.g, c.b, c.a);
}
void SetVec3(GLint loc, Vector3 v) {
    if (loc >= 0) Gl::Uniform3f(loc, v.x, v.y, v.z);
}
void SetMat4(GLint loc, const Matrix4x4& m) {
    if (loc >= 0) Gl::UniformMatrix4fv(loc, 1, GL_FALSE, m.m);
}

// An item count of 0 means the whole mesh. A count larger than the mesh holds is cut down, so that
// GL does not read beyond the index buffer: 300 asked of a mesh with 120 gives 120.
GLsizei IndicesOf(const DrawItem& item, const GlMesh& g) {
    return item.indexCount ? std::min(static_cast<GLsizei>(item.indexCount), g.indexCount) : g.indexCount;
}

// The reported length counts the closing zero and is 0 when there is no log; one byte is kept even
// then so the buffer is a valid string, and the resize drops the zero.
std::string ShaderLog(GLuint shader) {
    GLint len = 0;
    Gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    Gl::GetShaderInfoLog(shader, len, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

std::string ProgramLog(GLuint program) {
    GLint len = 0;
    Gl::GetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    Gl::GetProgramInfoLog(program, len, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

}  // namespace

// The GL objects and cached state of the device. meshes, textures and programs are indexed by the
// gpuSlot of the resource. They are vectors that may grow, so a reference into one holds only
// until the next entry is added. Slots of released meshes and textures are reused through the free
// lists.
struct GlDevice::Impl {
    bool es;
    std::vector<GlMesh> meshes;
    std::vector<GlTexture> textures;
    std::vector<GlProgram> programs;
    std::vector<int32_t> freeMeshes, freeTextures;
    std::vector<float> scratch;
    std::vector<float> arrayScratch;
    std::unordered_set<std::string> reported;

    // Per-instance attributes of the instanced items of one list, uploaded once for the list.
    GLuint instanceVbo = 0;
    // Start of the array last uploaded. DrawInstances counts an item's byte offset from it, so it
    // is valid only until the next UploadInstances.
    const InstanceData* instanceBase = nullptr;
    GLuint emptyVao = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    Shader* sky = nullptr;
    Shader* shadowCaster = nullptr;
    Frame frame;
    uint64_t viewSerial = 0;
    int width = 1, height = 1;

    // Render-state cache.
    int blend = -1, zWrite = -1, zTest = -1, cull = -1;
    // The names bound now, as far as this class knows. Code that binds or deletes a program or
    // vertex array must update these, or Use and MeshOf skip a bind that is needed.
    GLuint boundProgram = 0;
    GLuint boundVao = 0;

    // insert reports whether the key was new, so a shader that fails is logged once instead of on
    // each draw.
    void ReportOnce(const std::string& key, const std::string& message) {
        if (reported.insert(key).second) Log::Error(message);
    }

    // Returns the compiled stage, or 0 with the compiler's message added to log; a failed stage is
    // deleted here, a good one belongs to the caller.
    GLuint CompileStage(const Shader& shader, bool vertex, bool instanced, std::string& log) {
        GLuint s = Gl::CreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
        std::string text = shader.StageSource(vertex, es, instanced);
        const char* src = text.c_str();
        Gl::ShaderSource(s, 1, &src, nullptr);
        Gl::CompileShader(s);
        GLint ok = 0;
        Gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            log += (vertex ? "vertex: " : "fragment: ") + ShaderLog(s);
            Gl::DeleteShader(s);
            return 0;
        }
        return s;
    }

    // Compiles and links both stages into p and finds its uniforms. On failure p.program stays 0,
    // what was created is deleted and log says which step failed. On success the new program is
    // left in use, which boundProgram records.
    bool Build(const Shader& shader, GlProgram& p, std::string& log, bool instanced = false) {
        GLuint vs = CompileStage(shader, true, instanced, log), fs = vs ? CompileStage(shader, false, instanced, log) : 0;
        if (!vs || !fs) {
            if (vs) Gl::DeleteShader(vs);
            return false;
        }
        GLuint prog = Gl::CreateProgram();
        Gl::AttachShader(prog, vs);
        Gl::AttachShader(prog, fs);
        // Attribute locations take effect at linking, so they are set before it. They match the
        // order in which MeshOf lays out a vertex. Locations 4 to 11, which DrawInstances feeds,
        // are not set here; the instanced shader text has to fix them itself.
        Gl::BindAttribLocation(prog, 0, "inPosition");
        Gl::BindAttribLocation(prog, 1, "inNormal");
        Gl::BindAttribLocation(prog, 2, "inUv");
        Gl::BindAttribLocation(prog, 3, "inColor");
        Gl::LinkProgram(prog);
        Gl::DeleteShader(vs);
        Gl::DeleteShader(fs);
        GLint ok = 0;
        Gl::GetProgramiv(prog, GL_LINK_STATUS, &ok);
        if (!ok) {
            log += "link: " + ProgramLog(prog);
            Gl::DeleteProgram(prog);
            return false;
        }
        p.program = prog;
        for (int b = 0; b < BuiltinCount; ++b) p.builtin[b] = Gl::GetUniformLocation(prog, kBuiltinNames[b]);
        GLint count = 0;
        Gl::GetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
        // Uniform1i writes to the program in use, so this one must be current before the sampler
        // units are set below.
        Gl::UseProgram(prog);
        boundProgram = prog;
        int unit = 0;
        for (GLint i = 0; i < count; ++i) {
            char name[256];
            GLsizei len = 0;
            GLint size = 0;
            GLenum type = 0;
            Gl::GetActiveUniform(prog, static_cast<GLuint>(i), sizeof(name), &len, &size, &type, name);
            std::string n(name, static_cast<size_t>(len));
            // GL names an array by its first element; without the suffix, _Weights[0] gets the
            // property id of _Weights.
            if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
            bool builtin = false;
            for (const char* b : kBuiltinNames) builtin = builtin || n == b;
            if (builtin) continue;
            MaterialUniform u{Shader::PropertyToID(n), Gl::GetUniformLocation(prog, name), type, size, -1};
            if (type == GL_SAMPLER_2D) {
                u.textureUnit = unit++;
                Gl::Uniform1i(u.location, u.textureUnit);
            }
            p.uniforms.push_back(u);
        }
        if (p.builtin[ShadowMap] >= 0) Gl::Uniform1i(p.builtin[ShadowMap], kShadowUnit);
        return true;
    }

    GlProgram& ProgramOf(const Shader& shaderIn) {
        auto& shader = const_cast<Shader&>(shaderIn);
        if (shader.gpuSlot < 0 || shader.gpuDevice != RenderModule::deviceGeneration()) {
            shader.gpuSlot = static_cast<int32_t>(programs.size());
            shader.gpuDevice = RenderModule::deviceGeneration();
            programs.emplace_back();
            GlProgram& p = programs.back();
            p.used = true;
            std::string log;
            if (!Build(shader, p, log)) {
                p.failed = true;
                ReportOnce("shader:" + shader.name(), "shader '" + shader.name() + "' does not compile as " +
                                                          (es ? "GLSL ES 3.00" : "GLSL 3.30") + ": " + log +
                                                          "; drawing its objects in their plain colour");
            }
        }
        GlProgram& p = programs[static_cast<size_t>(shader.gpuSlot)];
        if (p.failed && &shader != Shader::StandIn()) return ProgramOf(*Shader::StandIn());
        return p;
    }

    // The INSTANCING variant of an instancing shader, or null when it has none or it does not build (its
    // items then draw one object at a time).
    GlProgram* InstancedProgramOf(const Shader& shader) {
        if (!shader.renderState().instancing) return nullptr;
        // Makes sure the shader has a slot and that its plain program was tried first; a shader
        // that fails plainly gets no variant.
        ProgramOf(shader);
        if (programs[static_cast<size_t>(shader.gpuSlot)].failed) return nullptr;
        // The owner is looked up by index each time, because emplace_back may move the programs
        // and leave a reference dangling.
        if (programs[static_cast<size_t>(shader.gpuSlot)].instanced == -1) {
            const size_t slot = programs.size();
            programs.emplace_back();
            GlProgram& p = programs.back();
            p.used = true;
            std::string log;
            if (Build(shader, p, log, true)) {
                programs[static_cast<size_t>(shader.gpuSlot)].instanced = static_cast<int32_t>(slot);
            } else {
                p.failed = true;
                programs[static_cast<size_t>(shader.gpuSlot)].instanced = -2;
                ReportOnce("instanced:" + shader.name(), "shader '" + shader.name() +
                                                             "' does not compile with INSTANCING: " + log +
                                                             "; drawing its objects one at a time");
            }
        }
        GlProgram& owner = programs[static_cast<size_t>(shader.gpuSlot)];
        return owner.instanced >= 0 ? &programs[static_cast<size_t>(owner.instanced)] : nullptr;
    }

    // Uploads the instances of the list's instanced items (they lie together, in one array) at once.
    void UploadInstances(std::span<const DrawItem> items) {
        const InstanceData* first = nullptr;
        const InstanceData* last = nullptr;
        for (const DrawItem& item : items) {
            if (!item.instanceCount) continue;
            // Finds the span from the lowest to the highest instance used: items at 10 to 14 and
            // 20 to 29 give an upload of 20 records starting at 10.
            if (!first || item.instances < first) first = item.instances;
            if (!last || item.instances + item.instanceCount > last) last = item.instances + item.instanceCount;
        }
        instanceBase = first;
        if (!first) return;
        if (!instanceVbo) Gl::GenBuffers(1, &instanceVbo);
        Gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(static_cast<size_t>(last - first) * sizeof(InstanceData)),
                       first, GL_STREAM_DRAW);
    }

    // Points the bound mesh's instance attributes at the item's instances and draws them.
    void DrawInstances(const DrawItem& item, const GlMesh& g) {
        const GLsizei stride = sizeof(InstanceData);
        // GL 3.3 and ES 3.0 have no base instance for a draw, so the item's place in the buffer
        // goes into the attribute pointers. An item 10 records after instanceBase starts 10 *
        // sizeof(InstanceData) bytes in.
        const size_t base = static_cast<size_t>(item.instances - instanceBase) * sizeof(InstanceData);
        Gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        struct Attribute {
            GLuint location;
            GLint size;
            size_t offset;
        };
        // A matrix attribute takes one location per column: four for objectToWorld, three for the
        // normal matrix. The pointers are stored in the bound vertex array, so MeshOf must have
        // bound this mesh's first.
        const Attribute attributes[] = {
            {4, 4, offsetof(InstanceData, objectToWorld)},
            {5, 4, offsetof(InstanceData, objectToWorld) + 4 * sizeof(float)},
            {6, 4, offsetof(InstanceData, objectToWorld) + 8 * sizeof(float)},
            {7, 4, offsetof(InstanceData, objectToWorld) + 12 * sizeof(float)},
            {8, 3, offsetof(InstanceData, normalMatrix)},
            {9, 3, offsetof(InstanceData, normalMatrix) + 3 * sizeof(float)},
            {10, 3, offsetof(InstanceData, normalMatrix) + 6 * sizeof(float)},
            {11, 4, offsetof(InstanceData, color)},
        };
        for (const Attribute& a : attributes) {
            Gl::EnableVertexAttribArray(a.location);
            Gl::VertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(base + a.offset));
            // Divisor 1 steps the attribute once per instance instead of once per vertex.
            Gl::VertexAttribDivisor(a.location, 1);
        }
        Gl::DrawElementsInstanced(GL_TRIANGLES, IndicesOf(item, g), GL_UNSIGNED_INT, nullptr,
                                  static_cast<GLsizei>(item.instanceCount));
        // Plain draws of the mesh read none of these.
        for (const Attribute& a : attributes) Gl::DisableVertexAttribArray(a.location);
    }

    // Returns the GL texture of a Texture2D and leaves it bound to the active unit, so the caller
    // selects the unit first. Pixels, filter and wrap mode are sent together, when the texture's
    // version differs from the one last sent.
    GLuint TextureOf(const Texture2D& texIn) {
        auto& tex = const_cast<Texture2D&>(texIn);
        if (tex.gpuSlot < 0 || tex.gpuDevice != RenderModule::deviceGeneration()) {
            int32_t slot;
            if (!freeTextures.empty()) {
                slot = freeTextures.back();
                freeTextures.pop_back();
            } else {
                slot = static_cast<int32_t>(textures.size());
                textures.emplace_back();
            }
            GlTexture& t = textures[static_cast<size_t>(slot)];
            t.used = true;
            Gl::GenTextures(1, &t.texture);
            tex.gpuSlot = slot;
            tex.gpuDevice = RenderModule::deviceGeneration();
            tex.gpuVersion = 0;
        }
        GlTexture& t = textures[static_cast<size_t>(tex.gpuSlot)];
        Gl::BindTexture(GL_TEXTURE_2D, t.texture);
        if (tex.gpuVersion != tex.version()) {
            tex.gpuVersion = tex.version();
            bool alpha = tex.format() == TextureFormat::Alpha8;
            // Rows are packed without padding. By default GL takes rows to start at multiples of
            // four bytes, and an Alpha8 texture 5 wide would be read as 8 bytes a row.
            Gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            Gl::TexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, tex.width(), tex.height(), 0,
                           alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, tex.pixels().data());
            GLint filter = tex.filterLinear ? GL_LINEAR : GL_NEAREST;
            GLint wrap = tex.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            // GL's default minifying filter needs mipmaps, and only level 0 is uploaded here; with
            // that default the texture would be incomplete.
            Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            if (alpha) {
                // Read as (1, 1, 1, a): text and masks tint by the vertex and material colour.
                Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
                Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
                Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
                Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
            }
        }
        return t.texture;
    }

    // Returns the GL mesh with its vertex array bound and its data up to date; the draw calls rely
    // on that binding. Creation records the attribute layout once in the vertex array, and data is
    // sent when the mesh's version differs from the one last sent.
    GlMesh& MeshOf(const Mesh& meshIn) {
        auto& mesh = const_cast<Mesh&>(meshIn);
        if (mesh.gpuSlot < 0 || mesh.gpuDevice != RenderModule::deviceGeneration()) {
            int32_t slot;
            if (!freeMeshes.empty()) {
                slot = freeMeshes.back();
                freeMeshes.pop_back();
            } else {
                slot = static_cast<int32_t>(meshes.size());
                meshes.emplace_back();
            }
            GlMesh& g = meshes[static_cast<size_t>(slot)];
            g.used = true;
            Gl::GenVertexArrays(1, &g.vao);
            Gl::GenBuffers(1, &g.vbo);
            Gl::GenBuffers(1, &g.ebo);
            Gl::BindVertexArray(g.vao);
            boundVao = g.vao;
            Gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
            // The index buffer binding is part of the vertex array, so it comes after
            // BindVertexArray and returns with each later bind. The array buffer binding is not;
            // each VertexAttribPointer notes it instead.
            Gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
            const GLsizei stride = kFloatsPerVertex * sizeof(float);
            const GLint sizes[4] = {3, 3, 2, 4};
            size_t offset = 0;
            // The four attributes lie one after another, at float offsets 0, 3, 6 and 8 of the 12
            // in a vertex.
            for (GLuint a = 0; a < 4; ++a) {
                Gl::EnableVertexAttribArray(a);
                Gl::VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                        reinterpret_cast<const void*>(offset * sizeof(float)));
                offset += static_cast<size_t>(sizes[a]);
            }
            mesh.gpuSlot = slot;
            mesh.gpuDevice = RenderModule::deviceGeneration();
            mesh.gpuVersion = 0;
        }
        GlMesh& g = meshes[static_cast<size_t>(mesh.gpuSlot)];
        if (boundVao != g.vao) {
            Gl::BindVertexArray(g.vao);
            boundVao = g.vao;
        }
        if (mesh.gpuVersion != mesh.version()) {
            mesh.gpuVersion = mesh.version();
            const auto& v = mesh.vertices();
            const auto& n = mesh.normals();
            const auto& uv = mesh.uv();
            const auto& c = mesh.colors();
            scratch.resize(v.size() * kFloatsPerVertex);
            for (size_t i = 0; i < v.size(); ++i) {
                float* o = &scratch[i * kFloatsPerVertex];
                // Streams shorter than the positions are filled up with these defaults, so the
                // vertex layout is the same for a mesh without normals, uv or colours.
                Vector3 nn = i < n.size() ? n[i] : Vector3::up();
                Vector2 tt = i < uv.size() ? uv[i] : Vector2::zero();
                Color cc = i < c.size() ? c[i] : Color::white();
                o[0] = v[i].x; o[1] = v[i].y; o[2] = v[i].z;
                o[3] = nn.x; o[4] = nn.y; o[5] = nn.z;
                o[6] = tt.x; o[7] = tt.y;
                o[8] = cc.r; o[9] = cc.g; o[10] = cc.b; o[11] = cc.a;
            }
            Gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
            Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                           GL_DYNAMIC_DRAW);
            const auto& t = mesh.triangles();
            // Goes into this mesh's index buffer because its vertex array is bound by now.
            Gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(t.size() * sizeof(uint32_t)), t.data(),
                           GL_DYNAMIC_DRAW);
            g.indexCount = static_cast<GLsizei>(t.size());
        }
        return g;
    }

    // Sends only the states that differ from the cached ones; -1, the starting value, matches
    // none, so the first call sets them all. For screen drawing, depth test, depth writes and
    // culling are off whatever the shader asks, so items cover each other in list order.
    void ApplyState(const RenderState& s, bool screen) {
        int b = static_cast<int>(s.blend);
        if (b != blend) {
            blend = b;
            if (s.blend == BlendMode::Opaque) {
                Gl::Disable(GL_BLEND);
            } else {
                Gl::Enable(GL_BLEND);
                // Colour mixes by source alpha, while the alpha channel adds up coverage: 0.5
                // drawn over 0.5 leaves 0.5 + 0.5 * 0.5 = 0.75. The other mode adds colour and
                // leaves the target's alpha alone.
                if (s.blend == BlendMode::Alpha) Gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                else Gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            }
        }
        int zw = s.zWrite && !screen ? 1 : 0;
        if (zw != zWrite) {
            zWrite = zw;
            Gl::DepthMask(zw ? GL_TRUE : GL_FALSE);
        }
        int zt = s.zTest && !screen ? 1 : 0;
        if (zt != zTest) {
            zTest = zt;
            if (zt) Gl::Enable(GL_DEPTH_TEST);
            else Gl::Disable(GL_DEPTH_TEST);
        }
        int c = screen ? static_cast<int>(CullMode::Off) : static_cast<int>(s.cull);
        if (c != cull) {
            cull = c;
            if (c == static_cast<int>(CullMode::Off)) {
                Gl::Disable(GL_CULL_FACE);
            } else {
                Gl::Enable(GL_CULL_FACE);
                Gl::CullFace(c == static_cast<int>(CullMode::Back) ? GL_BACK : GL_FRONT);
            }
        }
    }

    // Makes the program current and, the first time after a SetFrame, sends it the frame's
    // uniforms. It has to run before BindMaterial and the per-object uniforms, as those write to
    // the current program.
    void Use(GlProgram& p) {
        if (boundProgram != p.program) {
            Gl::UseProgram(p.program);
            boundProgram = p.program;
        }
        if (p.viewSerial != viewSerial) {
            p.viewSerial = viewSerial;
            const LightingInfo& l = frame.lighting;
            SetMat4(p.builtin[ViewProjection], frame.viewProjection);
            SetMat4(p.builtin[InverseViewProjection], frame.inverseViewProjection);
            SetVec3(p.builtin[CameraPosition], frame.position);
            SetVec3(p.builtin[CameraRight], frame.right);
            SetVec3(p.builtin[CameraUp], frame.up);
            // Without a sun the light is black, but its direction stays a unit vector that shaders
            // can go on using.
            SetVec3(p.builtin[LightDirection], l.hasSun ? l.toSun : Vector3::up());
            SetColor(p.builtin[LightColor], l.hasSun ? l.sunColor : Color::black());
            SetColor(p.builtin[AmbientSky], l.ambientSky);
            SetColor(p.builtin[AmbientGround], l.ambientGround);
            SetColor(p.builtin[SkyTop], l.skyTop);
            SetColor(p.builtin[SkyHorizon], l.skyHorizon);
            SetColor(p.builtin[SkyGround], l.skyGround);
            SetMat4(p.builtin[ShadowMatrix], l.shadowViewProjection);
            if (p.builtin[ShadowStrength] >= 0) Gl::Uniform1f(p.builtin[ShadowStrength], l.shadowStrength);
            if (p.builtin[ShadowsOn] >= 0) Gl::Uniform1f(p.builtin[ShadowsOn], l.shadows ? 1.0f : 0.0f);
            if (p.builtin[ShadowSoft] >= 0) Gl::Uniform1f(p.builtin[ShadowSoft], l.softShadows ? 1.0f : 0.0f);
            if (p.builtin[ShadowTexel] >= 0) Gl::Uniform1f(p.builtin[ShadowTexel], 1.0f / kShadowSize);
            if (p.builtin[TimeNow] >= 0) Gl::Uniform1f(p.builtin[TimeNow], l.time);
            if (p.builtin[ScreenSize] >= 0)
                Gl::Uniform2f(p.builtin[ScreenSize], static_cast<float>(frame.width), static_cast<float>(frame.height));
        }
    }

    const Material::Property* FindProperty(const Material& m, int id) {
        for (const auto& prop : m.properties())
            if (prop.id == id) return &prop;
        return nullptr;
    }

    // Every material uniform of the program gets the material's value, or its default when the material
    // has none, so that nothing leaks over from the material drawn before.
    void BindMaterial(GlProgram& p, const Material& m) {
        // True when the program still holds this material's values, so plain uniforms can be
        // skipped. Textures are bound regardless, since the units are shared by all programs and
        // another draw may have changed them.
        bool same = p.lastMaterial == &m && p.lastMaterialVersion == m.version();
        for (const MaterialUniform& u : p.uniforms) {
            const Material::Property* prop = FindProperty(m, u.propertyId);
            if (u.textureUnit >= 0) {
                const Texture2D* tex = prop && prop->texture ? prop->texture : &Texture2D::white();
                Gl::ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.textureUnit));
                TextureOf(*tex);
                continue;
            }
            if (same) continue;
            // Numbers convert between kinds: an Int 3 reaches a float uniform as 3.0, and a Float
            // 2.9 reaches an int uniform as 2. Uniforms the material lacks get 0 or the clear
            // colour.
            float f = prop ? (prop->kind == MaterialPropertyKind::Int ? static_cast<float>(prop->i) : prop->f) : 0.0f;
            int i = prop ? (prop->kind == MaterialPropertyKind::Float ? static_cast<int>(prop->f) : prop->i) : 0;
            Color c = prop && prop->kind == MaterialPropertyKind::Color ? prop->c : Color::clear();
            bool isArray = prop && prop->kind == MaterialPropertyKind::FloatArray;
            switch (u.type) {
                case GL_FLOAT:
                    if (u.size > 1 || isArray) {
                        // The whole uniform array is sent, with zeros behind a shorter property
                        // and a longer one cut off, so no values of an earlier material remain.
                        arrayScratch.assign(static_cast<size_t>(u.size), 0.0f);
                        if (isArray)
                            std::copy_n(prop->array.begin(), std::min(prop->array.size(), arrayScratch.size()),
                                        arrayScratch.begin());
                        Gl::Uniform1fv(u.location, u.size, arrayScratch.data());
                    } else {
                        Gl::Uniform1f(u.location, f);
                    }
                    break;
                case GL_INT:
                case GL_BOOL: Gl::Uniform1i(u.location, i); break;
                case GL_FLOAT_VEC4:
                    if (u.size > 1 || isArray) {
                        // A float array packed four to a vector (GLES keeps fragment uniforms few).
                        arrayScratch.assign(static_cast<size_t>(u.size) * 4, 0.0f);
                        if (isArray)
                            std::copy_n(prop->array.begin(), std::min(prop->array.size(), arrayScratch.size()),
                                        arrayScratch.begin());
                        // Three vectors hold 12 floats: a property of 10 fills them up to index 9
                        // and leaves the last two 0.
                        Gl::Uniform4fv(u.location, u.size, arrayScratch.data());
                    } else {
                        Gl::Uniform4f(u.location, c.r, c.g, c.b, c.a);
                    }
                    break;
                case GL_FLOAT_VEC3: Gl::Uniform3f(u.location, c.r, c.g, c.b); break;
                default: break;
            }
        }
        p.lastMaterial = &m;
        p.lastMaterialVersion = m.version();
    }

    void Draw(const DrawItem& item, bool screen) {
        const Material& m = *item.material;
        if (item.instanceCount) {
            if (GlProgram* instanced = InstancedProgramOf(*m.shader())) {
                ApplyState(m.shader()->renderState(), screen);
                Use(*instanced);
                BindMaterial(*instanced, m);
                DrawInstances(item, MeshOf(*item.mesh));
                return;
            }
            DrawOneByOne(item, screen);
            return;
        }
        GlProgram& p = ProgramOf(*m.shader());
        ApplyState(m.shader()->renderState(), screen);
        Use(p);
        BindMaterial(p, m);
        SetMat4(p.builtin[ObjectToWorld], item.objectToWorld);
        if (p.builtin[NormalMatrix] >= 0) {
            // The inverse transpose keeps normals at right angles to surfaces under uneven scale:
            // scaling by (2, 1, 1) halves a normal's x. Elements 0-2, 4-6 and 8-10 are the three
            // columns of its 3x3 part. It is worked out only if the program uses it.
            Matrix4x4 n = item.objectToWorld.inverse().transpose();
            float n3[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
            Gl::UniformMatrix3fv(p.builtin[NormalMatrix], 1, GL_FALSE, n3);
        }
        GlMesh& g = MeshOf(*item.mesh);
        Gl::DrawElements(GL_TRIANGLES, IndicesOf(item, g), GL_UNSIGNED_INT, nullptr);
    }

    // An instanced item without an instanced program: each instance drawn plainly in its colour.
    void DrawOneByOne(const DrawItem& item, bool screen) {
        const Material& m = *item.material;
        GlProgram& p = ProgramOf(*m.shader());
        ApplyState(m.shader()->renderState(), screen);
        Use(p);
        BindMaterial(p, m);
        // The material's colour uniform is found once and then overwritten for each instance; a
        // program without it leaves -1, which SetColor skips.
        GLint colour = -1;
        for (const MaterialUniform& u : p.uniforms)
            if (u.propertyId == Material::ColorId() && u.type == GL_FLOAT_VEC4) colour = u.location;
        GlMesh& g = MeshOf(*item.mesh);
        for (uint32_t k = 0; k < item.instanceCount; ++k) {
            const InstanceData& d = item.instances[k];
            SetMat4(p.builtin[ObjectToWorld], d.objectToWorld);
            if (p.builtin[NormalMatrix] >= 0) Gl::UniformMatrix3fv(p.builtin[NormalMatrix], 1, GL_FALSE, d.normalMatrix);
            SetColor(colour, d.color);
            Gl::DrawElements(GL_TRIANGLES, IndicesOf(item, g), GL_UNSIGNED_INT, nullptr);
        }
        // The colour uniform no longer holds the material's.
        p.lastMaterial = nullptr;
    }

    // Starts a pass: stores what its draws share and raises viewSerial, so each program gets the
    // new values at its next Use. width and height are those of the last BeginFrame, also during
    // the shadow pass.
    void SetFrame(const Matrix4x4& vp, Vector3 pos, Vector3 right, Vector3 up, const LightingInfo& l) {
        frame.viewProjection = vp;
        frame.inverseViewProjection = vp.inverse();
        frame.position = pos;
        frame.right = right;
        frame.up = up;
        frame.lighting = l;
        frame.width = width;
        frame.height = height;
        ++viewSerial;
    }
};

// Needs a current GL context. It makes the shadow map and its framebuffer, sets the winding that
// holds from then on, and looks up the two shaders the device itself draws with.
GlDevice::GlDevice(bool es) : impl_(std::make_unique<Impl>()) {
    impl_->es = es;
    Gl::GenVertexArrays(1, &impl_->emptyVao);
    // The shadow map exists from the start so that shaders always have a depth texture bound.
    Gl::GenTextures(1, &impl_->shadowTexture);
    Gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    Gl::BindTexture(GL_TEXTURE_2D, impl_->shadowTexture);
    Gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a sample tells whether the shader's depth is at most the stored one, and
    // linear filtering can blend the results of neighbouring texels.
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    Gl::GenFramebuffers(1, &impl_->shadowFbo);
    Gl::BindFramebuffer(GL_FRAMEBUFFER, impl_->shadowFbo);
    Gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, impl_->shadowTexture, 0);
    // The framebuffer has depth only; in desktop GL 3.3 it would count as incomplete with a colour
    // buffer still selected.
    GLenum none = GL_NONE;
    Gl::DrawBuffers(1, &none);
    Gl::ReadBuffer(GL_NONE);
    if (Gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("the shadow map cannot be drawn on this device; shadows are off");
        Gl::DeleteFramebuffers(1, &impl_->shadowFbo);
        // 0 makes DrawShadowMap return at once; the texture itself stays for the shaders to
        // sample.
        impl_->shadowFbo = 0;
    }
    Gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    Gl::ActiveTexture(GL_TEXTURE0);
    // Triangles whose corners run clockwise on the screen are front faces, so CullMode::Back drops
    // the others.
    Gl::FrontFace(GL_CW);
    impl_->sky = Shader::Find("Sky");
    impl_->shadowCaster = Shader::Find("ShadowCaster");
}

// Deletes GL objects, so the context still has to be current. Released slots were reset to unused
// and are passed over.
GlDevice::~GlDevice() {
    Impl& d = *impl_;
    for (GlMesh& g : d.meshes)
        if (g.used) {
            Gl::DeleteVertexArrays(1, &g.vao);
            Gl::DeleteBuffers(1, &g.vbo);
            Gl::DeleteBuffers(1, &g.ebo);
        }
    for (GlTexture& t : d.textures)
        if (t.used) Gl::DeleteTextures(1, &t.texture);
    for (GlProgram& p : d.programs)
        if (p.program) Gl::DeleteProgram(p.program);
    if (d.instanceVbo) Gl::DeleteBuffers(1, &d.instanceVbo);
    if (d.shadowFbo) Gl::DeleteFramebuffers(1, &d.shadowFbo);
    Gl::DeleteTextures(1, &d.shadowTexture);
    Gl::DeleteVertexArrays(1, &d.emptyVao);
}

std::string GlDevice::versionString() const {
    const GLubyte* s = Gl::GetString(GL_VERSION);
    return s ? reinterpret_cast<const char*>(s) : "";
}

std::string GlDevice::rendererString() const {
    const GLubyte* s = Gl::GetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "";
}

GraphicsInfo GlDevice::graphicsInfo() const {
    GraphicsInfo info;
    auto text = [](GLenum name) {
        const GLubyte* s = Gl::GetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    info.deviceName = text(GL_RENDERER);
    info.deviceVendor = text(GL_VENDOR);
    info.deviceVersion = text(GL_VERSION);
    info.deviceType = info.deviceVersion.find("OpenGL ES") != std::string::npos ? "OpenGL ES 3.0" : "OpenGL 3.3";
    // Only NVIDIA (GL_NVX_gpu_memory_info, kilobytes) and AMD (GL_ATI_meminfo, kilobytes free) tell; others
    // answer with an error, taken back here, and report 0.
    while (Gl::GetError() != GL_NO_ERROR) {
    }
    // Four values, because the ATI query writes four; only the first is used.
    GLint kb[4] = {0, 0, 0, 0};
    Gl::GetIntegerv(0x9047 /* GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX */, kb);
    if (Gl::GetError() != GL_NO_ERROR || kb[0] <= 0) {
        kb[0] = 0;
        Gl::GetIntegerv(0x87FC /* TEXTURE_FREE_MEMORY_ATI */, kb);
        if (Gl::GetError() != GL_NO_ERROR || kb[0] <= 0) kb[0] = 0;
    }
    // Kilobytes to megabytes: 8388608 becomes 8192.
    info.memorySize = kb[0] / 1024;
    info.multiThreaded = false;
    info.shaderLevel = 30;
    return info;
}

// Tries a shader without keeping the result: the programs are deleted again and none enters the
// programs list. For an instancing shader both variants have to build; log gets the message of the
// one that failed.
bool GlDevice::Compile(const Shader& shader, std::string& log) {
    GlProgram p;
    if (!impl_->Build(shader, p, log)) return false;
    Gl::DeleteProgram(p.program);
    if (shader.renderState().instancing) {
        GlProgram instanced;
        std::string more;
        if (!impl_->Build(shader, instanced, more, true)) {
            log += "with INSTANCING: " + more;
            Gl::UseProgram(0);
            impl_->boundProgram = 0;
            return false;
        }
        Gl::DeleteProgram(instanced.program);
    }
    // Build left the deleted program in use. Letting go of it frees it, and clearing boundProgram
    // keeps a later program that gets the same name from being taken as bound already.
    Gl::UseProgram(0);
    impl_->boundProgram = 0;
    return true;
}

// Comes before the passes: SetFrame, DrawShadowMap and ReadPixels use the size stored here.
void GlDevice::BeginFrame(int width, int height) {
    Impl& d = *impl_;
    d.width = width;
    d.height = height;
    Gl::Viewport(0, 0, width, height);
}

// Draws the casters' depth through the light's matrix with the shadowCaster shader, leaving their
// materials aside. It ends with the default framebuffer and the full viewport set again, ready for
// DrawView.
void GlDevice::DrawShadowMap(const LightingInfo& lighting, std::span<const DrawItem> casters) {
    Impl& d = *impl_;
    if (!d.shadowFbo) return;
    Gl::BindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
    Gl::Viewport(0, 0, kShadowSize, kShadowSize);
    // Clear obeys the depth mask, so the cached value is dropped to make ApplyState set the mask
    // again before it.
    d.zWrite = -1;
    RenderState state;
    state.cull = CullMode::Off;
    d.ApplyState(state, false);
    Gl::Clear(GL_DEPTH_BUFFER_BIT);
    Gl::Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth back, more on steep slopes, so that lit surfaces are less prone to
    // shadow themselves through rounding.
    Gl::PolygonOffset(2.0f, 4.0f);
    d.SetFrame(lighting.shadowViewProjection, Vector3::zero(), Vector3::right(), Vector3::up(), lighting);
    // The variant first: building it may move the programs.
    GlProgram* instanced = d.InstancedProgramOf(*d.shadowCaster);
    GlProgram& p = d.ProgramOf(*d.shadowCaster);
    d.UploadInstances(casters);
    for (const DrawItem& item : casters) {
        if (item.instanceCount && instanced) {
            d.Use(*instanced);
            d.DrawInstances(item, d.MeshOf(*item.mesh));
            continue;
        }
        d.Use(p);
        GlMesh& g = d.MeshOf(*item.mesh);
        // A plain item has instanceCount 0 and is drawn once with its own matrix; an instanced
        // item without a variant is drawn once per instance.
        for (uint32_t k = 0; k < std::max<uint32_t>(item.instanceCount, 1); ++k) {
            SetMat4(p.builtin[ObjectToWorld], item.instanceCount ? item.instances[k].objectToWorld : item.objectToWorld);
            Gl::DrawElements(GL_TRIANGLES, IndicesOf(item, g), GL_UNSIGNED_INT, nullptr);
        }
    }
    Gl::Disable(GL_POLYGON_OFFSET_FILL);
    Gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    Gl::Viewport(0, 0, d.width, d.height);
}

// Clears as the camera asks, then draws the items in the order given. The shadow map is sampled
// from its own unit, so DrawShadowMap has to come first when this view shows shadows.
void GlDevice::DrawView(const ViewInfo& view, const LightingInfo& lighting, std::span<const DrawItem> items) {
    Impl& d = *impl_;
    d.SetFrame(view.viewProjection, view.position, view.right, view.up, lighting);
    Gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    Gl::BindTexture(GL_TEXTURE_2D, d.shadowTexture);
    // Clearing writes depth only while the depth mask is on.
    d.zWrite = 1;
    Gl::DepthMask(GL_TRUE);
    Gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (view.clearFlags) {
        case CameraClearFlags::SolidColor: {
            Color c = view.backgroundColor;
            Gl::ClearColor(c.r, c.g, c.b, c.a);
            Gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Skybox: {
            Gl::Clear(GL_DEPTH_BUFFER_BIT);
            RenderState state;
            state.zWrite = false;
            state.zTest = false;
            state.cull = CullMode::Off;
            d.ApplyState(state, false);
            GlProgram& p = d.ProgramOf(*d.sky);
            d.Use(p);
            Gl::BindVertexArray(d.emptyVao);
            d.boundVao = d.emptyVao;
            // The empty vertex array supplies no attributes, so the shader has to work out the
            // three corners from the vertex number.
            Gl::DrawArrays(GL_TRIANGLES, 0, 3);
            break;
        }
        case CameraClearFlags::Depth: Gl::Clear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    d.UploadInstances(items);
    for (const DrawItem& item : items) d.Draw(item, false);
}

// Draws more items into the view DrawView began, with its frame uniforms and without clearing.
// DrawShadowMap or DrawScreen in between would have replaced the frame.
void GlDevice::ContinueView(std::span<const DrawItem> items) {
    impl_->UploadInstances(items);
    for (const DrawItem& item : items) impl_->Draw(item, false);
}

void GlDevice::DrawScreen(std::span<const DrawItem> items, int width, int height) {
    Impl& d = *impl_;
    // One unit is one pixel, counted from the bottom-left corner.
    Matrix4x4 ortho = Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
    d.UploadInstances(items);
    d.SetFrame(ortho, Vector3::zero(), Vector3::right(), Vector3::up(), LightingInfo{});
    bool scissor = false;
    for (const DrawItem& item : items) {
        // The scissor test is switched only when an item's clipping differs from the last one's.
        // It is off again at the end, since it would also limit later clears.
        if (item.clipped != scissor) {
            scissor = item.clipped;
            if (scissor) Gl::Enable(GL_SCISSOR_TEST);
            else Gl::Disable(GL_SCISSOR_TEST);
        }
        // GL rejects a negative size and would keep the earlier rectangle; a size of 0 draws
        // nothing.
        if (scissor) Gl::Scissor(item.clip.x, item.clip.y, std::max(item.clip.width, 0), std::max(item.clip.height, 0));
        d.Draw(item, true);
    }
    if (scissor) Gl::Disable(GL_SCISSOR_TEST);
}

void GlDevice::EndFrame() {}

void GlDevice::Finish() { Gl::Finish(); }

bool GlDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    Impl& d = *impl_;
    width = d.width;
    height = d.height;
    size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    Gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    Gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run from the bottom up; pictures from the top down.
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in; with a height of 3, rows 0 and 2 change places and the
    // middle one stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return Gl::GetError() == GL_NO_ERROR;
}

// Frees the GL objects of a mesh or texture and offers its slot for reuse. The slot becomes -1, so
// MeshOf or TextureOf creates it afresh if it is drawn again. A resource with a negative slot is
// left alone.
void GlDevice::Release(GpuResource& res) {
    Impl& d = *impl_;
    if (res.gpuSlot < 0) return;
    size_t slot = static_cast<size_t>(res.gpuSlot);
    if (dynamic_cast<Mesh*>(&res) && slot < d.meshes.size()) {
        GlMesh& g = d.meshes[slot];
        // GL may hand the deleted name out again; a stale boundVao would then make MeshOf skip a
        // bind that is needed.
        if (d.boundVao == g.vao) {
            Gl::BindVertexArray(0);
            d.boundVao = 0;
        }
        Gl::DeleteVertexArrays(1, &g.vao);
        Gl::DeleteBuffers(1, &g.vbo);
        Gl::DeleteBuffers(1, &g.ebo);
        g = GlMesh{};
        d.freeMeshes.push_back(res.gpuSlot);
    } else if (dynamic_cast<Texture2D*>(&res) && slot < d.textures.size()) {
        GlTexture& t = d.textures[slot];
        Gl::DeleteTextures(1, &t.texture);
        t = GlTexture{};
        d.freeTextures.push_back(res.gpuSlot);
    }
    res.gpuSlot = -1;
}

}  // namespace Engine
