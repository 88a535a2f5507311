#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/render/Shader.h"

namespace Engine {

class Texture2D;

enum class MaterialPropertyKind { Float, Int, Color, FloatArray, Texture };

// A named value of a material as data writes it: {"name": "_HSV_S", "value": -1}.
struct MaterialFloat {
    std::string name;
    float value = 0;
};
struct MaterialColor {
    std::string name;
    Color value = Color::white();
};

// A shader and the values of its properties, by property id (Shader::PropertyToID). Setting a property
// the shader does not declare is harmless: the value is kept and never drawn. A shared material is an
// asset and lives for the whole process; a renderer's own copy lives as long as the renderer.
class Material : public Asset {
public:
    // A null shader means the lit one (looked up when first needed, so making a material reads no file).
    explicit Material(Shader* shader = nullptr);
    // A material made in code that lives for the whole process, like one loaded from a file.
    static Material* Create(Shader* shader = nullptr, std::string name = "Material");
    // A copy with every value and the same shader, named "<name> (Instance)".
    std::unique_ptr<Material> Clone() const;

    Shader* shader() const;
    // A shader that does not load would draw as a plain stand-in: the material's file is refused.
    void Validate(std::vector<std::string>& problems) const override;
    // Values are kept across a change of shader.
    void SetShader(Shader* shader);

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetInt(int id, int value);
    void SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
    void SetColor(int id, Color value);
    void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
    // The first call fixes the array's length. Later calls write their values over the first entries and
    // leave the rest: a longer array is cut to that length, a shorter one changes only its part.
    void SetFloatArray(int id, std::span<const float> values);
    void SetFloatArray(std::string_view name, std::span<const float> values) {
        SetFloatArray(Shader::PropertyToID(name), values);
    }
    void SetTexture(int id, const Texture2D* texture);
    void SetTexture(std::string_view name, const Texture2D* texture) { SetTexture(Shader::PropertyToID(name), texture); }

    // Unset values read as 0, an empty array, or no texture; an unset colour reads as clear (0, 0, 0, 0).
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    int GetInt(int id) const;
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    std::span<const float> GetFloatArray(int id) const;
    std::span<const float> GetFloatArray(std::string_view name) const { return GetFloatArray(Shader::PropertyToID(name)); }
    const Texture2D* GetTexture(int id) const;
    // Whether the shader declares it (only those values reach the drawing).
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

    // The main colour, "_Color"; white on a new material.
    Color color() const { return GetColor(ColorId()); }
    void SetColor(Color c) { SetColor(ColorId(), c); }
    // Every float or colour property, for data.
    std::vector<MaterialFloat> floats() const;
    void SetFloats(const std::vector<MaterialFloat>& values);
    std::vector<MaterialColor> colors() const;
    void SetColors(const std::vector<MaterialColor>& values);

    // The shader's queue unless set here.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader()->renderState().queue; }
    void SetRenderQueue(int queue);

    struct Property {
        int id;
        MaterialPropertyKind kind;
        float f = 0;
        int i = 0;
        Color c = Color::clear();
        std::vector<float> array;
        const Texture2D* texture = nullptr;
    };
    const std::vector<Property>& properties() const { return properties_; }
    // Changes with every change, and no two materials ever share one (not even one made where another
    // was freed), so a device can skip uploading values it already has.
    uint64_t version() const { return version_; }
    // Room for that many more properties, so that setting new ones later allocates nothing.
    void ReserveProperties(size_t more) { properties_.reserve(properties_.size() + more); }

    static int ColorId();

    // Whether the two draw alike but for the main colour: the same shader and queue and every other value
    // equal. Such materials can be drawn in one instanced draw, each instance with its own colour.
    bool SameExceptColor(const Material& other) const;
    // Equal for materials that are SameExceptColor (and rarely for others): a quick first test.
    uint64_t keyExceptColor() const;

private:
    Property& Slot(int id, MaterialPropertyKind kind);
    const Property* Find(int id) const;
    mutable Shader* shader_;
    int renderQueue_ = -1;
    std::vector<Property> properties_;
    uint64_t version_ = 1;
    mutable uint64_t keyVersion_ = 0, key_ = 0;
};

}  // namespace Engine
