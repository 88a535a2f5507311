#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UiMeshBuilder.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/AllocationCounter.h"

using namespace Engine;

namespace {

// A score gaining digits, laid out every time it changes: once shown, it allocates nothing.
TEST(TextTest, ACountThatGainsADigitIsLaidOutAgainWithoutAllocating) {
    AllocationCounter::RequireInstalled("engine_ui_tests");
    UiWorld w;
    Text* t = w.Create("t", &w.canvasObject->transform())->AddComponent<Text>();
    t->fontSize = 20;
    t->text.reserve(32);
    t->text = "Score 9";
    EXPECT_EQ(t->LineCount(1000), 1);
    long long allocations = 0;
    for (const char* score : {"Score 10", "Score 100", "Score 1000", "Score 10000\nBest 10000"}) {
        AllocationScope scope;
        t->text = score;
        const float width = t->PreferredSize(0);
        allocations += scope.allocations();
        EXPECT_FLOAT_EQ(width, 10.0f * static_cast<float>(std::string(score).find('\n') == std::string::npos
                                                              ? std::strlen(score) : 11)) << score;
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(t->LineCount(1000), 2);
}

struct WrapCase {
    const char* text;
    float width;
    bool wrap;
    int lines;
};

// With the box font at size 20 every character is 10 wide and a line is 20 high.
TEST(TextTest, LinesBreakBetweenWordsToFitTheWidth) {
    UiWorld w;
    Text* t = w.Create("t", &w.canvasObject->transform())->AddComponent<Text>();
    t->fontSize = 20;
    const WrapCase cases[] = {
        {"", 100, true, 1},
        {"aaaa bbbb cccc", 100, true, 2},
        {"aaaa bbbb cccc", 140, true, 1},
        {"aaaa bbbb cccc", 100, false, 1},
        {"aaaa   bbbb", 60, true, 2},   // spaces at a break do not start the next line
        {"abcdefghijklmnopqrstuvwxy", 100, true, 3},  // one long word breaks between characters
        {"one\ntwo\n\nfour", 1000, true, 4},
        {"one two\nthree", 40, true, 4},  // "one", "two", "thre", "e"
    };
    for (const WrapCase& c : cases) {
        t->text = c.text;
        t->wrap = c.wrap;
        EXPECT_EQ(t->LineCount(c.width), c.lines) << c.text << " at " << c.width;
        EXPECT_FLOAT_EQ(t->PreferredHeight(c.width), 20.0f * static_cast<float>(c.lines)) << c.text;
    }
    t->text = "ab\nabcd\nabc";
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 40.0f);
}

struct AlignCase {
    TextAnchor alignment;
    // The caret before the first character, with the text "abcd" (40 wide) in a 100 x 60 rectangle from (0, 0).
    float x, bottom;
};

TEST(TextTest, AlignmentPlacesTheBlockInTheRectangle) {
    UiWorld w;
    Text* t = w.Create("t", &w.canvasObject->transform())->AddComponent<Text>();
    t->fontSize = 20;
    t->text = "abcd";
    const Rect r{0, 0, 100, 60};
    // The box font reaches 16 above the baseline and 4 below it.
    const AlignCase cases[] = {
        {TextAnchor::UpperLeft, 0, 40},     {TextAnchor::UpperCenter, 30, 40}, {TextAnchor::UpperRight, 60, 40},
        {TextAnchor::MiddleLeft, 0, 20},    {TextAnchor::MiddleCenter, 30, 20}, {TextAnchor::MiddleRight, 60, 20},
        {TextAnchor::LowerLeft, 0, 0},      {TextAnchor::LowerCenter, 30, 0},  {TextAnchor::LowerRight, 60, 0},
    };
    for (const AlignCase& c : cases) {
        t->alignment = c.alignment;
        Vector2 bottom;
        float height = 0;
        t->CaretAt(0, r, bottom, height);
        EXPECT_FLOAT_EQ(bottom.x, c.x) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(bottom.y, c.bottom) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(height, 20.0f);
    }
    // Upper right: the end of the text at the right edge.
    t->alignment = TextAnchor::UpperRight;
    Vector2 end;
    float h;
    t->CaretAt(4, r, end, h);
    EXPECT_FLOAT_EQ(end.x, 100.0f);
    EXPECT_EQ(t->IndexAt({100, 50}, r), 4u);
    EXPECT_EQ(t->IndexAt({76, 50}, r), 2u);
}

TEST(TextTest, MalformedUtf8ReadsAsQuestionMarks) {
    UiWorld w;
    Text* t = w.Create("t", &w.canvasObject->transform())->AddComponent<Text>();
    t->fontSize = 20;
    t->text = "a\xFF\xC3";  // a stray byte and a cut-off character
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 30.0f);
}

}  // namespace

namespace {

// An outline is eight copies of every glyph under it in the outline's colour, shifted by its width, and it
// fades with the text; without one a glyph is one quad.
TEST(TextTest, AnOutlineRimsEveryGlyphUnderItAndFadesWithTheText) {
    UiWorld w;
    Text* t = w.Create("t", &w.canvasObject->transform())->AddComponent<Text>();
    t->fontSize = 20;
    t->text = "ab";
    const Rect r{0, 0, 100, 40};
    auto draw = [&](Color textColour, UiMeshBuilder& b) {
        b.Begin(nullptr, {0, 0});
        b.SetElement(Matrix4x4::identity(), nullptr, nullptr, 1.0f);
        t->Populate(b, r, textColour);
        b.End();
    };
    UiMeshBuilder plain;
    draw(Color::white(), plain);
    EXPECT_EQ(plain.quadCount(), 2);

    t->outlineColor = Color(0.1f, 0.0f, 0.2f, 0.8f);
    t->outlineWidth = 3;
    UiMeshBuilder rimmed;
    draw(Color(1, 1, 1, 0.5f), rimmed);
    ASSERT_EQ(rimmed.quadCount(), 18);
    ASSERT_FALSE(rimmed.batches().empty());
    const auto& colours = rimmed.batches().front().mesh->colors();
    ASSERT_EQ(colours.size(), 18u * 4u);
    // The rim first (drawn under), the text last.
    EXPECT_NEAR(colours.front().b, 0.2f, 1e-6f);
    EXPECT_NEAR(colours.front().a, 0.8f * 0.5f, 1e-6f);
    EXPECT_NEAR(colours.back().r, 1.0f, 1e-6f);
    EXPECT_NEAR(colours.back().a, 0.5f, 1e-6f);
    const auto& v = rimmed.batches().front().mesh->vertices();
    const auto& p = plain.batches().front().mesh->vertices();
    EXPECT_NEAR(v.front().x - p.front().x, 3.0f, 1e-4f) << "the first copy sits one outline width to the right";
}

}  // namespace
