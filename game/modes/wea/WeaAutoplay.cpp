#include "game/modes/wea/WeaAutoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Autoplay.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/data/EventProvider.h"
#include "game/modes/wea/WeaEnemy.h"
#include "game/modes/wea/WeaLevel.h"
#include "game/whip/WhipController.h"

using namespace Engine;
using TarvoGames::Internal::DataBank::EventProvider;
using TarvoGames::Internal::DataBank::Handler;

namespace {

std::unique_ptr<WeaAutoplay>& Bot() {
    static std::unique_ptr<WeaAutoplay> bot;
    return bot;
}

// Seconds between taps on the menu, and how long a tap stays down: well under the whip's pull-back and
// strike, so that the whip lands with the finger up (a slap).
constexpr double kMenuTapEvery = 0.75;
constexpr double kTapSeconds = 0.05;
// A grab: held until the enemy hangs on the whip (or this long), then dragged for kDragSeconds.
constexpr double kHoldPatience = 0.7;
constexpr double kDragSeconds = 0.3;
// A press while the whip is still coming back from the last swing swings it crooked: the bot presses again
// only this long after the last press (pull-back, strike, the short wait and the return all over).
constexpr double kSwingSeconds = 1.0;
// Seconds of the win screen before the run ends.
constexpr double kShowWinSeconds = 1.5;
// Enemies farther than the whip's length from its handle are out of reach, less this margin.
constexpr float kReachMargin = 0.2f;

// How far below the ground a body's centre is a fault: at any moment (it went through), and at the end.
constexpr float kFallenDepth = 0.75f;
constexpr float kEndDepth = 0.05f;
// During play this many bodies a frame have their ground checked, in turn: each query of the physics world
// brings every body up to date first, so checking them all each frame costs as the square of their number.
constexpr size_t kGroundChecksPerFrame = 8;
// Of those, at most this many look for the ground again (a ray through every body in its way); the turn
// stops at the next one, which goes first in the next frame: a frame with all its bodies on the move costs
// as one with a few, and frames whose bodies stand still (no physics step) catch up.
constexpr int kGroundFindsPerFrame = 5;
// How far a body may move across (m, along x or z) before the ground under it is looked for again.
constexpr float kGroundKeptWithin = 0.05f;

// Where on an enemy the bot aims, above its root: the chest, the head, the hips.
constexpr float kAimHeights[] = {1.25f, 1.6f, 0.95f};

float WhipReach(const WhipController& whip) {
    float length = 0;
    const auto& bones = whip.Bones();
    for (size_t i = 1; i < bones.size(); ++i) {
        const WhipBone* a = bones[i - 1].get();
        const WhipBone* b = bones[i].get();
        if (a && b) length += (b->transform().position() - a->transform().position()).magnitude();
    }
    return length;
}

}  // namespace

WhipController* WeaAutoplay::ActiveWhip() const {
    SceneManager::FindComponents(whips_);
    WhipController* whip = nullptr;
    for (WhipController* w : whips_)
        if (w->active()) whip = w;
    return whip;
}

void WeaAutoplay::Install(double giveUpSeconds) {
    if (Bot()) return;
    Bot().reset(new WeaAutoplay(giveUpSeconds));
    static bool hooked = false;
    if (!hooked) FrameLoop::AddResetHook([] { Bot().reset(); });
    hooked = true;
}

bool WeaAutoplay::installed() { return Bot() != nullptr; }

WeaAutoplay::WeaAutoplay(double giveUpSeconds) : giveUpSeconds_(giveUpSeconds) {
    EventProvider<>::RegisterEvent("OnInGameEnter", Handler<>::Of(this, &WeaAutoplay::HeardInGame));
    EventProvider<>::RegisterEvent("OnWinEnter", Handler<>::Of(this, &WeaAutoplay::HeardWin));
    // Decided after the frame's game code, fed for the next frame's Input phase.
    frameHook_ = FrameLoop::AddHook(FramePhase::LateFrame, HookOrder::AutoplayBot, [this] { Frame(); });
    quitListener_ = Application::AddQuitListener([this] {
        // The run ended by itself (frame limit, screenshot, window closed): say so, keep its exit code.
        if (phase_ != Phase::Done) Report(false);
    });
}

WeaAutoplay::~WeaAutoplay() {
    EventProvider<>::UnregisterEvent("OnInGameEnter", Handler<>::Of(this, &WeaAutoplay::HeardInGame));
    EventProvider<>::UnregisterEvent("OnWinEnter", Handler<>::Of(this, &WeaAutoplay::HeardWin));
    FrameLoop::RemoveHook(frameHook_);
    Application::RemoveQuitListener(quitListener_);
}

void WeaAutoplay::Report(bool won) {
    phase_ = Phase::Done;
    Autoplay::Report(won);
}

