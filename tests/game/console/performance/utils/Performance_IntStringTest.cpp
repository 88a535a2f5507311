/*
 * Checks a cache of integer texts: the range that Init leaves covered, the text of values inside
 * and outside it, and the effect of Dispose. Calls to Init add up, since the static cache keeps
 * the widest range asked for on either side. The fixture therefore empties it around each test, so
 * that a range left by one test can't reach the next.
 */
#include "game/console/performance/utils/Performance_IntString.h"

#include <gtest/gtest.h>

using namespace TarvoGames::Performance;

namespace {

class Performance_IntStringTest : public ::testing::Test {
protected:
    void SetUp() override { Performance_IntString::Dispose(); }
    void TearDown() override { Performance_IntString::Dispose(); }

    // Compares addresses, so it must be given the reference ToStringNonAlloc returned and not a
    // copy.
    static bool IsCached(const std::string& text) {
        auto in = [&](std::span<const std::string> buffer) {
            return !buffer.empty() && &text >= buffer.data() && &text < buffer.data() + buffer.size();
        };
        return in(Performance_IntString::negativeBuffer()) || in(Performance_IntString::positiveBuffer());
    }
};

}  // namespace

TEST_F(Performance_IntStringTest, TheAudioRangeCachesDownToMinusEighty) {
    Performance_IntString::Init(-80, 0);
    const std::string& eighty = Performance_IntString::ToStringNonAlloc(-80);
    EXPECT_EQ(eighty, "-80");
    EXPECT_TRUE(IsCached(eighty));
    // Negative entries are stored from -1 downwards, so a value v sits at -v - 1, which puts -80
    // at 79.
    EXPECT_EQ(&eighty, &Performance_IntString::negativeBuffer()[79]);
    const std::string& beyond = Performance_IntString::ToStringNonAlloc(-81);
    EXPECT_EQ(beyond, "-81");
    EXPECT_FALSE(IsCached(beyond));
    // MinValue is one above the lowest cached number: 80 negative entries give 1 - 80 = -79, and
    // an empty cache gives 1.
    EXPECT_EQ(Performance_IntString::MinValue(), -79);
}

TEST_F(Performance_IntStringTest, TheFpsRangeEndsAtTwoThousand) {
    Performance_IntString::Init(0, 2000);
    EXPECT_TRUE(IsCached(Performance_IntString::ToStringNonAlloc(2000)));
    EXPECT_EQ(Performance_IntString::ToStringNonAlloc(2000), "2000");
    EXPECT_FALSE(IsCached(Performance_IntString::ToStringNonAlloc(2001)));
    EXPECT_EQ(Performance_IntString::ToStringNonAlloc(2001), "2001");
    // MaxValue is one past the highest cached number, since zero takes an entry too.
    EXPECT_EQ(Performance_IntString::MaxValue(), 2001);
    EXPECT_FALSE(IsCached(Performance_IntString::ToStringNonAlloc(-1))) << "no negative cache was asked for";
}

TEST_F(Performance_IntStringTest, AllThreeRangesInAnyOrderCoverMinusEightyToTheRamTop) {
    // The first order asks for 2000 before 16386 and the other two after it, so neither growth nor
    // a smaller later request may lose entries.
    const int orders[3][3] = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}};
    const int ranges[3][2] = {{0, 2000}, {0, 16386}, {-80, 0}};
    for (const auto& order : orders) {
        Performance_IntString::Dispose();
        for (int i : order) Performance_IntString::Init(ranges[i][0], ranges[i][1]);
        EXPECT_EQ(Performance_IntString::MinValue(), -79);
        EXPECT_EQ(Performance_IntString::MaxValue(), 16387);
        EXPECT_TRUE(IsCached(Performance_IntString::ToStringNonAlloc(-80)));
        EXPECT_TRUE(IsCached(Performance_IntString::ToStringNonAlloc(16386)));
        EXPECT_EQ(Performance_IntString::ToStringNonAlloc(16386), "16386");
    }
}

TEST_F(Performance_IntStringTest, ASmallerRequestNeverShrinksTheCache) {
    Performance_IntString::Init(-80, 16386);
    Performance_IntString::Init(-10, 100);
    EXPECT_EQ(Performance_IntString::MinValue(), -79);
    EXPECT_EQ(Performance_IntString::MaxValue(), 16387);
}

TEST_F(Performance_IntStringTest, AfterDisposeEveryValueIsFormattedAnew) {
    Performance_IntString::Init(-80, 2000);
    Performance_IntString::Dispose();
    EXPECT_EQ(Performance_IntString::MaxValue(), 0);
    EXPECT_EQ(Performance_IntString::MinValue(), 1);
    for (int v : {-80, 0, 60, 2000}) {
        EXPECT_FALSE(IsCached(Performance_IntString::ToStringNonAlloc(v)));
        EXPECT_EQ(Performance_IntString::ToStringNonAlloc(v), std::to_string(v));
    }
}

TEST_F(Performance_IntStringTest, EveryCachedValueReadsAsItsOwnTextOnFirstAndLaterUse) {
    Performance_IntString::Init(-80, 16386);
    // The second pass reads entries the first has already used, so a text spoilt by its first use
    // would show. ASSERT ends the test at the first mismatch instead of going through all 32,934
    // reads.
    for (int pass = 0; pass < 2; ++pass)
        for (int v = -80; v <= 16386; ++v) {
            const std::string& text = Performance_IntString::ToStringNonAlloc(v);
            ASSERT_EQ(text, std::to_string(v)) << "pass " << pass;
            ASSERT_TRUE(IsCached(text)) << v;
        }
}
