#pragma once
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"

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
    // Every template among the resources that carries a component of type T (or derived from it), in path
    // order; those with errors are left out (their errors logged once).
    template <typename T>
    static std::vector<TemplateRef> TemplatesWith() {
        const TypeInfo* type = TypeRegistry::Instance().Find<T>();
        return type ? TemplatesWith(*type) : std::vector<TemplateRef>{};
    }
    static std::vector<TemplateRef> TemplatesWith(const TypeInfo& component);
    // The same templates, broken ones included, unchecked: for a caller that makes a copy of one at once,
    // since the first copy of a template is its check (Instantiate refuses a broken one, errors logged).
    template <typename T>
    static std::vector<TemplateRef> UncheckedTemplatesWith() {
        const TypeInfo* type = TypeRegistry::Instance().Find<T>();
        return type ? UncheckedTemplatesWith(*type) : std::vector<TemplateRef>{};
    }
    static std::vector<TemplateRef> UncheckedTemplatesWith(const TypeInfo& component);
    static std::string AssetPath(const std::string& name) { return "resources/" + name + ".asset.json"; }
    static std::string TemplatePath(const std::string& name) { return "resources/" + name + ".json"; }
};

}  // namespace Engine
