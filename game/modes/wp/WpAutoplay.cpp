#include "game/modes/wp/WpAutoplay.h"

#include <algorithm>
#include <memory>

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
#include "game/modes/wp/WpBomb.h"
#include "game/modes/wp/WpEnemy.h"
#include "game/modes/wp/WpLevel.h"
#include "game/whip/DestrucibleWhippable.h"
#include "game/whip/Lever.h"
#include "game/whip/WhipController.h"

using namespace Engine;
using TarvoGames::Internal::DataBank::EventProvider;
using TarvoGames::Internal::DataBank::Handler;

namespace {

std::unique_ptr<WpAutoplay>& Bot() {
    static std::unique_ptr<WpAutoplay> bot;
    return bot;
}

// Seconds between taps on the menu, and how long a tap stays down: well under the whip's pull-back and
// strike, so that the whip lands with the finger up (a slap).
constexpr double kMenuTapEvery = 0.75;
constexpr double kTapSeconds = 0.05;
// A grab: held until the bomb hangs on the whip, or this long.
constexpr double kHoldPatience = 0.8;
// Carrying gives up and lets go after this long.
constexpr double kCarrySeconds = 3.0;
// After a slap, and after a bomb is let go: the whip's swing and return, a burst, a fall.
constexpr double kAfterSlap = 1.2;
constexpr double kAfterDrop = 2.0;
// Seconds of the win screen before the run ends.
constexpr double kShowWinSeconds = 1.5;
// Objects farther than the whip's length from its handle are out of reach, less this margin.
constexpr float kReachMargin = 0.3f;
// A bomb is let go this high above the enemies' feet, once within kOverTarget of above them for
// kSteadyFrames frames. Pixels of pointer per unit of gap, at most kMaxStep a frame.
constexpr float kDropHeight = 2.6f;
constexpr float kOverTarget = 0.35f;
constexpr int kSteadyFrames = 3;
constexpr float kPixelsPerUnit = 6.0f;
constexpr float kMaxStep = 24.0f;
// Tries on one object before the bot leaves it alone.
constexpr int kMaxTries = 4;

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

// The bot's searches of the scene fill lists kept from frame to frame (main thread only), so that its own
// work allocates nothing in a steady frame.
template <typename T>
const std::vector<T*>& Found() {
    static std::vector<T*> found;
    SceneManager::FindComponents(found);
    return found;
}

WhipController* ActiveWhip() {
    WhipController* whip = nullptr;
    for (WhipController* w : Found<WhipController>())
        if (w->active()) whip = w;
    return whip;
}

bool Thrown(const Lever& lever) {
    const Transform* handle = lever.leverHandle.get();
    return !lever.active() || !handle || handle->rotation().x < -0.65f;
}

bool Burst(const DestrucibleWhippable& prop) {
    const BoneCollider* c = prop.dynamicCollider();
    return !prop.active() || !c || !c->enabled();
}

}  // namespace

void WpAutoplay::Install(double giveUpSeconds) {
    if (Bot()) return;
    Bot().reset(new WpAutoplay(giveUpSeconds));
    static bool hooked = false;
    if (!hooked) FrameLoop::AddResetHook([] { Bot().reset(); });
    hooked = true;
}

bool WpAutoplay::installed() { return Bot() != nullptr; }

WpAutoplay::WpAutoplay(double giveUpSeconds) : giveUpSeconds_(giveUpSeconds) {
    EventProvider<>::RegisterEvent("OnInGameEnter", Handler<>::Of(this, &WpAutoplay::HeardInGame));
    EventProvider<>::RegisterEvent("OnWinEnter", Handler<>::Of(this, &WpAutoplay::HeardWin));
    frameHook_ = FrameLoop::AddHook(FramePhase::LateFrame, HookOrder::AutoplayBot, [this] { Frame(); });
    quitListener_ = Application::AddQuitListener([this] {
        if (phase_ != Phase::Done) Report(false);
    });
}

WpAutoplay::~WpAutoplay() {
    EventProvider<>::UnregisterEvent("OnInGameEnter", Handler<>::Of(this, &WpAutoplay::HeardInGame));
    EventProvider<>::UnregisterEvent("OnWinEnter", Handler<>::Of(this, &WpAutoplay::HeardWin));
    FrameLoop::RemoveHook(frameHook_);
    Application::RemoveQuitListener(quitListener_);
}

void WpAutoplay::Report(bool won) {
    phase_ = Phase::Done;
    Autoplay::Report(won);
}

void WpAutoplay::Finish(bool won) {
    if (pointer_.pressed()) pointer_.Up();
    Report(won);
    exitCode_ = won ? 0 : 1;
    quitAt_ = won ? Time::realtimeSinceStartup() + kShowWinSeconds : 0;
    if (!won) Application::Quit(exitCode_);
}

bool WpAutoplay::InGame() const { return inGame_ || ActiveWhip() != nullptr; }

bool WpAutoplay::LevelWon() const {
    if (won_) return true;
    const std::vector<WpLevel*>& levels = Found<WpLevel>();
    if (levels.empty()) return false;
    for (WpLevel* level : levels) {
        SceneObject* confetti = level->confettis.get();
        if (!confetti || !confetti->activeSelf()) return false;
    }
    return true;
}

int& WpAutoplay::Tries(ObjectId target) {
    for (Tried& t : tried_)
        if (t.id == target) return t.count;
    tried_.push_back({target, 0});
    return tried_.back().count;
}

