// The --input / --record file form: reading, its errors and writing it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputScript.h"

using namespace Engine;

namespace {

using Type = InputScript::Event::Type;
using Action = InputScript::Event::KeyAction;

TEST(InputScript, ReadsTheDocumentedExample) {
    InputScript s;
    std::vector<std::string> errors;
    // The first error is streamed only if the assertion fails.
    ASSERT_TRUE(InputScript::Parse(R"({"events": [{"frame": 30, "type": "down", "x": 0.5, "y": 0.4},
        {"frame": 34, "type": "move", "x": 0.6, "y": 0.4}, {"frame": 40, "type": "up"},
        {"frame": 90, "type": "key", "key": "Escape"}]})",
                                   "example", s, errors))
        << errors[0];
    ASSERT_EQ(s.events.size(), 4u);
    EXPECT_EQ(s.events[0].frame, 30);
    EXPECT_EQ(s.events[0].type, Type::Down);
    EXPECT_DOUBLE_EQ(s.events[0].x, 0.5);
    EXPECT_DOUBLE_EQ(s.events[0].y, 0.4);
    EXPECT_EQ(s.events[1].type, Type::Move);
    EXPECT_EQ(s.events[2].type, Type::Up);
    // An up event may leave out its position; the flag tells this apart from a real position at 0,
    // 0.
    EXPECT_FALSE(s.events[2].hasPosition);
    EXPECT_EQ(s.events[3].type, Type::Key);
    EXPECT_EQ(s.events[3].key, KeyCode::Escape);
    // A key event without a "down" field is a tap; with "down": true it is a press, as the next
    // test shows.
    EXPECT_EQ(s.events[3].keyAction, Action::Tap);
}

TEST(InputScript, EventsAreKeptInFrameOrder) {
    InputScript s;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse(R"({"events": [{"frame": 9, "type": "up"}, {"frame": 2, "type": "down", "x": 0, "y": 1},
        {"frame": 9, "type": "key", "key": "a", "down": true}]})",
                                   "s", s, errors));
    // Frames 9, 2, 9 come out as 2, 9, 9, with the up still ahead of the key because it came first
    // in the file.
    ASSERT_EQ(s.events.size(), 3u);
    EXPECT_EQ(s.events[0].frame, 2);
    EXPECT_EQ(s.events[1].type, Type::Up) << "events of one frame keep their order";
    EXPECT_EQ(s.events[2].keyAction, Action::Press);
}

// One faulty script with the full text of the error it must give; the name becomes part of the
// test's name.
struct BadCase {
    const char* name;
    const char* json;
    const char* error;
};

class BadScript : public testing::TestWithParam<BadCase> {};

TEST_P(BadScript, IsRefusedWithWhatAndWhere) {
    InputScript s;
    // Starts with one event in the script, so that the check below proves a failed read empties
    // it.
    s.events.resize(1);
    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Parse(GetParam().json, "runs/a.json", s, errors));
    EXPECT_TRUE(s.events.empty()) << "nothing half read is kept";
    // Each script holds a single mistake, so a second message would mean that one mistake is
    // reported twice.
    ASSERT_EQ(errors.size(), 1u);
    // A message starts with the name given to Parse and, for a fault in one event, that event's
    // index counted from 0: the second event is events[1].
    EXPECT_EQ(errors[0], GetParam().error);
}

