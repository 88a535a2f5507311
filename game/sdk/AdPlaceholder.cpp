#include "game/sdk/AdPlaceholder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "game/sdk/SdkClock.h"

namespace TarvoGames {

namespace {
// Stretches a rectangle over its parent's, inset by margin canvas units on every side.
void Stretch(Engine::UiRect& r, float margin) {
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {-2 * margin, -2 * margin};
}
}  // namespace

AdPlaceholder* AdPlaceholder::Open(const std::string& kind, const std::string& placementId, double closesAt) {
    using namespace Engine;
    SceneObject* root = SceneObject::Create("Ad Placeholder");
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = SORTING_ORDER;

    SceneObject* backdrop = SceneObject::Create("Backdrop", &root->transform());
    Stretch(*backdrop->AddComponent<UiRect>(), 0);
    Image* image = backdrop->AddComponent<Image>();
    image->color = Color(0.05f, 0.05f, 0.07f, 0.94f);
    image->raycastTarget = true;

    SceneObject* labelObject = SceneObject::Create("Label", &backdrop->transform());
    Stretch(*labelObject->AddComponent<UiRect>(), 60);
    Text* text = labelObject->AddComponent<Text>();
    text->fontSize = 72;
    text->alignment = TextAnchor::MiddleCenter;
    text->lineSpacing = 1.3f;
    text->color = Color(0.93f, 0.93f, 0.93f, 1.0f);
    text->raycastTarget = false;  // the backdrop takes the touches

    AdPlaceholder* placeholder = root->AddComponent<AdPlaceholder>();
    placeholder->kind_ = kind;
    placeholder->placementId_ = placementId;
    placeholder->closesAt_ = closesAt;
    placeholder->text_ = text;
    placeholder->Refresh();
    SceneManager::DontDestroyOnLoad(root);

    // Hit tests use the last layout: lay it out now so that a press in the next frame's input phase is taken
    // even when the ad opened after this frame's layout.
    if (UiModule::installed()) UiModule::LayoutNow();
    return placeholder;
}

void AdPlaceholder::Close() {
    Engine::SceneObject& root = sceneObject();
    if (root.destroyPending()) return;
    root.SetActive(false);
    Engine::SceneObject::Destroy(&root);
}

int AdPlaceholder::secondsLeft() const {
    // A hair of slack, so that a frame landing on a whole second shows the next lower count.
    const double left = closesAt_ - SdkClock::Current().Seconds() - 1e-6;
    return std::max(1, static_cast<int>(std::ceil(left)));
}

void AdPlaceholder::Update() { Refresh(); }

void AdPlaceholder::Refresh() {
    const int seconds = secondsLeft();
    if (seconds == shownSeconds_) return;  // the label changes once a second, not every frame
    shownSeconds_ = seconds;
    labelText_ = kind_;
    if (!placementId_.empty()) labelText_ += "\n" + placementId_;
    labelText_ += "\ncloses in " + std::to_string(seconds);
    if (Engine::Text* text = text_.get()) text->SetText(labelText_);
}

}  // namespace TarvoGames
