#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace TarvoGames::TarvoCreative {

// Picks the nearest visible object under a tap while the live-tuning module is on screen, so that the panel
// can show and change its name, colour, scale and visibility. Lives on its own persistent object ("Tarvo
// Creative Object Picker", made by CreativeDefaultDebugs).
class CreativeObjectPicker : public Engine::Behaviour {
public:
    // Taps farther than this (world units from the main camera) pick nothing.
    static constexpr float maxPickDistance = 1000.0f;
    // The live-tuning panel's root in the console template: taps on it never pick.
    static constexpr const char* liveDebugName = "LiveDebug";

    // The picked object, shared by every picker; reads as none once destroyed.
    static inline Engine::Ref<Engine::SceneObject> currentlyPicked;
    // Its renderers as they were when it was picked (AllRenderers order).
    static inline std::vector<Engine::Ref<Engine::Renderer>> currentlyPickedRenderersCache;
    // Picking by tap is on.
    bool objectPickerActive = false;

    // Whether the live-tuning module is visible: LiveDebugModule::Instance() and its IsVisible() (false without a
    // console). Tests may answer it themselves; nullptr goes back to the console.
    using VisibilitySource = bool (*)();
    static void SetLiveTuningVisibleSource(VisibilitySource source);
    static bool LiveTuningVisible();

    bool ObjectPicker() const { return objectPickerActive; }
    // Off drops the pick; the renderer list stays, so colour and visibility still act on it.
    void SetObjectPicker(bool on);
    // "" when nothing is picked.
    std::string PickedObjectName() const;
    // The first listed renderer's own material colour; (0, 0, 0, 0) when there is none.
    Engine::Color PickedObjectColor() const;
    // Gives every listed renderer its own material of that colour (others that shared it keep theirs).
    void SetPickedObjectColor(Engine::Color color);
    // (0, 0, 0) when nothing is picked; setting it then does nothing.
    Engine::Vector3 PickedObjectScale() const;
    void SetPickedObjectScale(Engine::Vector3 scale);
    // Whether the first listed renderer is enabled; false when there is none.
    bool PickedObjectVisible() const;
    void SetPickedObjectVisible(bool visible);

    // Some renderer of obj (or of its active descendants) was in view of a camera in the last drawn frame.
    static bool ObjectIsVisible(const Engine::SceneObject& obj);
    // The renderers of obj and of its active descendants, obj's own first, depth first.
    static std::vector<Engine::Renderer*> AllRenderers(const Engine::SceneObject& obj);
    // The pointer is over the live-tuning panel (an object named "LiveDebug" or anything inside one).
    static bool IsPointerOverUIObject();

    void Update() override;

private:
    // The first listed renderer when it still exists.
    static Engine::Renderer* FirstRenderer();
};

}  // namespace TarvoGames::TarvoCreative
