#pragma once
#include "engine/core/Ref.h"
#include "engine/input/BotPointer.h"
#include "engine/math/Vector2.h"

class WrPlayer;

// A bot that plays runner levels as a player would, through the pointer alone: it taps the menu, then keeps a
// finger on the screen and drags it sideways, steering toward the collectibles ahead and away from the saws
// (keeping the whip that trails behind clear of them too), lifting and pressing again when the finger nears
// an edge of the screen. It reads the scene only to choose where to steer. When the win state is entered it
// prints "[autoplay] won in S s" (S: game time since start) and ends the run 1.5 s later, the win screen
// showing. After giveUpSeconds of game time it prints "[autoplay] gave up after S s" and ends the run with
// exit code 1; when the run ends first it prints the same and leaves the exit code alone. Main thread only.
class WrAutoplay {
public:
    // Starts the bot for this run (from the next frame); the frame loop's reset takes it down.
    static void Install(double giveUpSeconds = 90.0);
    static bool installed();

    WrAutoplay(const WrAutoplay&) = delete;
    WrAutoplay& operator=(const WrAutoplay&) = delete;
    ~WrAutoplay();

private:
    enum class Phase { Menu, Steering, Done };

    explicit WrAutoplay(double giveUpSeconds);
    void Frame();
    void Steer(WrPlayer& player);
    // The lateral offset worth steering to now: near the collectibles ahead, clear of the saws.
    float TargetOffset(const WrPlayer& player) const;
    void Finish(bool won);
    void Report(bool won);

    void HeardInGame() { inGame_ = true; }
    void HeardWin() { won_ = true; }

    double giveUpSeconds_;
    Phase phase_ = Phase::Menu;
    bool inGame_ = false;
    bool won_ = false;
    double quitAt_ = 0;  // real time; 0 until a win
    int exitCode_ = 0;
    double nextTap_ = 0;
    Engine::BotPointer pointer_;
    int frameHook_ = 0;
    int quitListener_ = 0;
};
