#include "engine/ui/Font.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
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
constexpr int kMaxBakedSize = 160;
constexpr uint32_t kExtras[] = {0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193,
                                0x25B2, 0x25B6, 0x25BC, 0x25C0, 0x2713, 0x2715};
constexpr int kAscii = 95, kLatin = 96, kExtraCount = static_cast<int>(std::size(kExtras));
constexpr int kGlyphCount = kAscii + kLatin + kExtraCount;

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
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    bool loaded = false;
    float ascentUnits = 0.8f, descentUnits = -0.2f, lineGapUnits = 0.0f, unitsPerEm = 1.0f;
    std::array<float, kGlyphCount> advanceUnits{};

    std::vector<unsigned char> bitmap;  // rows from the top, as stb packs them
    Texture2D atlas{kAtlasSize, kAtlasSize, TextureFormat::Alpha8};
    stbtt_pack_context pack{};
    bool packing = false;
    Vector2 solidUv{0.5f, 0.5f};

    struct Size {
        int px;
        bool ok;
        std::array<stbtt_packedchar, kGlyphCount> chars;
    };
    std::vector<std::unique_ptr<Size>> sizes;
    Size* last = nullptr;

    void Upload() {
        auto& dst = atlas.editPixels();
        for (int y = 0; y < kAtlasSize; ++y)
            std::copy_n(bitmap.begin() + static_cast<std::ptrdiff_t>(y) * kAtlasSize, kAtlasSize,
                        dst.begin() + static_cast<std::ptrdiff_t>(kAtlasSize - 1 - y) * kAtlasSize);
        atlas.Apply();
    }

    void StartPacking() {
        bitmap.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
        packing = stbtt_PackBegin(&pack, bitmap.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr) != 0;
        if (!packing) return;
        stbrp_rect solid{};
        solid.w = solid.h = 4;
        stbtt_PackFontRangesPackRects(&pack, &solid, 1);
        if (solid.was_packed) {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    bitmap[static_cast<size_t>(solid.y + y) * kAtlasSize + static_cast<size_t>(solid.x + x)] = 255;
            solidUv = {(static_cast<float>(solid.x) + 2.0f) / kAtlasSize,
                       1.0f - (static_cast<float>(solid.y) + 2.0f) / kAtlasSize};
        }
        Upload();
    }

    Size* Bake(int px) {
        auto s = std::make_unique<Size>();
        s->px = px;
        s->chars = {};
        s->ok = false;
        if (loaded && packing) {
            std::array<int, kGlyphCount> cps{};
            for (int i = 0; i < kGlyphCount; ++i) cps[static_cast<size_t>(i)] = static_cast<int>(SlotCodepoint(i));
            stbtt_pack_range range{};
            range.font_size = STBTT_POINT_SIZE(static_cast<float>(px));
            range.array_of_unicode_codepoints = cps.data();
            range.num_chars = kGlyphCount;
            range.chardata_for_range = s->chars.data();
            s->ok = stbtt_PackFontRanges(&pack, file.data(), 0, &range, 1) != 0;
            Upload();
        }
        sizes.push_back(std::move(s));
        return sizes.back().get();
    }

    Size* SizeFor(int px) {
        if (last && last->px == px) return last;
        Size* best = nullptr;
        for (auto& s : sizes)
            if (s->px == px) best = s.get();
        if (!best) best = Bake(px);
        if (!best->ok) {
            // The atlas is full: the nearest size that did bake.
            Size* near = nullptr;
            for (auto& s : sizes)
                if (s->ok && (!near || std::abs(s->px - px) < std::abs(near->px - px))) near = s.get();
            if (near) best = near;
        }
        last = best;
        return best;
    }
};

std::string Font::StandardFile() {
    std::string own = AssetRoot::Resolve("fonts/DejaVuSans.ttf");
    std::error_code ec;
    if (std::filesystem::exists(own, ec)) return own;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

Font& Font::Default() {
    auto& f = DefaultFont();
    if (!f) f = std::make_unique<Font>(DefaultPath());
    return *f;
}

void Font::SetDefaultFile(std::string path) {
    DefaultPath() = std::move(path);
    DefaultFont().reset();
}

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        if (in) d.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        int offset = d.file.empty() ? -1 : stbtt_GetFontOffsetForIndex(d.file.data(), 0);
        d.loaded = offset >= 0 && stbtt_InitFont(&d.info, d.file.data(), offset) != 0;
        if (!d.loaded) Log::Error("font file '" + path + "' cannot be read as TrueType; text draws as boxes");
    }
    if (d.loaded) {
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&d.info, &ascent, &descent, &gap);
        d.unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&d.info, 1.0f);
        d.ascentUnits = static_cast<float>(ascent) / d.unitsPerEm;
        d.descentUnits = static_cast<float>(descent) / d.unitsPerEm;
        d.lineGapUnits = static_cast<float>(gap) / d.unitsPerEm;
        for (int i = 0; i < kGlyphCount; ++i) {
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&d.info, static_cast<int>(SlotCodepoint(i)), &advance, &lsb);
            d.advanceUnits[static_cast<size_t>(i)] = static_cast<float>(advance) / d.unitsPerEm;
        }
    } else {
        d.advanceUnits.fill(0.5f);
    }
    d.StartPacking();
}

Font::~Font() {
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
    Glyph g{};
    g.uvMin = g.uvMax = d.solidUv;
    if (!d.loaded) {
        g.bakedSize = static_cast<float>(px);
        g.visible = cp != ' ' && cp != 0xA0;
        float s = static_cast<float>(px);
        g.x0 = 0.05f * s;
        g.x1 = 0.45f * s;
        g.y0 = 0.0f;
        g.y1 = 0.7f * s;
        return g;
    }
    Impl::Size* size = d.SizeFor(px);
    g.bakedSize = static_cast<float>(size->px);
    if (!size->ok) return g;
    const stbtt_packedchar& c = size->chars[static_cast<size_t>(slot)];
    g.visible = c.x1 > c.x0 && c.y1 > c.y0;
    g.x0 = c.xoff;
    g.x1 = c.xoff2;
    g.y0 = -c.yoff2;
    g.y1 = -c.yoff;
    const float n = static_cast<float>(kAtlasSize);
    g.uvMin = {static_cast<float>(c.x0) / n, 1.0f - static_cast<float>(c.y1) / n};
    g.uvMax = {static_cast<float>(c.x1) / n, 1.0f - static_cast<float>(c.y0) / n};
    return g;
}

const Texture2D& Font::atlas() const { return impl_->atlas; }
Vector2 Font::solidUv() const { return impl_->solidUv; }

}  // namespace Engine
