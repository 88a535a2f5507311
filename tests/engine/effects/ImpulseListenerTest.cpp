/*
 * Checks that an impulse from an ImpulseSource shakes the object carrying an ImpulseListener,
 * fades, and leaves no trace in its placement. The tests step a TestWorld in hundredths of a
 * second and read the listener's offsets and the transform between steps. Offsets are on the
 * transform after a step but gone when Update runs, so game code reads and moves the camera's
 * unshaken placement. The last test checks what the module registers for data to use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/CoreModule.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/effects/EffectsModule.h"
#include "engine/effects/ImpulseListener.h"
#include "engine/effects/ImpulseSource.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Holds only the lengths of the two offsets, since the tests care how strong the shake is and not
// where it points.
struct Shake {
    float position = 0, rotation = 0;
};

Shake Of(const ImpulseListener& l) { return {l.positionOffset().magnitude(), l.rotationOffset().magnitude()}; }

// Reads the camera's placement in Update, as game code would.
struct Reader : Behaviour {
    Vector3 seen;
    void Update() override { seen = transform().localPosition(); }
};

}  // namespace

TEST(ImpulseListener, AnImpulseShakesTheCameraAndDecaysToNothing) {
    TestWorld w(0.01f);
    SceneObject* cam = w.Create("Main Camera");
    cam->transform().SetLocalPosition({0, 3, -6});
    cam->transform().SetLocalEulerAngles({15, 0, 0});
    // Read back from the transform instead of computed from the angles, so that the final
    // comparison can be exact.
    const Quaternion rest = cam->transform().localRotation();
    auto* listener = cam->AddComponent<ImpulseListener>();
    auto* source = w.Create("enemy")->AddComponent<ImpulseSource>();
    source->strength = 2;
    source->duration = 0.5f;
    w.Step();
    EXPECT_EQ(Of(*listener).position, 0.0f);

    source->GenerateImpulse();
    EXPECT_EQ(EffectsModule::activeImpulseCount(), 1);
    // The largest shake of each tenth of a second falls from one tenth to the next.
    float peaks[5] = {};
    // Five peaks of ten steps at 0.01 s cover exactly the impulse's 0.5 s.
    for (float& peak : peaks)
        for (int i = 0; i < 10; ++i) {
            w.Step();
            peak = std::max(peak, Of(*listener).rotation);
            // Each axis may move by at most strength times gain, here 2 times positionGain. With
            // all three axes at that limit the length is the square root of 3 times as much; the
            // small extra allows for rounding.
            EXPECT_LE(Of(*listener).position, 2 * listener->positionGain * std::sqrt(3.0f) + 1e-5f);
        }
    EXPECT_GT(peaks[0], 1.0f) << "degrees at the start";
    for (int i = 1; i < 5; ++i) EXPECT_LT(peaks[i], peaks[i - 1]) << "tenth " << i;

    // Two steps more bring the time to 0.52 s, clear of any rounding at the end of the duration.
    w.Step(2);
    EXPECT_EQ(EffectsModule::activeImpulseCount(), 0);
    EXPECT_EQ(Of(*listener).position, 0.0f);
    EXPECT_EQ(Of(*listener).rotation, 0.0f);
    EXPECT_EQ(cam->transform().localPosition(), Vector3(0, 3, -6)) << "exactly where it was";
    EXPECT_EQ(cam->transform().localRotation(), rest);
}

TEST(ImpulseListener, OtherCodeSeesAndMovesTheCameraWithoutTheShake) {
    TestWorld w(0.01f);
    SceneObject* cam = w.Create("Main Camera");
    auto* reader = cam->AddComponent<Reader>();
    auto* listener = cam->AddComponent<ImpulseListener>();
    auto* source = cam->AddComponent<ImpulseSource>();
    source->duration = 1;
    source->GenerateImpulse(3);
    w.Step(5);
    ASSERT_GT(Of(*listener).position, 0.0f);
    // The last step ran Update and then put the shake on, so the reader and the transform disagree
    // here on purpose.
    EXPECT_EQ(reader->seen, Vector3::zero()) << "Update reads the unshaken placement";
    EXPECT_NE(cam->transform().localPosition(), Vector3::zero()) << "drawing sees the shake";

    // Moved by game code mid-shake: the move stands and the shake goes on from there.
    w.Step();
    cam->transform().SetLocalPosition({10, 0, 0});
    // With the six steps before, 1.16 s have passed since the impulse, more than its duration of 1
    // s, so only the moved placement may remain.
    w.StepSeconds(1.1);
    EXPECT_EQ(cam->transform().localPosition(), Vector3(10, 0, 0));

    // Disabling takes the shake off at once.
    source->GenerateImpulse();
    w.Step(3);
    // Just 0.03 s into a 1 s impulse the shake is still running, and no step follows: the
    // placement must be restored inside this call.
    listener->SetEnabled(false);
    EXPECT_EQ(cam->transform().localPosition(), Vector3(10, 0, 0));
}

TEST(EffectsModule, RegistersTheImpulseTypesWithAMethodDataCanCall) {
    TypeRegistry& r = TypeRegistry::Instance();
    CoreModule::RegisterTypes(r);
    EffectsModule::RegisterTypes(r);
    // Compared with an empty list instead of asking whether it is empty, so that a failure prints
    // the problems found.
    EXPECT_EQ(r.CheckComplete(), std::vector<std::string>{});
    const TypeInfo* source = r.FindByName("ImpulseSource");
    ASSERT_NE(source, nullptr);
    std::vector<const MemberInfo*> methods;
    source->FindMethods("GenerateImpulse", methods);
    ASSERT_EQ(methods.size(), 1u);
    EXPECT_EQ(methods[0]->type, nullptr) << "callable from a callback list without an argument";
    EXPECT_NE(r.FindByName("ImpulseListener")->FindSerializedField("rotationGain"), nullptr);
}
