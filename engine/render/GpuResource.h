#pragma once
#include <cstdint>

namespace Engine {

// Base of what a drawing device keeps a copy of (meshes, textures). The device owns the copy and finds it
// by slot; the resource's version tells it when to upload again. When the resource dies it hands the slot
// back, so a destroyed mesh leaves nothing behind on the device.
class GpuResource {
public:
    GpuResource() = default;
    virtual ~GpuResource();
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;

    // Bumped by every change that the device must upload.
    uint64_t version() const { return version_; }

    // Device internals: the slot (-1 for none) and the device generation it belongs to.
    int32_t gpuSlot = -1;
    uint32_t gpuDevice = 0;
    uint64_t gpuVersion = 0;

protected:
    void MarkChanged() { ++version_; }

private:
    uint64_t version_ = 1;
};

}  // namespace Engine
