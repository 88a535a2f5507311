#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

// A text label in the default font: UTF-8, '\n' starts a new line, and with wrap on lines break between
// words to fit the rectangle's width (a word wider than that breaks between characters). Lines are
// lineSpacing times the font's line height apart; the block sits in the rectangle as alignment says and may
// spill out of it. For layout it prefers the width of its widest line unwrapped and the height of its lines
// wrapped at its current width.
class Text : public Graphic {
public:
    std::string text;
    // The em size, in canvas units.
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    // A rim of this colour around every glyph, outlineWidth canvas units wide, so the text reads on any
    // background; none while the colour's alpha is 0. Fades with the text's own alpha.
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 0.0f;

    Text() { color = Color(0.196f, 0.196f, 0.196f, 1.0f); }

    void SetText(const std::string& value) { text = value; }
    // Room for the decoding and lines of the text as it is, so that its first layout allocates nothing; the
    // UI does it at load for every text, the hidden screens' too.
    void Reserve() const;

    // The size of the laid-out block for a width (wrapping at it when wrap is on).
    float PreferredWidth() const;
    float PreferredHeight(float width) const;
    float PreferredSize(int axis) const override;
    int LineCount(float width) const;

    // The caret before the character starting at byte index (text.size() for the end), in the rectangle's
    // units: the bottom of the caret and its height.
    void CaretAt(size_t byteIndex, const Rect& rect, Vector2& bottom, float& height) const;
    // The byte index of the caret place nearest to a point in the rectangle's units.
    size_t IndexAt(Vector2 localPoint, const Rect& rect) const;

    void Populate(UiMeshBuilder& builder, const Rect& rect, Color drawColor) const override;

private:
    struct Line {
        uint32_t begin, end;  // characters
        float width;
    };
    void Decode() const;
    void LayOut(float width) const;
    // The top of the first line and the pen's start on each line, for a rectangle.
    float BlockTop(const Rect& rect) const;
    float LineStart(const Line& line, const Rect& rect) const;

    // The last layout, redone when the text, size, spacing, wrapping or width change.
    mutable std::string decodedText_;
    mutable float decodedSize_ = -1.0f;
    mutable std::vector<uint32_t> codepoints_;
    mutable std::vector<uint32_t> byteOffsets_;
    mutable std::vector<float> advances_;
    mutable float unwrappedWidth_ = 0.0f;
    mutable int hardLines_ = 1;
    mutable std::vector<Line> lines_;
    mutable float laidWidth_ = -1.0f;
    mutable bool laidWrap_ = false;
    mutable bool laidValid_ = false;
};

}  // namespace Engine
