/*
 * Describes the panel's classes to the type registry, with the fields and methods that can be
 * reached by name. The modules it builds on are registered first, then the controls, the widget
 * base and its widgets, and last the group block, the viewers, the page and the sample. A base
 * added here comes before the types that name it. A new panel class needs an entry of its own,
 * since nothing is collected automatically.
 */
#include "game/console/panels/ConsolePanelsModule.h"

#include "engine/assets/AssetsModule.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiModule.h"
#include "game/console/core/ConsoleCoreModule.h"
#include "game/console/panels/ButtonLongPress.h"
#include "game/console/panels/ColorPicker.h"
#include "game/console/panels/DebugPanelSample.h"
#include "game/console/panels/DebugPanelWindow.h"
#include "game/console/panels/DebuggableActionGUI.h"
#include "game/console/panels/DebuggableBoolGUI.h"
#include "game/console/panels/DebuggableColorGUI.h"
#include "game/console/panels/DebuggableFloatGUI.h"
#include "game/console/panels/DebuggableGroupGUI.h"
#include "game/console/panels/DebuggableIntGUI.h"
#include "game/console/panels/DebuggableJoystickGUI.h"
#include "game/console/panels/DebuggableStringGUI.h"
#include "game/console/panels/DebuggableVector2GUI.h"
#include "game/console/panels/DebuggableVector3GUI.h"
#include "game/console/panels/DebuggableZoomSliderGUI.h"
#include "game/console/panels/LogViewer.h"
#include "game/console/panels/SystemInfo.h"
#include "game/console/panels/ValueSlider.h"

