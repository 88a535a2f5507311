#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector2.h"

namespace Engine {

class Texture2D;

// A TrueType font (DejaVu Sans unless told otherwise) and the atlas its glyphs are baked into per pixel size:
// a size's printable ASCII the first time that size is drawn, any other character the first time it is drawn
// at that size (only the atlas rows that changed are copied); the atlas itself is made when first asked for,
// so a run that draws nothing never makes it. Sizes are em sizes. Covers printable ASCII,
// Latin-1 and a few symbols; other characters draw as '?'. When the font file cannot be read, that is
// reported once and a built-in box font stands in: every character advances half the size and draws as a
// box, so text still lays out. Main thread only.
class Font {
public:
    // The font the UI draws with, read on first use from the default file.
    static Font& Default();
    // The file Default() reads from now on (an empty path: the built-in box font); drops the current one.
    static void SetDefaultFile(std::string path);
    // assets/fonts/DejaVuSans.ttf when the project carries it, else the system's DejaVu Sans.
    static std::string StandardFile();

    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Whether the TrueType file was read (false: the box font).
    bool loaded() const;

    // Metrics in units of size (the em size): how far the pen moves, the height above and below the baseline
    // (descent is negative), and the distance between lines.
    float Advance(uint32_t codepoint, float size) const;
    float Ascent(float size) const;
    float Descent(float size) const;
    float LineHeight(float size) const;

    struct Glyph {
        // The quad from the pen on the baseline, y up, in pixels of the baked size.
        float x0, y0, x1, y1;
        // Texture coordinates in the atlas.
        Vector2 uvMin, uvMax;
        // The pixel size it was baked at (when the atlas is full, the nearest size that holds the glyph).
        float bakedSize;
        bool visible;
    };
    // The glyph of a character at a pixel size, baking the size if needed.
    Glyph GlyphAt(uint32_t codepoint, int pixelSize);

    // The atlas (one byte a pixel, read by the UI shader as white with that alpha); a block of it is solid.
    const Texture2D& atlas() const;
    // A texture coordinate inside the solid block.
    Vector2 solidUv() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
