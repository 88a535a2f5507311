/*
 * Checks how long a timeline lasts and how a bad track is reported. The first test builds a
 * Timeline in memory and reads its length and one value. The second goes through an asset file
 * that a scene names, so a track error has to travel from the asset up to the scene's load result.
 */
#include "engine/animation/Timeline.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationModule.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

TEST(Timeline, LastsUpToItsLatestKeyUnlessGivenADuration) {
    Timeline t;
    EXPECT_FLOAT_EQ(t.length(), 0.0f);
    t.tracks.push_back({"", "Timer", "delay", {AnimationCurve::Linear(0, 0, 0.4f, 1)}});
    t.tracks.push_back({"", "Timer", "repeat", {AnimationCurve::Linear(0, 0, 0.7f, 1)}});
    EXPECT_FLOAT_EQ(t.length(), 0.7f);
    // A set duration wins over the keys: the length goes from 0.7, the later of 0.4 and 0.7, to 2.
    t.duration = 2;
    EXPECT_FLOAT_EQ(t.length(), 2.0f);
    float v[4];
    // Track 0 has its last key at 0.4, so time 1.5 lies past its curve yet inside the 2 second
    // duration. The returned 1 is the number of values written to v.
    ASSERT_EQ(t.Evaluate(0, 1.5f, v), 1);
    EXPECT_FLOAT_EQ(v[0], 1.0f) << "past the last key the value holds";
}

TEST(Timeline, ATrackThatCanDriveNothingRefusesTheFileThatNamesIt) {
    TestWorld w;
    AnimationModule::RegisterTypes(TypeRegistry::Instance());
    w.AddFile("data/Broken.asset.json", R"({"type": "Timeline", "fields": {"tracks": [
      {"component": "Timer", "member": "delay", "curves": [{"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]},
      {"component": "Timer", "member": "onElapsed", "curves": []},
      {"component": "Timer", "member": "delay", "curves": []},
      {"component": "Nothing", "member": "delay", "curves": []}]}})");
    EXPECT_FALSE(w.LoadScene(R"({"objects": [{"id": "a", "name": "A", "components": [
      {"type": "Timer"}, {"type": "TimelineDirector", "fields": {"timeline": {"asset": "data/Broken.asset.json"}}}]}]})"));
    std::string all = w.AllLines();
    // Track 0 has the one curve that delay takes, so it must not be reported alongside its broken
    // neighbours.
    EXPECT_EQ(all.find("tracks[0]"), std::string::npos) << all;
    EXPECT_NE(all.find("tracks[1]: 'Timer.onElapsed' is not a number, vector or colour"), std::string::npos) << all;
    EXPECT_NE(all.find("tracks[2]: 'Timer.delay' takes 1 curve(s), the track has 0"), std::string::npos) << all;
    EXPECT_NE(all.find("tracks[3]: 'Nothing' is not a component type"), std::string::npos) << all;
    EXPECT_NE(all.find("data/Broken.asset.json"), std::string::npos) << "the file is named: " << all;
}