namespace TarvoGames::TarvoConsole {

using Engine::Behaviour;

void ConsolePanelsModule::RegisterTypes(Engine::TypeRegistry& r) {
    Engine::AssetsModule::RegisterTypes(r);
    Engine::UiModule::RegisterTypes(r);
    ConsoleCoreModule::RegisterTypes(r);
    // Prefix joined to each class name, so ValueSlider is registered as
    // TarvoGames::TarvoConsole::ValueSlider. The strings stand apart from the C++ names: renaming
    // a class or member leaves its registered name as it was until the string is changed too.
    const std::string ns = "TarvoGames::TarvoConsole::";

    r.Add<ValueSlider, Behaviour>(ns + "ValueSlider")
        .Field("sensibility", &ValueSlider::sensibility)
        .Field("onDragged", &ValueSlider::onDragged);
    // lastTimePressed and clicking are public as well but get no registered name; the two settings
    // and the callback list do.
    r.Add<ButtonLongPress, Behaviour>(ns + "ButtonLongPress")
        .Field("longPressTime", &ButtonLongPress::longPressTime)
        .Field("sensitivity", &ButtonLongPress::sensitivity)
        .Field("onLongPress", &ButtonLongPress::onLongPress);
    // The colour itself is private and has no field entry. By name it is changed through
    // SetCurrentColor, which also moves the sliders and raises onColorChanged when the colour
    // differs.
    r.Add<ColorPicker, Behaviour>(ns + "ColorPicker")
        .Field("red", &ColorPicker::red)
        .Field("green", &ColorPicker::green)
        .Field("blue", &ColorPicker::blue)
        .Field("alpha", &ColorPicker::alpha)
        .Field("swatch", &ColorPicker::swatch)
        .Field("onColorChanged", &ColorPicker::onColorChanged)
        .Method("SetCurrentColor", &ColorPicker::SetCurrentColor);

    // Marked abstract: it is a base for the widgets below, not a widget to create. RefreshUI is
    // virtual, so a call through this entry reaches an override such as the one in
    // DebuggableFloatGUI.
    r.Add<DebuggableItemBaseGUI, Behaviour>(ns + "DebuggableItemBaseGUI")
        .Abstract()
        .Field("label", &DebuggableItemBaseGUI::label)
        .Method("RefreshUI", &DebuggableItemBaseGUI::RefreshUI);
    // The base given is DebuggableItemBaseGUI, although the class derives from
    // DebuggableFieldBaseGUI<float>; the template in between is not registered. OnDragged and
    // Increment take a float step, the argument type that onLongPress of ButtonLongPress passes
    // on.
    r.Add<DebuggableFloatGUI, DebuggableItemBaseGUI>(ns + "DebuggableFloatGUI")
        .Field("inputField", &DebuggableFloatGUI::inputField)
        .Method("OnTextFieldChange", &DebuggableFloatGUI::OnTextFieldChange)
        .Method("OnDragged", &DebuggableFloatGUI::OnDragged)
        .Method("Increment", &DebuggableFloatGUI::Increment);
    r.Add<DebuggableIntGUI, DebuggableItemBaseGUI>(ns + "DebuggableIntGUI")
        .Field("inputField", &DebuggableIntGUI::inputField)
        .Method("OnTextFieldChange", &DebuggableIntGUI::OnTextFieldChange)
        .Method("OnDragged", &DebuggableIntGUI::OnDragged)
        .Method("Increment", &DebuggableIntGUI::Increment);
    // One input field per axis, with a text method and a drag method for each, so a callback bound
    // by name already says which axis it is for.
    r.Add<DebuggableVector2GUI, DebuggableItemBaseGUI>(ns + "DebuggableVector2GUI")
        .Field("inputFieldX", &DebuggableVector2GUI::inputFieldX)
        .Field("inputFieldY", &DebuggableVector2GUI::inputFieldY)
        .Method("OnXTextFieldChange", &DebuggableVector2GUI::OnXTextFieldChange)
        .Method("OnYTextFieldChange", &DebuggableVector2GUI::OnYTextFieldChange)
        .Method("OnXDragged", &DebuggableVector2GUI::OnXDragged)
        .Method("OnYDragged", &DebuggableVector2GUI::OnYDragged)
        .Method("UpdateDisplayed", &DebuggableVector2GUI::UpdateDisplayed);
    // Laid out as DebuggableVector2GUI, with the Z members added.
    r.Add<DebuggableVector3GUI, DebuggableItemBaseGUI>(ns + "DebuggableVector3GUI")
        .Field("inputFieldX", &DebuggableVector3GUI::inputFieldX)
        .Field("inputFieldY", &DebuggableVector3GUI::inputFieldY)
        .Field("inputFieldZ", &DebuggableVector3GUI::inputFieldZ)
        .Method("OnXTextFieldChange", &DebuggableVector3GUI::OnXTextFieldChange)
        .Method("OnYTextFieldChange", &DebuggableVector3GUI::OnYTextFieldChange)
        .Method("OnZTextFieldChange", &DebuggableVector3GUI::OnZTextFieldChange)
        .Method("OnXDragged", &DebuggableVector3GUI::OnXDragged)
        .Method("OnYDragged", &DebuggableVector3GUI::OnYDragged)
        .Method("OnZDragged", &DebuggableVector3GUI::OnZDragged)
        .Method("UpdateDisplayed", &DebuggableVector3GUI::UpdateDisplayed);
    // OnEnable already subscribes OnToggleChanged in code, so binding it to the same toggle by
    // name as well would write each change twice.
    r.Add<DebuggableBoolGUI, DebuggableItemBaseGUI>(ns + "DebuggableBoolGUI")
        .Field("toggle", &DebuggableBoolGUI::toggle)
        .Method("OnToggleChanged", &DebuggableBoolGUI::OnToggleChanged);
    r.Add<DebuggableStringGUI, DebuggableItemBaseGUI>(ns + "DebuggableStringGUI")
        .Field("text", &DebuggableStringGUI::text)
        .Method("OnTextChanged", &DebuggableStringGUI::OnTextChanged);
    // OnColorChange is likewise subscribed by OnEnable and needs no binding by name.
    r.Add<DebuggableColorGUI, DebuggableItemBaseGUI>(ns + "DebuggableColorGUI")
        .Field("colorPicker", &DebuggableColorGUI::colorPicker)
        .Method("OnColorChange", &DebuggableColorGUI::OnColorChange);
    r.Add<DebuggableJoystickGUI, DebuggableItemBaseGUI>(ns + "DebuggableJoystickGUI")
        .Field("Background", &DebuggableJoystickGUI::Background)
        .Field("Knob", &DebuggableJoystickGUI::Knob)
        .Field("offset", &DebuggableJoystickGUI::offset);
    r.Add<DebuggableZoomSliderGUI, DebuggableItemBaseGUI>(ns + "DebuggableZoomSliderGUI")
        .Field("slider", &DebuggableZoomSliderGUI::slider)
        .Method("OnSliderMove", &DebuggableZoomSliderGUI::OnSliderMove)
        .Method("Reset", &DebuggableZoomSliderGUI::Reset);
    r.Add<DebuggableActionGUI, DebuggableItemBaseGUI>(ns + "DebuggableActionGUI")
        .Field("button", &DebuggableActionGUI::button)
        .Method("OnClick", &DebuggableActionGUI::OnClick);

    // Based on Behaviour and not on DebuggableItemBaseGUI: a group block holds widgets but edits
    // no entry itself.
    r.Add<DebuggableGroupGUI, Behaviour>(ns + "DebuggableGroupGUI")
        .Field("label", &DebuggableGroupGUI::label)
        .Field("toggle", &DebuggableGroupGUI::toggle)
        .Method("OnToggleChange", &DebuggableGroupGUI::OnToggleChange);
    r.Add<SystemInfo, Behaviour>(ns + "SystemInfo")
        .Field("contentRoot", &SystemInfo::contentRoot)
        .Field("headerTemplate", &SystemInfo::headerTemplate)
        .Field("contentTemplate", &SystemInfo::contentTemplate);
    // Its registered base is ILogViewer, where the other classes here give Behaviour or
    // DebuggableItemBaseGUI.
    r.Add<LogViewer, ILogViewer>(ns + "LogViewer")
        .Field("logWindow", &LogViewer::logWindow)
        .Field("content", &LogViewer::content)
        .Field("lineTemplate", &LogViewer::lineTemplate)
        .Field("popup", &LogViewer::popup)
        .Field("popupText", &LogViewer::popupText)
        .Field("maxLines", &LogViewer::maxLines)
        .Field("infoColor", &LogViewer::infoColor)
        .Field("warningColor", &LogViewer::warningColor)
        .Field("errorColor", &LogViewer::errorColor)
        .Method("SetShowInfo", &LogViewer::SetShowInfo)
        .Method("SetShowWarning", &LogViewer::SetShowWarning)
        .Method("SetShowError", &LogViewer::SetShowError)
        .Method("ToggleLogWindow", &LogViewer::ToggleLogWindow)
        .Method("ClearLog", &LogViewer::ClearLog);
    // The template map, its flag and the subscription are private run-time state and stay out. The
    // order of debuggableItemBaseGUI counts: when two templates edit the same type, the first in
    // the list is used.
    r.Add<DebugPanelWindow, Behaviour>(ns + "DebugPanelWindow")
        .Field("debuggableItemBaseGUI", &DebugPanelWindow::debuggableItemBaseGUI)
        .Field("contentRoot", &DebugPanelWindow::contentRoot)
        .Field("debuggableGroupGUI", &DebugPanelWindow::debuggableGroupGUI)
        .Method("RefreshUI", &DebugPanelWindow::RefreshUI);
    // No members are listed, because the sample hands them to DebugConsole itself in Awake.
    r.Add<DebugPanelSample, Behaviour>(ns + "DebugPanelSample");
}

}  // namespace TarvoGames::TarvoConsole
