/*
 * Stores a material as a shader, a render queue and a flat list of properties found by linear
 * search on their id. Setters go through Slot, which takes a new version, and that version tells
 * keyExceptColor when its cached hash is stale. The key and SameExceptColor both leave out the
 * main color, so materials that differ only in it still match: the key is the quick test and the
 * comparison the exact one.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Engine {

namespace {
// One counter serves all materials, so two materials never share a version, even after the same
// number of changes.
uint64_t NextVersion() {
    static uint64_t last = 0;
    return ++last;
}

// Owns what Create makes. Holding pointers keeps each material at a fixed address while the list
// grows, and nothing removes entries, so the raw pointers Create returns last until the program
// exits.
std::vector<std::unique_ptr<Material>>& CodeMaterials() {
    static std::vector<std::unique_ptr<Material>> list;
    return list;
}
}  // namespace

int Material::ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

Material::Material(Shader* shader) : shader_(shader), version_(NextVersion()) {
    SetName("Material");
    SetColor(Color::white());
}

Material* Material::Create(Shader* shader, std::string name) {
    auto m = std::make_unique<Material>(shader);
    m->SetName(std::move(name));
    CodeMaterials().push_back(std::move(m));
    return CodeMaterials().back().get();
}

// The caller owns the copy. Textures are shared, as only their pointers are copied, and a shader
// that is still unset stays unset in the copy.
std::unique_ptr<Material> Material::Clone() const {
    auto m = std::make_unique<Material>(shader_);
    m->SetName(name() + " (Instance)");
    m->renderQueue_ = renderQueue_;
    m->properties_ = properties_;
    return m;
}

// The queue is part of the key, so changing it needs a new version too.
void Material::SetRenderQueue(int queue) {
    renderQueue_ = queue;
    version_ = NextVersion();
}

// A null shader becomes "Lit" on first use and is remembered. Code here that needs the shader
// calls this rather than reading shader_, which may still be null.
Shader* Material::shader() const {
    if (!shader_) shader_ = Shader::Find("Lit");
    return shader_;
}

void Material::SetShader(Shader* shader) {
    shader_ = shader;
    version_ = NextVersion();
}

const Material::Property* Material::Find(int id) const {
    for (const Property& p : properties_)
        if (p.id == id) return &p;
    return nullptr;
}

// Finds or adds the property, keeping ids unique, which SameExceptColor relies on. The version
// changes even if the value written is the same. The reference holds only until another property
// is added, since the list may then move.
Material::Property& Material::Slot(int id, MaterialPropertyKind kind) {
    version_ = NextVersion();
    for (Property& p : properties_)
        if (p.id == id) {
            p.kind = kind;
            return p;
        }
    properties_.push_back(Property{id, kind});
    return properties_.back();
}

void Material::SetFloat(int id, float v) { Slot(id, MaterialPropertyKind::Float).f = v; }
void Material::SetInt(int id, int v) { Slot(id, MaterialPropertyKind::Int).i = v; }
void Material::SetColor(int id, Color v) { Slot(id, MaterialPropertyKind::Color).c = v; }
void Material::SetTexture(int id, const Texture2D* t) { Slot(id, MaterialPropertyKind::Texture).texture = t; }

void Material::SetFloatArray(int id, std::span<const float> values) {
    const Property* existing = Find(id);
    // Must be worked out before Slot, which sets the kind to FloatArray and may move the list that
    // existing points into.
    bool declared = existing && existing->kind == MaterialPropertyKind::FloatArray;
    Property& p = Slot(id, MaterialPropertyKind::FloatArray);
    // The first set fixes the length. After an array of 4, setting 2 values replaces the first two
    // and keeps the rest, and setting 6 drops the last two.
    if (!declared) p.array.assign(values.begin(), values.end());
    else std::copy_n(values.begin(), std::min(values.size(), p.array.size()), p.array.begin());
}

float Material::GetFloat(int id) const {
    const Property* p = Find(id);
    if (!p) return 0;
    return p->kind == MaterialPropertyKind::Int ? static_cast<float>(p->i) : p->f;
}

// Converts a stored float by truncating toward zero, so 2.7 reads as 2; a property that was never
// set reads as 0.
int Material::GetInt(int id) const {
    const Property* p = Find(id);
    if (!p) return 0;
    return p->kind == MaterialPropertyKind::Float ? static_cast<int>(p->f) : p->i;
}

Color Material::GetColor(int id) const {
    const Property* p = Find(id);
    return p && p->kind == MaterialPropertyKind::Color ? p->c : Color::clear();
}

// The span views the material's own storage, so don't keep it across a later set.
std::span<const float> Material::GetFloatArray(int id) const {
    const Property* p = Find(id);
    if (!p || p->kind != MaterialPropertyKind::FloatArray) return {};
    return p->array;
}

const Texture2D* Material::GetTexture(int id) const {
    const Property* p = Find(id);
    return p && p->kind == MaterialPropertyKind::Texture ? p->texture : nullptr;
}

std::vector<MaterialFloat> Material::floats() const {
    std::vector<MaterialFloat> out;
    for (const Property& p : properties_)
        if (p.kind == MaterialPropertyKind::Float) out.push_back({Shader::PropertyName(p.id), p.f});
    return out;
}

// Merges by name: floats not in the list keep their values.
void Material::SetFloats(const std::vector<MaterialFloat>& values) {
    for (const MaterialFloat& v : values) SetFloat(v.name, v.value);
}

std::vector<MaterialColor> Material::colors() const {
    std::vector<MaterialColor> out;
    for (const Property& p : properties_)
        if (p.kind == MaterialPropertyKind::Color && p.id != ColorId()) out.push_back({Shader::PropertyName(p.id), p.c});
    return out;
}

void Material::SetColors(const std::vector<MaterialColor>& values) {
    for (const MaterialColor& v : values) SetColor(v.name, v.value);
}

namespace {

bool SameValue(const Material::Property& a, const Material::Property& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        // Compares bits, as the key does: a NaN equals itself, while 0.0 and -0.0 differ.
        case MaterialPropertyKind::Float: return std::bit_cast<uint32_t>(a.f) == std::bit_cast<uint32_t>(b.f);
        case MaterialPropertyKind::Int: return a.i == b.i;
        case MaterialPropertyKind::Color: return a.c == b.c;
        case MaterialPropertyKind::FloatArray: return a.array == b.array;
        case MaterialPropertyKind::Texture: return a.texture == b.texture;
    }
    return false;
}

uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull; }

}  // namespace

bool Material::SameExceptColor(const Material& other) const {
    if (this == &other) return true;
    if (shader() != other.shader() || renderQueue() != other.renderQueue()) return false;
    size_t compared = 0;
    for (const Property& p : properties_) {
        if (p.id == ColorId()) continue;
        const Property* q = other.Find(p.id);
        if (!q || !SameValue(p, *q)) return false;
        ++compared;
    }
    // The loop above only proves that other has everything this one has. If this has A and other
    // has A and B, compared is 1 and others is 2, so they differ.
    size_t others = 0;
    for (const Property& q : other.properties_) others += q.id != ColorId();
    return compared == others;
}

// Equal keys can still be a collision, so confirm with SameExceptColor. Shader and texture
// addresses go into the hash, so a key means nothing outside this run.
uint64_t Material::keyExceptColor() const {
    if (keyVersion_ == version_) return key_;
    uint64_t h = Mix(0xcbf29ce484222325ull, reinterpret_cast<uintptr_t>(shader()));
    h = Mix(h, static_cast<uint64_t>(renderQueue()));
    // Order-free over the values, so that materials setting them in another order match.
    uint64_t values = 0;
    for (const Property& p : properties_) {
        if (p.id == ColorId()) continue;
        // Starts from id and kind, so equal bits under another id or kind hash differently: id 2
        // with kind value 1 starts from 63.
        uint64_t v = Mix(static_cast<uint64_t>(p.id) * 31 + static_cast<uint64_t>(p.kind), 0);
        switch (p.kind) {
            case MaterialPropertyKind::Float: v = Mix(v, std::bit_cast<uint32_t>(p.f)); break;
            case MaterialPropertyKind::Int: v = Mix(v, static_cast<uint32_t>(p.i)); break;
            case MaterialPropertyKind::Color:
                v = Mix(Mix(Mix(Mix(v, std::bit_cast<uint32_t>(p.c.r)), std::bit_cast<uint32_t>(p.c.g)),
                            std::bit_cast<uint32_t>(p.c.b)), std::bit_cast<uint32_t>(p.c.a));
                break;
            case MaterialPropertyKind::FloatArray:
                for (float f : p.array) v = Mix(v, std::bit_cast<uint32_t>(f));
                break;
            case MaterialPropertyKind::Texture: v = Mix(v, reinterpret_cast<uintptr_t>(p.texture)); break;
        }
        values += v;
    }
    key_ = Mix(h, values);
    keyVersion_ = version_;
    return key_;
}

// Asks the shader, not the list of values set here.
bool Material::HasProperty(int id) const { return shader()->HasProperty(id); }

void Material::Validate(std::vector<std::string>& problems) const {
    if (!shader()->loaded())
        problems.push_back("shader '" + shader()->name() + "' does not load (assets/shaders/" + shader()->name() + ".glsl)");
}

}  // namespace Engine
