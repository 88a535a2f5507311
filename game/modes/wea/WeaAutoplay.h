#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/BotPointer.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"

class WeaEnemy;
class WeaLevel;
class WhipController;

// A bot that plays enemy-attack levels as a player would, through the pointer alone: it taps the menu,
// then taps (a slap) or holds and drags (a grab) where the enemies in reach are on the screen, and lifts.
// It reads the scene only to choose where to press. When the win state is entered it prints
// "[autoplay] won in S s" (S: game time since start) and ends the run 1.5 s later, the win screen showing.
// After giveUpSeconds of game time it prints "[autoplay] gave up after S s" and ends the run with exit code
// 1; when the run ends first (a frame limit, the window closed) it prints the same and leaves the exit code
// alone. While it plays it watches for what a player would see as broken and says it as an error: a dead
// enemy that the whip still slaps or grabs, a body gone through the ground or left inside it at the end. Main thread only.
class WeaAutoplay {
public:
    // Starts the bot for this run (from the next frame); the frame loop's reset takes it down.
    static void Install(double giveUpSeconds = 90.0);
    static bool installed();

    WeaAutoplay(const WeaAutoplay&) = delete;
    WeaAutoplay& operator=(const WeaAutoplay&) = delete;
    ~WeaAutoplay();

private:
    enum class Phase { Menu, Choose, Slapping, Holding, Dragging, Waiting, Done };

    explicit WeaAutoplay(double giveUpSeconds);
    void Frame();
    void Choose();
    bool InGame() const;
    bool LevelWon() const;
    // A screen pixel where a press reaches the enemy (the ray hits it first); false when none does.
    bool PressPoint(WeaEnemy& enemy, Engine::Vector2& pixel) const;
    void Finish(bool won);
    void Report(bool won);
    void Watch();
    // Reports each body whose centre is more than depth below the ground under it: every body when every is
    // set, else the bodies whose turn it is this frame.
    void CheckGround(float depth, bool every);
    // The whip that takes input now: the last active one in the scene, nullptr when none is.
    WhipController* ActiveWhip() const;

    void HeardInGame() { inGame_ = true; }
    void HeardWin() { won_ = true; }

    double giveUpSeconds_;
    Phase phase_ = Phase::Menu;
    bool inGame_ = false;
    bool won_ = false;
    double phaseStart_ = 0;  // the last press, in a game
    double dragStart_ = 0;
    double quitAt_ = 0;  // real time; 0 until a win
    int exitCode_ = 0;
    double nextTap_ = 0;
    int attempts_ = 0;
    Engine::BotPointer pointer_;
    Engine::Ref<WeaEnemy> target_;
    // Enemies seen dead, with the contact they died with; bodies already reported below the ground.
    struct Corpse {
        Engine::Ref<WeaEnemy> enemy;
        Engine::Vector3 contact;
        bool reported = false;
    };
    std::vector<Corpse> corpses_;
    std::vector<Engine::Ref<Engine::RigidBody>> sunk_;
    std::vector<Engine::RaycastHit> hits_;
    // The ground last found under each body and where (x, z) it was looked for.
    struct GroundSeen {
        Engine::Ref<Engine::RigidBody> body;
        float x = 0, z = 0, ground = 0;
        bool known = false, found = false;
    };
    std::vector<GroundSeen> grounds_;
    GroundSeen& GroundUnder(const Engine::RigidBody& body);
    // The lowest surface of a static collider under the sky at p's place; depth: how far below it p may be.
    void FindGround(Engine::Vector3 p, float depth, GroundSeen& seen);
    // The scene's components, searched again each time they are needed into lists kept from frame to frame, so
    // that the bot's own work allocates nothing in a steady frame.
    mutable std::vector<WhipController*> whips_;
    mutable std::vector<WeaLevel*> levels_;
    std::vector<WeaEnemy*> enemies_;
    std::vector<Engine::RigidBody*> bodies_;
    size_t groundTurn_ = 0;  // the next body to check
    int frameHook_ = 0;
    int quitListener_ = 0;
};
