#include "engine/render/Shader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "engine/core/AssetRoot.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// The unique_ptrs keep each Shader at a fixed address while the containers grow, so the raw
// pointers handed out stay valid. The index of a string in names is its property id, so entries
// may only be appended.
struct ShaderStore {
    std::unordered_map<std::string, std::unique_ptr<Shader>> byName;
    std::vector<std::unique_ptr<Shader>> anonymous;
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};

ShaderStore& Store() {
    static ShaderStore s;
    return s;
}

// Drawn when a shader file is missing: the material's colour, unlit, so the object still shows.
const char* kStandIn = R"(// render: queue=geometry
uniform mat4 _ObjectToWorld;
uniform mat4 _ViewProjection;
uniform vec4 _Color;
#ifdef VERTEX
layout(location = 0) in vec3 inPosition;
void main() { gl_Position = _ViewProjection * (_ObjectToWorld * vec4(inPosition, 1.0)); }
#endif
#ifdef FRAGMENT
layout(location = 0) out vec4 fragColor;
void main() { fragColor = _Color; }
#endif
)";

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Replaces `#include "X"` lines with the file X of the shaders folder.
bool ExpandIncludes(const std::string& folder, const std::string& text, std::string& out, std::string& error,
                    int depth) {
    // The shader itself is depth 0, so eight levels of includes pass and the ninth fails. A file
    // that includes itself ends here instead of recursing without end.
    if (depth > 8) {
        error = "includes nest deeper than 8 (does a file include itself?)";
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t p = line.find_first_not_of(" \t");
        if (p != std::string::npos && line.compare(p, 8, "#include") == 0) {
            // For #include "common.glsl" the quotes are at a = 9 and b = 21, so the name is the 11
            // characters from 10. A missing first quote carries npos into b, so one test covers
            // both.
            size_t a = line.find('"', p), b = a == std::string::npos ? a : line.find('"', a + 1);
            if (b == std::string::npos) {
                error = "bad include line '" + line + "'";
                return false;
            }
            std::string file = line.substr(a + 1, b - a - 1), body;
            if (!ReadFile(folder + "/" + file, body)) {
                error = "cannot read included " + folder + "/" + file;
                return false;
            }
            // Appends to the same out, which puts the included text where its line stood. Names
            // are looked up in the shaders folder at every depth, not beside the including file.
            if (!ExpandIncludes(folder, body, out, error, depth + 1)) return false;
            continue;
        }
        out += line;
        out += '\n';
    }
    return true;
}

// Splits text into runs of letters, digits and underscores and single punctuation characters,
// dropping whitespace: "vec4 _Tint[2];" gives vec4, _Tint, [, 2, ] and ;.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) out.push_back(cur);
        cur.clear();
    };
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            cur += c;
        } else {
            flush();
            if (!std::isspace(static_cast<unsigned char>(c))) out.emplace_back(1, c);
        }
    }
    flush();
    return out;
}

}  // namespace

Shader::Shader(std::string name, std::string source, bool loaded) : source_(std::move(source)), loaded_(loaded) {
    SetName(std::move(name));
    Parse();
}

Shader* Shader::Find(const std::string& name) {
    auto& store = Store();
    if (auto it = store.byName.find(name); it != store.byName.end()) return it->second.get();
    std::string relative = "shaders/" + name + ".glsl";
    std::string path = AssetRoot::Resolve(relative), raw, expanded, error;
    // A shader is named by its file's stem: a name with a folder in it would read from anywhere.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-';
    });
    bool ok = plain && ReadFile(path, raw);
    if (!plain) error = "not a shader name (letters, digits, _ and - only)";
    else if (!ok) error = "cannot read " + path;
    std::string folder = path.substr(0, path.find_last_of('/'));
    if (ok) ok = ExpandIncludes(folder, raw, expanded, error, 0);
    if (!ok) Log::Error("shader '" + name + "': " + error + "; drawing its objects in their plain colour");
    auto shader = std::make_unique<Shader>(name, ok ? expanded : std::string(kStandIn), ok);
    shader->SetPath(relative);
    Shader* raw_ = shader.get();
    store.byName.emplace(name, std::move(shader));
    return raw_;
}

Shader* Shader::StandIn() {
    static Shader* s = FromSource("StandIn", kStandIn);
    return s;
}

