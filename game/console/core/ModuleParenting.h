#pragma once
#include "engine/ui/UiRect.h"

namespace TarvoGames::TarvoConsole::ModuleParenting {

// Puts rect under parent (keeping nothing of its old placement) and makes it fill parent: anchors to the
// parent's corners, both corner offsets (0, 0). A missing parent leaves it where it is, filled as before.
inline void FillUnder(Engine::UiRect& rect, Engine::UiRect* parent) {
    if (parent) rect.SetParent(parent, false);
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
}

}  // namespace TarvoGames::TarvoConsole::ModuleParenting
