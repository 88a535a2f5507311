/*
 * Builds template references from paths under resources, leaving the data loader to find and check
 * the files.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/DataLoader.h"

namespace Engine {

TemplateRef Resources::LoadTemplate(const std::string& name) {
    std::string path = TemplatePath(name);
    if (!DataLoader::CheckTemplate(path)) return {};
    return TemplateRef{path};
}

std::vector<TemplateRef> Resources::TemplatesWith(const TypeInfo& component) {
    std::vector<TemplateRef> out;
    // The loader's order is kept, and a failed check drops just that path, not the whole search.
    for (const std::string& path : DataLoader::TemplatesWith("resources", component))
        if (DataLoader::CheckTemplate(path)) out.push_back(TemplateRef{path});
    return out;
}

std::vector<TemplateRef> Resources::UncheckedTemplatesWith(const TypeInfo& component) {
    std::vector<TemplateRef> out;
    for (const std::string& path : DataLoader::TemplatesWith("resources", component)) out.push_back(TemplateRef{path});
    return out;
}

}  // namespace Engine
