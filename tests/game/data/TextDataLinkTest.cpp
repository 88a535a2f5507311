/*
 * Checks a component that turns a data asset's value into text through a format and hands the text
 * to its onDataChanged callbacks. It does so once on being enabled and again after each real
 * change of the value. The first test wires the link from a scene file, the others in code.
 */
#include "game/data/TextDataLink.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "game/data/FloatScriptableData.h"
#include "tests/game/data/DataBankTestSupport.h"

namespace TarvoGames::Internal::DataBank {
namespace {

using TextDataLinkTest = DataBankSceneTest;

TEST_F(TextDataLinkTest, ItShowsTheValueAtOnceThenOncePerRealChange) {
    world.AddFile("data/ShownSpeed.asset.json", R"({"type": "FloatScriptableData", "fields": {"m_editorValue": 2}})");
    LoadOrFail(R"({"objects": [
      {"id": "log", "name": "Log", "components": [{"type": "Logger"}]},
      {"id": "link", "name": "Link", "components": [{"type": "TextDataLink", "fields": {
         "format": "speed {0:F1} m/s", "data": {"asset": "data/ShownSpeed.asset.json"},
         "onDataChanged": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log"}]}}]}
    ]})");
    auto* speed = Engine::AssetDatabase::Load<FloatScriptableData>("data/ShownSpeed.asset.json");
    // 3.26 rounds to 3.3 with one decimal, the equal second write shows nothing, and adding 1
    // gives 4.26, shown as 4.3. The first expected line comes from the editor value 2 at load.
    speed->SetValue(3.26f);
    speed->SetValue(3.26f);
    speed->Add(1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[log] speed 2.0 m/s", "[log] speed 3.3 m/s", "[log] speed 4.3 m/s"}));
}

TEST_F(TextDataLinkTest, AMalformedFormatIsReportedOnceAndShowsThePlainValue) {
    auto* count = MakeValueAsset<FloatScriptableData>("ShownCount", 1.5f);
    auto* link = world.Create("Link")->AddComponent<TextDataLink>();
    // The link is switched off while it is set up, so that the format, data and callback are all
    // there when enabling shows the first text.
    link->SetEnabled(false);
    link->format = "count {0";
    link->data = count;
    std::vector<std::string> shown;
    link->onDataChanged.AddListener([&](const std::string& s) { shown.push_back(s); });
    link->SetEnabled(true);
    // The broken format is met again here, but the error count stays at one while the plain value
    // is still shown.
    count->SetValue(2);
    EXPECT_EQ(shown, (std::vector<std::string>{"1.5", "2"}));
    EXPECT_EQ(world.CountLines("[error] TextDataLink on 'Link': the format \"count {0\" is malformed"), 1);
}

TEST_F(TextDataLinkTest, ACallbackThatChangesTheValueLeavesTheLaterCallbacksOfItsDispatchTheirText) {
    auto* level = MakeValueAsset<FloatScriptableData>("ShownLevel", 0.0f);
    auto* link = world.Create("Link")->AddComponent<TextDataLink>();
    link->SetEnabled(false);
    link->format = "level {0}";
    link->data = level;
    std::vector<std::string> first, last;
    link->onDataChanged.AddListener([&](const std::string& s) { first.push_back(s); });
    // Level 1 is shown, then moved on to 2 from inside the dispatch.
    link->onDataChanged.AddListener([&](const std::string& s) {
        if (s == "level 1") level->SetValue(2);
    });
    link->onDataChanged.AddListener([&](const std::string& s) { last.push_back(s); });
    link->SetEnabled(true);
    // The write calls the first callback with "level 1", then the second sets 2, which runs a
    // complete inner dispatch of "level 2" before the outer one resumes. The last callback
    // therefore hears 2 before 1, and the outer dispatch must keep its own text: a text shared
    // with the inner one would reach it as "level 2" twice.
    level->SetValue(1);
    EXPECT_EQ(first, (std::vector<std::string>{"level 0", "level 1", "level 2"}));
    EXPECT_EQ(last, (std::vector<std::string>{"level 0", "level 2", "level 1"}));
}

}  // namespace
}  // namespace TarvoGames::Internal::DataBank
