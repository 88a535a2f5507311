/*
 * Checks the UI as scene data and other code meet it: types found by name, a control that is
 * loaded and then cloned, and interaction groups nested in each other. Each test starts with a
 * UiWorld, which registers the types and installs the UI before a lookup or a scene load needs
 * them. The clone case goes the whole way, from scene text through Instantiate and a layout step
 * to taps whose handlers write log lines.
 */
#include "engine/ui/UiModule.h"

#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InteractionGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace Engine;

namespace {

TEST(UiModuleTest, EveryTypeIsThereForDataAndNothingNamedIsMissing) {
    UiWorld w;
    TypeRegistry& r = TypeRegistry::Instance();
    EXPECT_EQ(r.CheckComplete(), std::vector<std::string>{});
    for (const char* name : {"Canvas", "UiRect", "Image", "Text", "Button", "Toggle", "ToggleGroup", "InputField",
                             "Slider", "VerticalLayoutGroup", "HorizontalLayoutGroup", "GridLayoutGroup",
                             "FlowLayoutGroup", "ContentSizeFitter", "LayoutElement", "ScrollRect", "RectMask",
                             "SafeAreaFitter", "InteractionGroup"})
        EXPECT_NE(r.FindByName(name), nullptr) << name;
    // Graphic is registered as well, but as an abstract type, so it is checked apart from the
    // list.
    EXPECT_TRUE(r.FindByName("Graphic")->isAbstract());
    EXPECT_NE(r.FindByName("Text")->FindSerializedField("color"), nullptr);
}

TEST(UiModuleTest, AClonedControlKeepsItsSettingsAndWorksOnItsOwn) {
    UiWorld w;
    ASSERT_TRUE(w.LoadScene(R"({"objects": [
        {"id": "log", "name": "Log", "components": [{"type": "Logger"}]},
        {"id": "c", "name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1000, 2000]}}]},
        {"id": "b", "name": "Button", "parent": "c", "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200],
                                          "sizeDelta": [200, 100]}},
            {"type": "Image", "fields": {"color": [1, 0, 0, 1]}},
            {"type": "Button", "fields": {"onClick": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log", "arg": "pressed"}]}}]},
        {"id": "l", "name": "Label", "parent": "b", "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Text", "fields": {"text": "Go", "alignment": "UpperRight", "fontSize": 30}}]}
    ]})"));
    SceneObject* original = w.Find("Button");
    // Copies the button with its label. The Logger that onClick refers to lies outside the copied
    // part, so the copy has to go on pointing at the original one.
    SceneObject* copy = Instantiate(*original, &w.Find("Canvas")->transform());
    ASSERT_NE(copy, nullptr);
    // The copy starts exactly on top of the original. Moving it 400 to the right lets each tap
    // reach one button only.
    copy->GetComponent<UiRect>()->anchoredPosition = {600, 200};
    // Brings the new position into the layout before the taps below are routed.
    w.Step();
    Text* label = copy->transform().GetChild(0)->sceneObject().GetComponent<Text>();
    EXPECT_EQ(label->text, "Go");
    EXPECT_EQ(label->alignment, TextAnchor::UpperRight);
    EXPECT_EQ(copy->GetComponent<Image>()->color, Color::red());
    w.Tap({600, 200});
    w.Tap({200, 200});
    // One line from the copy and one from the original: fewer would mean a button lost its
    // handler.
    EXPECT_EQ(w.CountLines("[log] pressed"), 2);
}

TEST(UiModuleTest, NestedInteractionGroupsCombine) {
    UiWorld w;
    SceneObject* outer = w.Create("outer", &w.canvasObject->transform());
    auto* a = outer->AddComponent<InteractionGroup>();
    a->alpha = 0.5f;
    SceneObject* inner = w.Create("inner", &outer->transform());
    auto* b = inner->AddComponent<InteractionGroup>();
    b->alpha = 0.5f;
    // Set on the inner group alone, to show that one refusal along the way up is enough.
    b->blocksRaycasts = false;
    SceneObject* leaf = w.Create("leaf", &inner->transform());
    InteractionGroup::Combined c = InteractionGroup::For(*leaf);
    // Alphas multiply, 0.5 * 0.5, while the two flags hold only if every group on the path agrees.
    EXPECT_FLOAT_EQ(c.alpha, 0.25f);
    EXPECT_TRUE(c.interactable);
    EXPECT_FALSE(c.blocksRaycasts);
    a->interactable = false;
    // Asked again without a frame in between: the answer follows the fields as they are now.
    EXPECT_FALSE(InteractionGroup::For(*leaf).interactable);
    // A group that ignores its parents starts afresh.
    b->ignoreParentGroups = true;
    c = InteractionGroup::For(*leaf);
    // Only the inner group's own 0.5 is left, and the outer one's interactable = false no longer
    // reaches the leaf.
    EXPECT_FLOAT_EQ(c.alpha, 0.5f);
    EXPECT_TRUE(c.interactable);
}

}  // namespace
