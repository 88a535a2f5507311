#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UiRect.h"
#include "game/console/core/TarvoConsoleModule.h"

namespace TarvoGames::TarvoConsole {

// Hosts the live-tuning panel; moves its own rectangle between its in-game and in-console parents.
class LiveDebugModule : public TarvoConsoleModule {
public:
    // The module created last, or nullptr.
    static LiveDebugModule* Instance() { return instance_.get(); }

    Engine::Ref<Engine::UiRect> inGameRoot;
    Engine::Ref<Engine::UiRect> inConsoleRoot;

    bool IsVisible() const override { return _isVisible; }
    void SetIsVisible(bool visible) override;
    void SetDisplayMode(DisplayMode mode) override;
    bool CanBeLocked() const override { return true; }

    void Awake() override;

private:
    static inline Engine::Ref<LiveDebugModule> instance_;
    bool _isVisible = false;
    Engine::Ref<Engine::UiRect> _rectTransform;
};

}  // namespace TarvoGames::TarvoConsole
