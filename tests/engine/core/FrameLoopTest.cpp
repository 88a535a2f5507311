// Fixed steps per frame: as many as the frame time makes due, never more than the cap.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

class StepCounter : public Behaviour {
public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

struct StepCase {
    const char* name;
    float frameTime;
    int frames;
    int expectedSteps;  // over all the frames
};

}  // namespace

TEST(FrameLoopTest, FixedStepsPerFrameAreCappedAndTheRestIsDropped) {
    const StepCase cases[] = {
        {"a 60 Hz frame runs a step most frames", 1.0f / 60.0f, 60, 50},
        {"a 0.1 s frame runs the five steps it owes", 0.1f, 4, 20},
        {"a 0.3 s frame runs five steps, not fifteen", 0.3f, 4, 20},
        {"a frame clamped to 1/3 s still runs five", 2.0f, 3, 15},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w(c.frameTime);
        auto* counter = w.Create("counter")->AddComponent<StepCounter>();
        w.Step();  // the first frame wakes the counter; its steps are not counted
        counter->steps = 0;
        const double fixedBefore = Time::fixedTime();
        for (int i = 0; i < c.frames; ++i) {
            const int before = counter->steps;
            FrameLoop::RunFrame(c.frameTime);
            EXPECT_LE(counter->steps - before, 5);
        }
        EXPECT_EQ(counter->steps, c.expectedSteps);
        // The dropped time is not owed later: fixed time is the steps run, and a calm frame runs one step.
        EXPECT_NEAR(Time::fixedTime() - fixedBefore, c.expectedSteps * Time::fixedDeltaTime(), 1e-4);
        const int before = counter->steps;
        FrameLoop::RunFrame(0.02f);
        EXPECT_EQ(counter->steps - before, 1);
    }
}
