#include "engine/render/RenderModule.h"

#include <algorithm>
#include <cstring>
#include <array>
#include <cassert>
#include <chrono>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullDevice.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatcher.h"

namespace Engine {

namespace {

constexpr int kMaxCameras = 64;

// What one renderer, or one static batch (renderer null, drawn with material), draws this frame.
struct Entry {
    Renderer* renderer;
    const Mesh* mesh;
    Matrix4x4 matrix;
    Bounds bounds;
    uint64_t cameraMask;
    bool castShadows;
    const Material* material;
    uint32_t casterIndices;  // a batch's: the first triangle indices, those of its shadow casters
};

struct CameraView {
    Camera* camera;
    ViewInfo info;
    Frustum frustum;
};

struct Drawer {
    int id;
    int order;
    std::function<void()> draw;
};

// What one run has: its renderers, the frame last drawn and what it drew. The frame loop's reset rebuilds it.
struct RenderRun {
    int64_t lastDrawn = -1;
    std::vector<Renderer*> renderers;
    RenderFrameReport report;
    // The static batches; rebuilt in the first frame drawn after a scene loads.
    std::unique_ptr<StaticBatcher> batcher = std::make_unique<StaticBatcher>();
    bool batchPending = false;
};

struct RenderModuleState {
    bool installed = false;
    std::unique_ptr<RenderDevice> device = std::make_unique<NullDevice>();
    uint32_t generation = 1;
    RenderRun run;
    std::vector<Entry> entries;
    std::vector<CameraView> views;
    // Grows whenever the views differ from the last frame's (a camera came, went or moved): a renderer whose
    // bounds stayed keeps the cameras that saw it while this stays.
    uint64_t viewsStamp = 1;
    std::vector<int> drawOrder;
    std::vector<DrawItem> items, casters, screenItems;
    // Instancing: the items as handed to the device, their instances, and the grouping's scratch.
    std::vector<DrawItem> drawn;
    std::vector<InstanceData> instances;
    std::vector<uint32_t> groupOrder;
    std::vector<int32_t> groupRole;
    std::vector<Drawer> drawers;
    int nextDrawerId = 1;
    bool inOverlay = false;
    bool finishEachPass = false;
    bool batching = true;
};

RenderModuleState& renderState() {
    static RenderModuleState s;
    return s;
}

ViewInfo MakeView(const Camera& cam) {
    ViewInfo v;
    v.camera = &cam;
    v.clearFlags = cam.clearFlags;
    v.backgroundColor = cam.backgroundColor;
    v.view = cam.worldToCameraMatrix();
    v.projection = cam.projectionMatrix();
    v.viewProjection = v.projection * v.view;
    const Transform& t = cam.transform();
    v.position = t.position();
    Quaternion q = t.rotation();
    v.right = q * Vector3::right();
    v.up = q * Vector3::up();
    v.forward = q * Vector3::forward();
    v.width = Screen::width();
    v.height = Screen::height();
    return v;
}

bool IsTransparentQueue(int queue) { return queue > 2500; }

using PassClock = std::chrono::steady_clock;

// Ends a pass: adds the time since `start` to `into` and restarts the clock there.
void EndPass(const RenderModuleState& s, PassClock::time_point& start, double& into) {
    if (s.finishEachPass) s.device->Finish();
    const PassClock::time_point now = PassClock::now();
    into += std::chrono::duration<double, std::milli>(now - start).count();
    start = now;
}

// Static batches and instancing only save drawing: the null device draws nothing.
bool Merging(const RenderModuleState& s) { return s.batching && s.device->drawsPixels(); }

InstanceData MakeInstance(const DrawItem& item, bool withNormals) {
    InstanceData d;
    d.objectToWorld = item.objectToWorld;
    if (withNormals) {
        const Matrix4x4 n = item.objectToWorld.inverse().transpose();
        const int k[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
        for (int i = 0; i < 9; ++i) d.normalMatrix[i] = n.m[k[i]];
    } else {
        std::fill(std::begin(d.normalMatrix), std::end(d.normalMatrix), 0.0f);
    }
    d.color = item.material->GetColor(Material::ColorId());
    return d;
}

bool Instanceable(const DrawItem& item) {
    const Material& m = *item.material;
    if (!m.shader()->renderState().instancing) return false;
    // The colour travels with each instance: only a colour of the colour kind (or none) can.
    for (const Material::Property& p : m.properties())
        if (p.id == Material::ColorId() && p.kind != MaterialPropertyKind::Color) return false;
    return true;
}

// Items [0, count) of `items` as handed to the device into `out`: in their order, except that items of
// one mesh whose materials differ at most by colour (shadows: of one mesh) become one instanced item, at the
// place of the first of them. Instances go to `instances`, which holds at most `count` of them and so does
// not move while the list is made.
void GroupInstances(RenderModuleState& s, std::span<const DrawItem> items, bool shadows, std::vector<DrawItem>& out,
                    int& instanced) {
    const size_t count = items.size();
    s.instances.clear();
    s.instances.reserve(count);
    s.groupOrder.clear();
    s.groupRole.assign(count, -1);
    if (Merging(s))
        for (size_t i = 0; i < count; ++i)
            if (shadows || Instanceable(items[i])) s.groupOrder.push_back(static_cast<uint32_t>(i));
    auto key = [&](uint32_t i) { return shadows ? 0 : items[i].material->keyExceptColor(); };
    std::sort(s.groupOrder.begin(), s.groupOrder.end(), [&](uint32_t a, uint32_t b) {
        if (items[a].mesh != items[b].mesh) return std::less<const Mesh*>()(items[a].mesh, items[b].mesh);
        const uint64_t ka = key(a), kb = key(b);
        if (ka != kb) return ka < kb;
        return a < b;
    });
    // Runs of one mesh and key; within a run, those drawing alike with its first (a rare clash of keys
    // leaves the others alone).
    for (size_t a = 0; a < s.groupOrder.size();) {
        const DrawItem& lead = items[s.groupOrder[a]];
        size_t b = a + 1;
        while (b < s.groupOrder.size() && items[s.groupOrder[b]].mesh == lead.mesh &&
               key(s.groupOrder[b]) == key(s.groupOrder[a]))
            ++b;
        int members = 1;
        for (size_t k = a + 1; k < b; ++k) {
            const DrawItem& other = items[s.groupOrder[k]];
            if (shadows || other.material->SameExceptColor(*lead.material)) {
                s.groupRole[s.groupOrder[k]] = -2;
                ++members;
            }
        }
        if (members > 1) s.groupRole[s.groupOrder[a]] = static_cast<int32_t>(a);
        a = b;
    }
    for (size_t i = 0; i < count; ++i) {
        const int32_t role = s.groupRole[i];
        if (role == -2) continue;
        out.push_back(items[i]);
        if (role < 0) continue;
        DrawItem& group = out.back();
        const size_t first = s.instances.size();
        // The run of the group: it starts at its first item; those of it that joined are marked -2.
        for (size_t k = static_cast<size_t>(role); k < s.groupOrder.size(); ++k) {
            const uint32_t j = s.groupOrder[k];
            if (items[j].mesh != group.mesh || key(j) != key(static_cast<uint32_t>(i))) break;
            if (j == i || s.groupRole[j] == -2) s.instances.push_back(MakeInstance(items[j], !shadows));
        }
        group.instances = s.instances.data() + first;
        group.instanceCount = static_cast<uint32_t>(s.instances.size() - first);
        instanced += static_cast<int>(group.instanceCount);
    }
}

// Fits the sun's orthographic view around the part of the camera's view that gets shadows. The box is
// snapped to whole shadow-map texels so that shadows do not shimmer while the camera moves.
Matrix4x4 ShadowMatrix(const ViewInfo& view, const Camera& cam, Vector3 toSun) {
    float reach = std::min(cam.farClipPlane, RenderSettings::Get().shadowDistance);
    float h = std::tan(cam.fieldOfView * 0.5f * 0.01745329252f);
    float w = h * cam.aspect();
    // The sphere around the slice of the view from the near plane to reach.
    float mid = reach * 0.5f;
    Vector3 centre = view.position + view.forward * mid;
    Vector3 farCorner = view.position + view.forward * reach + view.right * (w * reach) + view.up * (h * reach);
    float radius = std::max(Vector3::Distance(centre, farCorner), 1.0f);
    Quaternion lightRot = Quaternion::LookRotation(-toSun, std::fabs(toSun.y) > 0.99f ? Vector3::forward() : Vector3::up());
    Matrix4x4 lightView = Matrix4x4::View(Vector3::zero(), lightRot);
    Vector3 c = lightView.MultiplyPoint3x4(centre);
    const float texel = 2.0f * radius / static_cast<float>(kShadowMapSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Casters behind the slice, towards the sun, still throw shadows into it.
    Matrix4x4 proj = Matrix4x4::Ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - 60.0f,
                                      c.z + radius);
    return proj * lightView;
}

}  // namespace

void RenderModule::Install() {
    auto& s = renderState();
    if (s.installed) return;
    s.installed = true;
    FrameLoop::AddHook(FramePhase::Draw, HookOrder::Drawing, [] { DrawFrame(); });
    SceneManager::AddSceneLoadedListener([](Scene& scene) {
        renderState().run.batchPending = true;
        // Effects that wait inactive in the scene (a win's confetti) get their room now, not when first shown.
        scene.Walk([](SceneObject& o) {
            for (const auto& c : o.components())
                if (auto* r = dynamic_cast<ParticleSystemRenderer*>(c.get())) r->Prepare();
        });
    });
    FrameLoop::AddResetHook([] {
        auto& m = renderState();
        for (Renderer* r : m.run.renderers) r->slot_ = -1;
        m.run = RenderRun{};
        Camera::SetCurrent(nullptr);
        RenderSettings::Reset();
    });
}

void RenderModule::SetDevice(std::unique_ptr<RenderDevice> device) {
    auto& s = renderState();
    s.device = device ? std::move(device) : std::make_unique<NullDevice>();
    ++s.generation;
}

RenderDevice& RenderModule::device() { return *renderState().device; }
uint32_t RenderModule::deviceGeneration() { return renderState().generation; }
int64_t RenderModule::lastDrawnFrame() { return renderState().run.lastDrawn; }
const RenderFrameReport& RenderModule::lastFrameReport() { return renderState().run.report; }
void RenderModule::SetFinishEachPass(bool finish) { renderState().finishEachPass = finish; }
void RenderModule::SetBatching(bool on) { renderState().batching = on; }
bool RenderModule::batching() { return renderState().batching; }

const Material& RenderModule::defaultMaterial() {
    static Material* m = Material::Create(Shader::Find("Lit"), "Default");
    return *m;
}

void RenderModule::Register(Renderer& r) {
    Install();
    auto& list = renderState().run.renderers;
    if (r.slot_ >= 0) return;
    r.slot_ = static_cast<int32_t>(list.size());
    list.push_back(&r);
}

void RenderModule::Unregister(Renderer& r) {
    if (r.batch_ >= 0) renderState().run.batcher->Leave(r);
    auto& list = renderState().run.renderers;
    if (r.slot_ < 0) return;
    size_t i = static_cast<size_t>(r.slot_);
    assert(i < list.size() && list[i] == &r);
    list[i] = list.back();
    list[i]->slot_ = static_cast<int32_t>(i);
    list.pop_back();
    r.slot_ = -1;
}

void RenderModule::ReleaseGpu(GpuResource& res) {
    if (res.gpuDevice == renderState().generation) renderState().device->Release(res);
    res.gpuSlot = -1;
}

int RenderModule::AddOverlayDrawer(int order, std::function<void()> draw) {
    auto& s = renderState();
    int id = s.nextDrawerId++;
    Drawer d{id, order, std::move(draw)};
    auto at = std::upper_bound(s.drawers.begin(), s.drawers.end(), order,
                               [](int o, const Drawer& x) { return o < x.order; });
    s.drawers.insert(at, std::move(d));
    return id;
}

void RenderModule::RemoveOverlayDrawer(int id) {
    std::erase_if(renderState().drawers, [id](const Drawer& d) { return d.id == id; });
}

void RenderModule::DrawScreenMesh(const Mesh& mesh, const Material& material) {
    DrawScreenMesh(mesh, material, Matrix4x4::identity(), nullptr);
}

void RenderModule::DrawScreenMesh(const Mesh& mesh, const Material& material, const Matrix4x4& objectToScreen,
                                  const PixelRect* clip) {
    auto& s = renderState();
    assert(s.inOverlay && "DrawScreenMesh: call it from an overlay drawer (AddOverlayDrawer)");
    if (!s.inOverlay) return;
    DrawItem item;
    item.mesh = &mesh;
    item.material = &material;
    item.objectToWorld = objectToScreen;
    item.queue = material.renderQueue();
    item.sequence = static_cast<uint32_t>(s.screenItems.size());
    if (clip) {
        item.clipped = true;
        item.clip = *clip;
    }
    s.screenItems.push_back(item);
}

// The stages of DrawFrame, in their order. Each reads what the stages before it left in the state.
struct RenderModule::FrameStages {
    // Every enabled camera takes part in visibility.
    static void GatherViews(RenderModuleState& s) {
        size_t count = 0;
        bool changed = false;
        for (Camera* cam : Camera::allCameras()) {
            if (count >= static_cast<size_t>(kMaxCameras)) break;
            CameraView v{cam, MakeView(*cam), {}};
            // Compared bit for bit: the same matrix gives the same planes.
            if (count < s.views.size() &&
                std::memcmp(&s.views[count].info.viewProjection, &v.info.viewProjection,
                            sizeof v.info.viewProjection) == 0) {
                v.frustum = s.views[count].frustum;
            } else {
                v.frustum = Frustum::FromMatrix(v.info.viewProjection);
                changed = true;
            }
            if (count < s.views.size())
                s.views[count] = v;
            else
                s.views.push_back(v);
            ++count;
        }
        if (count != s.views.size()) changed = true;
        s.views.resize(count);
        if (changed) ++s.viewsStamp;
    }

