/*
 * Checks a formatter that puts one value into a text with {0} items in the .NET composite style,
 * each with an optional width and format. Good formats are compared with their exact text;
 * malformed ones must return false and leave a reason in the error text. A table drives either
 * check, so a new case is one more row.
 */
#include "game/data/CompositeFormat.h"

#include <gtest/gtest.h>

namespace TarvoGames::Internal::DataBank {
namespace {

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

struct FormatCase {
    const char* format;
    UntypedValue value;
    const char* expected;
};

TEST(CompositeFormatTest, ItemsTakeTheValueWithWidthAndFormat) {
    // Doubled braces stand for one literal brace, so "{{{0}}}" reads as an opening brace, the item
    // and a closing brace. A positive width aligns to the right, a negative one to the left. In a
    // vector the format applies to each component; a bool ignores it, and an unset value gives
    // empty text.
    const FormatCase cases[] = {
        {"{0}", UntypedValue(42), "42"},
        {"score: {0} pts", UntypedValue(-7), "score: -7 pts"},
        {"{0}{0}", UntypedValue(std::string("ab")), "abab"},
        {"{{{0}}}", UntypedValue(1), "{1}"},
        {"{0,5}|{0,-5}|", UntypedValue(12), "   12|12   |"},
        {"{0:F2}", UntypedValue(3.14159f), "3.14"},
        {"{0:F0}", UntypedValue(2.6), "3"},
        {"{0:N0}", UntypedValue(1234567), "1,234,567"},
        {"{0:N1}", UntypedValue(-1234.56), "-1,234.6"},
        {"{0:D4}", UntypedValue(42), "0042"},
        {"{0:D3}", UntypedValue(-5), "-005"},
        {"{0:X}", UntypedValue(255), "FF"},
        {"{0:x4}", UntypedValue(255), "00ff"},
        {"{0:P0}", UntypedValue(0.25f), "25 %"},
        {"{0:E2}", UntypedValue(1500.0), "1.50E+003"},
        {"{0:0.00}", UntypedValue(2.5f), "2.50"},
        {"{0:#.##}", UntypedValue(0.5f), ".5"},
        {"{0:#,##0.#}", UntypedValue(12345.0f), "12,345"},
        {"{0:00}", UntypedValue(7), "07"},
        {"{0:0.0}s", UntypedValue(1.25f), "1.3s"},  // a tie goes away from zero
        {"{0:F2}", UntypedValue(2.675), "2.67"},    // not a tie: 2.675 is stored as 2.67499...
        {"{0:F1}", UntypedValue(-0.04f), "0.0"},
        {"{0:F0}", UntypedValue(-9.5), "-10"},
        {"{0:F1}", UntypedValue(Vector2(1, 2.26f)), "(1.0, 2.3)"},
        {"{0}", UntypedValue(Vector3(1, 2, 3)), "(1.00, 2.00, 3.00)"},
        {"{0}", UntypedValue(Quaternion::identity()), "(0.00000, 0.00000, 0.00000, 1.00000)"},
        {"{0}", UntypedValue(true), "True"},
        {"{0:F2}", UntypedValue(false), "False"},
        {"{0}", UntypedValue(0.1f), "0.1"},
        {"[{0}]", UntypedValue(), "[]"},
    };
    for (const FormatCase& c : cases) {
        // Both strings are new for each case, so nothing left by an earlier one can satisfy the
        // checks.
        std::string out, error;
        EXPECT_TRUE(CompositeFormat::Format(c.format, c.value, out, error)) << c.format << ": " << error;
        EXPECT_EQ(out, c.expected) << c.format;
    }
}

TEST(CompositeFormatTest, AMalformedFormatSaysWhy) {
    // Each pair is a format and a part of the error it must cause. 4294967296 is 2 to the power
    // 32: kept in 32 bits it would wrap to 0 and pass as {0}. -2147483648 has no positive
    // counterpart in 32 bits, so negating it there would overflow.
    const char* bad[][2] = {
        {"{0", "without its '}'"},   {"0}", "without its '{'"}, {"{1}", "other than {0}"},
        {"{}", "no argument index"}, {"{0,x}", "bad width"},    {"{0;F2}", "malformed"},
        // Widths and indices of any length are read without overflow, and a width is capped.
        {"{0,1001}", "width beyond 1000"}, {"{0,-1001}", "width beyond 1000"},
        {"{0,2000000000}", "width beyond 1000"}, {"{0,99999999999}", "width beyond 1000"},
        {"{0,-2147483648}", "width beyond 1000"}, {"{4294967296}", "other than {0}"},
    };
    for (auto& b : bad) {
        std::string out, error;
        EXPECT_FALSE(CompositeFormat::Format(b[0], UntypedValue(1), out, error)) << b[0];
        EXPECT_NE(error.find(b[1]), std::string::npos) << b[0] << ": " << error;
    }
}

TEST(CompositeFormatTest, AWidthPadsUpTo1000Characters) {
    std::string out, error;
    ASSERT_TRUE(CompositeFormat::Format("{0,1000}", UntypedValue(7), out, error)) << error;
    // The width counts the value too: 999 spaces and one digit make 1000.
    EXPECT_EQ(out, std::string(999, ' ') + "7");
    out.clear();
    // Leading zeros don't add to a width: -0003 means 3, aligned to the left, so two spaces follow
    // the digit.
    ASSERT_TRUE(CompositeFormat::Format("{0,-0003}|", UntypedValue(7), out, error)) << error;
    EXPECT_EQ(out, "7  |");
}

}  // namespace
}  // namespace TarvoGames::Internal::DataBank
