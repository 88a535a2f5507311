/*
 * Taps toggles, alone and in a group, and checks their state and the order in which listeners hear
 * of changes. Most cases build a row of toggles in a headless world, tap them by screen position
 * and compare one shared log of "t0 on" style lines. The row starts outside the group, so a case
 * about exclusive behaviour joins the toggles itself. The last case gets the same link from scene
 * data.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace Engine;

namespace {

// The listeners capture this, so a Menu must stay where it was built: a copy or a move would leave
// them writing to the old log.
struct Menu {
    UiWorld w;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;

    explicit Menu(int count, bool on = false) {
        group = w.Create("Group", &w.canvasObject->transform())->AddComponent<ToggleGroup>();
        for (int i = 0; i < count; ++i) {
            // Centres are 200 apart and boxes 150 wide, so neighbours leave a gap of 50 and a tap
            // hits one toggle at most.
            Image* box = w.Box("t" + std::to_string(i), {200.0f + 200.0f * static_cast<float>(i), 1000}, {150, 150});
            Toggle* t = box->sceneObject().AddComponent<Toggle>();
            // Set silently and before the listener is added, so the log starts empty even when the
            // toggles start on.
            t->SetIsOnWithoutNotify(on);
            std::string name = box->sceneObject().name;
            t->onValueChanged.AddListener([this, name](bool v) { log.push_back(name + (v ? " on" : " off")); });
            toggles.push_back(t);
        }
        // Lays the boxes out, so that the first tap finds them in place.
        w.Step();
    }
    // Must stay the same formula as in the constructor, or taps miss the boxes.
    Vector2 At(int i) const { return {200.0f + 200.0f * static_cast<float>(i), 1000}; }
};

TEST(ToggleTest, AClickFlipsItAndTheCheckMarkFollows) {
    Menu m(1);
    Image* check = m.w.Box("check", {75, 75}, {50, 50}, &m.toggles[0]->transform());
    m.toggles[0]->graphic = check;
    m.w.Step();
    EXPECT_FALSE(check->enabled());
    m.w.Tap(m.At(0));
    EXPECT_TRUE(m.toggles[0]->isOn());
    EXPECT_TRUE(check->enabled());
    m.w.Tap(m.At(0));
    EXPECT_FALSE(m.toggles[0]->isOn());
    EXPECT_EQ(m.log, (std::vector<std::string>{"t0 on", "t0 off"}));
}

TEST(ToggleTest, InAGroupTheOldOneTurnsOffBeforeTheNewOneIsHeard) {
    Menu m(3);
    for (Toggle* t : m.toggles) t->SetGroup(m.group);
    m.w.Tap(m.At(0));
    m.w.Tap(m.At(2));
    m.w.Tap(m.At(1));
    // Each tap after the first gives two lines, the old toggle's "off" and then the new one's
    // "on".
    EXPECT_EQ(m.log, (std::vector<std::string>{"t0 on", "t0 off", "t2 on", "t2 off", "t1 on"}));
    EXPECT_EQ(m.group->ActiveToggles(), (std::vector<Toggle*>{m.toggles[1]}));
}

TEST(ToggleTest, TheOneThatIsOnStaysOnUnlessTheGroupAllowsNone) {
    Menu m(2);
    for (Toggle* t : m.toggles) t->SetGroup(m.group);
    m.w.Tap(m.At(0));
    // A second tap on the toggle that is on changes nothing, so it logs nothing either.
    m.w.Tap(m.At(0));
    EXPECT_TRUE(m.toggles[0]->isOn());
    EXPECT_EQ(m.log, (std::vector<std::string>{"t0 on"}));
    m.group->allowSwitchOff = true;
    m.w.Tap(m.At(0));
    EXPECT_FALSE(m.group->AnyTogglesOn());
}

TEST(ToggleTest, JoiningAGroupWhileOnTurnsTheOthersOff) {
    // Menu entries made from a template that starts on, joined one by one.
    Menu m(3, true);
    // The last to join wins: t0 joins an empty group and stays on, t1 turns t0 off, then t2 turns
    // t1 off.
    for (Toggle* t : m.toggles) t->SetGroup(m.group);
    EXPECT_EQ(m.log, (std::vector<std::string>{"t0 off", "t1 off"}));
    EXPECT_EQ(m.group->ActiveToggles(), (std::vector<Toggle*>{m.toggles[2]}));
}

TEST(ToggleTest, AToggleFromDataJoinsItsGroup) {
    UiWorld w;
    ASSERT_TRUE(w.LoadScene(R"({"objects": [
        {"id": "c", "name": "Canvas", "components": [{"type": "Canvas"}]},
        {"id": "g", "name": "Group", "parent": "c", "components": [{"type": "UiRect"}, {"type": "ToggleGroup"}]},
        {"id": "a", "name": "A", "parent": "c", "components": [{"type": "Image"},
            {"type": "Toggle", "fields": {"isOn": true, "group": {"ref": "g", "component": "ToggleGroup"}}}]},
        {"id": "b", "name": "B", "parent": "c", "components": [{"type": "Image"},
            {"type": "Toggle", "fields": {"isOn": false, "group": {"ref": "g", "component": "ToggleGroup"}}}]}
    ]})"));
    Toggle* a = w.Find("A")->GetComponent<Toggle>();
    Toggle* b = w.Find("B")->GetComponent<Toggle>();
    // A change made by code obeys the group just as a tap does.
    b->SetIsOn(true);
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(w.Find("Group")->GetComponent<ToggleGroup>()->toggleCount(), 2);
}

}  // namespace
