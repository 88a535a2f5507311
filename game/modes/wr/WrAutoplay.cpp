#include "game/modes/wr/WrAutoplay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Autoplay.h"
#include "engine/input/Input.h"
#include "engine/spline/SplineFollower.h"
#include "game/data/EventProvider.h"
#include "game/modes/wr/WrCollectible.h"
#include "game/modes/wr/WrPlayer.h"
#include "game/modes/wr/WrSaw.h"

using namespace Engine;
using TarvoGames::Internal::DataBank::EventProvider;
using TarvoGames::Internal::DataBank::Handler;

namespace {

std::unique_ptr<WrAutoplay>& Bot() {
    static std::unique_ptr<WrAutoplay> bot;
    return bot;
}

constexpr double kMenuTapEvery = 0.75;
constexpr double kShowWinSeconds = 1.5;
// What the bot looks at, in world units along the runner's forward axis: collectibles up to kGemAhead
// ahead; saws from kSawBehind behind (the whip trails back this far) to kSawAhead ahead.
constexpr float kGemAhead = 9.0f;
constexpr float kSawAhead = 11.0f;
constexpr float kSawBehind = -4.5f;
// A saw's blade and the whip's beads stay this far apart sideways.
constexpr float kSawClearance = 1.45f;
// How fast a finger moves: the most it drags in one frame, in screen widths.
constexpr float kMaxDragPerFrame = 0.012f;
// Near an edge the finger lifts and lands again in the middle.
constexpr float kEdgeMargin = 0.08f;

}  // namespace

void WrAutoplay::Install(double giveUpSeconds) {
    if (Bot()) return;
    Bot().reset(new WrAutoplay(giveUpSeconds));
    static bool hooked = false;
    if (!hooked) FrameLoop::AddResetHook([] { Bot().reset(); });
    hooked = true;
}

bool WrAutoplay::installed() { return Bot() != nullptr; }

WrAutoplay::WrAutoplay(double giveUpSeconds) : giveUpSeconds_(giveUpSeconds) {
    EventProvider<>::RegisterEvent("OnInGameEnter", Handler<>::Of(this, &WrAutoplay::HeardInGame));
    EventProvider<>::RegisterEvent("OnWinEnter", Handler<>::Of(this, &WrAutoplay::HeardWin));
    // Decided after the frame's game code, fed for the next frame's Input phase.
    frameHook_ = FrameLoop::AddHook(FramePhase::LateFrame, HookOrder::AutoplayBot, [this] { Frame(); });
    quitListener_ = Application::AddQuitListener([this] {
        if (phase_ != Phase::Done) Report(false);
    });
}

WrAutoplay::~WrAutoplay() {
    EventProvider<>::UnregisterEvent("OnInGameEnter", Handler<>::Of(this, &WrAutoplay::HeardInGame));
    EventProvider<>::UnregisterEvent("OnWinEnter", Handler<>::Of(this, &WrAutoplay::HeardWin));
    FrameLoop::RemoveHook(frameHook_);
    Application::RemoveQuitListener(quitListener_);
}

void WrAutoplay::Report(bool won) {
    phase_ = Phase::Done;
    Autoplay::Report(won);
}

void WrAutoplay::Finish(bool won) {
    if (pointer_.pressed()) pointer_.Up();
    Report(won);
    exitCode_ = won ? 0 : 1;
    quitAt_ = won ? Time::realtimeSinceStartup() + kShowWinSeconds : 0;
    if (!won) Application::Quit(exitCode_);
}

