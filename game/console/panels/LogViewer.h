#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/console/core/ILogViewer.h"

namespace TarvoGames::TarvoConsole {

// The console's log viewer: the engine's log lines, newest last, coloured by level with a filter per level;
// at most maxLines are kept (the oldest go first) in a ring of reused lines, so memory stays bounded and a
// frame without new lines allocates nothing. While the window is hidden and the pop-up is enabled, the pop-up
// counts the lines logged since. The viewer's object is the root rectangle; its first child is the window.
class LogViewer : public ILogViewer {
public:
    // The window (the first child of the viewer's object).
    Engine::Ref<Engine::UiRect> logWindow;
    // Parent of the line labels (a vertical layout inside a scroll view).
    Engine::Ref<Engine::UiRect> content;
    // An inactive label cloned once per shown line.
    Engine::Ref<Engine::Text> lineTemplate;
    Engine::Ref<Engine::UiRect> popup;
    Engine::Ref<Engine::Text> popupText;
    int maxLines = 200;
    Engine::Color infoColor{0.85f, 0.88f, 0.92f, 1};
    Engine::Color warningColor{1.0f, 0.8f, 0.3f, 1};
    Engine::Color errorColor{1.0f, 0.4f, 0.4f, 1};
    bool showInfo = true, showWarning = true, showError = true;

    bool PopupEnabled() const override { return _popupEnabled; }
    void SetPopupEnabled(bool enabled) override;
    void ShowLogWindow() override;
    void HideLogWindow() override;
    bool IsLogWindowVisible() const;
    // Toggles of the window (filters per level) and the pop-up (a tap opens the window).
    void SetShowInfo(bool on);
    void SetShowWarning(bool on);
    void SetShowError(bool on);
    void ToggleLogWindow();
    void ClearLog();

    // Lines kept now, and lines logged while the window was hidden (what the pop-up shows).
    int keptLines() const { return count_; }
    int unseenLines() const { return unseen_; }
    // The kept line i (0 the oldest).
    const std::string& line(int i) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Entry {
        Engine::LogLevel level = Engine::LogLevel::Info;
        std::string text;
    };
    void Take(Engine::LogLevel level, std::string_view text);
    void Refresh();
    void RefreshPopup();
    bool Shown(Engine::LogLevel level) const;

    bool _popupEnabled = false;
    int listener_ = 0;
    std::mutex lock_;  // lines may come from another thread (the SDK's back-ends)
    // Lines taken since the last Update (the first pendingCount_), and those being moved into the ring.
    static constexpr size_t kLineRoom = 160;
    std::vector<Entry> pending_, pendingSpare_;
    size_t pendingCount_ = 0, spareCount_ = 0;
    std::vector<Entry> ring_;
    int head_ = 0, count_ = 0, unseen_ = 0, shownUnseen_ = -1;
    bool dirty_ = true;
    std::vector<Engine::Ref<Engine::Text>> labels_;
};

}  // namespace TarvoGames::TarvoConsole
