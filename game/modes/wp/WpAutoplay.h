#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/input/BotPointer.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class WpBomb;

// A bot that plays puzzle levels as a player would, through the pointer alone: it taps the menu, then slaps
// levers that are not thrown yet and props that have not burst (a short tap, lifted before the whip lands),
// and grabs bombs (held down until the whip lands), drags each over the enemies it lists and lets go. It
// reads the scene only to choose where to press and how to drag. When the win state is entered it prints
// "[autoplay] won in S s" (S: game time since start) and ends the run 1.5 s later, the win screen showing.
// After giveUpSeconds of game time it prints "[autoplay] gave up after S s" and ends the run with exit code
// 1; when the run ends first (a frame limit, the window closed) it prints the same and leaves the exit code
// alone. Main thread only.
class WpAutoplay {
public:
    // Starts the bot for this run (from the next frame); the frame loop's reset takes it down.
    static void Install(double giveUpSeconds = 90.0);
    static bool installed();

    WpAutoplay(const WpAutoplay&) = delete;
    WpAutoplay& operator=(const WpAutoplay&) = delete;
    ~WpAutoplay();

private:
    enum class Phase { Menu, Choose, Slapping, Holding, Carrying, Waiting, Done };

    explicit WpAutoplay(double giveUpSeconds);
    void Frame();
    void Choose();
    void Carry();
    bool InGame() const;
    bool LevelWon() const;
    // A screen pixel where a press at world point reaches the object whose id is target (the ray hits one of
    // its colliders, or one below it, first); false when none does or it is out of the whip's reach.
    bool PressPoint(Engine::Vector3 point, Engine::ObjectId target, Engine::Vector2& pixel) const;
    // Tries on an object so far; the bot gives up on one after a few.
    int& Tries(Engine::ObjectId target);
    void Finish(bool won);
    void Report(bool won);

    void HeardInGame() { inGame_ = true; }
    void HeardWin() { won_ = true; }

    struct Tried {
        Engine::ObjectId id;
        int count;
    };

    double giveUpSeconds_;
    Phase phase_ = Phase::Menu;
    bool inGame_ = false;
    bool won_ = false;
    double phaseStart_ = 0;
    double waitFor_ = 0;
    double quitAt_ = 0;  // real time; 0 until a win
    int exitCode_ = 0;
    double nextTap_ = 0;
    int steady_ = 0;  // carrying: frames in a row over the target
    Engine::BotPointer pointer_;
    Engine::Ref<WpBomb> bomb_;
    std::vector<Tried> tried_;
    int frameHook_ = 0;
    int quitListener_ = 0;
};
