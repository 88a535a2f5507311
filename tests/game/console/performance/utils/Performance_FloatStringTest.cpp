/*
 * Checks a cache of one-decimal float texts: which values it answers, what text they get and how
 * the rest are formatted. The cache is static state shared by the whole process, so the fixture
 * disposes it around each test, and a test calls Init before it expects a cached text. Cached and
 * fresh results are told apart by address, because their texts can be equal.
 */
#include "game/console/performance/utils/Performance_FloatString.h"

#include <gtest/gtest.h>

using namespace TarvoGames::Performance;

namespace {

class Performance_FloatStringTest : public ::testing::Test {
protected:
    void SetUp() override { Performance_FloatString::Dispose(); }
    void TearDown() override { Performance_FloatString::Dispose(); }

    // Asks whether the string lies inside one of the two buffers, so it needs the very reference
    // ToStringNonAlloc returned; a copy would have another address and count as fresh.
    static bool IsCached(const std::string& text) {
        auto in = [&](std::span<const std::string> buffer) {
            return !buffer.empty() && &text >= buffer.data() && &text < buffer.data() + buffer.size();
        };
        return in(Performance_FloatString::negativeBuffer()) || in(Performance_FloatString::positiveBuffer());
    }
};

}  // namespace

TEST_F(Performance_FloatStringTest, CachedTextsTruncateAndFreshOnesRound) {
    Performance_FloatString::Init(0.0f, 100.0f);
    EXPECT_FLOAT_EQ(Performance_FloatString::MaxValue(), 100.0f);
    struct Case {
        float value;
        const char* text;
        bool cached;
    };
    const Case cases[] = {
        {16.66f, "16.6", true},    // truncated, though "0.0" would round it up
        {100.05f, "100.0", true},  // index 1000, the last entry
        {100.25f, "100.2", false}, // index 1002, past the cache: rounded by the format (100.25f is 100.2499...)
        {0.0f, "0.0", true},
        {-0.05f, "-0.1", false},   // index 0 has no negative entry (-0.05f is -0.0500...01)
        {-0.1f, "-0.1", false},    // no negative cache was asked for
    };
    for (const Case& c : cases) {
        const std::string& text = Performance_FloatString::ToStringNonAlloc(c.value, "0.0");
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_EQ(IsCached(text), c.cached) << c.value;
    }
}

TEST_F(Performance_FloatStringTest, TheOneArgumentFormIgnoresNoCacheAndFormatsTheRestShortest) {
    Performance_FloatString::Init(0.0f, 100.0f);
    EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(16.66f), "16.6");
    // Without a format the text keeps both decimals, where "0.0" gives 100.2 for the same value.
    EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(100.25f), "100.25");
    EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(250.0f), "250");
}

TEST_F(Performance_FloatStringTest, ANegativeCacheStartsAtMinusATenth) {
    Performance_FloatString::Init(-5.0f, 1.0f);
    const std::string& tenth = Performance_FloatString::ToStringNonAlloc(-0.1f);
    EXPECT_EQ(tenth, "-0.1");
    EXPECT_EQ(&tenth, &Performance_FloatString::negativeBuffer()[0]);
    EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(-5.0f), "-5.0");
    EXPECT_TRUE(IsCached(Performance_FloatString::ToStringNonAlloc(-5.0f)));
    // The negative entries run from -0.1 to -5.0, so these two miss on either side: -0.05 lies
    // above the first entry and -5.1 below the last.
    EXPECT_FALSE(IsCached(Performance_FloatString::ToStringNonAlloc(-0.05f, "0.0")));
    EXPECT_FALSE(IsCached(Performance_FloatString::ToStringNonAlloc(-5.1f, "0.0")));
}

TEST_F(Performance_FloatStringTest, AfterDisposeEveryValueIsFormattedAnew) {
    Performance_FloatString::Init(-1.0f, 100.0f);
    Performance_FloatString::Dispose();
    EXPECT_FALSE(IsCached(Performance_FloatString::ToStringNonAlloc(16.66f, "0.0")));
    // While the cache covers this value the same call gives "16.6"; fresh formatting rounds
    // instead of truncating.
    EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(16.66f, "0.0"), "16.7");
    EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(-0.5f, "0.0"), "-0.5");
}

TEST_F(Performance_FloatStringTest, FormatsOfZerosGiveThatManyDecimals) {
    EXPECT_EQ(Performance_FloatString::Format(2.345f, "0"), "2");
    // 2.345f is stored slightly above 2.345, so two decimals round up to 2.35.
    EXPECT_EQ(Performance_FloatString::Format(2.345f, "0.00"), "2.35");
    EXPECT_EQ(Performance_FloatString::Format(2.5f, "#.#"), "2.5") << "any other format reads as the shortest text";
}