    // Each renderer with something to draw gets its world bounds and the cameras that see it.
    static void Cull(RenderModuleState& s) {
        RenderFrameReport& report = s.run.report;
        s.entries.clear();
        StaticBatcher& batcher = *s.run.batcher;
        // Only a device that draws pixels gets a shadow map (see Lighting).
        const bool shadowsPossible = s.device->drawsPixels();
        if (s.run.batchPending) {
            s.run.batchPending = false;
            if (Merging(s)) batcher.Build(s.run.renderers);
        }
        for (size_t i = 0; i < s.run.renderers.size(); ++i) {
            Renderer* r = s.run.renderers[i];
            r->PrepareDraw();
            const Mesh* mesh = r->drawMesh();
            if (!mesh || mesh->triangles().empty()) {
                batcher.Leave(*r);
                continue;
            }
            // Compared bit for bit: the same inputs give the same bounds. Afterwards boundsMatrix_ holds the
            // matrix to draw with.
            const Bounds local = mesh->bounds();
            const Transform::WorldCache* kept = r->placedByTransform_ ? &r->transform().matrixCache() : nullptr;
            // Unless the transform's matrix is still the one the bounds came from, it is read again.
            if (!r->boundsKept_ || !kept || !kept->valid || kept->clears != r->boundsClears_ ||
                std::memcmp(&r->boundsLocal_, &local, sizeof local) != 0) {
                const Matrix4x4 matrix = r->drawMatrix();
                if (kept) r->boundsClears_ = kept->clears;
                if (!r->boundsKept_ || std::memcmp(&r->boundsMatrix_, &matrix, sizeof matrix) != 0 ||
                    std::memcmp(&r->boundsLocal_, &local, sizeof local) != 0) {
                    r->worldBounds_ = TransformBounds(local, matrix);
                    r->cullRadius_ = CullRadius(r->worldBounds_);
                    r->boundsMatrix_ = matrix;
                    r->boundsLocal_ = local;
                    r->boundsKept_ = true;
                    r->cullViews_ = 0;
                }
            }
            r->boundsFrame_ = s.run.lastDrawn;
            // Neither it nor the views moved: the same cameras see it.
            if (r->cullViews_ != s.viewsStamp) {
                uint64_t mask = 0;
                for (size_t c = 0; c < s.views.size(); ++c)
                    if (s.views[c].frustum.Intersects(r->worldBounds_, r->cullRadius_, r->cullHint_))
                        mask |= uint64_t{1} << c;
                r->cullMask_ = mask;
                r->cullViews_ = s.viewsStamp;
            }
            ++report.renderers;
            if (r->cullMask_) {
                r->visibleFrame_ = s.run.lastDrawn;
                ++report.visibleRenderers;
            } else if (!shadowsPossible) {
                // Out of every view and no shadow map to throw into: nothing reads its entry.
                batcher.Leave(*r);
                continue;
            }
            // A merged renderer draws through its batch while it is exactly as merged (else it leaves).
            if (r->batch_ >= 0 && Merging(s) && batcher.Keep(*r, mesh, r->boundsMatrix_)) continue;
            batcher.Leave(*r);
            s.entries.push_back(
                Entry{r, mesh, r->boundsMatrix_, r->worldBounds_, r->cullMask_, r->castShadows, nullptr, 0});
        }
        batcher.Compact();
        for (const auto& b : batcher.batches()) {
            if (b->live == 0 || b->mesh->triangles().empty()) continue;
            Entry e{nullptr, b->mesh.get(), Matrix4x4::identity(), b->mesh->bounds(), 0, b->casterIndices > 0,
                    b->material.get(), b->casterIndices};
            for (size_t c = 0; c < s.views.size(); ++c)
                if (s.views[c].frustum.Intersects(e.bounds)) e.cameraMask |= uint64_t{1} << c;
            report.batched += b->live;
            s.entries.push_back(e);
        }
    }

