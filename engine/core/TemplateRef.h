#pragma once
#include <string>

namespace Engine {

// A field naming a template file ({"template": "templates/HitFX.json"}); Instantiate (engine/assets) makes
// its objects. The path is as written in data, relative to assets/ (the loader resolves "./" and "../").
struct TemplateRef {
    std::string path;

    explicit operator bool() const { return !path.empty(); }
    // The file name without folders and without ".json" ("HitFX").
    std::string name() const {
        size_t slash = path.find_last_of('/');
        std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
        if (n.size() > 5 && n.compare(n.size() - 5, 5, ".json") == 0) n.resize(n.size() - 5);
        return n;
    }
    bool operator==(const TemplateRef&) const = default;
};

}  // namespace Engine