bool WpAutoplay::PressPoint(Vector3 point, ObjectId target, Vector2& pixel) const {
    Camera* cam = Camera::main();
    WhipController* whip = ActiveWhip();
    if (!cam || !whip) return false;
    Vector3 gap = point - whip->transform().position();
    gap.y = 0;
    if (gap.magnitude() > WhipReach(*whip) - kReachMargin) return false;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    Vector3 screen = cam->WorldToScreenPoint(point);
    if (screen.z <= 0 || screen.x < 0.02f * w || screen.x > 0.98f * w || screen.y < 0.02f * h || screen.y > 0.98f * h)
        return false;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(screen.xy()), hit)) return false;
    Collider* c = hit.collider();
    for (Transform* t = c ? &c->transform() : nullptr; t; t = t->parent())
        if (t->sceneObject().id() == target) {
            pixel = screen.xy();
            return true;
        }
    return false;
}

void WpAutoplay::Choose() {
    Vector2 pixel;
    // Levers first, then props to burst (a crate may hide what lies behind it), then bombs to carry.
    for (Lever* lever : Found<Lever>()) {
        const Transform* tip = lever->leverTip.get();
        ObjectId id = lever->sceneObject().id();
        if (Thrown(*lever) || !tip || Tries(id) >= kMaxTries || !PressPoint(tip->position(), id, pixel)) continue;
        ++Tries(id);
        pointer_.Down(pixel);
        phase_ = Phase::Slapping;
        phaseStart_ = Time::time();
        return;
    }
    for (DestrucibleWhippable* prop : Found<DestrucibleWhippable>()) {
        const BoneCollider* c = prop->dynamicCollider();
        ObjectId id = prop->sceneObject().id();
        if (Burst(*prop) || Tries(id) >= kMaxTries) continue;
        if (!PressPoint(prop->transform().TransformPoint(c->m_Center), id, pixel)) continue;
        ++Tries(id);
        pointer_.Down(pixel);
        phase_ = Phase::Slapping;
        phaseStart_ = Time::time();
        return;
    }
    for (WpBomb* bomb : Found<WpBomb>()) {
        ObjectId id = bomb->sceneObject().id();
        if (bomb->exploded() || !bomb->active() || bomb->enemies.empty() || Tries(id) >= 2 * kMaxTries) continue;
        if (!PressPoint(bomb->transform().position(), id, pixel)) continue;
        ++Tries(id);
        bomb_ = bomb;
        pointer_.Down(pixel);
        phase_ = Phase::Holding;
        phaseStart_ = Time::time();
        return;
    }
}

void WpAutoplay::Carry() {
    WpBomb* bomb = bomb_.get();
    if (!bomb || !bomb->held()) {
        // Gone off (it touched an enemy on the way) or dropped.
        pointer_.Up();
        phase_ = Phase::Waiting;
        waitFor_ = kAfterDrop;
        phaseStart_ = Time::time();
        return;
    }
    Vector3 target;
    float feet = -1e9f;
    int n = 0;
    for (const Ref<WpEnemy>& e : bomb->enemies)
        if (const WpEnemy* enemy = e.get()) {
            target = target + enemy->transform().position();
            feet = std::max(feet, enemy->transform().position().y);
            ++n;
        }
    if (n == 0) return;
    target = target / static_cast<float>(n);
    const Vector3 p = bomb->transform().position();
    const float dx = target.x - p.x, dy = feet + kDropHeight - p.y;
    steady_ = (std::abs(dx) < kOverTarget && std::abs(dy) < 2 * kOverTarget) ? steady_ + 1 : 0;
    if (steady_ >= kSteadyFrames || Time::time() - phaseStart_ > kCarrySeconds) {
        pointer_.Up();
        phase_ = Phase::Waiting;
        waitFor_ = kAfterDrop;
        phaseStart_ = Time::time();
        return;
    }
    auto step = [](float gap) { return std::clamp(gap * kPixelsPerUnit, -kMaxStep, kMaxStep); };
    pointer_.Move(pointer_.position() + Vector2{step(dx), step(dy)});
}

void WpAutoplay::Frame() {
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
    switch (phase_) {
        case Phase::Menu:
            if (pointer_.pressed()) {
                pointer_.Up();
            } else if (InGame()) {
                phase_ = Phase::Waiting;
                waitFor_ = 0.5;
                phaseStart_ = now;
            } else if (now >= nextTap_) {
                pointer_.Down({0.5f * static_cast<float>(Screen::width()), 0.4f * static_cast<float>(Screen::height())});
                nextTap_ = now + kMenuTapEvery;
            }
            break;
        case Phase::Choose: Choose(); break;
        case Phase::Slapping:
            if (inPhase >= kTapSeconds) {
                pointer_.Up();
                phase_ = Phase::Waiting;
                waitFor_ = kAfterSlap;
                phaseStart_ = now;
            }
            break;
        case Phase::Holding: {
            WpBomb* bomb = bomb_.get();
            if (bomb && bomb->held()) {
                phase_ = Phase::Carrying;
                steady_ = 0;
                phaseStart_ = now;
            } else if (!bomb || inPhase >= kHoldPatience) {
                pointer_.Up();
                phase_ = Phase::Waiting;
                waitFor_ = kAfterSlap;
                phaseStart_ = now;
            }
            break;
        }
        case Phase::Carrying: Carry(); break;
        case Phase::Waiting:
            if (inPhase >= waitFor_) phase_ = Phase::Choose;
            break;
        case Phase::Done: break;
    }
}
