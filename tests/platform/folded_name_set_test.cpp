// The case-insensitive index of a directory's names: a key found in any letter case gives the
// spelling it is stored under, the first spelling stays unless respelled, erased keys are gone
// while others stay found, and so through enough names to grow and rebuild the table many
// times. Scenarios of lookups kept for a later insertion are checked step by step against a
// plain map of folded names.

#include "platform/folded_name_set.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ascii_fold.h"
#include "tests/support/row_name.h"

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

// One step of a scenario. InsertLocated inserts through the lookup of the last Locate, with
// whatever steps came between.
struct Step {
    enum class Kind { Insert, Erase, Respell, Locate, InsertLocated } kind;
    std::string key;
    std::string spelling;  // Insert, Respell, InsertLocated; the key itself when empty
};

struct ScenarioRow {
    const char* name;
    std::vector<Step> steps;
};

using test_support::PrintTo;

Step Insert(std::string key, std::string spelling = "") {
    return {Step::Kind::Insert, std::move(key), std::move(spelling)};
}
Step Erase(std::string key) {
    return {Step::Kind::Erase, std::move(key), ""};
}
Step Respell(std::string key, std::string spelling) {
    return {Step::Kind::Respell, std::move(key), std::move(spelling)};
}
Step Locate(std::string key) {
    return {Step::Kind::Locate, std::move(key), ""};
}
Step InsertLocated(std::string key, std::string spelling = "") {
    return {Step::Kind::InsertLocated, std::move(key), std::move(spelling)};
}

std::string Numbered(std::string_view stem, int i) {
    return std::string(stem) + std::to_string(i) + ".txt";
}

std::vector<ScenarioRow> ScenarioRows() {
    std::vector<ScenarioRow> rows{
        {"LocateThenInsertAddsOnce",
         {Locate("a.txt"), InsertLocated("a.txt"), Locate("A.TXT"), InsertLocated("A.TXT")}},
        {"LookupMadeStaleByAKeyThatFoldsAlike",
         {Locate("a.txt"), Insert("A.TXT"), InsertLocated("a.txt")}},
        {"LookupMadeStaleByErasingItsKey",
         {Insert("Readme.txt"), Locate("README.TXT"), Erase("readme.txt"),
          InsertLocated("README.TXT")}},
        {"LookupOfAKeyInsertedMeanwhile",
         {Locate("b.txt"), Insert("b.txt", "b~1.txt"), InsertLocated("B.TXT"),
          Respell("b.TXT", "B.txt")}},
        {"CaseVariantsThroughEraseAndInsert",
         {Insert("Readme.txt"), Erase("README.TXT"), Locate("readme.TXT"),
          InsertLocated("readme.TXT"), Erase("x"), Insert("README.txt")}},
        // Bytes above 0x7F never fold: two keys that differ only there are two names.
        {"BytesAboveAsciiStayApart",
         {Insert("\xC4\xE3.txt"), Locate("\xE4\xE3.TXT"), InsertLocated("\xE4\xE3.TXT"),
          Locate("\xC4\xE3.TXT"), InsertLocated("\xC4\xE3.TXT")}},
    };

    // Lookups taken before the table grows under them.
    ScenarioRow growth{"LookupMadeStaleByGrowth", {Locate("late.txt")}};
    for (int i = 0; i < 200; ++i) {
        growth.steps.push_back(Insert(Numbered("early", i)));
    }
    growth.steps.push_back(InsertLocated("LATE.TXT"));
    rows.push_back(growth);

    // Erased slots on the way of later keys: found past them, and filled again.
    ScenarioRow erased{"ErasedSlotsOnTheWay", {}};
    for (int i = 0; i < 30; ++i) {
        erased.steps.push_back(Insert(Numbered("n", i)));
    }
    for (int i = 0; i < 30; i += 2) {
        erased.steps.push_back(Erase(Numbered("N", i)));
    }
    for (int i = 0; i < 30; ++i) {
        erased.steps.push_back(Locate(Numbered("N", i)));
        erased.steps.push_back(InsertLocated(Numbered("N", i)));
    }
    for (int i = 0; i < 60; ++i) {
        erased.steps.push_back(Locate(Numbered("m", i)));
        if (i % 3 == 0) {
            erased.steps.push_back(Erase(Numbered("n", i % 30)));
        }
        erased.steps.push_back(InsertLocated(Numbered("m", i)));
    }
    rows.push_back(erased);

    // Many keys, each looked up first, through several rebuilds of the table.
    ScenarioRow many{"EveryKeyLocatedThenInsertedThroughGrowth", {}};
    for (int i = 0; i < 3000; ++i) {
        many.steps.push_back(Locate(Numbered("file", i)));
        many.steps.push_back(InsertLocated(Numbered("file", i)));
        many.steps.push_back(Locate(Numbered("FILE", i / 2)));
    }
    rows.push_back(many);
    return rows;
}

class FoldedNameSetScenarioTest : public testing::TestWithParam<ScenarioRow> {};

TEST_P(FoldedNameSetScenarioTest, AgreesWithAPlainMapAtEveryStep) {
    FoldedNameSet names;
    std::map<std::string, std::string> model;  // folded key -> spelling
    std::map<std::string, std::string> keys;   // every key used, by folded form
    std::optional<FoldedNameSet::Lookup> located;
    const auto expected = [&](const std::string& key) -> std::optional<std::string> {
        const auto it = model.find(platform::FoldedAscii(key));
        return it == model.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    const auto found = [](const std::optional<std::string_view>& spelling) {
        return spelling ? std::optional<std::string>(*spelling) : std::nullopt;
    };
    for (const Step& step : GetParam().steps) {
        const std::string folded = platform::FoldedAscii(step.key);
        const std::string spelling = step.spelling.empty() ? step.key : step.spelling;
        keys.emplace(folded, step.key);
        switch (step.kind) {
            case Step::Kind::Insert:
            case Step::Kind::InsertLocated: {
                const bool added = !model.contains(folded);
                if (step.kind == Step::Kind::Insert) {
                    EXPECT_EQ(names.Insert(step.key, spelling), added) << step.key;
                } else {
                    ASSERT_TRUE(located.has_value());
                    EXPECT_EQ(names.InsertAt(*located, step.key, spelling), added) << step.key;
                }
                if (added) {
                    model.emplace(folded, spelling);
                }
                break;
            }
            case Step::Kind::Erase:
                names.Erase(step.key);
                model.erase(folded);
                break;
            case Step::Kind::Respell:
                names.Respell(step.key, spelling);
                model[folded] = spelling;
                break;
            case Step::Kind::Locate:
                located = names.Locate(step.key);
                EXPECT_EQ(found(located->Spelling()), expected(step.key)) << step.key;
                break;
        }
        ASSERT_EQ(names.size(), model.size()) << "after " << step.key;
        EXPECT_EQ(found(names.Find(step.key)), expected(step.key)) << step.key;
    }
    // Every key ever used, in another letter case.
    for (const auto& [folded, key] : keys) {
        EXPECT_EQ(found(names.Find(folded)), expected(key)) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FoldedNameSetScenarioTest, testing::ValuesIn(ScenarioRows()),
                         test_support::RowName());

}  // namespace
