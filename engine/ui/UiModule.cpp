#include "engine/ui/UiModule.h"

#include <exception>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Shader.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiTree.h"

namespace Engine {

namespace {

// The UI draws over the 3D scene and before overlay drawers of higher order.
constexpr int kOverlayOrder = 0;

// What one run has done: the frame last laid out and the quads last drawn. The frame loop's reset rebuilds it.
struct UiRun {
    int64_t laidOutFrame = -1;
    int quads = 0;
};

struct UiModuleState {
    bool installed = false;
    UiTree tree;
    UiMeshBuilder builder;
    Material* material = nullptr;
    UiRun run;
};

UiModuleState& uiState() {
    static UiModuleState s;
    return s;
}

void RunLayout(float dt) {
    auto& m = uiState();
    m.tree.Build(true);
    m.tree.Layout(dt);
    m.run.laidOutFrame = Time::frameCount();
}

void Draw() {
    auto& m = uiState();
    m.run.quads = 0;
    if (!RenderModule::device().drawsPixels()) return;
    if (m.run.laidOutFrame != Time::frameCount()) RunLayout(0.0f);
    if (m.tree.nodeCount() == 0) return;
    if (!m.material) m.material = Material::Create(Shader::Find("UI"), "UI");
    Font& font = Font::Default();
    m.material->SetTexture("_MainTex", &font.atlas());
    m.builder.Begin(m.material, font.solidUv());
    m.tree.Draw(m.builder);
    m.builder.End();
    for (const auto& b : m.builder.batches()) RenderModule::DrawScreenMesh(*b.mesh, *b.material);
    m.run.quads = m.builder.quadCount();
}

}  // namespace

bool UiModule::installed() { return uiState().installed; }

void UiModule::Install() {
    auto& m = uiState();
    if (m.installed) return;
    m.installed = true;
    InputModule::Install();
    RenderModule::Install();
    FrameLoop::AddHook(FramePhase::Input, HookOrder::UiEvents, [] { EventSystem::ProcessInput(); });
    FrameLoop::AddHook(FramePhase::LateFrame, HookOrder::UiLayout, [] { RunLayout(Time::unscaledDeltaTime()); });
    RenderModule::AddOverlayDrawer(kOverlayOrder, [] { Draw(); });
    // A hidden screen's labels get their room at load, so that its first show in play allocates nothing.
    SceneManager::AddSceneLoadedListener([](Scene& scene) {
        scene.Walk([](SceneObject& o) {
            for (const auto& c : o.components())
                if (auto* t = dynamic_cast<const Text*>(c.get())) t->Reserve();
        });
    });
    FrameLoop::AddResetHook([] {
        EventSystem::Reset();
        uiState().run = UiRun{};
    });
}

void UiModule::LayoutNow() { RunLayout(0.0f); }

int UiModule::lastDrawnQuads() { return uiState().run.quads; }

}  // namespace Engine
