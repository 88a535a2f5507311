// Scripted input arrives at its frames, and a recorded run played back is the same run.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Prints the float in hexadecimal, which loses no bits, so equal text means equal values without
// any rounding: 500 becomes 0x1.f4p+8. Widening to double is exact as well.
std::string Hex(float f) {
    char b[32];
    std::snprintf(b, sizeof b, "%a", static_cast<double>(f));
    return b;
}

// Writes one line per frame of what it sees.
class Journal : public Behaviour {
public:
    std::vector<std::string> lines;
    // Optional text added to the end of each line; an empty function adds nothing.
    std::function<std::string()> extra;
    void Update() override {
        // The frame number leads the line, so input that arrives a frame early or late makes the
        // lines differ.
        std::string l = std::to_string(Time::frameCount()) + ":";
        if (Input::pointerDown()) l += " down";
        if (Input::pointerUp()) l += " up";
        if (Input::pointerHeld()) l += " held";
        Vector2 p = Input::pointerPosition();
        l += " " + Hex(p.x) + "," + Hex(p.y);
        // Key changes are listed in enum order, not in the order they were fed. A key tapped
        // within one frame writes both a + and a - entry.
        for (int k = 1; k < keyCodeCount; ++k) {
            auto key = static_cast<KeyCode>(k);
            if (Input::GetKeyDown(key)) l += " +" + std::string(KeyCodeName(key));
            if (Input::GetKeyUp(key)) l += " -" + std::string(KeyCodeName(key));
        }
        if (!Input::textThisFrame().empty()) l += " text:" + std::string(Input::textThisFrame());
        if (Vector2 d = Input::scrollDelta(); d != Vector2::zero()) l += " scroll:" + Hex(d.x) + "," + Hex(d.y);
        if (extra) l += " " + extra();
        lines.push_back(l);
    }
};

TEST(ScriptedInput, FeedsEachEventAtItsFrame) {
    TestWorld w;
    Screen::SetSize(1000, 2000);
    InputScript script;
    std::vector<std::string> errors;
    // Script positions are fractions of the screen: 0.5 of 1000 and 0.25 of 2000 are both 500,
    // printed 0x1.f4p+8, and 0.75 of 1000 is 750, printed 0x1.77p+9.
    ASSERT_TRUE(InputScript::Parse(R"({"events": [{"frame": 3, "type": "down", "x": 0.5, "y": 0.25},
        {"frame": 4, "type": "move", "x": 0.75, "y": 0.25}, {"frame": 6, "type": "up"},
        {"frame": 6, "type": "key", "key": "Escape"}, {"frame": 8, "type": "text", "text": "ok"},
        {"frame": 8, "type": "scroll", "dy": -2}, {"frame": 8, "type": "scroll", "dx": 0.5, "dy": 0.25}]})",
                                   "s", script, errors));
    auto* journal = w.Create("journal")->AddComponent<Journal>();
    // Play comes before the first step, so the script's frame numbers match those in the journal.
    ScriptedInput::Play(script);
    EXPECT_TRUE(ScriptedInput::playing());
    w.Step(8);
    // Playback ends with the frame of the last event, here 8, without a further step.
    EXPECT_FALSE(ScriptedInput::playing());
    // The two scrolls of frame 8 give 0.5 and -2 + 0.25 = -1.75, printed -0x1.cp+0. The key event
    // names no direction, so Escape goes down in frame 6 and up in frame 7.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{
                                  "1: 0x0p+0,0x0p+0",
                                  "2: 0x0p+0,0x0p+0",
                                  "3: down held 0x1.f4p+8,0x1.f4p+8",
                                  "4: held 0x1.77p+9,0x1.f4p+8",
                                  "5: held 0x1.77p+9,0x1.f4p+8",
                                  "6: up 0x1.77p+9,0x1.f4p+8 +Escape",
                                  "7: 0x1.77p+9,0x1.f4p+8 -Escape",
                                  "8: 0x1.77p+9,0x1.f4p+8 text:ok scroll:0x1p-1,-0x1.cp+0",
                              }))
        << "an up without a position releases where the pointer is; a key tap lasts one frame; a frame's "
           "scrolls add up";
}

// A small game driven by the pointer and the keys: a press casts a ray and flings the ball it hits; the
// paddle follows a held pointer; Space pushes the ball up. Its state goes into the journal.
class Game : public Behaviour {
public:
    // Both pointers are set by GameRun before the first step; Update uses them without a null
    // check.
    RigidBody* ball = nullptr;
    Transform* paddle = nullptr;
    // Grows over the whole run, so a lost or late piece of text changes the journal from that
    // frame on.
    std::string typed;
    void Update() override {
        Vector2 p = Input::pointerPosition();
        // The pointer's share of the width, 0 to 1, becomes a world x from -2 to 2 through fx * 4
        // - 2. A press at 540.25 of 1080 gives about 0.001, right above the ball's start at x = 0.
        float fx = p.x / static_cast<float>(Screen::width());
        if (Input::pointerDown()) {
            RaycastHit hit;
            // The ray drops from a height of 10. The floor has a collider but no RigidBody, so a
            // press that hits the floor flings nothing.
            if (Physics::Raycast(Ray({fx * 4 - 2, 10, 0}, Vector3::down()), hit) && hit.rigidBody())
                hit.rigidBody()->AddForce({fx - 0.5f, 6, 0.3f}, ForceMode::VelocityChange);
        }
        if (Input::pointerHeld()) paddle->SetPosition({fx * 4 - 2, 0.5f, 0});
        if (Input::GetKey(KeyCode::Space)) ball->AddForce({0, 30, 0}, ForceMode::Acceleration);
        typed += Input::textThisFrame();
    }
};

