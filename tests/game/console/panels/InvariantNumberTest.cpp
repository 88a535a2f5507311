/*
 * Checks number text that does not depend on the device's language. Format turns a float or an int
 * into text and TryParse reads it back, returning false for text it does not accept. A round trip
 * has to give the same number, and a failed parse leaves the output variable as it was, so a
 * caller can keep its earlier value.
 */
#include "game/console/panels/InvariantNumber.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace TarvoGames::TarvoConsole {
namespace {

TEST(InvariantNumberTest, FloatsAreShownInTheShortestInvariantForm) {
    // 0.0001 and 16777216 are still written in plain digits, while 1e-5 and 1e9 take an exponent
    // with a sign and at least two digits.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},        {1.0f, "1"},           {-2.5f, "-2.5"},        {0.0f, "0"},
        {100000.0f, "100000"}, {16777216.0f, "16777216"}, {0.0001f, "0.0001"}, {1e-5f, "1E-05"},
        {1e9f, "1E+09"},      {1.5e20f, "1.5E+20"},  {3.14159f, "3.14159"},  {-0.0625f, "-0.0625"},
    };
    for (const auto& c : cases) EXPECT_EQ(InvariantNumber::Format(c.value), c.text) << c.text;
    EXPECT_EQ(InvariantNumber::Format(-42), "-42");
}

TEST(InvariantNumberTest, EveryShownFloatReadsBackAsTheSameNumber) {
    // The values include ones without a short decimal form, such as 1/3, and ones near the largest
    // and the smallest normal float. The comparison is exact, not within a tolerance.
    for (float v : {0.1f, 1.0f / 3.0f, -123.456f, 1e-7f, 3.4e38f, 1.17549435e-38f, 0.2f + 0.1f, 8388607.5f}) {
        float back = 0.0f;
        ASSERT_TRUE(InvariantNumber::TryParse(InvariantNumber::Format(v), back)) << InvariantNumber::Format(v);
        EXPECT_EQ(back, v) << InvariantNumber::Format(v);
    }
}

TEST(InvariantNumberTest, ParsingIgnoresTheDevicesLanguage) {
    // A language whose decimal separator is a comma changes nothing.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    float v = 0.0f;
    EXPECT_TRUE(InvariantNumber::TryParse("2.75", v));
    EXPECT_EQ(v, 2.75f);
    EXPECT_EQ(InvariantNumber::Format(2.75f), "2.75");
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above are EXPECT, not ASSERT, so a failure still reaches this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(InvariantNumberTest, FloatTextTakesSpaceSignPointExponentAndThousands) {
    // Commas between digits before the point are skipped, so "1,5" reads as 15 and not 1.5; a
    // leading comma or one after the point is refused. "1e40" is too large for a float and fails
    // instead of giving infinity.
    const struct {
        const char* text;
        bool parses;
        float value;
    } cases[] = {
        {" 1.5 ", true, 1.5f},  {"+2", true, 2.0f},         {"-0.25", true, -0.25f}, {"1.", true, 1.0f},
        {".5", true, 0.5f},     {"1,000.5", true, 1000.5f}, {"1e3", true, 1000.0f},  {"2.5E-1", true, 0.25f},
        {"1,5", true, 15.0f},   {"", false, 0},             {"-", false, 0},         {".", false, 0},
        {"1.2.3", false, 0},    {"inf", false, 0},          {"nan", false, 0},       {"0x10", false, 0},
        {"1e", false, 0},       {"1e40", false, 0},         {",5", false, 0},        {"--1", false, 0},
        {"1 2", false, 0},      {"1.5,0", false, 0},
    };
    for (const auto& c : cases) {
        // No case expects -99, so finding it afterwards shows that a failed parse wrote nothing.
        float v = -99.0f;
        EXPECT_EQ(InvariantNumber::TryParse(c.text, v), c.parses) << '"' << c.text << '"';
        EXPECT_EQ(v, c.parses ? c.value : -99.0f) << '"' << c.text << '"';
    }
}

TEST(InvariantNumberTest, IntegerTextTakesSpaceAndSign) {
    // Integers take no comma, point or exponent, and "99999999999", too large for a 32-bit int, is
    // refused and not wrapped.
    const struct {
        const char* text;
        bool parses;
        int value;
    } cases[] = {
        {"12", true, 12},         {" -7 ", true, -7}, {"+3", true, 3},       {"", false, 0},
        {"-", false, 0},          {"1.5", false, 0},  {"1,000", false, 0},   {"99999999999", false, 0},
        {"+-1", false, 0},        {"1e3", false, 0},
    };
    for (const auto& c : cases) {
        int v = -99;
        EXPECT_EQ(InvariantNumber::TryParse(c.text, v), c.parses) << '"' << c.text << '"';
        EXPECT_EQ(v, c.parses ? c.value : -99) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