void WeaAutoplay::Finish(bool won) {
    // Where the bodies ended: pressed into the ground for a moment is contact, ending inside it is not.
    CheckGround(kEndDepth, true);
    if (pointer_.pressed()) pointer_.Up();
    Report(won);
    exitCode_ = won ? 0 : 1;
    // The win screen and its confetti stay up a moment before the run ends.
    quitAt_ = won ? Time::realtimeSinceStartup() + kShowWinSeconds : 0;
    if (!won) Application::Quit(exitCode_);
}

bool WeaAutoplay::InGame() const {
    if (inGame_) return true;
    // A scene without a game flow: the whip takes input from the start.
    return ActiveWhip() != nullptr;
}

bool WeaAutoplay::LevelWon() const {
    if (won_) return true;
    SceneManager::FindComponents(levels_);
    if (levels_.empty()) return false;
    // Without a game flow to hear, the level's confetti says it.
    for (WeaLevel* level : levels_) {
        SceneObject* confetti = level->confettis.get();
        if (!confetti || !confetti->activeSelf()) return false;
    }
    return true;
}

bool WeaAutoplay::PressPoint(WeaEnemy& enemy, Vector2& pixel) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    for (float height : kAimHeights) {
        Vector3 screen = cam->WorldToScreenPoint(enemy.transform().position() + Vector3{0, height, 0});
        if (screen.z <= 0 || screen.x < 0.02f * w || screen.x > 0.98f * w || screen.y < 0.02f * h || screen.y > 0.98f * h)
            continue;
        RaycastHit hit;
        if (!Physics::Raycast(cam->ScreenPointToRay(screen.xy()), hit)) continue;
        Collider* c = hit.collider();
        if (c && c->sceneObject().GetComponentInParent<WeaEnemy>() == &enemy) {
            pixel = screen.xy();
            return true;
        }
    }
    return false;
}

void WeaAutoplay::Choose() {
    WhipController* whip = ActiveWhip();
    if (!whip) return;
    const float reach = WhipReach(*whip) - kReachMargin;
    const Vector3 handle = whip->transform().position();

    WeaEnemy* best = nullptr;
    Vector2 bestPixel;
    float bestDistance = reach;
    SceneManager::FindComponents(enemies_);
    // Room for every enemy's corpse up front: a death seen in play adds to it without allocating.
    if (corpses_.capacity() < enemies_.size()) corpses_.reserve(std::max<size_t>(64, 2 * enemies_.size()));
    for (WeaEnemy* e : enemies_) {
        if (e->dead() || !e->active() || e->held()) continue;
        Vector3 gap = e->transform().position() - handle;
        gap.y = 0;
        float d = gap.magnitude();
        Vector2 pixel;
        if (d > bestDistance || !PressPoint(*e, pixel)) continue;
        best = e;
        bestPixel = pixel;
        bestDistance = d;
    }
    if (!best) return;

    target_ = best;
    phaseStart_ = Time::time();
    pointer_.Down(bestPixel);
    // Every third try is a grab, the others slaps.
    phase_ = (attempts_++ % 3 == 2) ? Phase::Holding : Phase::Slapping;
}

void WeaAutoplay::Watch() {
    SceneManager::FindComponents(enemies_);
    // Room for every enemy's corpse up front: a death seen in play adds to it without allocating.
    if (corpses_.capacity() < enemies_.size()) corpses_.reserve(std::max<size_t>(64, 2 * enemies_.size()));
    for (WeaEnemy* e : enemies_) {
        if (!e->dead()) continue;
        Corpse* seen = nullptr;
        for (Corpse& c : corpses_)
            if (c.enemy.get() == e) seen = &c;
        if (!seen) {
            corpses_.push_back(Corpse{Ref<WeaEnemy>(e), e->collisionPosition(), false});
            continue;
        }
        if (seen->reported || (!e->held() && e->collisionPosition() == seen->contact)) continue;
        seen->reported = true;
        Log::Error("autoplay: the whip " + std::string(e->held() ? "grabbed" : "touched") + " '" + e->sceneObject().name +
                   "' after its death");
    }
    CheckGround(kFallenDepth, false);
}

