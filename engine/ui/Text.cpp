/*
 * Turns a UTF-8 string into lines and glyph quads, and converts between byte positions and points
 * for a caret. Decode caches codepoints, byte offsets and advances; LayOut cuts them into lines
 * for one width. Each is redone only when its inputs change. Caret, hit-test and drawing methods
 * call LayOut first, which BlockTop and LineStart rely on. Lines hold character indices, while
 * callers pass and receive byte indices.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiRect.h"

namespace Engine {

namespace {

// Tolerance for rounding, so text given exactly its preferred width does not wrap: a width of 100
// accepts 100.001.
constexpr float kFitSlack = 1e-3f;

// Decodes one UTF-8 character at s[i]; malformed bytes read as '?' one at a time.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits give the number of bytes that follow; -1 marks a byte that cannot
    // start a character.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Also catches a sequence cut off by the end of the string, before its missing bytes are read.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return extra == 0 ? c : '?';
    }
    // Keeps the lead byte's payload bits. For C3 A9, 3 remains, and (3 << 6) | 0x29 gives 0xE9.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char d = byte(i + static_cast<size_t>(k));
        if ((d >> 6) != 0x2) {
            // Skips only the lead byte, so the byte that broke the sequence is decoded afresh.
            ++i;
            return '?';
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// Room for n, with headroom, so that a text that changes a little (a count gaining a digit) is decoded again
// without allocating.
template <typename Buffer>
void Room(Buffer& b, size_t n) {
    // Needing 40 with a capacity of 32 reserves 80.
    if (b.capacity() < std::max<size_t>(n, 32)) b.reserve(std::max<size_t>({n * 2, b.capacity() * 2, 32}));
}

}  // namespace

// Allocates ahead for the current text without decoding it.
void Text::Reserve() const {
    Room(decodedText_, text.size());
    Room(codepoints_, text.size());
    Room(byteOffsets_, text.size() + 1);
    Room(advances_, text.size());
    Room(lines_, 1);
}

void Text::Decode() const {
    if (decodedSize_ == fontSize && decodedText_ == text) return;
    Room(decodedText_, text.size());
    Room(codepoints_, text.size());
    Room(byteOffsets_, text.size() + 1);
    Room(advances_, text.size());
    decodedText_ = text;
    decodedSize_ = fontSize;
    // The lines index the old characters, so they must be cut again even at the same width.
    laidValid_ = false;
    codepoints_.clear();
    byteOffsets_.clear();
    advances_.clear();
    const Font& font = Font::Default();
    float lineWidth = 0.0f;
    unwrappedWidth_ = 0.0f;
    // Empty text still counts as one line.
    hardLines_ = 1;
    for (size_t i = 0; i < text.size();) {
        byteOffsets_.push_back(static_cast<uint32_t>(i));
        uint32_t cp = NextCodepoint(text, i);
        codepoints_.push_back(cp);
        float a = cp == '\n' ? 0.0f : font.Advance(cp, fontSize);
        advances_.push_back(a);
        if (cp == '\n') {
            unwrappedWidth_ = std::max(unwrappedWidth_, lineWidth);
            lineWidth = 0.0f;
            ++hardLines_;
        } else {
            lineWidth += a;
        }
    }
    // One extra entry for the end of the text, so a caret after the last character has an offset.
    byteOffsets_.push_back(static_cast<uint32_t>(text.size()));
    unwrappedWidth_ = std::max(unwrappedWidth_, lineWidth);
}

void Text::LayOut(float width) const {
    Decode();
    bool wrapping = wrap && width > 0.0f;
    // Without wrapping the width does not affect the lines, so a new width alone keeps them.
    if (laidValid_ && laidWrap_ == wrapping && (!wrapping || laidWidth_ == width)) return;
    laidValid_ = true;
    laidWrap_ = wrapping;
    laidWidth_ = width;
    lines_.clear();
    Room(lines_, static_cast<size_t>(hardLines_) + 1);
    // Trailing spaces stay in the line's range for the caret but not in its width, so alignment
    // follows the visible text.
    auto trimmedWidth = [&](uint32_t b, uint32_t e) {
        while (e > b && codepoints_[e - 1] == ' ') --e;
        float w = 0.0f;
        for (uint32_t k = b; k < e; ++k) w += advances_[k];
        return w;
    };
    const uint32_t n = static_cast<uint32_t>(codepoints_.size());
    uint32_t s = 0;
    while (true) {
        uint32_t e = s;
        while (e < n && codepoints_[e] != '\n') ++e;
        uint32_t lineStart = s, lastBreak = 0;
        bool hasBreak = false;
        float lineWidth = 0.0f;
        for (uint32_t i = s; i < e;) {
            uint32_t cp = codepoints_[i];
            float a = advances_[i];
            // A space never starts a new line; it may hang past the edge, and the next line can
            // begin after it.
            if (cp == ' ') {
                lineWidth += a;
                lastBreak = ++i;
                hasBreak = true;
                continue;
            }
            // The first character of a line is accepted even if it is too wide, so each pass makes
            // progress.
            if (wrapping && i > lineStart && lineWidth + a > width + kFitSlack) {
                // Cuts after the last space, or inside the word if there is none. With advances of
                // 10 and width 40, "aa bb" overflows at the last b and cuts at 3.
                uint32_t cut = hasBreak && lastBreak > lineStart ? lastBreak : i;
                lines_.push_back({lineStart, cut, trimmedWidth(lineStart, cut)});
                lineStart = cut;
                hasBreak = false;
                lineWidth = 0.0f;
                // The part of the word carried to the new line is measured again; character i is
                // then retried there.
                for (uint32_t k = cut; k < i; ++k) lineWidth += advances_[k];
                continue;
            }
            lineWidth += a;
            ++i;
        }
        // Added even when empty, so lines_ always has an entry and text ending in a newline gets a
        // last blank line.
        lines_.push_back({lineStart, e, trimmedWidth(lineStart, e)});
        if (e >= n) break;
        s = e + 1;
    }
}

float Text::PreferredWidth() const {
    Decode();
    return unwrappedWidth_;
}

int Text::LineCount(float width) const {
    LayOut(width);
    return static_cast<int>(lines_.size());
}

float Text::PreferredHeight(float width) const {
    return static_cast<float>(LineCount(width)) * Font::Default().LineHeight(fontSize) * lineSpacing;
}

float Text::PreferredSize(int axis) const {
    if (axis == 0) return PreferredWidth();
    const UiRect* r = GetComponent<UiRect>();
    // Height depends on the current width, so the width must be settled first. Without a UiRect, 0
    // turns wrapping off.
    return PreferredHeight(r ? r->rect().width : 0.0f);
}

float Text::BlockTop(const Rect& rect) const {
    float blockHeight = static_cast<float>(lines_.size()) * Font::Default().LineHeight(fontSize) * lineSpacing;
    // A block 40 high in a rectangle 100 high, at fraction 0.5, starts 30 below the top.
    return rect.yMax() - (rect.height - blockHeight) * VerticalFractionFromTop(alignment);
}

float Text::LineStart(const Line& line, const Rect& rect) const {
    return rect.xMin() + (rect.width - line.width) * HorizontalFraction(alignment);
}

void Text::CaretAt(size_t byteIndex, const Rect& rect, Vector2& bottom, float& height) const {
    LayOut(rect.width);
    const Font& font = Font::Default();
    uint32_t ci = 0;
    while (ci + 1 < byteOffsets_.size() && byteOffsets_[ci] < byteIndex) ++ci;
    size_t li = 0;
    while (li + 1 < lines_.size() && ci >= lines_[li + 1].begin) ++li;
    const Line& line = lines_[li];
    float x = LineStart(line, rect);
    for (uint32_t k = line.begin; k < std::min(ci, line.end); ++k) x += advances_[k];
    float lh = font.LineHeight(fontSize) * lineSpacing;
    float baseline = BlockTop(rect) - static_cast<float>(li) * lh - font.Ascent(fontSize);
    // Descent is counted as negative below the baseline, so adding it gives the bottom and
    // subtracting it the full height.
    bottom = {x, baseline + font.Descent(fontSize)};
    height = font.Ascent(fontSize) - font.Descent(fontSize);
}

size_t Text::IndexAt(Vector2 p, const Rect& rect) const {
    LayOut(rect.width);
    float lh = Font::Default().LineHeight(fontSize) * lineSpacing;
    int li = lh > 0 ? static_cast<int>(std::floor((BlockTop(rect) - p.y) / lh)) : 0;
    // Points above or below the text pick the first or last line.
    li = std::clamp(li, 0, static_cast<int>(lines_.size()) - 1);
    const Line& line = lines_[static_cast<size_t>(li)];
    float x = LineStart(line, rect);
    uint32_t k = line.begin;
    for (; k < line.end; ++k) {
        // The nearer side of a character wins: for one from 50 to 60, 54 gives the place before it
        // and 56 the place after.
        if (p.x < x + advances_[k] * 0.5f) break;
        x += advances_[k];
    }
    return byteOffsets_[k];
}

void Text::Populate(UiMeshBuilder& b, const Rect& rect, Color c) const {
    LayOut(rect.width);
    Font& font = Font::Default();
    // Glyphs are requested at their size in pixels, then scaled back by k: size 20 at scale 2 asks
    // for 40, and a baked size of 40 gives k 0.5.
    int px = static_cast<int>(std::lround(fontSize * b.pixelScale()));
    float lh = font.LineHeight(fontSize) * lineSpacing;
    auto glyphs = [&](Vector2 offset, Color colour) {
        float baseline = BlockTop(rect) - font.Ascent(fontSize) + offset.y;
        for (const Line& line : lines_) {
            float pen = LineStart(line, rect) + offset.x;
            for (uint32_t i = line.begin; i < line.end; ++i) {
                Font::Glyph g = font.GlyphAt(codepoints_[i], px);
                if (g.visible) {
                    float k = fontSize / g.bakedSize;
                    b.AddQuad({pen + g.x0 * k, baseline + g.y0 * k}, {pen + g.x1 * k, baseline + g.y1 * k}, g.uvMin,
                              g.uvMax, colour, true);
                }
                // Characters with nothing to draw, such as spaces, still move the pen.
                pen += advances_[i];
            }
            baseline -= lh;
        }
    };
    if (outlineColor.a > 0.0f && outlineWidth > 0.0f) {
        // Eight copies around the glyph's place, under it, make the rim.
        Color rim = outlineColor;
        // The rim fades together with the text.
        rim.a *= c.a;
        // 0.7071 is about 1/√2, which puts the diagonal copies as far out as the straight ones.
        const float w = outlineWidth, d = outlineWidth * 0.7071f;
        for (Vector2 o : {Vector2{w, 0}, Vector2{-w, 0}, Vector2{0, w}, Vector2{0, -w}, Vector2{d, d}, Vector2{-d, d},
                          Vector2{d, -d}, Vector2{-d, -d}})
            glyphs(o, rim);
    }
    glyphs({0, 0}, c);
}

}  // namespace Engine
