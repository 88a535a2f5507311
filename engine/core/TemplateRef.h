#pragma once
#include <string>

namespace Engine {

// A field naming a template file ({"template": "templates/HitFX.json"}); Instantiate (engine/assets) makes
// its objects. The path is as written in data, relative to assets/ (the loader resolves "./" and "../").
struct TemplateRef {
    std::string path;

    explicit operator bool() const { return !path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

}  // namespace Engine
