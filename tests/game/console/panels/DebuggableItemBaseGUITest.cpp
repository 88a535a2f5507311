/*
 * Covers what the value widgets have in common: the label made from a member's name, the search
 * for the component that owns the member, the refresh of the shown value, read-only display and
 * static members. A float and a string widget serve as the concrete cases. The property is
 * registered before the widget is made for it, and the search and refresh happen on later steps,
 * so the tests step before they look.
 */
#include "game/console/panels/DebuggableItemBaseGUI.h"

#include <gtest/gtest.h>

#include "game/console/panels/DebuggableFloatGUI.h"
#include "game/console/panels/DebuggableStringGUI.h"
#include "tests/game/console/panels/PanelTestSupport.h"

namespace TarvoGames::TarvoConsole {
namespace {

TEST(DebuggableItemBaseGUITest, NicifyVariableNameSpacesCapitalsThatFollowOtherCharacters) {
    // A capital gets a space before it when the character in front exists and is not a capital.
    // "moveUI" gains one before the U and none before the I, "UIScale" gains none, and a digit
    // counts as a character in front, as in "a1B".
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"FollowMainCamera", "Follow Main Camera"}, {"PickedObjectName", "Picked Object Name"},
        {"offset", "offset"},                       {"UIScale", "UIScale"},
        {"moveUI", "move UI"},                      {"_holding", "_holding"},
        {"a1B", "a1 B"},                            {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DebuggableItemBaseGUI::NicifyVariableName(c.name), c.shown) << c.name;
}

TEST(DebuggableItemBaseGUITest, FindsItsTargetInTheSceneAndFollowsTheGamesChanges) {
    PanelWorld w;
    // The entry names a member of the type, not an instance, so it can be registered while no
    // probe exists.
    DebugConsole::RegisterDebugProperty("G", PropertyMeta::ForField("speed", &TuningProbe::speed));
    auto* widget = w.MakeWidget<DebuggableFloatGUI>("DebuggableFloatGUI", "G", "speed");
    ASSERT_NE(widget, nullptr);
    w.Step();
    // No probe yet: the default is shown and the widget is not interactive.
    EXPECT_EQ(widget->inputField->text(), "0");
    EXPECT_FALSE(widget->sceneObject().GetComponent<Engine::InteractionGroup>()->interactable);

    TuningProbe* probe = w.MakeProbe();
    w.Step();
    EXPECT_EQ(widget->SelectedObject(), probe);
    EXPECT_EQ(widget->inputField->text(), "1.5");
    EXPECT_TRUE(widget->sceneObject().GetComponent<Engine::InteractionGroup>()->interactable);
    probe->speed = 0.1f;
    w.Step();
    EXPECT_EQ(widget->inputField->text(), "0.1");
    // The shown "0.1" must not be written back as a slightly different number.
    EXPECT_EQ(probe->speed, 0.1f);
    EXPECT_EQ(widget->label->text, "speed");

    // A destroyed target is searched again; until one is found the default shows.
    Engine::SceneObject::Destroy(&probe->sceneObject());
    w.Step(2);
    // The widget has to let go of the destroyed component, not keep a pointer to it.
    EXPECT_EQ(widget->SelectedObject(), nullptr);
    EXPECT_EQ(widget->inputField->text(), "0");
}

TEST(DebuggableItemBaseGUITest, AReadOnlyStringShowsTheValueIgnoresTouchesAndWritesNothing) {
    PanelWorld w;
    TuningProbe* probe = w.MakeProbe();
    DebugConsole::RegisterDebugProperty("G", PropertyMeta::ForGetter<TuningProbe, std::string>(
                                                 "name", [](TuningProbe& p) -> const std::string& { return p.name; }));
    auto* widget = w.MakeWidget<DebuggableStringGUI>("DebuggableStringGUI", "G", "name", true);
    w.Step(2);
    EXPECT_EQ(widget->text->text(), "probe");
    EXPECT_FALSE(widget->sceneObject().GetComponent<Engine::InteractionGroup>()->blocksRaycasts);
    // A tap lands on what lies below, not on the field.
    w.Tap(PanelWorld::Centre(*widget->text));
    EXPECT_FALSE(widget->text->isFocused());
    // Calling the handler directly bypasses the blocked touches, so the write itself has to be
    // refused as well.
    widget->OnTextChanged("other");
    EXPECT_EQ(probe->name, "probe");
}

TEST(DebuggableItemBaseGUITest, AStaticMemberWithoutATargetIsShownAndEdited) {
    static float rate = 0.5f;
    PanelWorld w;
    DebugConsole::RegisterDebugProperty("", PropertyMeta::ForStaticField("rate", &rate));
    auto* widget = w.MakeWidget<DebuggableFloatGUI>("DebuggableFloatGUI", "", "rate");
    w.Step();
    EXPECT_EQ(widget->inputField->text(), "0.5");
    // No component owns the variable, so the widget is interactive without a selected object.
    EXPECT_TRUE(widget->sceneObject().GetComponent<Engine::InteractionGroup>()->interactable);
    widget->inputField->SetText("0.75");
    EXPECT_EQ(rate, 0.75f);
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
