#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/GpuResource.h"

namespace Engine {

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Front, Off };

// Drawing order queues: opaque geometry draws front to back before transparent geometry, which draws back
// to front.
struct RenderQueue {
    static constexpr int Background = 1000;
    static constexpr int Geometry = 2000;
    static constexpr int Transparent = 3000;
    static constexpr int Overlay = 4000;
};

// How a shader's geometry meets what is already drawn. A shader file states it in a comment line such as
// "// render: queue=transparent blend=alpha zwrite=off cull=off instancing=on".
struct RenderState {
    int queue = RenderQueue::Geometry;
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    bool zTest = true;
    CullMode cull = CullMode::Back;
    // "instancing=on": the shader also compiles with INSTANCING defined, reading each instance's placement
    // (OBJECT_TO_WORLD, NORMAL_MATRIX) and main colour (MAIN_COLOR) from per-instance attributes
    // (lib/Instancing.glsl), so that many objects of one mesh and material draw at once.
    bool instancing = false;
    // "batching=on": the main colour only multiplies the vertex colour and the object's placement only
    // places its vertices, so static objects may be merged into one world-space mesh, colours baked in.
    bool batching = false;
};

// A GPU program: one GLSL file under assets/shaders holding both stages (VERTEX or FRAGMENT is defined
// when each is compiled). Files carry no version line: the device puts "#version 330 core" or
// "#version 300 es" in front, so one source serves desktops and phones. `#include "lib/File.glsl"` pulls
// in a file, the path relative to the shaders folder. Shaders live for the whole process.
class Shader : public Asset, public GpuResource {
public:
    // The shader of shaders/<name>.glsl, read once. A name with no readable file is reported once and gets a
    // stand-in that draws its colour unlit (loaded() false), so the scene still draws.
    static Shader* Find(const std::string& name);
    // What a shader that cannot be read or compiled draws with: its material's colour, unlit.
    static Shader* StandIn();
    // A shader from source text (tests, code-made effects); not cached under any name.
    static Shader* FromSource(const std::string& name, const std::string& source);

    // Process-wide property ids: the same name gives the same id in every shader and material.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    // The source after includes, without a version line.
    const std::string& source() const { return source_; }
    bool loaded() const { return loaded_; }
    // Whether the source declares a uniform of this name (arrays by their bare name).
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }
    const RenderState& renderState() const { return state_; }

    // The source of one stage as the device compiles it: a version line for GLSL 3.30 (es false) or
    // GLSL ES 3.00 (es true), the stage's define, then the source.
    // instanced: the INSTANCING variant (only for shaders whose render line turns instancing on).
    std::string StageSource(bool vertexStage, bool es, bool instanced = false) const;

    Shader(std::string name, std::string source, bool loaded);

private:
    void Parse();
    std::string source_;
    bool loaded_ = false;
    std::vector<int> declared_;
    RenderState state_;
};

}  // namespace Engine
