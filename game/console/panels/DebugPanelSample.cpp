/*
 * Registers its own members with DebugConsole when it wakes and then works with them as live
 * values. Update reads speed, move and zoom afresh each frame, so an edit made in the panel takes
 * effect at the next one. It then moves the object and brings the status line up to date for the
 * panel to read.
 */
#include "game/console/panels/DebugPanelSample.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/console/core/DebugConsole.h"

namespace TarvoGames::TarvoConsole {

void DebugPanelSample::Awake() {
    const std::string group = "Sample";
    DebugConsole::RegisterDebugProperty(group, PropertyMeta::ForField("speed", &DebugPanelSample::speed));
    DebugConsole::RegisterDebugProperty(group, PropertyMeta::ForField("lives", &DebugPanelSample::lives));
    DebugConsole::RegisterDebugProperty(group, PropertyMeta::ForField("godMode", &DebugPanelSample::godMode));
    DebugConsole::RegisterDebugProperty(group, PropertyMeta::ForAction("Fire", &DebugPanelSample::Fire));
    DebugConsole::RegisterDebugProperty(group, PropertyMeta::ForField("aim", &DebugPanelSample::aim));
    DebugConsole::RegisterDebugProperty(group, PropertyMeta::ForField("spawnPoint", &DebugPanelSample::spawnPoint));
    DebugConsole::RegisterDebugProperty(group, PropertyMeta::ForField("playerName", &DebugPanelSample::playerName));
    // The entry has a getter and nothing to assign through, which makes it read-only.
    DebugConsole::RegisterDebugProperty(
        group, PropertyMeta::ForGetter<DebugPanelSample, std::string>(
                   "Status", [](DebugPanelSample& s) -> const std::string& { return s.Status(); }));
    DebugConsole::RegisterDebugProperty(group, PropertyMeta::ForField("tint", &DebugPanelSample::tint));
    DebugConsole::RegisterDebugProperty(group, PropertyMeta::ForField("move", &DebugPanelSample::move));
    DebugConsole::RegisterDebugProperty(group, PropertyMeta::ForField("zoom", &DebugPanelSample::zoom));
    // The empty name selects the unnamed group, whose block the page shows without a toggle.
    DebugConsole::RegisterDebugProperty("", PropertyMeta::ForStaticField("timeScale", &DebugPanelSample::timeScale));
}

void DebugPanelSample::Update() {
    const float dt = Engine::Time::deltaTime();
    Engine::Vector3 p = transform().localPosition();
    // The stick's y drives z, and the zoom drives y. With speed 2.5, a stick x of 1 and a frame of
    // 0.02 s, x grows by 1 * 2.5 * 0.02 = 0.05.
    p.x += move.value.x * speed * dt;
    p.z += move.value.y * speed * dt;
    p.y += zoom.value * speed * dt;
    transform().SetLocalPosition(p);
    // Rewritten only when it changes, so that a steady frame allocates nothing.
    char line[96];
    // Up to 95 characters fit beside the terminator; longer text is cut.
    std::snprintf(line, sizeof line, "fired %d, at %.1f %.1f %.1f", fired, static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    if (status_ != line) status_ = line;
}

}  // namespace TarvoGames::TarvoConsole
