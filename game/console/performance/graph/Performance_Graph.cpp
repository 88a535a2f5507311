/*
 * Creates and owns the materials that graph images draw with. An image holds only a raw pointer,
 * so m_materials keeps one entry per image for as long as the material is in use, and OnDestroy
 * clears the pointers before it frees the materials.
 */
#include "game/console/performance/graph/Performance_Graph.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"

namespace TarvoGames::Performance {

// Defined here, where Engine::Material is a complete type, because the owned unique_ptrs have to
// delete it.
Performance_Graph::~Performance_Graph() = default;

void Performance_Graph::OnDestroy() {
    // The images may outlive this graph by a frame; they must not draw with a freed material.
    for (Owned& o : m_materials) {
        Engine::Image* image = o.image.get();
        if (image && image->material == o.material.get()) image->material = nullptr;
    }
    m_materials.clear();
}

void Performance_Graph::HideUntilMaterial(Engine::Image* image) {
    if (image && !image->material) image->SetEnabled(false);
}

void Performance_Graph::GiveNewMaterial(Engine::Image* image, Engine::Shader* shader, const char* fallbackShaderName) {
    if (!image) return;
    if (!shader) shader = Engine::Shader::Find(fallbackShaderName);
    auto material = std::make_unique<Engine::Material>(shader);
    image->material = material.get();
    image->SetEnabled(true);
    for (Owned& o : m_materials)
        if (o.image.get() == image) {
            // The image already points to the new material, so freeing the old one here leaves it
            // no dangling pointer.
            o.material = std::move(material);
            return;
        }
    m_materials.push_back(Owned{image, std::move(material)});
}

}  // namespace TarvoGames::Performance