Shader* Shader::FromSource(const std::string& name, const std::string& source) {
    // Kept out of byName: Find does not return these, and each call makes a new shader even for a
    // repeated name.
    Store().anonymous.push_back(std::make_unique<Shader>(name, source, true));
    return Store().anonymous.back().get();
}

int Shader::PropertyToID(std::string_view name) {
    auto& s = Store();
    std::string key(name);
    if (auto it = s.ids.find(key); it != s.ids.end()) return it->second;
    // Ids count up from 0 in order of first use: the third distinct name gets 2 and keeps it.
    int id = static_cast<int>(s.names.size());
    s.names.push_back(key);
    s.ids.emplace(std::move(key), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    auto& n = Store().names;
    // An id that was not handed out gives the empty string. The reference points into names, so it
    // may not outlast the adding of a new name.
    return id >= 0 && id < static_cast<int>(n.size()) ? n[static_cast<size_t>(id)] : none;
}

bool Shader::HasProperty(int id) const { return std::find(declared_.begin(), declared_.end(), id) != declared_.end(); }

void Shader::Parse() {
    // Uniform declarations: "uniform [precision] type name [ [N] ] ;" at any nesting of #ifdefs.
    std::vector<std::string> t = Tokens(source_);
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != "uniform") continue;
        std::string last;
        // The last identifier before the bracket, semicolon or brace is the name. In "uniform
        // highp vec4 _Tint[COUNT];" last becomes highp, vec4, then _Tint, and stopping at the
        // bracket keeps COUNT out.
        for (size_t k = i + 1; k < t.size() && t[k] != ";" && t[k] != "{"; ++k) {
            if (t[k] == "[") break;
            if (std::isalpha(static_cast<unsigned char>(t[k][0])) || t[k][0] == '_') last = t[k];
        }
        if (!last.empty()) declared_.push_back(PropertyToID(last));
    }
    // The render line.
    std::istringstream lines(source_);
    std::string line;
    while (std::getline(lines, line)) {
        size_t p = line.find("// render:");
        if (p == std::string::npos) continue;
        // 10 is the length of the marker, so reading starts just after its colon. Settings the
        // line leaves out keep the defaults of state_.
        std::istringstream words(line.substr(p + 10));
        std::string w;
        while (words >> w) {
            size_t eq = w.find('=');
            if (eq == std::string::npos) continue;
            std::string key = w.substr(0, eq), value = w.substr(eq + 1);
            if (key == "queue") {
                // Other values are read as a number: queue=2450 gives 2450, and an unknown word
                // gives 0.
                if (value == "background") state_.queue = RenderQueue::Background;
                else if (value == "geometry") state_.queue = RenderQueue::Geometry;
                else if (value == "transparent") state_.queue = RenderQueue::Transparent;
                else if (value == "overlay") state_.queue = RenderQueue::Overlay;
                else state_.queue = std::atoi(value.c_str());
            } else if (key == "blend") {
                state_.blend = value == "alpha" ? BlendMode::Alpha
                               : value == "additive" ? BlendMode::Additive : BlendMode::Opaque;
            } else if (key == "zwrite") {
                // Depth writing and testing stay on unless the value is exactly off, whereas
                // batching and instancing need exactly on.
                state_.zWrite = value != "off";
            } else if (key == "ztest") {
                state_.zTest = value != "off";
            } else if (key == "batching") {
                state_.batching = value == "on";
            } else if (key == "instancing") {
                state_.instancing = value == "on";
            } else if (key == "cull") {
                state_.cull = value == "off" ? CullMode::Off : value == "front" ? CullMode::Front : CullMode::Back;
            }
        }
        // The first render line decides; later ones, such as one from a file included further
        // down, are ignored.
        break;
    }
}

std::string Shader::StageSource(bool vertexStage, bool es, bool instanced) const {
    // GLSL wants the version line before any other code, so it opens the string. ES has no default
    // precision for floats in fragment shaders or for shadow samplers, so its header sets them.
    std::string s = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                         "precision highp sampler2DShadow;\n"
                       : "#version 330 core\n";
    // Both stages share source_, and this define selects the #ifdef part that compiles.
    s += vertexStage ? "#define VERTEX 1\n" : "#define FRAGMENT 1\n";
    s += es ? "#define GLES 1\n" : "";
    s += instanced ? "#define INSTANCING 1\n" : "";
    s += source_;
    return s;
}

}  // namespace Engine