void WeaAutoplay::CheckGround(float depth, bool every) {
    SceneManager::FindComponents(bodies_);
    if (sunk_.capacity() < bodies_.size()) sunk_.reserve(bodies_.size());
    // During play the bodies take turns (a body gone through the ground stays below it for longer than a
    // round of turns); at the end every body is checked.
    const size_t most = every ? bodies_.size() : std::min(bodies_.size(), kGroundChecksPerFrame);
    int finds = 0;
    size_t count = 0;  // bodies checked, in turn
    for (; count < most; ++count) {
        const size_t i = every ? count : (groundTurn_ + count) % bodies_.size();
        RigidBody* body = bodies_[i];
        if (!body->isActiveAndEnabled()) continue;
        bool known = false;
        for (const Ref<RigidBody>& r : sunk_) known |= r.get() == body;
        if (known) continue;
        // The ground here: the lowest surface of a static collider straight under the sky at the body's place.
        // A ray down the whole sky tests every body in its way, so the ground found is kept while the body
        // stays within a hand's width of where it was found, and found again before a body is said to be below it.
        const Vector3 p = body->worldCenterOfMass();
        GroundSeen& seen = GroundUnder(*body);
        if (!seen.known || std::fabs(p.x - seen.x) > kGroundKeptWithin || std::fabs(p.z - seen.z) > kGroundKeptWithin ||
            (seen.found && p.y < seen.ground - depth)) {
            if (!every && finds == kGroundFindsPerFrame) break;
            ++finds;
            FindGround(p, depth, seen);
        }
        const bool found = seen.found;
        const float ground = seen.ground;
        if (!found || p.y >= ground - depth) continue;
        sunk_.emplace_back(body);
        char where[64];
        std::snprintf(where, sizeof where, " (its centre at y %.2f, the ground at %.2f)", p.y, ground);
        Log::Error("autoplay: '" + body->sceneObject().name + "' is below the ground" + where);
    }
    if (!every && !bodies_.empty()) groundTurn_ = (groundTurn_ + count) % bodies_.size();
}

WeaAutoplay::GroundSeen& WeaAutoplay::GroundUnder(const RigidBody& body) {
    GroundSeen* free = nullptr;
    for (GroundSeen& g : grounds_) {
        if (g.body.get() == &body) return g;
        if (!free && !g.body.get()) free = &g;
    }
    if (!free) free = &grounds_.emplace_back();
    *free = GroundSeen{};
    free->body = Ref<RigidBody>(const_cast<RigidBody*>(&body));
    return *free;
}

void WeaAutoplay::FindGround(Vector3 p, float depth, GroundSeen& seen) {
    seen.known = true;
    seen.x = p.x;
    seen.z = p.z;
    auto lowest = [&](float top) {
        Physics::RaycastAllStatic(Ray({p.x, top, p.z}, {0, -1, 0}), hits_, top + 100.0f);
        seen.found = false;
        for (const RaycastHit& h : hits_)
            if (!h.hitRigidBody.get() && (!seen.found || h.point.y < seen.ground)) {
                seen.ground = h.point.y;
                seen.found = true;
            }
    };
    // From just above the body first: every surface the body could be below lies under it, so the lowest
    // found there is the lowest of all. Only when none is does the whole sky down need looking at.
    const float above = p.y + depth;
    if (above > -100.0f && above < 100.0f) {
        lowest(above);
        if (seen.found) return;
    }
    lowest(100.0f);
}

void WeaAutoplay::Frame() {
    if (InGame()) Watch();
    if (phase_ == Phase::Done) {
        if (quitAt_ > 0 && Time::realtimeSinceStartup() >= quitAt_) Application::Quit(exitCode_);
        return;
    }
    const double now = Time::time();
    if (LevelWon()) {
        Finish(true);
        return;
    }
    if (now >= giveUpSeconds_) {
        Finish(false);
        return;
    }
    const double inPhase = now - phaseStart_;
    auto wait = [&] { phase_ = Phase::Waiting; };

    switch (phase_) {
        case Phase::Menu:
            if (pointer_.pressed()) {
                pointer_.Up();
            } else if (InGame()) {
                phase_ = Phase::Choose;
            } else if (now >= nextTap_) {
                pointer_.Down({0.5f * static_cast<float>(Screen::width()), 0.4f * static_cast<float>(Screen::height())});
                nextTap_ = now + kMenuTapEvery;
            }
            break;
        case Phase::Choose: Choose(); break;
        case Phase::Slapping:
            if (inPhase >= kTapSeconds) {
                pointer_.Up();
                wait();
            }
            break;
        case Phase::Holding: {
            WeaEnemy* e = target_.get();
            if (e && e->held()) {
                phase_ = Phase::Dragging;
                dragStart_ = now;
            } else if (inPhase >= kHoldPatience) {
                pointer_.Up();
                wait();
            }
            break;
        }
        case Phase::Dragging:
            // Swing the enemy up and to the side, then let go.
            if (now - dragStart_ < kDragSeconds) {
                pointer_.Move(pointer_.position() + Vector2{0.012f * static_cast<float>(Screen::width()), 0.006f * static_cast<float>(Screen::height())});
            } else {
                pointer_.Up();
                wait();
            }
            break;
        case Phase::Waiting:
            if (inPhase >= kSwingSeconds) phase_ = Phase::Choose;
            break;
        case Phase::Done: break;
    }
}
