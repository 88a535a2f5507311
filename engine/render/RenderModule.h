#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

class GpuResource;
class Material;
class Mesh;
class Renderer;
class TypeRegistry;

// What the last drawn frame drew, for tests and the performance overlay.
struct RenderFrameReport {
    struct View {
        Ref<Camera> camera;
        CameraClearFlags clearFlags = CameraClearFlags::Skybox;
        int items = 0;  // draw items handed to the device (an instanced draw is one)
    };
    std::vector<View> views;  // in drawing order
    int renderers = 0;        // enabled renderers with something to draw
    int visibleRenderers = 0; // of those, inside some enabled camera's view
    int drawCalls = 0;        // items handed to the device, shadow map and screen items included
    int shadowCasters = 0;    // renderers drawn into the shadow map
    int instanced = 0;        // renderers' items drawn as instances of an instanced draw, shadow map included
    int batched = 0;          // renderers drawn through static batches (each batch one item)
    // Milliseconds of each part of the frame's drawing, as the CPU saw them. The device may still be drawing
    // when a pass ends and finishes that work later, so these hold the device's own time only while
    // SetFinishEachPass is on.
    struct Passes {
        double cull = 0;         // views, culling and lighting
        double shadow = 0;       // the sun's shadow map
        double scene = 0;        // the clear, the sky and the opaque items of every camera
        double transparent = 0;  // the blended items of every camera
        double ui = 0;           // the overlay drawers (the UI and what it holds) and their screen items
    } passes;
};

// Drawing, once a frame in the Draw phase: every enabled renderer is culled against every enabled camera
// (which sets isVisible), then the current camera and the cameras above it draw through the device. Without
// a window the device is the null device. Main thread only.
class RenderModule {
public:
    // Adds the Draw hook once per process; every later call does nothing. Cameras, renderers and lights call
    // it when they are enabled.
    static void Install();
    // Camera, the renderers, Light and Material with the fields data sets, and their enumerations.
    static void RegisterTypes(TypeRegistry& registry);
    // The device that draws from now on (null: the null device). The window sets its GL device here.
    static void SetDevice(std::unique_ptr<RenderDevice> device);
    static RenderDevice& device();
    // The frame count of the last drawn frame; -1 before the first.
    static int64_t lastDrawnFrame();
    static const RenderFrameReport& lastFrameReport();
    // Benchmarks only: wait for the device at the end of each pass, so that the pass times hold the drawing
    // itself and not only its submission. It stalls every frame; off by default.
    static void SetFinishEachPass(bool finish);
    // Static batching and instancing, on by default (on a device that draws pixels: the null device gets
    // every renderer by itself). Off, every renderer draws by itself: the plain path, for comparing pictures
    // and costs.
    static void SetBatching(bool on);
    static bool batching();
    // The plain white lit material of renderers without one.
    static const Material& defaultMaterial();

    // Overlay drawing (interfaces, graphs): drawers run after the cameras in the order of `order` (equal
    // orders in the order added) and call DrawScreenMesh. Returns an id for RemoveOverlayDrawer.
    static int AddOverlayDrawer(int order, std::function<void()> draw);
    static void RemoveOverlayDrawer(int id);
    // Only inside an overlay drawer: draws a mesh whose vertex positions are pixels (x, y from the bottom-left
    // corner; z ignored), placed by objectToScreen, inside clip when one is given. Mesh and material must stay
    // alive until the frame ends.
    static void DrawScreenMesh(const Mesh& mesh, const Material& material);
    static void DrawScreenMesh(const Mesh& mesh, const Material& material, const Matrix4x4& objectToScreen,
                               const PixelRect* clip = nullptr);

    // Engine internals.
    static void Register(Renderer& renderer);
    static void Unregister(Renderer& renderer);
    static void ReleaseGpu(GpuResource& resource);
    static uint32_t deviceGeneration();

private:
    // The frame's drawing; only the Draw hook runs it.
    static void DrawFrame();
    struct FrameStages;  // DrawFrame's named stages (RenderModule.cpp)
};

}  // namespace Engine
