#pragma once
#include <string>
#include <vector>

namespace Engine {

// Base of every shared asset (value and event assets, state machines, settings). An asset is named after
// its file ("data/InputPressed.asset.json" is "InputPressed"); one object per file is shared by every field
// that names it, and it lives for the whole process. Constructors have no side effects: the loader makes
// an asset, sets its fields, validates it, then calls OnLoaded once something that names it loads cleanly.
class Asset {
public:
    Asset() = default;
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& name() const { return name_; }
    // The file it was loaded from as written in data ("data/X.asset.json"); empty for assets made in code.
    const std::string& path() const { return path_; }
    void SetName(std::string name) { name_ = std::move(name); }
    void SetPath(std::string path) { path_ = std::move(path); }

    // Runs once, when the first scene, template or direct load that names the asset has loaded without
    // errors (a value asset is enabled here): nothing of a refused file runs. Assets made in code call it
    // themselves when they want the same start.
    virtual void OnLoaded() {}
    // What field-by-field checks cannot see. The loader calls it once, before OnLoaded, when this asset
    // and every asset it names (to any depth) have their fields; each problem added refuses the asset.
    virtual void Validate(std::vector<std::string>& /*problems*/) const {}

private:
    std::string name_;
    std::string path_;
};

}  // namespace Engine
