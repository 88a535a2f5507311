#pragma once
#include <string>

#include "game/data/ScriptableData.h"

namespace Engine {
class Asset;
class Component;
class SceneObject;
}  // namespace Engine

namespace TarvoGames::Internal::DataBank {

// A shared text. The operations that change it read Value and write it back, so they notify like any
// write; called from data, a missing value is reported, not thrown.
class StringScriptableData : public ScriptableData<std::string> {
public:
    // Value = the argument's text form (ToText; a scene object by its name, a component as
    // "name (Type)", a value asset by its value's text, another asset by its name, none as "").
    void FromObject(const UntypedValue& value);
    void FromObject(bool v) { FromObject(UntypedValue(v)); }
    void FromObject(int v) { FromObject(UntypedValue(v)); }
    void FromObject(float v) { FromObject(UntypedValue(v)); }
    void FromObject(double v) { FromObject(UntypedValue(v)); }
    void FromObject(const std::string& v) { SetValue(v); }
    void FromObject(Engine::Vector2 v) { FromObject(UntypedValue(v)); }
    void FromObject(Engine::Vector3 v) { FromObject(UntypedValue(v)); }
    void FromObject(Engine::Quaternion v) { FromObject(UntypedValue(v)); }
    void FromObject(Engine::SceneObject* object);
    void FromObject(Engine::Component* component);
    void FromObject(Engine::Asset* asset);
    // Value = Value followed by s.
    void Concatenate(const std::string& s);
    // format with Value as argument 0 (composite formatting, "{0}"); Value is unchanged. A malformed format
    // is reported and answered with Value's text.
    std::string Format(const std::string& format) const;
};

}  // namespace TarvoGames::Internal::DataBank
