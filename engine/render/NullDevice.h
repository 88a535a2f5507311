#pragma once
#include "engine/render/RenderDevice.h"

namespace Engine {

// The device of headless runs: draws nothing, keeps no copies, reads back no pixels. Culling and the
// visibility of renderers work as they do with a window.
class NullDevice : public RenderDevice {
public:
    bool drawsPixels() const override { return false; }
    void BeginFrame(int, int) override {}
    void DrawShadowMap(const LightingInfo&, std::span<const DrawItem>) override {}
    void DrawView(const ViewInfo&, const LightingInfo&, std::span<const DrawItem>) override {}
    void ContinueView(std::span<const DrawItem>) override {}
    void DrawScreen(std::span<const DrawItem>, int, int) override {}
    void EndFrame() override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    void Release(GpuResource&) override {}
};

}  // namespace Engine
