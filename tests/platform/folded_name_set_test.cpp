// The case-insensitive index of a directory's names: a key found in any letter case gives the
// spelling it is stored under, the first spelling stays unless respelled, erased keys are gone
// while others stay found, and so through enough names to grow and rebuild the table many
// times.

#include "platform/folded_name_set.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::FoldedNameSet;

TEST(FoldedNameSet, FindsEveryLetterCaseAndKeepsTheSpelling) {
    FoldedNameSet names;
    EXPECT_TRUE(names.Insert("Readme.txt", "Readme.txt"));
    EXPECT_FALSE(names.Insert("README.TXT", "README.TXT"));
    EXPECT_EQ(names.Find("readme.TXT"), "Readme.txt");
    EXPECT_EQ(names.Find("Readme.tx"), std::nullopt);
    // Only ASCII letters fold: bytes above 0x7F are themselves.
    EXPECT_TRUE(names.Insert("\xC4\xE3.txt", "\xC4\xE3.txt"));
    EXPECT_EQ(names.Find("\xE4\xE3.TXT"), std::nullopt);
    EXPECT_EQ(names.Find("\xC4\xE3.TXT"), "\xC4\xE3.txt");
    names.Respell("readme.txt", "README.txt");
    EXPECT_EQ(names.Find("readme.txt"), "README.txt");
    names.Erase("readme.TXT");
    EXPECT_EQ(names.Find("Readme.txt"), std::nullopt);
    EXPECT_EQ(names.size(), 1u);
    EXPECT_TRUE(names.Insert("readme.txt", "readme.txt"));
    EXPECT_EQ(names.Find("README.TXT"), "readme.txt");
}

// A file stored under a shortened host name is known by its whole name.
TEST(FoldedNameSet, KeyAndSpellingMayDiffer) {
    FoldedNameSet names;
    const std::string whole(300, 'w');
    EXPECT_TRUE(names.Insert(whole + ".txt", "www~1.txt"));
    EXPECT_EQ(names.Find(std::string(300, 'W') + ".TXT"), "www~1.txt");
    EXPECT_EQ(names.Find("www~1.txt"), std::nullopt);
}

TEST(FoldedNameSet, ManyNamesThroughGrowthAndErasure) {
    FoldedNameSet names;
    constexpr int kNames = 20000;
    for (int i = 0; i < kNames; ++i) {
        const std::string name = "file" + std::to_string(i) + ".txt";
        ASSERT_TRUE(names.Insert(name, name));
    }
    // Every other one erased, then as many new ones: erased slots are dropped on rebuilding.
    for (int i = 0; i < kNames; i += 2) {
        names.Erase("FILE" + std::to_string(i) + ".TXT");
    }
    for (int i = 0; i < kNames; ++i) {
        const std::string name = "Other" + std::to_string(i);
        ASSERT_TRUE(names.Insert(name, name));
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kNames / 2 + kNames));
    for (int i = 0; i < kNames; ++i) {
        const std::string file = "File" + std::to_string(i) + ".Txt";
        if (i % 2 == 0) {
            EXPECT_EQ(names.Find(file), std::nullopt) << file;
        } else {
            EXPECT_EQ(names.Find(file), "file" + std::to_string(i) + ".txt");
        }
        EXPECT_EQ(names.Find("OTHER" + std::to_string(i)), "Other" + std::to_string(i));
    }
}

}  // namespace
