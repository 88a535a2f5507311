#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace Engine {
class Image;
class Material;
}  // namespace Engine

namespace TarvoGames::Performance {

// Feeds one graph image's material: the values (normalised, 0 at the bottom of the image, 1 at the top, -1
// for a gap), how many of them are valid, the two thresholds, the average and the three band colours, under
// the property names the graph shaders declare. Every call takes the image's material as it is then (the
// graphs replace it when the overlay's mode changes); without an image or a material a call does nothing.
class Performance_GraphShader {
public:
    static constexpr int ArrayMaxSizeFull = 512;
    static constexpr int ArrayMaxSizeLight = 128;

    // Entries the material's value array is declared with by InitializeShader.
    int ArrayMaxSize = 128;
    // The values drawn, one per graph point; filled by the graph.
    std::vector<float> ShaderArrayValues;
    Engine::Ref<Engine::Image> Image;

    std::string Name = "GraphValues";
    std::string Name_Length = "GraphValues_Length";

    float Average = 0;
    float GoodThreshold = 0;
    float CautionThreshold = 0;
    Engine::Color GoodColor = Engine::Color::white();
    Engine::Color CautionColor = Engine::Color::white();
    Engine::Color CriticalColor = Engine::Color::white();

    // Declares "GraphValues" with ArrayMaxSize zeros and looks up the property ids.
    void InitializeShader();
    // Sends ShaderArrayValues as "GraphValues" (the last ArrayMaxSize of them when there are more).
    void UpdatePoints();
    // Sends the number of values as "GraphValues_Length".
    void UpdateArray();
    void UpdateAverage();
    void UpdateThresholds();
    void UpdateColors();

private:
    Engine::Material* CurrentMaterial() const;
    int m_averagePropertyId = 0;
    int m_goodThresholdPropertyId = 0;
    int m_cautionThresholdPropertyId = 0;
    int m_goodColorPropertyId = 0;
    int m_cautionColorPropertyId = 0;
    int m_criticalColorPropertyId = 0;
};

}  // namespace TarvoGames::Performance
