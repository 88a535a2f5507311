/*
 * Drives an input field through simulated taps, typing and key presses in a small UI world and
 * checks its text, caret, label and events. A shared fixture builds the field with its label and
 * placeholder and records what the listeners and the soft keyboard handler are told, in order. A
 * test normally focuses the field first, since typed characters reach it only while it is being
 * edited.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/SoftKeyboard.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace Engine;

namespace {

// The field spans x 200 to 800 and y 950 to 1050. Its label and hint stretch over it but are 20
// units narrower, which leaves 10 free on each side. The listeners capture this, so a Field must
// stay where it was constructed.
struct Field {
    // Declared before the world: the world's teardown ends the edit, and its listeners still write here.
    std::vector<std::string> changes, begins, ends;
    std::vector<bool> keyboard;
    UiWorld w;
    InputField* field = nullptr;
    Text* text = nullptr;
    Text* placeholder = nullptr;

    explicit Field(ContentType type = ContentType::Standard) {
        // The handler is global, not per field: the Field constructed last receives the calls.
        SoftKeyboard::SetHandler([this](bool open) { keyboard.push_back(open); });
        Image* box = w.Box("field", {500, 1000}, {600, 100});
        field = box->sceneObject().AddComponent<InputField>();
        field->contentType = type;
        text = w.MakeRect("text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0}, &box->transform())
                   ->sceneObject()
                   .AddComponent<Text>();
        text->fontSize = 40;
        text->alignment = TextAnchor::MiddleLeft;
        placeholder = w.MakeRect("hint", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0}, &box->transform())
                          ->sceneObject()
                          .AddComponent<Text>();
        placeholder->text = "Enter...";
        field->textComponent = text;
        field->placeholder = placeholder;
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        field->onBeginEdit.AddListener([this](const std::string& s) { begins.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
        w.Step();
    }
    // Runs before the members are destroyed, so an edit ended by the world's teardown no longer
    // reaches a handler that points into this object.
    ~Field() { SoftKeyboard::SetHandler(nullptr); }
    void Focus() { w.Tap({790, 1000}); }  // near its right end: the caret goes to the end
};

struct FilterCase {
    ContentType type;
    const char* typed;
    const char* result;
};

// Characters are typed one at a time, so each is judged against the text accepted so far. In
// "12a-3" the minus comes after digits and is dropped. In "-0,5.1" the comma already serves as the
// decimal separator, so the later point is dropped and "-0,51" remains. A new Field per case
// starts from empty text.
TEST(InputFieldTest, TheContentTypeFiltersTypedCharacters) {
    const FilterCase cases[] = {
        {ContentType::Standard, "a1-.,x y", "a1-.,x y"},
        {ContentType::IntegerNumber, "12a-3", "123"},
        {ContentType::IntegerNumber, "-5-", "-5"},
        {ContentType::DecimalNumber, "1.5.2", "1.52"},
        {ContentType::DecimalNumber, "-0,5.1", "-0,51"},
        {ContentType::DecimalNumber, "3e-2", "32"},
        {ContentType::Alphanumeric, "a_b-9 Z", "ab9Z"},
    };
    for (const FilterCase& c : cases) {
        Field f(c.type);
        f.Focus();
        for (const char* p = c.typed; *p; ++p) f.w.Type(std::string(1, *p));
        EXPECT_EQ(f.field->text(), c.result) << c.typed;
    }
}

// The filter looks at the caret's position, not just at the character. At the front of "42" a
// minus is accepted; at the front of "-42" both the 7 and a second minus are refused, as the sign
// has to stay first and single.
TEST(InputFieldTest, AMinusSignCanBePutInFrontOfDigitsButNothingBeforeIt) {
    Field f(ContentType::IntegerNumber);
    f.Focus();
    f.w.Type("42");
    f.w.Press(KeyCode::Home);
    f.w.Type("-");
    EXPECT_EQ(f.field->text(), "-42");
    f.w.Press(KeyCode::Home);
    f.w.Type("7-");
    EXPECT_EQ(f.field->text(), "-42");
}

// The four expected entries are "1" and "1." from typing, "1" from Backspace and "2.5" from
// SetText. Setting the same "1" again and the silent change to "7" add none.
TEST(InputFieldTest, ValueChangesAreHeardOnlyWhenTheTextReallyChanges) {
    Field f(ContentType::DecimalNumber);
    f.Focus();
    f.w.Type("1x.");  // 'x' is filtered out: two changes, not three
    f.w.Press(KeyCode::Backspace);
    f.field->SetText("1");  // the same text
    f.field->SetText("2.5");
    f.field->SetTextWithoutNotify("7");
    EXPECT_EQ(f.changes, (std::vector<std::string>{"1", "1.", "1", "2.5"}));
    EXPECT_EQ(f.field->text(), "7");
}

// Both begin and end events carry the whole text at that moment. The second edit therefore begins
// with "hi", and since Focus puts the caret at the end, "!" gives "hi!". The word typed between
// the edits leaves no trace.
TEST(InputFieldTest, EditingBeginsOnAPressAndEndsWithReturnOrAPressElsewhere) {
    Field f;
    EXPECT_FALSE(f.field->isFocused());
    f.Focus();
    EXPECT_TRUE(f.field->isFocused());
    EXPECT_EQ(EventSystem::currentSelected(), &f.field->sceneObject());
    f.w.Type("hi");
    f.w.Press(KeyCode::Return);
    EXPECT_FALSE(f.field->isFocused());
    f.w.Type("ignored");
    f.Focus();
    f.w.Type("!");
    f.w.Tap({100, 100});  // on the game, not the UI
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(f.begins, (std::vector<std::string>{"", "hi"}));
    EXPECT_EQ(f.ends, (std::vector<std::string>{"hi", "hi!"}));
    // The soft keyboard opens and closes with editing.
    EXPECT_EQ(f.keyboard, (std::vector<bool>{true, false, true, false}));
}

// Putting the old text back is itself a change, so listeners hear "keep" as a fourth value after
// the three typed characters. The end event then carries the restored text, not the abandoned one.
TEST(InputFieldTest, EscapePutsBackTheTextEditingBeganWith) {
    Field f;
    f.field->SetTextWithoutNotify("keep");
    f.Focus();
    f.w.Type("xyz");
    f.w.Press(KeyCode::Escape);
    EXPECT_EQ(f.field->text(), "keep");
    EXPECT_EQ(f.changes, (std::vector<std::string>{"keepx", "keepxy", "keepxyz", "keep"}));
    EXPECT_EQ(f.ends, (std::vector<std::string>{"keep"}));
}

TEST(InputFieldTest, TheCaretMovesAndDeletesByCharacter) {
    Field f;
    f.Focus();
    // The z also ends the hex escape before it; a letter from a to f there would be read as part
    // of the escape.
    f.w.Type("a\xC3\xA9z");  // a, e acute (two bytes), z
    f.w.Press(KeyCode::LeftArrow);
    // With the caret between the accented letter and z, one Backspace has to remove both bytes of
    // the letter. Removing one would leave malformed UTF-8.
    f.w.Press(KeyCode::Backspace);
    EXPECT_EQ(f.field->text(), "az");
    f.w.Press(KeyCode::Home);
    f.w.Press(KeyCode::Delete);
    EXPECT_EQ(f.field->text(), "z");
    EXPECT_EQ(f.field->caretPosition(), 0u);
}

// The tap lands at x 272, two units past the boundary between the third and fourth characters at
// 210 + 60 = 270, so the nearest caret position is 3. The typed underscore then shows that editing
// goes on from there.
TEST(InputFieldTest, APressPutsTheCaretWhereItLands) {
    Field f;
    f.field->SetTextWithoutNotify("abcdef");
    f.w.Step();
    // The text starts 10 units inside the field's left edge (x 200); box-font characters are 20 wide.
    f.w.Tap({210 + 20 * 3 + 2, 1000});
    EXPECT_EQ(f.field->caretPosition(), 3u);
    f.w.Type("_");
    EXPECT_EQ(f.field->text(), "abc_def");
}

TEST(InputFieldTest, TheLabelShowsTheTextAndThePlaceholderShowsWhileEmpty) {
    Field f;
    EXPECT_TRUE(f.placeholder->enabled());
    f.Focus();
    f.w.Type("x");
    EXPECT_EQ(f.text->text, "x");
    EXPECT_FALSE(f.placeholder->enabled());
    // The field is still focused here, so it is the empty text that brings the placeholder back,
    // not the end of editing.
    f.w.Press(KeyCode::Backspace);
    EXPECT_TRUE(f.placeholder->enabled());
}

// Text over the limit is cut, not refused whole: of "abcd" typed in one go the first three
// characters stay. Read-only is switched on in the middle of the edit and takes effect on the next
// key, so Backspace deletes nothing.
TEST(InputFieldTest, LimitAndReadOnlyHoldTypingBack) {
    Field f;
    f.field->characterLimit = 3;
    f.Focus();
    f.w.Type("abcd");
    EXPECT_EQ(f.field->text(), "abc");
    f.field->readOnly = true;
    f.w.Press(KeyCode::Backspace);
    EXPECT_EQ(f.field->text(), "abc");
}

}  // namespace
