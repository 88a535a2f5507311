#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class Material;
class Shader;
}  // namespace Engine

namespace TarvoGames::Performance {

class PerformanceManager;

// Base of the overlay's graph components (FPS, RAM, audio): each drives one Performance_GraphShader per curve.
class Performance_Graph : public Engine::Behaviour {
public:
    ~Performance_Graph() override;
    // Moves the curve on by one frame.
    virtual void UpdateGraph() = 0;
    // Sizes and resets the value arrays and sends the static properties.
    virtual void CreatePoints() = 0;

    void OnDestroy() override;

protected:
    // An image without its graph material would draw as a plain block; it stays off until GiveNewMaterial.
    static void HideUntilMaterial(Engine::Image* image);
    // A new material of shader for image, owned by this graph (the previous one it gave that image is freed),
    // and the image shown. A null shader reads as the named graph shader.
    void GiveNewMaterial(Engine::Image* image, Engine::Shader* shader, const char* fallbackShaderName);

private:
    struct Owned {
        Engine::Ref<Engine::Image> image;
        std::unique_ptr<Engine::Material> material;
    };
    std::vector<Owned> m_materials;
};

}  // namespace TarvoGames::Performance