    // The current camera, then those of greater depth in depth order. Returns the current camera's view, or
    // -1 when no enabled camera is current (nothing is drawn but the overlays).
    static int OrderCameras(RenderModuleState& s) {
        s.drawOrder.clear();
        Camera* current = Camera::current();
        int currentIndex = -1;
        for (size_t c = 0; c < s.views.size(); ++c)
            if (s.views[c].camera == current) currentIndex = static_cast<int>(c);
        if (currentIndex >= 0) {
            s.drawOrder.push_back(currentIndex);
            for (size_t c = 0; c < s.views.size(); ++c)
                if (static_cast<int>(c) != currentIndex && s.views[c].camera->depth > current->depth)
                    s.drawOrder.push_back(static_cast<int>(c));
            std::stable_sort(s.drawOrder.begin() + 1, s.drawOrder.end(),
                             [&](int a, int b) { return s.views[static_cast<size_t>(a)].camera->depth <
                                                        s.views[static_cast<size_t>(b)].camera->depth; });
        }
        return currentIndex;
    }

    // The ambient colours, the sky and the sun; shadows when the sun casts them, a camera is current and the
    // device draws pixels.
    static LightingInfo Lighting(const RenderModuleState& s, int currentIndex, const RenderDevice& dev) {
        const RenderSettings& rs = RenderSettings::Get();
        LightingInfo light;
        light.ambientSky = rs.ambientLight;
        light.ambientGround = rs.ambientGroundColor;
        light.skyTop = rs.skyTopColor;
        light.skyHorizon = rs.skyHorizonColor;
        light.skyGround = rs.skyGroundColor;
        light.time = static_cast<float>(Time::time());
        if (Light* sun = Light::sun()) {
            light.hasSun = true;
            light.toSun = -(sun->transform().forward());
            light.sunColor = sun->color * sun->intensity;
            light.sunColor.a = 1.0f;
            if (sun->shadows != LightShadows::None && currentIndex >= 0 && dev.drawsPixels()) {
                const CameraView& view = s.views[static_cast<size_t>(currentIndex)];
                light.shadows = true;
                light.softShadows = sun->shadows == LightShadows::Soft;
                light.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
                light.shadowViewProjection = ShadowMatrix(view.info, *view.camera, light.toSun);
            }
        }
        return light;
    }

