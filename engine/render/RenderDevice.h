#pragma once
#include "engine/render/GraphicsInfo.h"
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Matrix4x4.h"

namespace Engine {

class GpuResource;
class Material;
class Mesh;
class Renderer;

// Texels along each side of the sun's shadow map.
constexpr int kShadowMapSize = 2048;

// A rectangle of the screen in pixels from the bottom-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// One object of an instanced draw: where it is and its main colour.
struct InstanceData {
    Matrix4x4 objectToWorld;
    float normalMatrix[9];  // the inverse transpose of objectToWorld's 3x3, column by column
    Color color;
};

// One mesh drawn with one material; or, with instances, drawn once for each of them, each at its own place
// and in its own main colour (the material's shader turns instancing on).
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4x4 objectToWorld;
    // From the camera to the bounds' centre (0 for screen-space items).
    float distance = 0.0f;
    int queue = 0;
    // Order of submission, which breaks every tie so the same scene always draws the same way.
    uint32_t sequence = 0;
    // Screen items only: nothing outside clip is drawn (scrolling lists).
    bool clipped = false;
    PixelRect clip;
    // When not 0, only the mesh's first indexCount triangle indices are drawn (a static batch's casters).
    uint32_t indexCount = 0;
    // Instanced items only (objectToWorld is then unused); valid until the frame ends.
    const InstanceData* instances = nullptr;
    uint32_t instanceCount = 0;
};

// One camera's view as the device draws it.
struct ViewInfo {
    const Camera* camera = nullptr;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    Matrix4x4 view, projection, viewProjection;
    Vector3 position, right, up, forward;
    int width = 1, height = 1;
};

// The scene's lighting for one frame.
struct LightingInfo {
    bool hasSun = false;
    Vector3 toSun{0, 1, 0};  // unit, pointing at the light
    Color sunColor = Color::black();  // colour times intensity
    Color ambientSky, ambientGround;
    Color skyTop, skyHorizon, skyGround;
    bool shadows = false;
    bool softShadows = false;
    float shadowStrength = 0.0f;
    Matrix4x4 shadowViewProjection;
    float time = 0.0f;
};

// Where a frame is drawn: the GL device of a window, or the null device of a headless run, which draws no
// pixels. The render module culls, sorts and hands over the lists; a device only draws them.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // False for the null device.
    virtual bool drawsPixels() const = 0;
    virtual void BeginFrame(int width, int height) = 0;
    // Depth of the shadow casters as seen from the sun (only when lighting.shadows is on).
    virtual void DrawShadowMap(const LightingInfo& lighting, std::span<const DrawItem> casters) = 0;
    // Clears as the view says, then draws the items in their order.
    virtual void DrawView(const ViewInfo& view, const LightingInfo& lighting, std::span<const DrawItem> items) = 0;
    // More items of the view DrawView began, drawn over it without clearing.
    virtual void ContinueView(std::span<const DrawItem> items) = 0;
    // Items whose vertices are pixel positions (x, y from the bottom-left), over everything drawn so far.
    virtual void DrawScreen(std::span<const DrawItem> items, int width, int height) = 0;
    virtual void EndFrame() = 0;
    // Waits until everything handed over so far is drawn (timing only: it stalls the frame).
    virtual void Finish() {}
    // The pixels of the frame drawn last, rows from the top, four bytes each (RGBA). False when there are none.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // The resource is going away: free its copy.
    virtual void Release(GpuResource& resource) = 0;
    // Name, interface, vendor, version, memory and shader level of the device.
    virtual GraphicsInfo graphicsInfo() const {
        GraphicsInfo info;
        info.deviceName = "Null Device";
        info.deviceType = "Null";
        return info;
    }
};

}  // namespace Engine
