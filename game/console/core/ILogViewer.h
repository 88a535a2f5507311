#pragma once
#include "engine/core/Behaviour.h"

namespace TarvoGames::TarvoConsole {

// What the console's logs module needs of a log viewer (the viewer itself lives with the panels): its object
// carries the root rectangle, whose first child is the log window's frame; a pop-up that counts lines logged
// while the window is hidden; showing and hiding the window.
class ILogViewer : public Engine::Behaviour {
public:
    virtual bool PopupEnabled() const = 0;
    virtual void SetPopupEnabled(bool enabled) = 0;
    virtual void ShowLogWindow() = 0;
    virtual void HideLogWindow() = 0;
};

}  // namespace TarvoGames::TarvoConsole
