/*
 * Packs clips into one flat run of bytes and finds a clip in it again by name. Encode appends a
 * header and then one record per clip; Decode walks the same records in the same order with a
 * bounds-checked cursor and steps over those with another name, so the two have to change
 * together. Numbers and samples are stored in the machine's own byte order, so the machine that
 * reads a bank has to share the writer's.
 */
#include "game/sound/GameSoundBank.h"

#include <cstring>
#include <memory>

using Engine::AudioClip;
using Engine::AudioClipPtr;

// Defined by the generated GameSoundBankData.cpp in the executables that carry the bank; weak, so that
// everything else links without it and sees null.
extern "C" {
extern const unsigned char whip_game_sound_bank[] __attribute__((weak));
extern const unsigned char whip_game_sound_bank_end[] __attribute__((weak));
}

namespace {

// Decode compares these bytes before it reads any record, so a bank of another layout is turned
// away only if its tag differs.
constexpr char kMagic[4] = {'W', 'S', 'B', '2'};

// Names are padded to whole words, so that in a bank that starts on a word every clip's samples do too and
// are copied straight into a clip's vector.
constexpr size_t NamePadding(size_t nameLength) { return (4 - nameLength % 4) % 4; }

void Put(std::vector<uint8_t>& out, const void* bytes, size_t n) {
    // The data pointer of an empty container may be null, which memcpy must not be given even for
    // zero bytes.
    if (n == 0) return;
    const size_t at = out.size();
    out.resize(at + n);
    std::memcpy(out.data() + at, bytes, n);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) { Put(out, &v, sizeof v); }

// A cursor over the bank. The position never passes the end: sizes are unsigned, so the remaining
// length would otherwise wrap round to a huge number and let the next check through.
struct Reader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    std::string* error;

    // Take calls this before it moves the position, so a short read is reported at the byte where
    // that read began.
    bool Fail(const std::string& what) {
        if (error) *error = "game sound bank: " + what + " at byte " + std::to_string(at);
        return false;
    }
    bool Take(void* into, size_t n, const char* what) {
        // Compares with what is left instead of adding n to the position, a sum that could
        // overflow.
        if (bytes.size() - at < n) return Fail(std::string("cut short in ") + what);
        std::memcpy(into, bytes.data() + at, n);
        at += n;
        return true;
    }
    bool U32(uint32_t& v, const char* what) { return Take(&v, sizeof v, what); }
};

}  // namespace

std::vector<uint8_t> GameSoundBank::Encode(const std::vector<AudioClipPtr>& clips) {
    std::vector<uint8_t> out;
    Put(out, kMagic, sizeof kMagic);
    PutU32(out, static_cast<uint32_t>(clips.size()));
    for (const AudioClipPtr& clip : clips) {
        PutU32(out, static_cast<uint32_t>(clip->name().size()));
        Put(out, clip->name().data(), clip->name().size());
        constexpr uint8_t zeros[4] = {};
        // "WhipCrack" has 9 letters and gets 3 zeros; "Slap" has 4 and gets none.
        Put(out, zeros, NamePadding(clip->name().size()));
        PutU32(out, static_cast<uint32_t>(clip->channels()));
        PutU32(out, static_cast<uint32_t>(clip->frameCount()));
        Put(out, clip->data().data(), clip->data().size() * sizeof(float));
    }
    return out;
}

AudioClipPtr GameSoundBank::Decode(std::span<const uint8_t> bank, std::string_view name, std::string* error) {
    // Cleared first, so that nullptr with an empty error means a readable bank without that name.
    if (error) error->clear();
    Reader r{bank, 0, error};
    char magic[4];
    uint32_t count = 0;
    if (!r.Take(magic, sizeof magic, "the header") || !r.U32(count, "the header")) return nullptr;
    if (std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
        // Both header reads have moved the position to 8 by now; the tag at fault is at 0.
        r.at = 0;
        r.Fail("not a bank (no WSB1)");
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLength = 0, channels = 0, frames = 0;
        if (!r.U32(nameLength, "a clip's name")) return nullptr;
        // Added in 64 bits, so a length close to the 32-bit limit cannot wrap to a small one and
        // pass.
        if (bank.size() - r.at < uint64_t{nameLength} + NamePadding(nameLength)) {
            r.Fail("cut short in a clip's name");
            return nullptr;
        }
        const std::string_view clipName(reinterpret_cast<const char*>(bank.data() + r.at), nameLength);
        r.at += nameLength + NamePadding(nameLength);
        if (!r.U32(channels, "a clip's channels") || !r.U32(frames, "a clip's frames")) return nullptr;
        // Checked on each record passed, not only on the wanted one, because the start of the next
        // record is worked out from channels and frames.
        if (channels != 1 && channels != 2) {
            r.Fail("clip '" + std::string(clipName) + "' has " + std::to_string(channels) + " channels");
            return nullptr;
        }
        const uint64_t bytes = uint64_t{frames} * channels * sizeof(float);
        if (bank.size() - r.at < bytes) {
            r.Fail("cut short in the samples of '" + std::string(clipName) + "'");
            return nullptr;
        }
        if (clipName == name) {
            const size_t count = static_cast<size_t>(frames) * channels;
            const uint8_t* from = bank.data() + r.at;
            const bool aligned = reinterpret_cast<uintptr_t>(from) % alignof(float) == 0;
            // The executable's own bank lasts as long as the process: its clips play the samples where they
            // lie (3 MB for the music), neither copied nor touched before they are played.
            const std::span<const uint8_t> embedded = Embedded();
            // The whole span has to lie inside the embedded bank. Any other memory may be freed
            // while the clip still plays, so its samples are copied.
            const bool lasting = !embedded.empty() && bank.data() >= embedded.data() &&
                                 bank.data() + bank.size() <= embedded.data() + embedded.size();
            if (aligned && lasting)
                return std::make_shared<const AudioClip>(
                    std::string(clipName), static_cast<int>(channels),
                    std::span<const float>(reinterpret_cast<const float*>(from), count));
            std::vector<float> samples;
            if (aligned) {
                // Copied once, without zeroing the vector first.
                const auto* first = reinterpret_cast<const float*>(from);
                samples.assign(first, first + count);
            } else {
                // Copied as bytes, since a float must not be read through a misaligned pointer.
                samples.resize(count);
                std::memcpy(samples.data(), from, static_cast<size_t>(bytes));
            }
            return std::make_shared<const AudioClip>(std::string(clipName), static_cast<int>(channels),
                                                     std::move(samples));
        }
        r.at += static_cast<size_t>(bytes);
    }
    return nullptr;
}

std::span<const uint8_t> GameSoundBank::Embedded() {
    if (!whip_game_sound_bank || !whip_game_sound_bank_end) return {};
    return {whip_game_sound_bank, static_cast<size_t>(whip_game_sound_bank_end - whip_game_sound_bank)};
}
