// The UI's types as data sees them.
#include "engine/core/CoreModule.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FlowLayoutGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InteractionGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PointerReleaseEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"

namespace Engine {

// Gives the type registry its table of UI types: the text names under which data finds enums,
// value records and components, tied to the C++ members behind them. It runs straight through with
// no branches, starting with the modules it builds on, then the enums and the RectOffset record,
// then the component classes. A base class registered here comes before the classes that name it
// as their base, so a derived entry lists just what it adds. Names are plain strings apart from
// the C++ identifiers: renaming a member breaks the build here, while changing a string compiles
// and leaves data using the old name without a match.
void UiModule::RegisterTypes(TypeRegistry& r) {
    // Materials of images; already there when start-up registers in order.
    CoreModule::RegisterTypes(r);
    // Runs on each call, even when start-up has registered these modules already, so registering
    // the same types twice has to stay harmless.
    RenderModule::RegisterTypes(r);

    // Enumerators are paired with their names by hand. A value added to the C++ enum has no name
    // in data until it gets a pair here, and the compiler does not point out the gap.
    r.AddEnum<TextAnchor>("Engine::TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                 {"UpperCenter", TextAnchor::UpperCenter},
                                                 {"UpperRight", TextAnchor::UpperRight},
                                                 {"MiddleLeft", TextAnchor::MiddleLeft},
                                                 {"MiddleCenter", TextAnchor::MiddleCenter},
                                                 {"MiddleRight", TextAnchor::MiddleRight},
                                                 {"LowerLeft", TextAnchor::LowerLeft},
                                                 {"LowerCenter", TextAnchor::LowerCenter},
                                                 {"LowerRight", TextAnchor::LowerRight}});
    r.AddEnum<CanvasScaleMode>("Engine::CanvasScaleMode", {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                                           {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    r.AddEnum<FitMode>("Engine::FitMode", {{"Unconstrained", FitMode::Unconstrained},
                                           {"MinSize", FitMode::MinSize},
                                           {"PreferredSize", FitMode::PreferredSize}});
    r.AddEnum<GridConstraint>("Engine::GridConstraint", {{"Flexible", GridConstraint::Flexible},
                                                         {"FixedColumnCount", GridConstraint::FixedColumnCount},
                                                         {"FixedRowCount", GridConstraint::FixedRowCount}});
    // The value of a slider's direction field in data is one of these four names, for instance
    // "BottomToTop".
    r.AddEnum<SliderDirection>("Engine::SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                           {"RightToLeft", SliderDirection::RightToLeft},
                                                           {"BottomToTop", SliderDirection::BottomToTop},
                                                           {"TopToBottom", SliderDirection::TopToBottom}});
    r.AddEnum<ContentType>("Engine::ContentType", {{"Standard", ContentType::Standard},
                                                   {"IntegerNumber", ContentType::IntegerNumber},
                                                   {"DecimalNumber", ContentType::DecimalNumber},
                                                   {"Alphanumeric", ContentType::Alphanumeric}});
    r.AddEnum<ScrollMovement>("Engine::ScrollMovement", {{"Unrestricted", ScrollMovement::Unrestricted},
                                                         {"Elastic", ScrollMovement::Elastic},
                                                         {"Clamped", ScrollMovement::Clamped}});
    // A record is a plain value with no base class, unlike the components below, which name theirs
    // as the second template argument.
    r.AddRecord<RectOffset>("Engine::RectOffset")
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);

    // offsetMin and offsetMax go through a getter and setter pair instead of a pointer to stored
    // data, so they are registered as properties. The five entries above them are plain fields.
    r.Add<UiRect, Component>("Engine::UiRect")
        .Field("anchorMin", &UiRect::anchorMin)
        .Field("anchorMax", &UiRect::anchorMax)
        .Field("pivot", &UiRect::pivot)
        .Field("anchoredPosition", &UiRect::anchoredPosition)
        .Field("sizeDelta", &UiRect::sizeDelta)
        .Property("offsetMin", &UiRect::offsetMin, &UiRect::SetOffsetMin)
        .Property("offsetMax", &UiRect::offsetMax, &UiRect::SetOffsetMax)
        .Method("SetAsFirstSibling", &UiRect::SetAsFirstSibling)
        .Method("SetAsLastSibling", &UiRect::SetAsLastSibling);
    // sortingOrder ranks root canvases against each other in UiTree's drawing order, so changing
    // it makes the tree read the hierarchy again.
    r.Add<Canvas, Behaviour>("Engine::Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor);

    // Marked abstract: the entry exists to hold what Image and Text share and is not meant to be
    // created by name. A field added here reaches both of them without touching their entries.
    r.Add<Graphic, Behaviour>("Engine::Graphic")
        .Abstract()
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("material", &Graphic::material)
        .Method("SetColor", &Graphic::SetColor);
    // Adds no members, so what data can set on an image is what Graphic and its bases register.
    r.Add<Image, Graphic>("Engine::Image");
    // Method takes the address of SetText, which works while the name has a single signature.
    // Adding an overload makes the address ambiguous, and this line then needs a cast to choose
    // one.
    r.Add<Text, Graphic>("Engine::Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Method("SetText", &Text::SetText);

    // Abstract base of Button, Toggle, Slider and InputField, which take interactable, the target
    // graphic and the three state colours from here.
    r.Add<Selectable, Behaviour>("Engine::Selectable")
        .Abstract()
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Method("SetInteractable", &Selectable::SetInteractable);
    // onClick is registered as a field, not a method, as are the other controls' event members
    // below.
    r.Add<Button, Selectable>("Engine::Button").Field("onClick", &Button::onClick);
    r.Add<ToggleGroup, Behaviour>("Engine::ToggleGroup")
        .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
    // isOn is paired with SetIsOnWithoutNotify, while SetIsOn is offered as a method, so setting
    // the field and calling the method are separate routes. The data name "group" maps to the
    // member groupRef and its setter, which shows that the two names need not agree.
    r.Add<Toggle, Selectable>("Engine::Toggle")
        .Field("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::groupRef, &Toggle::SetGroupRef)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
    // value follows the same pattern as Toggle's isOn: the field is paired with
    // SetValueWithoutNotify, and SetValue is the callable method.
    r.Add<Slider, Selectable>("Engine::Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("value", &Slider::value, &Slider::SetValueWithoutNotify)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue);
    // text is paired with SetTextWithoutNotify, with SetText as the method. This text belongs to
    // the control and is a separate entry from the text field of the Text graphic.
    r.Add<InputField, Selectable>("Engine::InputField")
        .Field("text", &InputField::text, &InputField::SetTextWithoutNotify)
        .Field("contentType", &InputField::contentType)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("readOnly", &InputField::readOnly)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Field("caretWidth", &InputField::caretWidth)
        .Field("caretColor", &InputField::caretColor)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onBeginEdit", &InputField::onBeginEdit)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Method("SetText", &InputField::SetText)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);

    // Holds just padding and childAlignment. Spacing is left to the derived groups, which register
    // their own.
    r.Add<LayoutGroup, Behaviour>("Engine::LayoutGroup")
        .Abstract()
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
    // A second abstract level: the horizontal and vertical groups share all their settings, so
    // both entries below are bare names.
    r.Add<HorizontalOrVerticalLayoutGroup, LayoutGroup>("Engine::HorizontalOrVerticalLayoutGroup")
        .Abstract()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    r.Add<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup>("Engine::HorizontalLayoutGroup");
    r.Add<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup>("Engine::VerticalLayoutGroup");
    r.Add<GridLayoutGroup, LayoutGroup>("Engine::GridLayoutGroup")
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    // Derives from LayoutGroup directly, so it registers spacing and the childControl pair again
    // and has no childForceExpand settings.
    r.Add<FlowLayoutGroup, LayoutGroup>("Engine::FlowLayoutGroup")
        .Field("spacing", &FlowLayoutGroup::spacing)
        .Field("childControlWidth", &FlowLayoutGroup::childControlWidth)
        .Field("childControlHeight", &FlowLayoutGroup::childControlHeight);
    // The two axes are set apart from each other, so a rectangle can take "PreferredSize"
    // vertically and stay "Unconstrained" horizontally.
    r.Add<ContentSizeFitter, Behaviour>("Engine::ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
    // The six sizes are three kinds for two axes, the same shape as the min, preferred and
    // flexible pairs in UiTree's nodes. The member priority appears in data as "layoutPriority".
    r.Add<LayoutElement, Behaviour>("Engine::LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Field("layoutPriority", &LayoutElement::priority);
    r.Add<SafeAreaFitter, Behaviour>("Engine::SafeAreaFitter")
        .Field("conformX", &SafeAreaFitter::conformX)
        .Field("conformY", &SafeAreaFitter::conformY);
    // UiTree remembers alpha, blocksRaycasts and ignoreParentGroups to tell whether its last read
    // still holds; interactable is not among them. A new setting that the tree reads while
    // building has to be remembered there too, or a change to it would go unnoticed.
    r.Add<InteractionGroup, Behaviour>("Engine::InteractionGroup")
        .Field("alpha", &InteractionGroup::alpha)
        .Field("interactable", &InteractionGroup::interactable)
        .Field("blocksRaycasts", &InteractionGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &InteractionGroup::ignoreParentGroups)
        .Method("SetAlpha", &InteractionGroup::SetAlpha)
        .Method("SetInteractable", &InteractionGroup::SetInteractable)
        .Method("SetBlocksRaycasts", &InteractionGroup::SetBlocksRaycasts);
    // Has no settings of its own beyond what Behaviour provides; the entry makes the type known by
    // name.
    r.Add<RectMask, Behaviour>("Engine::RectMask");
    // Derives from Behaviour and not Selectable, so it has no interactable flag or state colours.
    // The normalized positions are offered as methods, one per axis, and not as fields.
    r.Add<ScrollRect, Behaviour>("Engine::ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
        .Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Method("StopMovement", &ScrollRect::StopMovement);
    // Registers two event fields and no methods.
    r.Add<PointerReleaseEvents, Behaviour>("Engine::PointerReleaseEvents")
        .Field("onPointerUp", &PointerReleaseEvents::onPointerUp)
        .Field("onEndDrag", &PointerReleaseEvents::onEndDrag);
}

}  // namespace Engine
