/*
 * Reads a TrueType file with stb_truetype and bakes glyphs on demand into one atlas shared by all
 * pixel sizes. The constructor loads only the metrics; the first GlyphAt, atlas or solidUv call
 * makes the atlas through StartPacking. GlyphAt then asks HolderOf for a size that has the glyph,
 * which bakes missing ones through BakeSlots, and Upload copies the changed rows to the texture.
 * Tables are indexed by slot, a character's place in a fixed set. Without a readable file,
 * constant metrics and boxes take over.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/core/AssetRoot.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace Engine {

namespace {

constexpr int kAtlasSize = 2048;
// GlyphAt clamps larger requests to this and returns the size used in bakedSize, so the caller can
// scale the quad.
constexpr int kMaxBakedSize = 160;
constexpr uint32_t kExtras[] = {0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193,
                                0x25B2, 0x25B6, 0x25BC, 0x25C0, 0x2713, 0x2715};
constexpr int kAscii = 95, kLatin = 96, kExtraCount = static_cast<int>(std::size(kExtras));
constexpr int kGlyphCount = kAscii + kLatin + kExtraCount;

// Maps a character to its table index: 'A' (65) to 33, 160 to 95, 0x2022 to 191. Anything outside
// the set, such as 127 to 159, shares the slot of '?'. SlotCodepoint is the inverse and must
// change along with this.
int GlyphSlot(uint32_t cp) {
    if (cp >= 32 && cp <= 126) return static_cast<int>(cp - 32);
    if (cp >= 160 && cp <= 255) return kAscii + static_cast<int>(cp - 160);
    for (int i = 0; i < kExtraCount; ++i)
        if (kExtras[i] == cp) return kAscii + kLatin + i;
    return '?' - 32;
}

uint32_t SlotCodepoint(int slot) {
    if (slot < kAscii) return static_cast<uint32_t>(32 + slot);
    if (slot < kAscii + kLatin) return static_cast<uint32_t>(160 + slot - kAscii);
    return kExtras[slot - kAscii - kLatin];
}

std::string& DefaultPath() {
    static std::string path = Font::StandardFile();
    return path;
}

std::unique_ptr<Font>& DefaultFont() {
    static std::unique_ptr<Font> font;
    return font;
}

}  // namespace

struct Font::Impl {
    // Must live as long as info, which points into these bytes instead of copying them.
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    bool loaded = false;
    // Fractions of the em size. These defaults serve the box font and give a line height of 0.8 +
    // 0.2 + 0 = 1 times the size.
    float ascentUnits = 0.8f, descentUnits = -0.2f, lineGapUnits = 0.0f, unitsPerEm = 1.0f;
    std::array<float, kGlyphCount> advanceUnits{};

    // Made on the first glyph or atlas asked for: runs that draw nothing (headless) only need the metrics.
    std::unique_ptr<unsigned char[]> bitmap;  // rows from the top, as stb packs them (stb clears it)
    std::unique_ptr<Texture2D> atlas;
    stbtt_pack_context pack{};
    bool packing = false;
    Vector2 solidUv{0.5f, 0.5f};

    // Glyphs are baked on first use: a size's printable ASCII when the size is first asked for (so digits and
    // words that change every frame never bake mid-play), any other character when it is first drawn.
    enum GlyphState : uint8_t { kNotBaked, kBaked, kDidNotFit };
    struct Size {
        int px;
        std::array<stbtt_packedchar, kGlyphCount> chars;
        std::array<uint8_t, kGlyphCount> state;
    };
    // Held by pointer so that last, and the sizes handed out by SizeFor, stay valid when the
    // vector grows.
    std::vector<std::unique_ptr<Size>> sizes;
    Size* last = nullptr;

    // Copies rows [top, bottom) of the packed bitmap into the atlas, bottom-up, and has the device upload it.
    void Upload(int top, int bottom) {
        if (top >= bottom) return;
        auto& dst = atlas->editPixels();
        // Packed row 0 lands in texture row 2047, which is why texture v coordinates are 1 minus
        // the packed ones.
        for (int y = top; y < bottom; ++y)
            std::copy_n(bitmap.get() + static_cast<std::ptrdiff_t>(y) * kAtlasSize, kAtlasSize,
                        dst.begin() + static_cast<std::ptrdiff_t>(kAtlasSize - 1 - y) * kAtlasSize);
        atlas->Apply();
    }

    void StartPacking() {
        // The atlas doubles as the mark that this has run, so a failed PackBegin is not tried
        // again; packing then stays false and BakeSlots does nothing.
        if (atlas) return;
        atlas = std::make_unique<Texture2D>(kAtlasSize, kAtlasSize, TextureFormat::Alpha8);
        bitmap.reset(new unsigned char[static_cast<size_t>(kAtlasSize) * kAtlasSize]);
        packing = stbtt_PackBegin(&pack, bitmap.get(), kAtlasSize, kAtlasSize, 0, 1, nullptr) != 0;
        if (!packing) return;
        stbrp_rect solid{};
        solid.w = solid.h = 4;
        // Reserved before any glyph, while the atlas is sure to have room. solidUv points at the
        // middle of the 4 by 4 block, so filtering blends only solid texels: a block at (0, 0)
        // gives u = 2/2048 and v = 1 - 2/2048.
        stbtt_PackFontRangesPackRects(&pack, &solid, 1);
        if (solid.was_packed) {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    bitmap[static_cast<size_t>(solid.y + y) * kAtlasSize + static_cast<size_t>(solid.x + x)] = 255;
            solidUv = {(static_cast<float>(solid.x) + 2.0f) / kAtlasSize,
                       1.0f - (static_cast<float>(solid.y) + 2.0f) / kAtlasSize};
            Upload(solid.y, solid.y + solid.h);
        }
    }

    // Packs and rasterises the slots [first, first + count) of a size that are not baked yet.
    void BakeSlots(Size& s, int first, int count) {
        if (!loaded || !packing) return;
        // Slots still to bake are gathered densely; slots[k] leads from the k-th result back to
        // its place in the size's tables.
        std::array<int, kGlyphCount> cps{};
        std::array<int, kGlyphCount> slots{};
        int n = 0;
        for (int i = first; i < first + count; ++i) {
            if (s.state[static_cast<size_t>(i)] != kNotBaked) continue;
            slots[static_cast<size_t>(n)] = i;
            cps[static_cast<size_t>(n++)] = static_cast<int>(SlotCodepoint(i));
        }
        if (n == 0) return;
        std::array<stbtt_packedchar, kGlyphCount> baked{};
        stbtt_pack_range range{};
        // STBTT_POINT_SIZE makes stb scale the em to px, not the ascent-to-descent height, so the
        // glyphs agree with the em-based metrics.
        range.font_size = STBTT_POINT_SIZE(static_cast<float>(s.px));
        range.array_of_unicode_codepoints = cps.data();
        range.num_chars = n;
        range.chardata_for_range = baked.data();
        std::array<stbrp_rect, kGlyphCount> rects{};
        const int gathered = stbtt_PackFontRangesGatherRects(&pack, &info, &range, 1, rects.data());
        stbtt_PackFontRangesPackRects(&pack, rects.data(), gathered);
        stbtt_PackFontRangesRenderIntoRects(&pack, &info, &range, 1, rects.data());
        // Starts as an empty range, so Upload returns at once when nothing fitted. Glyphs in rows
        // 10 to 30 and 20 to 45 widen it to 10 to 45, and only those rows are copied.
        int top = kAtlasSize, bottom = 0;
        for (int k = 0; k < n; ++k) {
            const stbrp_rect& r = rects[static_cast<size_t>(k)];
            const size_t slot = static_cast<size_t>(slots[static_cast<size_t>(k)]);
            // kDidNotFit is final: space in the atlas is never given back, so packing is not tried
            // again for this slot and size.
            s.state[slot] = r.was_packed ? kBaked : kDidNotFit;
            if (!r.was_packed) continue;
            s.chars[slot] = baked[static_cast<size_t>(k)];
            top = std::min(top, r.y);
            bottom = std::max(bottom, r.y + r.h);
        }
        Upload(top, bottom);
    }

    Size* SizeFor(int px) {
        // Text tends to ask for the same size many times in a row, so the last one found skips the
        // search.
        if (last && last->px == px) return last;
        Size* found = nullptr;
        for (auto& s : sizes)
            if (s->px == px) found = s.get();
        if (!found) {
            auto s = std::make_unique<Size>();
            s->px = px;
            s->chars = {};
            s->state.fill(kNotBaked);
            found = s.get();
            sizes.push_back(std::move(s));
            BakeSlots(*found, 0, kAscii);
        }
        last = found;
        return found;
    }

    // The size that holds the glyph: the one asked for, baking it now if needed, else (the atlas is full) the
    // nearest size that does hold it; nullptr when none does.
    Size* HolderOf(int px, int slot) {
        Size* s = SizeFor(px);
        const size_t i = static_cast<size_t>(slot);
        if (s->state[i] == kNotBaked) BakeSlots(*s, slot, 1);
        if (s->state[i] == kBaked) return s;
        Size* near = nullptr;
        // If 40 does not fit and the glyph is baked at 32 and 36, the one at 36 is used. On a tie
        // the size created first wins.
        for (auto& other : sizes)
            if (other->state[i] == kBaked && (!near || std::abs(other->px - px) < std::abs(near->px - px)))
                near = other.get();
        return near;
    }
};

std::string Font::StandardFile() {
    std::string own = AssetRoot::Resolve("fonts/DejaVuSans.ttf");
    // The error_code overload does not throw; a path that cannot be checked counts as absent.
    std::error_code ec;
    if (std::filesystem::exists(own, ec)) return own;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

Font& Font::Default() {
    auto& f = DefaultFont();
    if (!f) f = std::make_unique<Font>(DefaultPath());
    return *f;
}

// Destroys the current default font, so references obtained from Default() earlier must not be
// used after this call.
void Font::SetDefaultFile(std::string path) {
    DefaultPath() = std::move(path);
    DefaultFont().reset();
}

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    if (!path.empty()) {
        // Opened at the end so that tellg gives the size. An empty, missing or only partly read
        // file leaves d.file empty, which makes offset -1 below and selects the box font.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (in) {
            // One read of the whole file (a byte at a time through a stream iterator was most of loading it).
            const std::streamoff size = in.tellg();
            in.seekg(0);
            if (size > 0) {
                d.file.resize(static_cast<size_t>(size));
                if (!in.read(reinterpret_cast<char*>(d.file.data()), size)) d.file.clear();
            }
        }
        int offset = d.file.empty() ? -1 : stbtt_GetFontOffsetForIndex(d.file.data(), 0);
        d.loaded = offset >= 0 && stbtt_InitFont(&d.info, d.file.data(), offset) != 0;
        if (!d.loaded) Log::Error("font file '" + path + "' cannot be read as TrueType; text draws as boxes");
    }
    if (d.loaded) {
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&d.info, &ascent, &descent, &gap);
        // The scale for an em of 1 pixel is 1 / units per em, so its inverse recovers that number:
        // 1/2048 gives 2048, and an ascent of 1536 is then stored as 0.75.
        d.unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&d.info, 1.0f);
        d.ascentUnits = static_cast<float>(ascent) / d.unitsPerEm;
        d.descentUnits = static_cast<float>(descent) / d.unitsPerEm;
        d.lineGapUnits = static_cast<float>(gap) / d.unitsPerEm;
        // Every slot's advance is read up front, so text can be measured without making the atlas
        // or baking a glyph.
        for (int i = 0; i < kGlyphCount; ++i) {
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&d.info, static_cast<int>(SlotCodepoint(i)), &advance, &lsb);
            d.advanceUnits[static_cast<size_t>(i)] = static_cast<float>(advance) / d.unitsPerEm;
        }
    } else {
        d.advanceUnits.fill(0.5f);
    }
}

Font::~Font() {
    // PackEnd frees what PackBegin allocated, so it may run only if that succeeded.
    if (impl_->packing) stbtt_PackEnd(&impl_->pack);
}

bool Font::loaded() const { return impl_->loaded; }

float Font::Advance(uint32_t cp, float size) const {
    return impl_->advanceUnits[static_cast<size_t>(GlyphSlot(cp))] * size;
}
float Font::Ascent(float size) const { return impl_->ascentUnits * size; }
float Font::Descent(float size) const { return impl_->descentUnits * size; }
float Font::LineHeight(float size) const {
    return (impl_->ascentUnits - impl_->descentUnits + impl_->lineGapUnits) * size;
}

Font::Glyph Font::GlyphAt(uint32_t cp, int pixelSize) {
    Impl& d = *impl_;
    int px = std::clamp(pixelSize, 4, kMaxBakedSize);
    int slot = GlyphSlot(cp);
    // Must come before solidUv is read, since the real coordinate is known only once the block is
    // packed.
    d.StartPacking();
    Glyph g{};
    g.uvMin = g.uvMax = d.solidUv;
    if (!d.loaded) {
        g.bakedSize = static_cast<float>(px);
        g.visible = cp != ' ' && cp != 0xA0;
        float s = static_cast<float>(px);
        // At 20 pixels the box spans x 1 to 9 and y 0 to 14, inside the advance of 10, so
        // neighbouring boxes stay apart. Its texture coordinates are those of the solid block.
        g.x0 = 0.05f * s;
        g.x1 = 0.45f * s;
        g.y0 = 0.0f;
        g.y1 = 0.7f * s;
        return g;
    }
    Impl::Size* size = d.HolderOf(px, slot);
    g.bakedSize = static_cast<float>(size ? size->px : px);
    // No size holds the glyph: it goes back invisible, but the caller can still advance the pen.
    if (!size) return g;
    const stbtt_packedchar& c = size->chars[static_cast<size_t>(slot)];
    // Characters without ink, such as the space, have an empty rectangle and need no quad.
    g.visible = c.x1 > c.x0 && c.y1 > c.y0;
    g.x0 = c.xoff;
    g.x1 = c.xoff2;
    // stb measures y downwards from the baseline, so the values are negated and swapped: yoff -12
    // and yoff2 3 become y0 = -3 and y1 = 12. The v coordinates below swap for the same reason.
    g.y0 = -c.yoff2;
    g.y1 = -c.yoff;
    const float n = static_cast<float>(kAtlasSize);
    g.uvMin = {static_cast<float>(c.x0) / n, 1.0f - static_cast<float>(c.y1) / n};
    g.uvMax = {static_cast<float>(c.x1) / n, 1.0f - static_cast<float>(c.y0) / n};
    return g;
}

const Texture2D& Font::atlas() const {
    impl_->StartPacking();
    return *impl_->atlas;
}
Vector2 Font::solidUv() const {
    impl_->StartPacking();
    return impl_->solidUv;
}

}  // namespace Engine
