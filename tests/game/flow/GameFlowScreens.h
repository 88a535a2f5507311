#pragma once
#include "engine/audio/AudioModule.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiModule.h"
#include "game/ads/AdsModule.h"
#include "game/sound/GameSoundModule.h"
#include "game/ui/UiAnimationModule.h"

namespace TarvoGames::Internal::GameState::Testing {

// What the game-flow template's screens need on a phone-sized screen: the UI, sound (the screens click, the win
// plays its jingle and the menu holds the sound switch), ads and the UI animations.
inline void RegisterGameFlowScreens() {
    Engine::Screen::SetSize(1080, 1920);
    Engine::UiModule::RegisterTypes(Engine::TypeRegistry::Instance());
    Engine::AudioModule::RegisterTypes(Engine::TypeRegistry::Instance());
    GameSoundModule::RegisterTypes(Engine::TypeRegistry::Instance());
    TarvoGames::AdsModule::RegisterTypes(Engine::TypeRegistry::Instance());
    Engine::UiModule::Install();
    UI::UiAnimationModule::RegisterTypes(Engine::TypeRegistry::Instance());
}

}  // namespace TarvoGames::Internal::GameState::Testing
