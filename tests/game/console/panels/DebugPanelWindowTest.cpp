/*
 * Builds the debug page from its template and checks that it mirrors the registry: a block for
 * each group, a widget for each supported entry, and a rebuild when entries arrive late. Tests
 * register their entries first and then call Build, except where a late entry is the point.
 * Pointer taps and key presses go through the test world, so the path from input to widget to the
 * probe's field is covered, as is the way back from field to widget.
 */
#include "game/console/panels/DebugPanelWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/FlowLayoutGroup.h"
#include "game/console/panels/DebuggableActionGUI.h"
#include "game/console/panels/DebuggableBoolGUI.h"
#include "game/console/panels/DebuggableFloatGUI.h"
#include "game/console/panels/DebuggableGroupGUI.h"
#include "tests/game/console/panels/PanelTestSupport.h"

namespace TarvoGames::TarvoConsole {
namespace {

class DebugPanelWindowTest : public ::testing::Test {
protected:
    // The ASSERT macros need a function that returns void, so the page is handed over in a field.
    // The two frames let it settle before a test reads its blocks or taps at widget positions.
    void Build() {
        Engine::SceneObject* o = Engine::Instantiate(PanelWorld::Template("DebugPanelWindow"), &w.canvasObject->transform());
        ASSERT_NE(o, nullptr) << w.AllLines();
        panel = o->GetComponent<DebugPanelWindow>();
        ASSERT_NE(panel, nullptr);
        w.Step(2);
    }
    // Returns the blocks in their order on the page and passes over children that are not groups.
    // Ask again after a rebuild instead of keeping the old pointers.
    std::vector<DebuggableGroupGUI*> Blocks() const {
        std::vector<DebuggableGroupGUI*> out;
        Engine::Transform* root = panel->contentRoot.get();
        for (int i = 0; i < root->childCount(); ++i)
            if (auto* b = root->GetChild(i)->sceneObject().GetComponent<DebuggableGroupGUI>()) out.push_back(b);
        return out;
    }
    template <typename W>
    W* Widget(DebuggableGroupGUI& block, size_t index) const {
        // Null stands for an index past the end, an empty slot or a widget of another kind, so a
        // single null check in the test covers all three.
        if (index >= block.elements.size() || !block.elements[index]) return nullptr;
        return block.elements[index]->sceneObject().GetComponent<W>();
    }

    PanelWorld w;
    DebugPanelWindow* panel = nullptr;
};

TEST_F(DebugPanelWindowTest, AnEmptyRegistryGivesAnEmptyPage) {
    Build();
    EXPECT_TRUE(Blocks().empty());
}

TEST_F(DebugPanelWindowTest, BuildsOneBlockPerGroupAndDrivesAFloatABoolAndAnActionThroughThePointer) {
    // The registered members below are read from and written to this probe, which is how the test
    // sees the effect of each tap.
    TuningProbe* probe = w.MakeProbe();
    // Seven entries are registered, three of them of kinds without a widget. That leaves speed,
    // flag and Fire as elements 0 to 2 of the first block and count alone in the second; skipped
    // entries leave no gaps.
    DebugConsole::RegisterDebugProperty("Tuning", PropertyMeta::ForField("speed", &TuningProbe::speed));
    DebugConsole::RegisterDebugProperty("Tuning", PropertyMeta::ForField("precise", &TuningProbe::precise));
    DebugConsole::RegisterDebugProperty("Tuning", PropertyMeta::ForField("flag", &TuningProbe::flag));
    DebugConsole::RegisterDebugProperty("Tuning", PropertyMeta::ForField("turn", &TuningProbe::turn));
    DebugConsole::RegisterDebugProperty("Tuning", PropertyMeta::ForAction("Fire", &TuningProbe::Fire));
    DebugConsole::RegisterDebugProperty("Tuning", PropertyMeta::ForField("mode", &TuningProbe::mode));
    DebugConsole::RegisterDebugProperty("", PropertyMeta::ForField("count", &TuningProbe::count));
    Build();

    // No widget edits a double, a rotation or an enumeration: each is skipped with a warning, the rest is built.
    EXPECT_EQ(w.CountLines("[warning] Unsupported debug item type double for field \"precise\". Skipping."), 1);
    EXPECT_EQ(w.CountLines("[warning] Unsupported debug item type Engine::Quaternion for field \"turn\". Skipping."), 1);
    EXPECT_EQ(w.CountLines("[warning] Unsupported debug item type Engine::ForceMode for field \"mode\". Skipping."), 1);
    const std::vector<DebuggableGroupGUI*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->GroupName(), "Tuning");
    EXPECT_EQ(blocks[0]->label->text, "Tuning");
    ASSERT_EQ(blocks[0]->elements.size(), 3u);
    EXPECT_TRUE(blocks[0]->toggle->sceneObject().activeSelf());
    // The unnamed group has no header and no room left for one.
    EXPECT_EQ(blocks[1]->GroupName(), "");
    EXPECT_FALSE(blocks[1]->toggle->sceneObject().activeSelf());
    EXPECT_EQ(blocks[1]->sceneObject().GetComponent<Engine::FlowLayoutGroup>()->padding.top, 0.0f);
    ASSERT_EQ(blocks[1]->elements.size(), 1u);