// The function at the end names each test after its case. GoogleTest requires these names to be
// unique and made of letters and digits, so keep to that when adding a case.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScript,
    testing::Values(
        BadCase{"NotJson", "{\"events\": [", "runs/a.json: not valid JSON"},
        BadCase{"NoList", R"({"frames": []})", "runs/a.json: expected {\"events\": [...]}"},
        BadCase{"UnknownType", R"({"events": [{"frame": 1, "type": "down", "x": 0, "y": 0}, {"frame": 3, "type": "tap"}]})",
                "runs/a.json: events[1]: unknown type \"tap\" (down, move, up, key, text or scroll)"},
        BadCase{"FrameZero", R"({"events": [{"frame": 0, "type": "up"}]})",
                "runs/a.json: events[0]: \"frame\" must be a whole number, 1 or more"},
        BadCase{"FrameFraction", R"({"events": [{"frame": 1.5, "type": "up"}]})",
                "runs/a.json: events[0]: \"frame\" must be a whole number, 1 or more"},
        BadCase{"MissingY", R"({"events": [{"frame": 1, "type": "move", "x": 0.5}]})",
                "runs/a.json: events[0]: missing \"y\""},
        BadCase{"OffScreen", R"({"events": [{"frame": 1, "type": "down", "x": 1.5, "y": 0.5}]})",
                "runs/a.json: events[0]: \"x\" must be a screen fraction from 0 to 1"},
        BadCase{"UnknownKey", R"({"events": [{"frame": 1, "type": "key", "key": "Hyper"}]})",
                "runs/a.json: events[0]: unknown key \"Hyper\""},
        BadCase{"KeyDownNotBool", R"({"events": [{"frame": 1, "type": "key", "key": "A", "down": 1}]})",
                "runs/a.json: events[0]: \"down\" must be true or false"},
        BadCase{"FieldOfAnotherType", R"({"events": [{"frame": 1, "type": "key", "key": "A", "x": 0.5}]})",
                "runs/a.json: events[0]: unknown field \"x\" for type \"key\""},
        BadCase{"TextMissing", R"({"events": [{"frame": 1, "type": "text"}]})",
                "runs/a.json: events[0]: \"text\" must be a string"},
        BadCase{"ScrollWithoutSteps", R"({"events": [{"frame": 1, "type": "scroll"}]})",
                "runs/a.json: events[0]: a scroll needs \"dx\" or \"dy\""},
        BadCase{"ScrollStepsNotANumber", R"({"events": [{"frame": 1, "type": "scroll", "dx": 1, "dy": "up"}]})",
                "runs/a.json: events[0]: \"dy\" must be a number of wheel steps"},
        BadCase{"ScrollWithAPosition", R"({"events": [{"frame": 1, "type": "scroll", "dy": 1, "y": 0.5}]})",
                "runs/a.json: events[0]: unknown field \"y\" for type \"scroll\""},
        BadCase{"UnknownTopField", R"({"events": [], "speed": 2})", "runs/a.json: unknown field \"speed\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputScript, EveryProblemOfAFileIsListed) {
    InputScript s;
    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Parse(R"({"events": [{"frame": 1, "type": "tap"}, {"frame": 2, "type": "up"},
        {"type": "up"}]})", "f", s, errors));
    // Reading goes on after a bad event: the good one at index 1 gives no message but still
    // counts, so the last is events[2].
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "f: events[0]: unknown type \"tap\" (down, move, up, key, text or scroll)",
                          "f: events[2]: missing \"frame\""}));
}

TEST(InputScript, WrittenFormReadsBackTheSameEvents) {
    InputScript s;
    // Returns a reference into the vector, which the next call may invalidate by growing it.
    // Finish setting up one event before adding another.
    auto add = [&](int64_t frame, Type type) -> InputScript::Event& {
        s.events.emplace_back();
        s.events.back().frame = frame;
        s.events.back().type = type;
        return s.events.back();
    };
    auto& d = add(3, Type::Down);
    // This fraction and the one below have no short decimal form, so they show whether enough
    // digits are written.
    d.x = 333.3f / 1080.0;
    d.y = 1.0 / 3.0;
    d.hasPosition = true;
    auto& u = add(4, Type::Up);
    // Both ends of the allowed range, 0 and 1, must be accepted when read back.
    u.x = 1;
    u.y = 0;
    u.hasPosition = true;
    // Given no position, so the written form must leave out x and y; the text is checked at the
    // end.
    add(5, Type::Up);
    auto& k = add(6, Type::Key);
    k.key = KeyCode::RightAlt;
    k.keyAction = Action::Press;
    add(6, Type::Key).key = KeyCode::Alpha3;
    // The quotes and the line break must be escaped to keep the JSON valid, and the two-byte UTF-8
    // character must come back unchanged.
    add(7, Type::Text).text = "say \"hi\"\n\xC3\xA9";
    auto& w = add(8, Type::Scroll);
    w.dx = 0.1f;
    w.dy = -2.0 / 3.0;
    // So small that a fixed six decimals would write it as zero.
    add(9, Type::Scroll).dy = 1e-7f;

    std::string json = s.ToJson();
    InputScript back;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse(json, "written", back, errors)) << json;
    ASSERT_EQ(back.events.size(), s.events.size());
    for (size_t i = 0; i < s.events.size(); ++i) {
        const auto &a = s.events[i], &b = back.events[i];
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.hasPosition, b.hasPosition);
        EXPECT_EQ(a.key, b.key);
        EXPECT_EQ(a.keyAction, b.keyAction);
        EXPECT_EQ(a.text, b.text);
        // Wheel steps are compared as floats: nine significant digits are enough to restore any
        // float, but not every double, such as the -2/3 above.
        EXPECT_EQ(static_cast<float>(a.dx), static_cast<float>(b.dx));
        EXPECT_EQ(static_cast<float>(a.dy), static_cast<float>(b.dy));
        // Nine digits: the same pixel once multiplied by a screen size.
        EXPECT_EQ(static_cast<float>(a.x * 1080), static_cast<float>(b.x * 1080));
        // For example, 1/3 written with nine digits is 0.333333333; times 1920 this gives
        // 639.99999936, which rounds to the same float as 640.
        EXPECT_EQ(static_cast<float>(a.y * 1920), static_cast<float>(b.y * 1920));
    }
    EXPECT_NE(json.find("{\"frame\": 5, \"type\": \"up\"}"), std::string::npos) << json;
    // A tap is written without "down", the form that reads back as a tap, and the key goes by its
    // name, not by the digit it types.
    EXPECT_NE(json.find("{\"frame\": 6, \"type\": \"key\", \"key\": \"Alpha3\"}"), std::string::npos) << json;
}

}  // namespace