// Builds the same scene in the same order each time, so that the live run and the replay start
// from equal states and can differ only through their input.
struct GameRun {
    TestWorld w;
    Journal* journal;
    Game* game;
    GameRun() {
        Screen::SetSize(1080, 1920);
        auto* floor = w.Create("floor")->AddComponent<BoxCollider>();
        floor->size = {20, 1, 20};
        // The box is 1 high and centred at -0.5, which puts the floor's surface at y = 0.
        floor->transform().SetPosition({0, -0.5f, 0});
        SceneObject* ball = w.Create("ball");
        ball->transform().SetPosition({0, 2, 0});
        ball->AddComponent<SphereCollider>();
        SceneObject* paddle = w.Create("paddle");
        paddle->AddComponent<BoxCollider>()->size = {1, 0.2f, 1};
        // Kinematic, since Game places the paddle directly and physics must not move it.
        paddle->AddComponent<RigidBody>()->isKinematic = true;
        game = w.Create("game")->AddComponent<Game>();
        game->ball = ball->AddComponent<RigidBody>();
        game->paddle = &paddle->transform();
        journal = w.Create("journal")->AddComponent<Journal>();
        // Copies the game pointer into the lambda instead of capturing this. The physics result is
        // part of each line, so a replay has to match in motion and not just in input.
        journal->extra = [game = game] {
            Vector3 b = game->ball->transform().position();
            return Hex(b.x) + "," + Hex(b.y) + "," + Hex(b.z) + " " + Hex(game->paddle->position().x) + " " + game->typed;
        };
    }
};

TEST(ScriptedInput, ARecordedRunPlayedBackIsTheSameRun) {
    std::string path = std::string(WHIP_BINARY_DIR) + "/ScriptedInputTest.replay.json";
    std::vector<std::string> live;
    std::string recordedJson;
    {
        // The block ends the live run and its world before the replay builds another one. What the
        // comparison needs is kept outside it.
        GameRun run;
        // Recording starts before the first step, so the recorded frames count from the same start
        // as the replay's.
        ScriptedInput::StartRecording();
        // Live input as the window would feed it between frames: odd pixels, presses and releases in one
        // frame, a release away from the last move, held keys and a tap, typed text.
        std::map<int, std::function<void()>> at = {
            {3, [] { Input::FeedPointerDown({540.25f, 700.5f}); }},
            {5, [] { Input::FeedPointerMove({611.7f, 703.1f}); }},
            {9, [] { Input::FeedPointerUp({333.3f, 640.0f}); }},
            {12, [] { Input::FeedPointerDown({100.1f, 50.9f}); Input::FeedPointerUp({100.1f, 50.9f}); }},
            {14, [] { Input::FeedKey(KeyCode::Space, true); }},
            {20, [] {
                 Input::FeedScroll({0, -1.1f});
                 // The move sits between two scrolls, so one frame mixes kinds of events. The
                 // pointer is up at this point, so the paddle stays where it is.
                 Input::FeedPointerMove({20.5f, 30});
                 Input::FeedScroll({0.3f, 2});
             }},
            {30, [] { Input::FeedKey(KeyCode::Space, false); Input::FeedText("hé"); }},
            {31, [] { Input::FeedKey(KeyCode::A, true); }},
            {32, [] { Input::FeedKey(KeyCode::A, false); Input::FeedPointerDown({900, 1900}); }},
            {60, [] { Input::FeedPointerUp({900, 1900}); }},
        };
        for (int frame = 1; frame <= 90; ++frame) {
            if (auto it = at.find(frame); it != at.end()) it->second();
            run.w.Step();
        }
        live = run.journal->lines;
        // These three checks make sure the input really changed the game; otherwise two idle runs
        // would compare as equal. The paddle ends near x = 1.33, from the pointer held at 900 of
        // 1080.
        EXPECT_GT(run.game->ball->transform().position().z, 0.1f) << "the first press flung the ball";
        EXPECT_NE(run.game->paddle->position().x, 0.0f) << "the paddle followed a held pointer";
        EXPECT_EQ(run.game->typed, "h\xC3\xA9");
        InputScript recorded = ScriptedInput::Recorded();
        recordedJson = recorded.ToJson();
        std::string error;
        ASSERT_TRUE(recorded.Save(path, error)) << error;
    }
    // A goes down before frame 31 and up before frame 32, which is how a scripted tap plays, so
    // one entry without a direction covers both events.
    EXPECT_NE(recordedJson.find("{\"frame\": 31, \"type\": \"key\", \"key\": \"A\"}"), std::string::npos)
        << "a one-frame press reads as a tap:\n" << recordedJson;

    GameRun replay;
    InputScript script;
    std::vector<std::string> errors;
    // The message is evaluated only on failure, so errors[0] is not touched when the list is
    // empty.
    ASSERT_TRUE(InputScript::Load(path, script, errors)) << errors[0];
    // The script is in memory by now, so the file can go before any later check ends the test.
    std::remove(path.c_str());
    ScriptedInput::Play(script);
    // Recording runs along with playback, so the played events are themselves recorded and can be
    // compared with the first recording.
    ScriptedInput::StartRecording();
    replay.w.Step(90);
    // Checked first because the loop below indexes both lists by the same i.
    ASSERT_EQ(replay.journal->lines.size(), live.size());
    // Stops at the first frame that differs, as the frames after it would likely differ as a
    // consequence.
    for (size_t i = 0; i < live.size(); ++i) ASSERT_EQ(replay.journal->lines[i], live[i]) << "frame " << i + 1;
    EXPECT_EQ(ScriptedInput::Recorded().ToJson(), recordedJson) << "recording a replay gives the same file";
}

}  // namespace
