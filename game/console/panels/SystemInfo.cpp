/*
 * Builds a page of hardware facts as text lines: one snapshot of the device and one of the
 * graphics hardware are turned into strings, and each string becomes a clone of a label. Headers
 * and items differ only in the template they hand to AddLine, so the order of calls in RefreshData
 * is the order in which the lines are created.
 */
#include "game/console/panels/SystemInfo.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/GraphicsInfo.h"

namespace TarvoGames::TarvoConsole {

void SystemInfo::RefreshData() {
    const Engine::DeviceInfo device = Engine::DeviceInfo::Current();
    const Engine::GraphicsInfo graphics = Engine::GraphicsInfo::Current();
    AddHeader("Device");
    AddItem("Model : " + device.deviceModel);
    AddItem("Name : " + device.deviceName);
    AddItem("Type : " + device.deviceType);
    AddItem("ID : " + device.deviceUniqueIdentifier);
    AddHeader("Graphics");
    AddItem("Name : " + graphics.deviceName);
    AddItem("Type : " + graphics.deviceType);
    AddItem("Vendor : " + graphics.deviceVendor);
    AddItem("Version : " + graphics.deviceVersion);
    AddItem("Memory : " + std::to_string(graphics.memorySize));
    AddItem(std::string("Multithreaded : ") + (graphics.multiThreaded ? "True" : "False"));
    AddItem("Shader Level : " + std::to_string(graphics.shaderLevel));
}

void SystemInfo::AddHeader(const std::string& headerName) { AddLine(headerTemplate.get(), headerName); }

void SystemInfo::AddItem(const std::string& content) { AddLine(contentTemplate.get(), content); }

// Without a template or a root the line is dropped silently, so a page that is only partly set up
// still builds the rest.
void SystemInfo::AddLine(Engine::Text* lineTemplate, const std::string& text) {
    Engine::UiRect* root = contentRoot.get();
    if (!lineTemplate || !root) return;
    Engine::Text* line = Engine::Instantiate(*lineTemplate, &root->transform());
    line->SetText(text);
    // The clone is switched on here, so the template itself can stay inactive.
    line->sceneObject().SetActive(true);
}

}  // namespace TarvoGames::TarvoConsole
