#pragma once
#include <vector>

#include "engine/core/AssetRoot.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

// The shaders under assets/ of this checkout, whatever folder the test runs in.
inline void UseRepositoryAssets() { AssetRoot::Set(std::string(WHIP_SOURCE_DIR) + "/assets"); }

inline Camera* MakeCamera(const char* name, Vector3 position, Vector3 euler, const char* tag = "") {
    SceneObject* o = SceneObject::Create(name);
    o->tag = tag;
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    return o->AddComponent<Camera>();
}

inline MeshRenderer* MakeShape(const char* name, PrimitiveType type, Vector3 position) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().SetPosition(position);
    return o->AddComponent<MeshRenderer>(type);
}

// Keeps what the module handed it in the last frame, one entry per object drawn (an instanced item gives
// one per instance); draws nothing but says it does, so the sun casts shadows.
class CapturingDevice : public RenderDevice {
public:
    struct Drawn {
        const Mesh* mesh;
        const Material* material;
        Matrix4x4 matrix;
        Color color;  // the instance's, or the material's main colour
        bool instanced;
        uint32_t indexCount;  // 0: all of the mesh
    };
    std::vector<Drawn> view, shadow;
    int viewItems = 0, shadowItems = 0;

    bool drawsPixels() const override { return true; }
    void BeginFrame(int, int) override {
        view.clear();
        shadow.clear();
        viewItems = shadowItems = 0;
    }
    void DrawShadowMap(const LightingInfo&, std::span<const DrawItem> casters) override {
        Keep(casters, shadow, shadowItems);
    }
    void DrawView(const ViewInfo&, const LightingInfo&, std::span<const DrawItem> items) override {
        Keep(items, view, viewItems);
    }
    void ContinueView(std::span<const DrawItem> items) override { Keep(items, view, viewItems); }
    void DrawScreen(std::span<const DrawItem>, int, int) override {}
    void EndFrame() override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    void Release(GpuResource&) override {}

    // How many drawn objects of the view stand at this world position (within a millimetre).
    int ViewObjectsAt(Vector3 p) const {
        int n = 0;
        for (const Drawn& d : view)
            n += Vector3::Distance({d.matrix.m[12], d.matrix.m[13], d.matrix.m[14]}, p) < 1e-3f;
        return n;
    }

private:
    static void Keep(std::span<const DrawItem> items, std::vector<Drawn>& out, int& count) {
        for (const DrawItem& i : items) {
            ++count;
            if (!i.instanceCount) out.push_back({i.mesh, i.material, i.objectToWorld, i.material->color(), false, i.indexCount});
            for (uint32_t k = 0; k < i.instanceCount; ++k)
                out.push_back({i.mesh, i.material, i.instances[k].objectToWorld, i.instances[k].color, true, i.indexCount});
        }
    }
};

}  // namespace Engine
