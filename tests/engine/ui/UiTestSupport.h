#pragma once
#include <string>

#include "engine/core/AssetRoot.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TestWorld.h"

namespace Engine {

// A headless world with the UI installed, a screen of the canvas's reference size (one unit a pixel) and the
// box font, whose every character advances half the font size and whose lines are one size apart.
class UiWorld : public TestWorld {
public:
    explicit UiWorld(int width = 1000, int height = 2000) {
        AssetRoot::Set(std::string(WHIP_SOURCE_DIR) + "/assets");
        Screen::SetSize(width, height);
        Font::SetDefaultFile("");
        UiModule::RegisterTypes(TypeRegistry::Instance());
        UiModule::Install();
        canvasObject = Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->referenceResolution = {static_cast<float>(width), static_cast<float>(height)};
    }
    ~UiWorld() { Font::SetDefaultFile(Font::StandardFile()); }

    // A rectangle under parent (the canvas when none), anchored and sized as given, in canvas units.
    UiRect* MakeRect(const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                 Vector2 size, Transform* parent = nullptr) {
        SceneObject* o = Create(name, parent ? parent : &canvasObject->transform());
        UiRect* r = o->AddComponent<UiRect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->anchoredPosition = position;
        r->sizeDelta = size;
        return r;
    }
    // A filled rectangle centred on a point of its parent, given in canvas units from the parent's
    // bottom-left corner.
    Image* Box(const std::string& name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
        UiRect* r = MakeRect(name, {0, 0}, {0, 0}, {0.5f, 0.5f}, center, size, parent);
        return r->sceneObject().AddComponent<Image>();
    }

    void Down(Vector2 p) { Input::FeedPointerDown(p); }
    void Move(Vector2 p) { Input::FeedPointerMove(p); }
    void Up(Vector2 p) { Input::FeedPointerUp(p); }
    // A press and a release in one frame, then a frame for them to be routed.
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
        Step();
    }
    void Type(const std::string& text) {
        Input::FeedText(text);
        Step();
    }
    void Press(KeyCode key) {
        Input::FeedKey(key, true);
        Input::FeedKey(key, false);
        Step();
    }

    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace Engine
