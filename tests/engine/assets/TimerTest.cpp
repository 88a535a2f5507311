/*
 * Runs small scenes in which a Timer's onElapsed list calls Log on a Logger, and compares the
 * frames in which the line appears with those worked out by hand. FramesOfLines does the stepping,
 * so a test loads its scene and sets the time scale before calling it.
 */
#include "engine/assets/Timer.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace Engine {
namespace {

// Frames (1 = the first) in which the timer's line was printed.
std::vector<int64_t> FramesOfLines(TestWorld& w, int frames, const std::string& line) {
    std::vector<int64_t> at;
    for (int i = 0; i < frames; ++i) {
        // Without clearing first, a line printed in an earlier frame would count again in each
        // later one.
        w.ClearLines();
        w.Step();
        if (w.HasLine(line)) at.push_back(Time::frameCount());
    }
    return at;
}

TEST(Timer, RunsItsCallbacksDelaySecondsAfterStartAndWithRepeatEveryDelay) {
    struct Row {
        float delay;
        bool repeat;
        std::vector<int64_t> frames;  // at 60 frames a second; Start runs in frame 1
    };
    // At 60 frames a second a delay of 0.5 is 30 frames, so from frame 1 the repeats fall in 31,
    // 61 and 91, and the next, 121, lies beyond the 100 frames stepped.
    for (Row row : {Row{1.0f, false, {61}}, Row{0.5f, true, {31, 61, 91}}, Row{0.0f, false, {1}}}) {
        TestWorld w;
        ASSERT_TRUE(w.LoadScene(R"({"objects": [
          {"id": "log", "name": "Log", "components": [{"type": "Logger"}]},
          {"name": "Clock", "components": [{"type": "Timer", "fields": {"delay": )" + std::to_string(row.delay) +
                                R"(, "repeat": )" + (row.repeat ? "true" : "false") + R"(,
             "onElapsed": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log", "arg": "tick"}]}}]}
        ]})"));
        EXPECT_EQ(FramesOfLines(w, 100, "[log] tick"), row.frames) << "delay " << row.delay;
    }
}

TEST(Timer, CountsScaledTime) {
    TestWorld w;
    ASSERT_TRUE(w.LoadScene(R"({"objects": [
      {"id": "log", "name": "Log", "components": [{"type": "Logger"}]},
      {"name": "Clock", "components": [{"type": "Timer", "fields": {"delay": 0.5,
         "onElapsed": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log", "arg": "tick"}]}}]}
    ]})"));
    Time::SetTimeScale(0.5f);
    // Half a second of scaled time at scale 0.5 takes one real second, 60 frames after frame 1.
    EXPECT_EQ(FramesOfLines(w, 100, "[log] tick"), std::vector<int64_t>{61});
    // The scale is static and would slow the tests that follow. The check above is an EXPECT, so
    // this line is reached even when it fails.
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace Engine
