// The space conventions every other module relies on, pinned by the shared vector table.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/math/Quaternion.h"

using namespace Engine;
using nlohmann::json;

namespace {

// Absolute tolerance for each component, both of vectors and of quaternions.
constexpr float kTol = 1e-5f;

// Reads the table anew for each test. EXPECT is used because ASSERT needs a function that returns
// void; if the file is missing, the parse then throws and ends the test.
json Table() {
    std::ifstream in(std::string(WHIP_SOURCE_DIR) + "/tests/data/conventions.json");
    EXPECT_TRUE(in.good());
    return json::parse(in);
}

Vector3 V(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}; }
// Quaternions are stored as x, y, z, w, with w last.
Quaternion Q(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a[3].get<float>()}; }

void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, kTol) << what;
    EXPECT_NEAR(a.y, b.y, kTol) << what;
    EXPECT_NEAR(a.z, b.z, kTol) << what;
}

// Same rotation: q and -q are equal unless the sign is pinned.
void ExpectSameRotation(Quaternion a, Quaternion b, bool exactSign, const std::string& what) {
    // For unit quaternions the dot product is 1 or -1 when both stand for the same rotation, so
    // its absolute value ignores the sign.
    float d = Quaternion::Dot(a, b);
    if (exactSign) {
        EXPECT_NEAR(a.x, b.x, kTol) << what;
        EXPECT_NEAR(a.y, b.y, kTol) << what;
        EXPECT_NEAR(a.z, b.z, kTol) << what;
        EXPECT_NEAR(a.w, b.w, kTol) << what;
    } else {
        EXPECT_NEAR(std::fabs(d), 1.0f, kTol) << what;
    }
}

// Difference in degrees the short way round the circle: 359.9995 and 0 differ by 0.0005, not by
// almost 360.
float AngleDiff(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

}  // namespace

TEST(QuaternionConventions, AngleAxisRotatesByTheLeftHandRule) {
    const json table = Table();  // held here: a range-for over a member of a temporary would dangle
    for (auto& row : table["angle_axis_rotates"]) {
        Quaternion q = Quaternion::AngleAxis(row["angle"].get<float>(), V(row["axis"]));
        // The dumped row goes into the message, so a failure names its table entry.
        ExpectNear(q * V(row["v"]), V(row["result"]), row.dump());
    }
}

TEST(QuaternionConventions, EulerComposesZThenXThenY) {
    const json table = Table();
    for (auto& row : table["euler_to_quaternion"]) {
        Quaternion q = Quaternion::Euler(V(row["euler"]));
        // A row can pin the sign of the quaternion as well; the other rows accept q and -q alike.
        ExpectSameRotation(q, Q(row["quaternion"]), row["exact_sign"].get<bool>(), row.dump());
        // Turning the three axes checks what the rotation does, not just the numbers it is stored
        // as.
        ExpectNear(q * Vector3::forward(), V(row["forward"]), row.dump());
        ExpectNear(q * Vector3::up(), V(row["up"]), row.dump());
        ExpectNear(q * Vector3::right(), V(row["right"]), row.dump());
    }
}

TEST(QuaternionConventions, EulerAnglesComeBackInZeroTo360) {
    const json table = Table();
    for (auto& row : table["quaternion_to_euler"]) {
        Vector3 e = Q(row["quaternion"]).eulerAngles();
        Vector3 want = V(row["euler_0_360"]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << row.dump();
            // The range is half open: a full turn has to come back as 0, not as 360.
            EXPECT_LT(e[i], 360.0f) << row.dump();
            // Compared around the circle, since rounding may put an angle just under 360 where the
            // table says 0. The tolerance is in degrees and wider than kTol.
            EXPECT_LT(AngleDiff(e[i], want[i]), 1e-3f) << row.dump() << " axis " << i;
        }
    }
}

TEST(QuaternionConventions, LookRotationFacesForwardWithUpAbove) {
    const json table = Table();
    for (auto& row : table["look_rotation"]) {
        Quaternion q = Quaternion::LookRotation(V(row["forward"]), V(row["up"]));
        // The sign is left open here, as the table fixes only the rotation.
        ExpectSameRotation(q, Q(row["quaternion"]), false, row.dump());
        ExpectNear(q * Vector3::forward(), V(row["forward_after"]), row.dump());
        ExpectNear(q * Vector3::up(), V(row["up_after"]), row.dump());
    }
}

TEST(QuaternionConventions, SelfAndWorldRotationsCompose) {
    const json table = Table();
    for (auto& row : table["rotate_self_vs_world"]) {
        Quaternion start = Quaternion::Euler(V(row["start_euler"]));
        Quaternion delta = Quaternion::Euler(V(row["delta_euler"]));
        // The right-hand factor acts first. With delta on the right, the turn is about the
        // object's own axes; with delta on the left, as in the next line, it is about the world's.
        ExpectNear((start * delta) * Vector3::forward(), V(row["self"]["forward_after"]), row.dump());
        ExpectNear((delta * start) * Vector3::forward(), V(row["world"]["forward_after"]), row.dump());
    }
}

TEST(Quaternion, InverseSlerpAndRotateTowards) {
    Quaternion a = Quaternion::Euler(10, 20, 30);
    ExpectSameRotation(a * Quaternion::Inverse(a), Quaternion::identity(), false, "inverse");

    Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), b, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), half), 45.0f, 1e-3f);
    // Slerp takes the short way even when the target's sign is flipped.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // negB has w of about -0.707, so its dot product with the identity is negative. Going straight
    // to it would give 135 degrees at the halfway point instead of 45.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Slerp(Quaternion::identity(), negB, 0.5f)),
                45.0f, 1e-3f);

    Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), b, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), step), 30.0f, 1e-3f);
    // The step of 200 degrees is larger than the 90 that remain, so the result is the target
    // itself.
    ExpectSameRotation(Quaternion::RotateTowards(Quaternion::identity(), b, 200.0f), b, false, "overshoot stops");
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoAnother) {
    struct Case { Vector3 from, to; };
    // The cases are a right angle, opposite directions, two vectors of unequal length and a pair
    // already aligned. Opposite and equal directions have a zero cross product, so it cannot
    // supply the axis there.
    for (Case c : {Case{{1, 0, 0}, {0, 1, 0}}, Case{{0, 0, 1}, {0, 0, -1}}, Case{{1, 2, 3}, {-3, 1, 0.5f}},
                   Case{{0, 1, 0}, {0, 1, 0}}}) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // Both sides are normalized because a rotation keeps length, while the given vectors may
        // differ in theirs.
        ExpectNear(q * c.from.normalized(), c.to.normalized(), "from-to");
    }
}
