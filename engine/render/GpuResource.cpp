/*
 * Gives a destroyed resource's device slot back, if it holds one.
 */
#include "engine/render/GpuResource.h"

#include "engine/render/RenderModule.h"

namespace Engine {

GpuResource::~GpuResource() {
    if (gpuSlot >= 0) RenderModule::ReleaseGpu(*this);
}

}  // namespace Engine
