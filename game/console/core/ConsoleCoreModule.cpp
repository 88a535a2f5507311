#include "game/console/core/ConsoleCoreModule.h"

#include "engine/core/TypeRegistry.h"
#include "game/console/core/JoystickData.h"
#include "game/console/core/ZoomSliderData.h"

namespace TarvoGames::TarvoConsole {

void ConsoleCoreModule::RegisterTypes(Engine::TypeRegistry& r) {
    r.AddRecord<JoystickData>("TarvoGames::TarvoConsole::JoystickData").Field("value", &JoystickData::value);
    r.AddRecord<ZoomSliderData>("TarvoGames::TarvoConsole::ZoomSliderData").Field("value", &ZoomSliderData::value);
}

}  // namespace TarvoGames::TarvoConsole
