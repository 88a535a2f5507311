#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/DataLoaderInternal.h"

namespace Engine::Loading {
namespace {

// The same tree as nlohmann's, value kinds included (a dump alone would not tell 1 from 1u).
void ExpectSameTree(const Json& a, const Json& b, const std::string& where) {
    ASSERT_EQ(a.type(), b.type()) << where;
    EXPECT_EQ(a.dump(), b.dump()) << where;
    if (a.is_object()) {
        auto ia = a.begin();
        for (auto ib = b.begin(); ib != b.end(); ++ia, ++ib) {
            ASSERT_EQ(ia.key(), ib.key()) << where;
            ExpectSameTree(ia.value(), ib.value(), where + "/" + ia.key());
        }
    } else if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i) ExpectSameTree(a[i], b[i], where + "[" + std::to_string(i) + "]");
    }
}

// Every text is either read into nlohmann's tree or left to nlohmann; never taken when nlohmann refuses it.
TEST(JsonParsingTest, ReadsWhatNlohmannReadsTheSameAndGivesUpOnTheRest) {
    struct Row {
        std::string text;
        bool plain;  // read in one pass (else left to nlohmann, valid or not)
    };
    const Row rows[] = {
        {R"({"a": 1, "b": [true, false, null], "c": {"d": "e"}})", true},
        {" \t\r\n[ ]\n", true},
        {"{}", true},
        {R"([0, -0, 7, -7, 18446744073709551615, -9223372036854775808])", true},
        {R"([18446744073709551616, -9223372036854775809])", true},  // too large for an integer: doubles
        {R"([0.5, -1.25e3, 1E-2, 2e+2, 1.7976931348623157e308, 0.1])", true},
        {R"({"k": 1, "k": 2, "j": 3})", true},  // the first place, the last value
        {R"(["a\"b\\c\/d\b\f\n\r\t", ""])", true},
        {"[\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"]", true},
        {R"(["\u00e9"])", false},
        {"\xEF\xBB\xBF{}", false},
        {"[1e309]", false},
        {"[1e-400]", false},
        {"", false},
        {"   ", false},
        {"[1,]", false},
        {"{\"a\" 1}", false},
        {"{\"a\": 1,}", false},
        {"[01]", false},
        {"[1.]", false},
        {"[.5]", false},
        {"[-]", false},
        {"[1e]", false},
        {"[+1]", false},
        {"[tru]", false},
        {"[nul]", false},
        {"{} {}", false},
        {"[\"a\nb\"]", false},
        {std::string("[\"a\0b\"]", 7), false},
        {"[\"\xC0\xAF\"]", false},
        {"[\"\xED\xA0\x80\"]", false},
        {"[\"\xF4\x90\x80\x80\"]", false},
        {"[\"\xE2\x82\"]", false},
        {"[\"unterminated", false},
        {"[\"\\x\"]", false},
        {"// comment\n{}", false},
        {"{\"a\": [1, {\"b\": [2, 3]}], \"c\": \"d\"", false},
    };
    for (const Row& row : rows) {
        Json fast;
        const bool took = ParsePlainJson(row.text, fast);
        EXPECT_EQ(took, row.plain) << row.text;
        if (!took) {
            EXPECT_TRUE(fast.is_null()) << "left untouched: " << row.text;
            continue;
        }
        Json slow;
        ASSERT_NO_THROW(slow = Json::parse(row.text)) << row.text;
        ExpectSameTree(fast, slow, row.text);
    }
}

// Every data file the game ships reads the same as nlohmann reads it.
TEST(JsonParsingTest, EveryShippedDataFileReadsAsNlohmannReadsIt) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(WHIP_SOURCE_DIR) / "assets")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Json fast;
        ASSERT_TRUE(ParsePlainJson(text.str(), fast)) << entry.path();
        ExpectSameTree(fast, Json::parse(text.str()), entry.path().string());
        ++files;
    }
    EXPECT_GT(files, 50);
}

}  // namespace
}  // namespace Engine::Loading
