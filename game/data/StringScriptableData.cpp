/*
 * Turns values, scene objects, components and assets into text and stores it through SetValue.
 * Concatenate writes back the current text with an addition, while Format only reads it.
 */
#include "game/data/StringScriptableData.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/CompositeFormat.h"

namespace TarvoGames::Internal::DataBank {

void StringScriptableData::FromObject(const UntypedValue& value) { SetValue(ToText(value)); }

void StringScriptableData::FromObject(Engine::SceneObject* object) { SetValue(object ? object->name : std::string()); }

void StringScriptableData::FromObject(Engine::Component* component) {
    if (!component) {
        SetValue(std::string());
        return;
    }
    // A detached component has no name part and gives " (Type)"; a component whose type is not
    // found is shown as "Component".
    const Engine::TypeInfo* type = Engine::TypeRegistry::Instance().Of(*component);
    SetValue((component->attached() ? component->name() : std::string()) + " (" +
             (type ? type->name() : std::string("Component")) + ")");
}

void StringScriptableData::FromObject(Engine::Asset* asset) {
    // The value asset test comes first, since such an asset also has a name. A null asset fails
    // the cast and ends as empty text.
    if (auto* data = dynamic_cast<ScriptableData<>*>(asset)) SetValue(data->ToString());
    else SetValue(asset ? asset->name() : std::string());
}

void StringScriptableData::Concatenate(const std::string& s) {
    RunReported("Concatenate", [&] { SetValue(Value() + s); });
}

std::string StringScriptableData::Format(const std::string& format) const {
    std::string out;
    RunReported("Format", [&] {
        // If reading Value fails, out is still empty and that is returned.
        const std::string& value = Value();
        std::string error;
        if (!CompositeFormat::Format(format, UntypedValue(value), out, error)) {
            Engine::Log::Error(name() + ".Format: the format \"" + format + "\" is malformed: " + error);
            out = value;
        }
    });
    return out;
}

}  // namespace TarvoGames::Internal::DataBank
