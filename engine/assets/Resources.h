#pragma once
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/TemplateRef.h"

namespace Engine {

// What start-up code loads by name from assets/resources: an asset "NAME.asset.json" or a template
// "NAME.json", named without folder and suffix ("Tarvo Console/TarvoConsoleSettings").
class Resources {
public:
    // nullptr when there is no such asset (or it is of another type); errors are logged once.
    template <typename T>
    static T* Load(const std::string& name) {
        return AssetDatabase::Load<T>(AssetPath(name));
    }
    // An empty reference when there is no such template or it has errors (logged once).
    static TemplateRef LoadTemplate(const std::string& name);
    static std::string AssetPath(const std::string& name) { return "resources/" + name + ".asset.json"; }
    static std::string TemplatePath(const std::string& name) { return "resources/" + name + ".json"; }
};

}  // namespace Engine