float WrAutoplay::TargetOffset(const WrPlayer& player) const {
    const SplineFollower* follower = player.splineFollower();
    const float now = follower ? follower->lateralOffset() : 0.0f;
    const Transform& runner = player.transform();
    struct Thing {
        float x, ahead;
    };
    // Kept from call to call (main thread only): the bot's own work allocates nothing in a steady frame.
    static std::vector<Thing> gems, saws;
    static std::vector<WrCollectible*> collectibles;
    static std::vector<WrSaw*> sawsFound;
    gems.clear();
    saws.clear();
    SceneManager::FindComponents(collectibles);
    SceneManager::FindComponents(sawsFound);
    // Collectibles shaken loose in play add to the level's: room for them up front.
    if (gems.capacity() < collectibles.size()) gems.reserve(std::max<size_t>(256, 2 * collectibles.size()));
    if (saws.capacity() < sawsFound.size()) saws.reserve(std::max<size_t>(64, 2 * sawsFound.size()));
    if (collectibles.capacity() < 256) collectibles.reserve(256);
    for (WrCollectible* c : collectibles) {
        if (!c->active() || c->transform().localScale().x < 0.5f) continue;
        Vector3 local = runner.InverseTransformPoint(c->transform().position());
        if (local.z > 0.3f && local.z < kGemAhead) gems.push_back({now + local.x, local.z});
    }
    for (WrSaw* s : sawsFound) {
        Vector3 local = runner.InverseTransformPoint(s->transform().position());
        if (local.z > kSawBehind && local.z < kSawAhead) saws.push_back({now + local.x, local.z});
    }
    const float limit = player.xLimit;
    float best = now, bestScore = -1e9f;
    for (float x = -limit; x <= limit + 1e-3f; x += 0.1f) {
        float score = -0.05f * std::fabs(x - now);  // stay put unless something is worth it
        for (const Thing& g : gems) {
            float miss = std::fabs(x - g.x);
            // Nearer collectibles count more; reaching one needs the runner's body on it.
            score += (1.0f - g.ahead / kGemAhead) * 3.0f * std::max(0.0f, 1.0f - miss / 0.9f);
        }
        for (const Thing& s : saws) {
            float gap = std::fabs(x - s.x);
            if (gap < kSawClearance) score -= 40.0f * (1.0f + kSawClearance - gap);
        }
        if (score > bestScore) {
            bestScore = score;
            best = x;
        }
    }
    return best;
}

void WrAutoplay::Steer(WrPlayer& player) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (!pointer_.pressed()) {
        pointer_.Down({0.5f * w, 0.3f * h});
        return;
    }
    const SplineFollower* follower = player.splineFollower();
    if (!follower || player.sensitivity == 0) return;
    const float error = TargetOffset(player) - follower->lateralOffset();
    float pixels = error / player.sensitivity;
    const float most = kMaxDragPerFrame * w;
    pixels = std::clamp(pixels, -most, most);
    if (std::fabs(pixels) < 0.5f) return;
    Vector2 next = pointer_.position() + Vector2{pixels, 0};
    if (next.x < kEdgeMargin * w || next.x > (1 - kEdgeMargin) * w) {
        // Out of room: lift; the next frame lands in the middle and drags on from there.
        pointer_.Up();
        return;
    }
    pointer_.Move(next);
}

void WrAutoplay::Frame() {
    if (phase_ == Phase::Done) {
        if (quitAt_ > 0 && Time::realtimeSinceStartup() >= quitAt_) Application::Quit(exitCode_);
        return;
    }
    const double now = Time::time();
    if (won_) {
        Finish(true);
        return;
    }
    if (now >= giveUpSeconds_) {
        Finish(false);
        return;
    }
    static std::vector<WrPlayer*> players;
    SceneManager::FindComponents(players);
    WrPlayer* player = players.empty() ? nullptr : players.front();
    switch (phase_) {
        case Phase::Menu:
            if (pointer_.pressed()) {
                pointer_.Up();
            } else if (inGame_) {
                phase_ = Phase::Steering;
            } else if (now >= nextTap_) {
                pointer_.Down({0.5f * static_cast<float>(Screen::width()), 0.4f * static_cast<float>(Screen::height())});
                nextTap_ = now + kMenuTapEvery;
            }
            break;
        case Phase::Steering:
            if (player) Steer(*player);
            break;
        case Phase::Done: break;
    }
}
