/*
 * Fills one static metadata store with values under a key and a name, then queries it from both
 * sides: by key, by name, and by name with value. The writes come first because the queries read
 * what they left behind, and the order of the writes is the order of the listed keys.
 */
#include "game/data/MetaProvider.h"

#include <gtest/gtest.h>

#include "game/data/MissingKeyError.h"

namespace TarvoGames::Internal::DataBank {
namespace {

TEST(MetaProviderTest, MetadataIsIndexedBothWaysAndQueriedByValue) {
    MetaProvider::SetMetaValue("MetaA", "MetaGroup", "ui");
    MetaProvider::SetMetaValue("MetaB", "MetaGroup", "audio");
    MetaProvider::SetMetaValue("MetaC", "MetaGroup", "ui");
    MetaProvider::SetMetaValue("MetaA", "MetaLevel", "1");
    MetaProvider::SetMetaValue("MetaC", "MetaLevel", "2");
    MetaProvider::SetMetaValue("MetaA", "MetaGroup", "ui");  // a repeat: the key is listed again

    // Reading a single value answers a missing name or an unknown key with an empty string; the
    // listing calls that end this test throw MissingKeyError instead.
    EXPECT_EQ(MetaProvider::GetMetaValue("MetaA", "MetaLevel"), "1");
    EXPECT_EQ(MetaProvider::GetMetaValue("MetaB", "MetaLevel"), "");
    EXPECT_EQ(MetaProvider::GetMetaValue("MetaNobody", "MetaGroup"), "");
    EXPECT_TRUE(MetaProvider::HasKey("MetaB"));
    EXPECT_FALSE(MetaProvider::HasKey("MetaNobody"));
    // MetaA was written three times but has two entries, since the repeated MetaGroup write falls
    // on a name it already holds.
    EXPECT_EQ(MetaProvider::GetAllMetaForKey("MetaA").size(), 2u);
    EXPECT_EQ(MetaProvider::KeysHavingMeta("MetaGroup"),
              (std::vector<std::string>{"MetaA", "MetaB", "MetaC", "MetaA"}));
    EXPECT_EQ(MetaProvider::KeysHavingMetaWithValue("MetaGroup", "ui"),
              (std::vector<std::string>{"MetaA", "MetaC", "MetaA"}));
    // The pairs are joined by "and": MetaA and MetaC are both ui, but MetaA has level 1, which
    // leaves MetaC.
    EXPECT_EQ(MetaProvider::KeysHavingMetaWithValue({{"MetaGroup", "ui"}, {"MetaLevel", "2"}}),
              (std::vector<std::string>{"MetaC"}));
    EXPECT_EQ(MetaProvider::KeysHavingMetaWithValue({{"MetaGroup", "ui"}, {"MetaLevel", ""}}),
              std::vector<std::string>{})
        << "a key without the name does not match an empty value";
    EXPECT_THROW(MetaProvider::GetAllMetaForKey("MetaNobody"), MissingKeyError);
    EXPECT_THROW(MetaProvider::KeysHavingMeta("MetaNoSuchName"), MissingKeyError);
}

}  // namespace
}  // namespace TarvoGames::Internal::DataBank
