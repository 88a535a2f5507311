#pragma once
#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"

namespace Engine {

// Draws through OpenGL 3.3 core or OpenGL ES 3.0. Made by the window once its context is current and the
// GL functions are loaded; every call must come from the thread that owns that context.
class GlDevice : public RenderDevice {
public:
    explicit GlDevice(bool es);
    ~GlDevice() override;

    // "OpenGL 4.5 (Core Profile) Mesa ..." and the renderer's name, for the system page and logs.
    std::string versionString() const;
    std::string rendererString() const;

    bool drawsPixels() const override { return true; }
    void BeginFrame(int width, int height) override;
    void DrawShadowMap(const LightingInfo& lighting, std::span<const DrawItem> casters) override;
    void DrawView(const ViewInfo& view, const LightingInfo& lighting, std::span<const DrawItem> items) override;
    void ContinueView(std::span<const DrawItem> items) override;
    void DrawScreen(std::span<const DrawItem> items, int width, int height) override;
    void EndFrame() override;
    void Finish() override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void Release(GpuResource& resource) override;
    GraphicsInfo graphicsInfo() const override;

    // Compiles a shader now; false with the compiler's words in log (tests use it to check every shader).
    bool Compile(const class Shader& shader, std::string& log);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
