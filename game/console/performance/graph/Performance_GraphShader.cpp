/*
 * Writes a graph's values, colours, thresholds and average to the material its image uses.
 * InitializeShader comes first: it sets up the value array and looks up the ids that
 * UpdateAverage, UpdateThresholds and UpdateColors write through, while UpdatePoints and
 * UpdateArray go by name. When the image gets a new material, InitializeShader has to run again
 * and the properties have to be sent again.
 */
#include "game/console/performance/graph/Performance_GraphShader.h"

#include <span>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"

namespace TarvoGames::Performance {

Engine::Material* Performance_GraphShader::CurrentMaterial() const {
    Engine::Image* image = Image.get();
    return image ? image->material : nullptr;
}

void Performance_GraphShader::InitializeShader() {
    if (Engine::Material* m = CurrentMaterial()) {
        // A negative ArrayMaxSize counts as 0, since the cast to size_t would turn it into a huge
        // length.
        std::vector<float> zeros(static_cast<size_t>(ArrayMaxSize > 0 ? ArrayMaxSize : 0), 0.0f);
        m->SetFloatArray(Name, zeros);
    }
    // The ids don't depend on the material, so they are looked up even when there is none.
    m_averagePropertyId = Engine::Shader::PropertyToID("Average");
    m_goodThresholdPropertyId = Engine::Shader::PropertyToID("_GoodThreshold");
    m_cautionThresholdPropertyId = Engine::Shader::PropertyToID("_CautionThreshold");
    m_goodColorPropertyId = Engine::Shader::PropertyToID("_GoodColor");
    m_cautionColorPropertyId = Engine::Shader::PropertyToID("_CautionColor");
    m_criticalColorPropertyId = Engine::Shader::PropertyToID("_CriticalColor");
}

void Performance_GraphShader::UpdatePoints() {
    Engine::Material* m = CurrentMaterial();
    if (!m) return;
    // A view and not a copy, so trimming it leaves ShaderArrayValues whole. With 150 values and
    // room for 128, the first 22 are left out.
    std::span<const float> values = ShaderArrayValues;
    // The material holds ArrayMaxSize values. A longer curve (150 points in the light mode's 128) keeps its
    // newest end: the scrolling graphs put the present last.
    if (ArrayMaxSize > 0 && values.size() > static_cast<size_t>(ArrayMaxSize))
        values = values.last(static_cast<size_t>(ArrayMaxSize));
    m->SetFloatArray(Name, values);
}

void Performance_GraphShader::UpdateArray() {
    if (Engine::Material* m = CurrentMaterial()) m->SetInt(Name_Length, static_cast<int>(ShaderArrayValues.size()));
}

void Performance_GraphShader::UpdateAverage() {
    if (Engine::Material* m = CurrentMaterial()) m->SetFloat(m_averagePropertyId, Average);
}

void Performance_GraphShader::UpdateThresholds() {
    if (Engine::Material* m = CurrentMaterial()) {
        // Sent as they are: the graph has to bring both to the scale of the values beforehand.
        m->SetFloat(m_goodThresholdPropertyId, GoodThreshold);
        m->SetFloat(m_cautionThresholdPropertyId, CautionThreshold);
    }
}

void Performance_GraphShader::UpdateColors() {
    if (Engine::Material* m = CurrentMaterial()) {
        m->SetColor(m_goodColorPropertyId, GoodColor);
        m->SetColor(m_cautionColorPropertyId, CautionColor);
        m->SetColor(m_criticalColorPropertyId, CriticalColor);
    }
}

}  // namespace TarvoGames::Performance
