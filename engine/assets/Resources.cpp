#include "engine/assets/Resources.h"

#include "engine/assets/DataLoader.h"

namespace Engine {

TemplateRef Resources::LoadTemplate(const std::string& name) {
    std::string path = TemplatePath(name);
    if (!DataLoader::CheckTemplate(path)) return {};
    return TemplateRef{path};
}

}  // namespace Engine
