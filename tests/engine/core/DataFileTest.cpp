/*
 * Checks two guards on data files: CheckNesting, which measures how deep brackets go in a text and
 * gives the place where the limit is passed, and Read, which loads regular files and names the
 * reason for refusing anything else.
 */
#include "engine/core/DataFile.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

TEST(DataFileTest, NestingIsCountedOutsideStringsAndRefusedPastTheLimit) {
    const int limit = DataFile::kMaxNesting;
    struct Row {
        std::string text;
        bool ok;
        int line, column;
    };
    const std::string deepest = std::string(limit, '[') + std::string(limit, ']');
    const std::vector<Row> rows = {
        {deepest, true, 0, 0},
        {"{\"a\":\n" + std::string(limit, '[') + std::string(limit, ']') + "}", false, 2, limit},
        {"\"" + std::string(1000, '[') + "\"", true, 0, 0},
        {"[\"\\\"" + std::string(1000, '{') + "\"]", true, 0, 0},
        {std::string(100000, '{'), false, 1, limit + 1},
    };
    for (const Row& row : rows) {
        int line = 0, column = 0;
        EXPECT_EQ(DataFile::CheckNesting(row.text, line, column), row.ok) << row.text.substr(0, 40);
        if (!row.ok) {
            EXPECT_EQ(line, row.line);
            EXPECT_EQ(column, row.column);
        }
    }
}

TEST(DataFileTest, ReadsOnlyRegularFiles) {
    std::string text, why;
    // This device never reaches an end, so it has to be refused by its kind and not by reading it.
    EXPECT_FALSE(DataFile::Read("/dev/zero", text, why));
    EXPECT_EQ(why, "not a regular file");
    EXPECT_FALSE(DataFile::Read("/tmp", text, why));
    EXPECT_EQ(why, "not a regular file");
    EXPECT_FALSE(DataFile::Read("/no/such/file.json", text, why));
    EXPECT_EQ(why, "no such file");
    EXPECT_TRUE(DataFile::Read(std::string(WHIP_SOURCE_DIR) + "/assets/build.json", text, why)) << why;
    EXPECT_NE(text.find("\"scenes\""), std::string::npos);
}

}  // namespace
}  // namespace Engine
