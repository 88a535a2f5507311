/*
 * Exercises the font's glyph atlas: when characters are baked into it, and what a lookup returns
 * once it has no room. The tests ask for glyphs by character and size, then watch the atlas
 * version and its non-zero pixels to tell a fresh bake from a reused one. Texture coordinates are
 * turned back into pixel positions to check that they point at real ink.
 */
#include "engine/ui/Font.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Texture2D.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Engine::Font;

// Must equal the atlas's side in pixels: it scales texture coordinates to pixels and is also the
// row stride when indexing them.
constexpr int kAtlas = 2048;

int InkedPixels(const Font& font) {
    int n = 0;
    for (uint8_t a : font.atlas().pixels()) n += a != 0;
    return n;
}

// The alpha inside a glyph's atlas rectangle, summed; its texture coordinates must cover exactly its quad.
long InkUnder(const Font& font, const Font::Glyph& g) {
    // Rounded, not truncated: a product such as 99.9999 must give column 100, or the rectangle
    // would lose or gain a pixel.
    const int x0 = static_cast<int>(std::lround(g.uvMin.x * kAtlas)), x1 = static_cast<int>(std::lround(g.uvMax.x * kAtlas));
    const int y0 = static_cast<int>(std::lround(g.uvMin.y * kAtlas)), y1 = static_cast<int>(std::lround(g.uvMax.y * kAtlas));
    EXPECT_NEAR(x1 - x0, g.x1 - g.x0, 1e-3f);
    EXPECT_NEAR(y1 - y0, g.y1 - g.y0, 1e-3f);
    long ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ink += font.atlas().pixels()[static_cast<size_t>(y) * kAtlas + static_cast<size_t>(x)];
    return ink;
}

TEST(FontTest, BakesASizesAsciiWhenFirstDrawnAndOtherCharactersWhenTheyAre) {
    Font font(Font::StandardFile());
    ASSERT_TRUE(font.loaded());
    EXPECT_EQ(InkedPixels(font), 16) << "only the solid block before any text";

    const uint64_t before = font.atlas().version();
    const Font::Glyph a = font.GlyphAt('A', 24);
    ASSERT_TRUE(a.visible);
    EXPECT_EQ(a.bakedSize, 24.0f);
    EXPECT_GT(InkUnder(font, a), 0) << "the glyph's pixels are where its texture coordinates say";
    const uint64_t ascii = font.atlas().version();
    EXPECT_GT(ascii, before) << "the device is told to upload";
    const int asciiInk = InkedPixels(font);

    // The rest of ASCII at that size is there already: nothing bakes, nothing allocates.
    {
        ASSERT_TRUE(Engine::AllocationCounter::IsInstalled());
        Engine::AllocationScope scope;
        // The request for 'A' above has already baked the set, so these 95 lookups are pure reads.
        for (uint32_t cp = 32; cp <= 126; ++cp) font.GlyphAt(cp, 24);
        EXPECT_EQ(scope.allocations(), 0);
    }
    EXPECT_EQ(font.atlas().version(), ascii);
    EXPECT_EQ(InkedPixels(font), asciiInk);

    // A Latin-1 letter bakes on its first use, and only then.
    const Font::Glyph e = font.GlyphAt(0xE9, 24);
    ASSERT_TRUE(e.visible);
    EXPECT_GT(InkUnder(font, e), 0);
    EXPECT_GT(font.atlas().version(), ascii);
    EXPECT_GT(InkedPixels(font), asciiInk);
    const uint64_t withE = font.atlas().version();
    font.GlyphAt(0xE9, 24);
    EXPECT_EQ(font.atlas().version(), withE);
    EXPECT_TRUE(font.GlyphAt('A', 24).uvMin == a.uvMin) << "baked glyphs stay where they are";
}

TEST(FontTest, AFullAtlasFallsBackToTheNearestSizeThatHoldsTheGlyph) {
    Font font(Font::StandardFile());
    ASSERT_TRUE(font.loaded());
    int fallbacks = 0;
    // Sizes go down, so whatever was baked earlier is larger than the current one. That is why a
    // fallback must report a bakedSize above px; going up, the nearest size would be a smaller
    // one.
    for (int px = 160; px >= 60; px -= 4) {
        SCOPED_TRACE(px);
        const Font::Glyph g = font.GlyphAt('W', px);
        EXPECT_TRUE(g.visible);
        if (g.bakedSize != static_cast<float>(px)) {
            ++fallbacks;
            // Nearest among the sizes baked before: the one just above.
            EXPECT_GT(g.bakedSize, static_cast<float>(px));
            EXPECT_GT(InkUnder(font, g), 0);
        }
    }
    EXPECT_GT(fallbacks, 0) << "the sizes above fill the atlas";
}

}  // namespace
