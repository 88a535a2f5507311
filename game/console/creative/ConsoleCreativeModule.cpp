/*
 * Describes the creative tools to the type registry and hooks their creation into start-up.
 * RegisterTypes runs the engine and console registrations, then adds its own types, each as one
 * chain in which a marker such as DebugField follows the member it applies to. Install only queues
 * CreativeDefaultDebugs::Init; the tool objects appear when that hook runs.
 */
#include "game/console/creative/ConsoleCreativeModule.h"

#include "engine/core/CoreModule.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderModule.h"
#include "game/console/core/ConsoleCoreModule.h"
#include "game/console/creative/CreativeCamera.h"
#include "game/console/creative/CreativeDefaultDebugs.h"
#include "game/console/creative/CreativeObjectPicker.h"

namespace TarvoGames::TarvoCreative {

void ConsoleCreativeModule::RegisterTypes(Engine::TypeRegistry& r) {
    // The modules this one builds on go first: the types below use engine and console types as
    // bases and members.
    Engine::CoreModule::RegisterTypes(r);
    Engine::RenderModule::RegisterTypes(r);
    TarvoConsole::ConsoleCoreModule::RegisterTypes(r);
    const std::string ns = "TarvoGames::TarvoCreative::";
    const std::vector<std::string> camera{"CreativeCamera"};
    using CC = CreativeCamera;
    // Bookkeeping such as previousCamera and previousColor carries no DebugField. PreviousCamera
    // goes through a lambda that wraps the raw pointer in a Ref; reading it looks up the main
    // camera when none is remembered.
    r.Add<CC, Engine::Behaviour>(ns + "CreativeCamera")
        .RuntimeField("previousCamera", &CC::previousCamera)
        .RuntimeField("cameraComponent", &CC::cameraComponent)
        .RuntimeField("previousMainCameraPosition", &CC::previousMainCameraPosition)
        .RuntimeField("offset", &CC::offset).DebugField(camera)
        .RuntimeField("zoom", &CC::zoom).DebugField(camera)
        .RuntimeField("yaw", &CC::yaw).DebugField(camera)
        .RuntimeField("roll", &CC::roll).DebugField(camera)
        .RuntimeField("pitch", &CC::pitch).DebugField(camera)
        .RuntimeField("FollowMainCamera", &CC::FollowMainCamera).DebugField(camera)
        .RuntimeField("previousClearFlags", &CC::previousClearFlags)
        .RuntimeField("previousColor", &CC::previousColor)
        .Property("PreviousCamera", [](CC& c) { return Engine::Ref<Engine::Camera>(c.PreviousCamera()); })
        .Property("IsActive", &CC::IsActive, &CC::SetActive).DebugField(camera)
        .Property("GreenBackgroundColor", &CC::GreenBackgroundColor, &CC::SetGreenBackgroundColor).DebugField(camera)
        .Property("GreenBackground", &CC::GreenBackground, &CC::SetGreenBackground).DebugField(camera)
        .Property("AbsolutePosition", &CC::AbsolutePosition, &CC::SetAbsolutePosition).DebugField(camera)
        .Property("FieldOfView", &CC::FieldOfView, &CC::SetFieldOfView).DebugField(camera)
        .Method("SetActive", &CC::SetActive)
        .Method("Reset", &CC::Reset).DebugAction(camera);

    const std::vector<std::string> general{"General"};
    using DD = CreativeDefaultDebugs;
    // Only static members are listed, so no object is needed. The debug field is TimeStop, not
    // timeStopped, because its setter also changes the time scale.
    r.Add<DD>(ns + "CreativeDefaultDebugs")
        .Abstract()
        .StaticField("timeStopped", &DD::timeStopped)
        .StaticProperty("TimeStop", &DD::TimeStop, &DD::SetTimeStop).DebugField(general)
        .StaticMethod("ResetAllSavedData", &DD::ResetAllSavedData).DebugAction(general)
        .StaticMethod("ReloadFirstScene", &DD::ReloadFirstScene).DebugAction(general);

    const std::vector<std::string> picker{"CreativeObjectPicker"};
    using OP = CreativeObjectPicker;
    // The debug field is ObjectPicker rather than the raw flag, because its setter also drops the
    // pick when turned off. PickedObjectName has no setter, so it is read-only.
    r.Add<OP, Engine::Behaviour>(ns + "CreativeObjectPicker")
        .RuntimeField("objectPickerActive", &OP::objectPickerActive).NonPublic()
        .Property("ObjectPicker", &OP::ObjectPicker, &OP::SetObjectPicker).DebugField(picker)
        .Property("PickedObjectName", &OP::PickedObjectName).DebugField(picker)
        .Property("PickedObjectColor", &OP::PickedObjectColor, &OP::SetPickedObjectColor).DebugField(picker)
        .Property("PickedObjectScale", &OP::PickedObjectScale, &OP::SetPickedObjectScale).DebugField(picker)
        .Property("PickedObjectVisible", &OP::PickedObjectVisible, &OP::SetPickedObjectVisible).DebugField(picker);
}

void ConsoleCreativeModule::Install() {
    // Without this flag a second call would queue Init twice and leave two cameras and two
    // pickers.
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::StartupHooks::AddAfterFirstSceneLoad(&CreativeDefaultDebugs::Init);
}

}  // namespace TarvoGames::TarvoCreative
