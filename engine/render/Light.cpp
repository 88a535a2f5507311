/*
 * Lists enabled lights in the order they were enabled; the front one is the sun, and disabling it
 * promotes the next.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/render/RenderModule.h"

namespace Engine {

namespace {
std::vector<Light*>& Enabled() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

Light* Light::sun() { return Enabled().empty() ? nullptr : Enabled().front(); }

void Light::OnEnable() {
    RenderModule::Install();
    Enabled().push_back(this);
}

void Light::OnDisable() { std::erase(Enabled(), this); }

}  // namespace Engine
