/*
 * Keeps the one RenderSettings that callers share, built on first use.
 */
#include "engine/render/RenderSettings.h"

namespace Engine {

RenderSettings& RenderSettings::Get() {
    static RenderSettings s;
    return s;
}

}  // namespace Engine
