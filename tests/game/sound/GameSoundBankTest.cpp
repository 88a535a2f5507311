/*
 * Checks the binary bank that holds the game's synthesised sounds. The linked bank is compared
 * clip by clip with fresh synthesis, small banks go through Encode and Decode, and damaged copies
 * must be refused with a message. Decode returns null both for a missing clip and for a damaged
 * bank, and only the error text tells them apart. Clips from the linked bank point into it, while
 * clips from other banks own their samples.
 */
#include "game/sound/GameSoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/sound/GameSounds.h"

namespace {

using Engine::AudioClip;
using Engine::AudioClipPtr;

// Compares bytes, not float values, so even a changed sign on a zero counts as a difference. The
// sizes are compared first, which keeps memcmp inside both buffers.
bool SameSamples(const AudioClip& a, const AudioClip& b) {
    return a.channels() == b.channels() && a.data().size() == b.data().size() &&
           std::memcmp(a.data().data(), b.data().data(), a.data().size() * sizeof(float)) == 0;
}

TEST(GameSoundBankTest, TheLinkedBankHoldsEveryClipBitForBitAsSynthesised) {
    const std::span<const uint8_t> bank = GameSoundBank::Embedded();
    ASSERT_FALSE(bank.empty()) << "the test links game_sound_bank";
    for (const std::string& name : GameSounds::Names()) {
        SCOPED_TRACE(name);
        std::string error;
        const AudioClipPtr baked = GameSoundBank::Decode(bank, name, &error);
        ASSERT_TRUE(baked) << error;
        EXPECT_EQ(baked->name(), name);
        const AudioClipPtr made = GameSounds::Synthesise(name);
        ASSERT_TRUE(made);
        EXPECT_TRUE(SameSamples(*baked, *made));
        // Played where the executable holds it, not copied.
        const auto* at = reinterpret_cast<const uint8_t*>(baked->data().data());
        // The whole sample range must lie within the bank's bytes; a copy on the heap would fall
        // outside.
        EXPECT_TRUE(at >= bank.data() && at + baked->data().size_bytes() <= bank.data() + bank.size());
    }
    // And what the game plays is the bank's clip.
    EXPECT_TRUE(SameSamples(*GameSounds::MusicLoop(), *GameSounds::Synthesise("MusicLoop")));
    // An unknown name gives null, so the non-null checks in the loop do mean something.
    EXPECT_FALSE(GameSounds::Synthesise("NoSuchClip"));
}

TEST(GameSoundBankTest, RoundTripsClipsAndFindsOnlyTheirNames) {
    // The tiny last sample would turn into zero in an integer sample format, so it shows that the
    // floats are stored as they are.
    const auto mono = std::make_shared<const AudioClip>("A", 1, std::vector<float>{0.5f, -0.25f, 1e-30f});
    const auto stereo = std::make_shared<const AudioClip>("Bee", 2, std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
    std::vector<uint8_t> bank = GameSoundBank::Encode({mono, stereo});
    std::string error;
    std::vector<AudioClipPtr> decoded;
    for (const AudioClipPtr& clip : {mono, stereo}) {
        const AudioClipPtr back = GameSoundBank::Decode(bank, clip->name(), &error);
        ASSERT_TRUE(back) << error;
        EXPECT_TRUE(SameSamples(*back, *clip));
        decoded.push_back(back);
    }
    // Clips of any other bank are copies: they outlive it.
    const std::vector<uint8_t> kept = bank;
    // Overwritten before it is released, so a clip still pointing into the bank would no longer
    // match its source.
    std::fill(bank.begin(), bank.end(), uint8_t{0});
    bank = {};
    EXPECT_TRUE(SameSamples(*decoded[0], *mono));
    EXPECT_TRUE(SameSamples(*decoded[1], *stereo));
    bank = kept;
    // "B" is the start of "Bee": a name has to match in full, not just by its first letters.
    EXPECT_FALSE(GameSoundBank::Decode(bank, "B", &error));
    EXPECT_EQ(error, "") << "a missing clip is no damage";
    // A bank that does not start on a word (its samples are then copied byte-wise) reads the same.
    std::vector<uint8_t> shifted(bank.size() + 1);
    std::memcpy(shifted.data() + 1, bank.data(), bank.size());
    // Skips the one padding byte, so the bank begins at an odd offset in the buffer.
    const AudioClipPtr back = GameSoundBank::Decode(std::span(shifted).subspan(1), "Bee", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(SameSamples(*back, *stereo));
}

// Each case breaks a good one-clip bank in one place, and the message must name that place.
TEST(GameSoundBankTest, ADamagedBankIsRefusedWithWhereItBreaks) {
    const auto clip = std::make_shared<const AudioClip>("Tone", 2, std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
    const std::vector<uint8_t> good = GameSoundBank::Encode({clip});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'X';
    std::vector<uint8_t> badChannels = good;
    // The offset adds up to 16, just past the four letters of "Tone"; a clip name of another
    // length would move it.
    badChannels[4 + 4 + 4 + 4] = 3;  // magic, count, name length, "Tone", then channels
    std::vector<uint8_t> longName = good;
    // Byte 8 follows the magic and the count and begins the name length. A name of 200 bytes
    // starting at byte 12 runs past the end of this small bank.
    longName[8] = 200;
    const Case cases[] = {
        {"empty", {}, "cut short in the header at byte 0"},
        {"not a bank", badMagic, "not a bank"},
        {"name past the end", longName, "cut short in a clip's name at byte 12"},
        {"three channels", badChannels, "has 3 channels"},
        {"samples cut short", std::vector<uint8_t>(good.begin(), good.end() - 1), "cut short in the samples of 'Tone'"},
        {"cut inside the frames", std::vector<uint8_t>(good.begin(), good.begin() + 22), "cut short in a clip's frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(GameSoundBank::Decode(c.bytes, "Tone", &error));
        // The prefix is checked apart from the detail, so every kind of damage has to carry it.
        EXPECT_NE(error.find("game sound bank: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
