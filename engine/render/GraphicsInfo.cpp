/*
 * Asks the current render device on every call, caching nothing.
 */
#include "engine/render/GraphicsInfo.h"

#include "engine/render/RenderModule.h"

namespace Engine {

GraphicsInfo GraphicsInfo::Current() { return RenderModule::device().graphicsInfo(); }

}  // namespace Engine