    auto* speed = Widget<DebuggableFloatGUI>(*blocks[0], 0);
    auto* flag = Widget<DebuggableBoolGUI>(*blocks[0], 1);
    auto* fire = Widget<DebuggableActionGUI>(*blocks[0], 2);
    ASSERT_TRUE(speed && flag && fire);
    EXPECT_EQ(speed->inputField->text(), "1.5");

    w.Tap(PanelWorld::Centre(*flag->toggle));
    EXPECT_TRUE(probe->flag);
    w.Tap(PanelWorld::Centre(*fire->button));
    EXPECT_EQ(probe->fired, 1);
    // The tap gives the field the focus, which the key presses below need in order to reach it.
    w.Tap(PanelWorld::Centre(*speed->inputField));
    ASSERT_TRUE(speed->inputField->isFocused());
    w.Press(Engine::KeyCode::Backspace);
    EXPECT_EQ(probe->speed, 1.0f);  // "1." is written as it stands
    // Takes away the point, leaving \"1\", so typing \".25\" makes \"1.25\". This works only if
    // the field keeps the typed text and does not rewrite \"1.\" as \"1\" after the first key.
    w.Press(Engine::KeyCode::Backspace);
    w.Type(".25");
    EXPECT_EQ(probe->speed, 1.25f);
    // And the game's own change shows up.
    probe->flag = false;
    w.Step();
    EXPECT_FALSE(flag->toggle->isOn());
}

TEST_F(DebugPanelWindowTest, ALateRegistrationRebuildsThePageExpandedWithTheEntryInItsPlace) {
    w.MakeProbe();
    DebugConsole::RegisterDebugProperty("Tuning", PropertyMeta::ForField("speed", &TuningProbe::speed));
    DebugConsole::RegisterDebugProperty("Tuning", PropertyMeta::ForField("flag", &TuningProbe::flag));
    Build();
    DebuggableGroupGUI* block = Blocks().at(0);
    // Folds the block, so that finding it open after the rebuild shows that the folded state is
    // not carried over.
    w.Tap(PanelWorld::Centre(*block->toggle));
    EXPECT_FALSE(block->toggle->isOn());
    for (auto& e : block->elements) EXPECT_FALSE(e->sceneObject().activeSelf());

    // Both entries arrive before a single frame. The second belongs to the older group although it
    // is registered after Other, so it must appear as Tuning's third element and not open a new
    // block.
    DebugConsole::RegisterDebugProperty("Other", PropertyMeta::ForField("count", &TuningProbe::count));
    DebugConsole::RegisterDebugProperty("Tuning", PropertyMeta::ForField("name", &TuningProbe::name));
    w.Step();
    // Fetched again, since the rebuild may have replaced the block used above.
    const std::vector<DebuggableGroupGUI*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->GroupName(), "Tuning");
    EXPECT_TRUE(blocks[0]->toggle->isOn());
    ASSERT_EQ(blocks[0]->elements.size(), 3u);
    for (auto& e : blocks[0]->elements) EXPECT_TRUE(e->sceneObject().activeSelf());
    EXPECT_EQ(blocks[0]->elements[2]->sceneObject().GetComponent<DebuggableItemBaseGUI>()->Property(), "name");
    EXPECT_EQ(blocks[1]->GroupName(), "Other");
}

TEST_F(DebugPanelWindowTest, ADestroyedPageNoLongerHearsTheRegistry) {
    Build();
    // Counted after Build, so the page's own listener is included and exactly one must be gone
    // later.
    const int listeners = DebugConsole::OnDebugItemChanged().listenerCount();
    Engine::SceneObject::Destroy(&panel->sceneObject());
    w.Step();
    EXPECT_EQ(DebugConsole::OnDebugItemChanged().listenerCount(), listeners - 1);
    // Raises a change with the page destroyed; the test passes if nothing tries to rebuild it.
    DebugConsole::RegisterDebugProperty("Tuning", PropertyMeta::ForField("speed", &TuningProbe::speed));
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
