#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RigidBody.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/SplinePositioner.h"
#include "game/data/BoolScriptableData.h"
#include "game/data/TransformRef.h"
#include "game/data/WhipControllerRef.h"
#include "game/modes/wea/WeaEnemy.h"
#include "game/modes/wea/WeaLevel.h"
#include "game/modes/wea/WeaLevelStep.h"
#include "game/modes/wea/WeaPlayer.h"
#include "game/whip/WhipController.h"
#include "tests/support/TestWorld.h"

namespace WeaTests {

// A level built in code: a straight path along +z from (0, 0, 0) to (0, 0, 40), the player on it with the
// aim point and the whip in front of it, and below the level's root one step per entry of stops, each with
// enemies (ragdoll humanoids) at the given world positions.
struct Stop {
    float splinePosition;
    std::vector<Engine::Vector3> enemies;
};

class WeaWorldTest : public ::testing::Test {
protected:
    WeaWorldTest();

    // Builds the level and wakes it; the in-game state is not entered.
    void Build(const std::vector<Stop>& stops, float playerStart = 0);

    // The whip touches the enemy with the finger up (pressed false) or down.
    void Touch(WeaEnemy& enemy, bool pressed);
    void SetPressed(bool pressed);
    // Steps until the predicate holds or seconds pass; the game time it took, or -1.
    template <typename F>
    double StepUntil(F&& done, double seconds) {
        return world.StepUntil(std::forward<F>(done), seconds);
    }
    std::vector<std::string> Errors() const;

    // Seconds of one frame, the tolerance on timings.
    double Frame() const { return world.dt; }

    Engine::TestWorld world;
    TarvoGames::Internal::DataBank::BoolScriptableData* inputPressed = nullptr;
    TarvoGames::Internal::DataBank::TransformRef* playerRef = nullptr;
    TarvoGames::Internal::DataBank::TransformRef* camPointRef = nullptr;
    TarvoGames::Internal::DataBank::WhipControllerRef* whipRef = nullptr;

    WeaLevel* level = nullptr;
    WeaPlayer* player = nullptr;
    Engine::SplinePositioner* positioner = nullptr;
    Engine::Transform* camPoint = nullptr;
    WhipController* whip = nullptr;
    Engine::Transform* tip = nullptr;
    Engine::SceneObject* confetti = nullptr;
    std::vector<WeaLevelStep*> steps;
    std::vector<WeaEnemy*> enemies;  // every enemy, step by step
    int wins = 0;
};

// The angle in degrees between the aim point's forward axis and the direction to a point.
float AimError(const Engine::Transform& aim, Engine::Vector3 point);

}  // namespace WeaTests
