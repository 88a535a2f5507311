#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace TarvoGames::TarvoConsole {

// The system page: facts about the device and its graphics hardware, as header and item lines under
// contentRoot, built once on creation.
class SystemInfo : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UiRect> contentRoot;
    Engine::Ref<Engine::Text> headerTemplate;
    Engine::Ref<Engine::Text> contentTemplate;

    // Appends every line; a second call appends a second copy.
    void RefreshData();
    void AddHeader(const std::string& headerName);
    void AddItem(const std::string& content);

    void Awake() override { RefreshData(); }

private:
    void AddLine(Engine::Text* lineTemplate, const std::string& text);
};

}  // namespace TarvoGames::TarvoConsole