    // The shadow map, from the opaque casters inside the sun's view.
    static void DrawShadows(RenderModuleState& s, const LightingInfo& light, RenderDevice& dev) {
        if (!light.shadows) return;
        RenderFrameReport& report = s.run.report;
        Frustum lightFrustum = Frustum::FromMatrix(light.shadowViewProjection);
        s.casters.clear();
        for (const Entry& e : s.entries) {
            if (!e.castShadows || !lightFrustum.Intersects(e.bounds)) continue;
            const Material* m = e.renderer ? e.renderer->sharedMaterial() : e.material;
            if (!m) m = &e.renderer->fallbackMaterial();
            if (IsTransparentQueue(m->renderQueue())) continue;
            DrawItem item;
            item.mesh = e.mesh;
            item.material = m;
            item.objectToWorld = e.matrix;
            item.indexCount = e.casterIndices;
            item.sequence = static_cast<uint32_t>(s.casters.size());
            s.casters.push_back(item);
        }
        s.drawn.clear();
        GroupInstances(s, s.casters, true, s.drawn, report.instanced);
        dev.DrawShadowMap(light, s.drawn);
        report.shadowCasters = static_cast<int>(s.casters.size());
        report.drawCalls += static_cast<int>(s.drawn.size());
    }

    // Each camera in order draws what it sees, one item per material of each renderer.
    static void DrawViews(RenderModuleState& s, const LightingInfo& light, RenderDevice& dev,
                          PassClock::time_point& clock) {
        RenderFrameReport& report = s.run.report;
        for (int vi : s.drawOrder) {
            const CameraView& view = s.views[static_cast<size_t>(vi)];
            uint64_t bit = uint64_t{1} << vi;
            s.items.clear();
            if (!dev.drawsPixels()) {
                // Nothing is drawn (headless): the items are only counted, as many as would be handed over.
                int count = 0;
                for (const Entry& e : s.entries)
                    if (e.cameraMask & bit) count += e.renderer ? std::max(static_cast<int>(e.renderer->sharedMaterials().size()), 1) : 1;
                dev.DrawView(view.info, light, {});
                EndPass(s, clock, report.passes.scene);
                EndPass(s, clock, report.passes.transparent);
                report.views.push_back({Ref<Camera>(view.camera), view.info.clearFlags, count});
                report.drawCalls += count;
                continue;
            }
            for (const Entry& e : s.entries) {
                if (!(e.cameraMask & bit)) continue;
                float distance = Vector3::Distance(view.info.position, e.bounds.center);
                static const std::vector<Material*> none;
                const auto& mats = e.renderer ? e.renderer->sharedMaterials() : none;
                size_t count = std::max<size_t>(mats.size(), 1);
                for (size_t k = 0; k < count; ++k) {
                    const Material* m = !e.renderer             ? e.material
                                        : k < mats.size() && mats[k] ? mats[k]
                                                                     : &e.renderer->fallbackMaterial();
                    DrawItem item;
                    item.mesh = e.mesh;
                    item.material = m;
                    item.objectToWorld = e.matrix;
                    item.distance = distance;
                    item.queue = m->renderQueue();
                    item.sequence = static_cast<uint32_t>(s.items.size());
                    s.items.push_back(item);
                }
            }
            // Opaque front to back (nearer surfaces hide the rest early), transparent back to front.
            std::sort(s.items.begin(), s.items.end(), [](const DrawItem& a, const DrawItem& b) {
                if (a.queue != b.queue) return a.queue < b.queue;
                if (a.distance != b.distance)
                    return IsTransparentQueue(a.queue) ? a.distance > b.distance : a.distance < b.distance;
                return a.sequence < b.sequence;
            });
            // The opaque items and the blended ones are timed apart.
            const auto firstBlended = std::find_if(s.items.begin(), s.items.end(),
                                                   [](const DrawItem& i) { return IsTransparentQueue(i.queue); });
            const size_t opaque = static_cast<size_t>(firstBlended - s.items.begin());
            const std::span<const DrawItem> all(s.items);
            // Opaque items of one mesh and look draw instanced; blended ones keep their order, one by one.
            s.drawn.clear();
            GroupInstances(s, all.first(opaque), false, s.drawn, report.instanced);
            dev.DrawView(view.info, light, s.drawn);
            EndPass(s, clock, report.passes.scene);
            if (opaque < all.size()) dev.ContinueView(all.subspan(opaque));
            EndPass(s, clock, report.passes.transparent);
            const int handed = static_cast<int>(s.drawn.size() + (all.size() - opaque));
            report.views.push_back({Ref<Camera>(view.camera), view.info.clearFlags, handed});
            report.drawCalls += handed;
        }
    }

    // The overlay drawers in their order, then what they drew over everything.
    static void DrawOverlays(RenderModuleState& s, RenderDevice& dev) {
        s.screenItems.clear();
        s.inOverlay = true;
        // A drawer that throws loses what it had drawn; the others still draw, and the overlay state ends.
        for (size_t i = 0; i < s.drawers.size(); ++i) {
            const size_t drawn = s.screenItems.size();
            if (!Guarded({"overlay drawer", "the render module"}, s.drawers[i].draw))
                s.screenItems.erase(s.screenItems.begin() + static_cast<std::ptrdiff_t>(drawn), s.screenItems.end());
        }
        s.inOverlay = false;
        if (!s.screenItems.empty()) dev.DrawScreen(s.screenItems, Screen::width(), Screen::height());
        s.run.report.drawCalls += static_cast<int>(s.screenItems.size());
    }
};

void RenderModule::DrawFrame() {
    RenderModuleState& s = renderState();
    s.run.lastDrawn = Time::frameCount();
    RenderFrameReport& report = s.run.report;
    report.views.clear();
    report.renderers = report.visibleRenderers = report.drawCalls = report.shadowCasters = report.instanced =
        report.batched = 0;

    report.passes = {};

    PassClock::time_point clock = PassClock::now();
    FrameStages::GatherViews(s);
    FrameStages::Cull(s);
    const int currentIndex = FrameStages::OrderCameras(s);
    RenderDevice& dev = *s.device;
    dev.BeginFrame(Screen::width(), Screen::height());
    const LightingInfo light = FrameStages::Lighting(s, currentIndex, dev);
    EndPass(s, clock, report.passes.cull);
    FrameStages::DrawShadows(s, light, dev);
    EndPass(s, clock, report.passes.shadow);
    FrameStages::DrawViews(s, light, dev, clock);
    FrameStages::DrawOverlays(s, dev);
    EndPass(s, clock, report.passes.ui);
    dev.EndFrame();
}

}  // namespace Engine
