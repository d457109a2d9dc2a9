// The question before an existing file is written over: asked for each file that stood in the
// output folder before the operation, in the archive's order, answered Replace, Replace all,
// Skip or Cancel; never for a file the operation itself wrote, nor without a question installed.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "archive/output_target.h"
#include "platform/host_folder.h"
#include "platform/settings.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/zip_writer.h"

namespace {

using ReplaceChoice = archive::ReplaceAnswer;
using archive_test::ArchiveSandbox;
using archive_test::FilesIn;
using test_support::PrintTo;
using test_support::ZipEntry;

// Sets only the name and the data, so each entry keeps ZipEntry's defaults for everything else.
ZipEntry File(std::string name, std::string data) {
    ZipEntry entry;
    entry.name = std::move(name);
    entry.data = std::move(data);
    return entry;
}

// Answers from a queue (Replace once it is empty) and notes every name asked about.
class ScriptedQuestion {
  public:
    explicit ScriptedQuestion(std::deque<ReplaceChoice> answers) : m_answers(std::move(answers)) {}
    // The name is noted before the queue is looked at, so `asked` also lists questions that got
    // the default answer. Names are copied into strings because a string_view may not outlive the
    // call.
    ReplaceChoice AskReplace(std::string_view name) {
        asked.emplace_back(name);
        if (m_answers.empty()) {
            return ReplaceChoice::Replace;
        }
        // Copied out first, because pop_front destroys the element that front refers to.
        const ReplaceChoice answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    std::vector<std::string> asked;

  private:
    std::deque<ReplaceChoice> m_answers;
};

// The sandbox's output folder, opened, with the question asked there.
struct AskingTarget {
    // The comma expression makes the directory before Open runs on it, all within the member's
    // initializer. A test that puts no old files in the folder relies on this to have one at all.
    AskingTarget(const ArchiveSandbox& sandbox, ScriptedQuestion& question)
        : folder((std::filesystem::create_directories(sandbox.OutputDir()),
                  platform::HostFolder::Open(sandbox.OutputDir().string()))),
          m_question(question) {}
    // The returned target points at `folder` and its callback captures `this`, so this object must
    // stay alive, and in place, until the extraction has returned.
    archive::OutputTarget Target() {
        return {.folder = &folder,
                .replace = archive::ReplacePolicy::Ask,
                .ask = [this](const archive::ShownName& name) {
                    // The entries in these tests carry no UTF-8 flag, so their names are expected
                    // in the ANSI code page. A mismatch fails the test but still gives an answer,
                    // so the extraction runs on.
                    EXPECT_EQ(name.codePage, platform::AnsiCodePage()) << name.bytes;
                    return m_question.AskReplace(name.bytes);
                }};
    }
    platform::HostFolder folder;

  private:
    // A reference, so that the test can read `asked` from its own object afterwards; the question
    // must therefore be declared before the target.
    ScriptedQuestion& m_question;
};

struct ReplaceRow {
    const char* name;
    // Given in the order of the questions, not of the entries: a file that raises no question uses
    // up no answer.
    std::deque<ReplaceChoice> answers;
    std::vector<std::string> asked;
    std::map<std::string, std::string> files;  // the output folder afterwards
    int result;                                // of ExtractAll
};

// The archive holds a.txt, b.txt, new.txt and c.txt (each "new X"); the folder already holds
// a.txt, b.txt and c.txt ("old X").
std::vector<ReplaceRow> ReplaceRows() {
    std::vector<ReplaceRow> rows;
    rows.push_back(
        {"replace_each",
         {},
         {"a.txt", "b.txt", "c.txt"},
         {{"a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", "new c"}, {"new.txt", "new n"}},
         1});
    // The third answer goes to c.txt although new.txt comes before it in the archive, because
    // new.txt does not exist yet and raises no question.
    rows.push_back(
        {"skip_keeps_and_goes_on",
         {ReplaceChoice::Skip, ReplaceChoice::Replace, ReplaceChoice::Skip},
         {"a.txt", "b.txt", "c.txt"},
         {{"a.txt", "old a"}, {"b.txt", "new b"}, {"c.txt", "old c"}, {"new.txt", "new n"}},
         1});
    // a.txt is already replaced when the cancel comes at b.txt. The entries after it, new.txt and
    // c.txt, are not reached, so new.txt is missing from the folder and ExtractAll returns 0.
    rows.push_back({"cancel_stops_keeping_what_is_done",
                    {ReplaceChoice::Replace, ReplaceChoice::Cancel},
                    {"a.txt", "b.txt"},
                    {{"a.txt", "new a"}, {"b.txt", "old b"}, {"c.txt", "old c"}},
                    0});
    // The files alone would not show a repeated question, since the empty queue answers Replace
    // and gives the same result. The single name in `asked` is what proves that b.txt and c.txt
    // were not asked about.
    rows.push_back(
        {"replace_all_asks_once",
         {ReplaceChoice::ReplaceAll},
         {"a.txt"},
         {{"a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", "new c"}, {"new.txt", "new n"}},
         1});
    return rows;
}

class ReplaceQuestionTest : public testing::TestWithParam<ReplaceRow> {};

TEST_P(ReplaceQuestionTest, ExtractAllFollowsTheAnswers) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {File("a.txt", "new a"), File("b.txt", "new b"),
                                      File("new.txt", "new n"), File("c.txt", "new c")}});
    std::filesystem::create_directories(sandbox.OutputDir());
    // new.txt is left out on purpose: it is the entry that has nothing to replace.
    for (const char* name : {"a", "b", "c"}) {
        test_support::WriteBytes(sandbox.OutputDir() / (std::string(name) + ".txt"),
                                 std::string("old ") + name);
    }
    // The row is const, so its answers are copied and popping them leaves the row as it was.
    ScriptedQuestion question(GetParam().answers);
    AskingTarget target(sandbox, question);

    EXPECT_EQ(sandbox.Archive().ExtractAll(target.Target()), GetParam().result);

    EXPECT_EQ(question.asked, GetParam().asked);
    EXPECT_EQ(FilesIn(sandbox.OutputDir()), GetParam().files);
    // A cancel is no failure to report.
    EXPECT_TRUE(sandbox.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, ReplaceQuestionTest, testing::ValuesIn(ReplaceRows()),
                         test_support::RowName());

TEST(ReplaceQuestionOwnFiles, AFileTheOperationWroteIsNotAskedAbout) {
    ArchiveSandbox sandbox;
    // Two entries of one base name, flat: the second gets a name of its own, and neither is
    // asked about, though the second's base name stands there when it comes.
    sandbox.WriteArchive(
        {.entries = {File("one/same.txt", "first"), File("two/same.txt", "second")}});
    // With no answers queued, an unwanted question would get Replace and still be recorded, so the
    // check on `asked` catches it.
    ScriptedQuestion question({});
    AskingTarget target(sandbox, question);

    EXPECT_EQ(sandbox.Archive().ExtractAll(target.Target()), 1);

    EXPECT_TRUE(question.asked.empty());
    EXPECT_EQ(
        FilesIn(sandbox.OutputDir()),
        (std::map<std::string, std::string>{{"same.txt", "first"}, {"same (2).txt", "second"}}));
}

TEST(ReplaceQuestionSkipPolicy, KeepsEveryExistingFileUnasked) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {File("a.txt", "new a"), File("new.txt", "new n")}});
    std::filesystem::create_directories(sandbox.OutputDir());
    test_support::WriteBytes(sandbox.OutputDir() / "a.txt", "old a");
    // Opened directly, without AskingTarget, so that the target below carries no `ask` callback:
    // the policy alone has to decide.
    const platform::HostFolder folder = platform::HostFolder::Open(sandbox.OutputDir().string());

    // The result is 1 although a.txt was kept: a skipped file does not make the operation fail.
    EXPECT_EQ(
        sandbox.Archive().ExtractAll({.folder = &folder, .replace = archive::ReplacePolicy::Skip}),
        1);

    EXPECT_EQ(FilesIn(sandbox.OutputDir()),
              (std::map<std::string, std::string>{{"a.txt", "old a"}, {"new.txt", "new n"}}));
}

TEST(ReplaceQuestionLetterCase, AnExistingFileOfOtherCaseIsAskedAbout) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {File("README.TXT", "new")}});
    std::filesystem::create_directories(sandbox.OutputDir());
    test_support::WriteBytes(sandbox.OutputDir() / "readme.txt", "old");
    ScriptedQuestion question({ReplaceChoice::Skip});
    AskingTarget target(sandbox, question);

    EXPECT_EQ(sandbox.Archive().ExtractAll(target.Target()), 1);

    // The question uses the entry's spelling, not that of the file on disk. After the skip only
    // readme.txt is there, so no second file was made beside it under the other case.
    EXPECT_EQ(question.asked, std::vector<std::string>{"README.TXT"});
    EXPECT_EQ(FilesIn(sandbox.OutputDir()),
              (std::map<std::string, std::string>{{"readme.txt", "old"}}));
}

struct EntriesRow {
    const char* name;
    std::deque<ReplaceChoice> answers;
    // What ExtractEntries returns: a count of entries, unlike the 1 or 0 of ExtractAll.
    int extracted;
    std::map<std::string, std::string> files;
};

// In the first row one skipped and one written entry make 2. In the second the cancel comes at
// a.txt, the first name requested, so new.txt is not written and the count is 0.
const EntriesRow kEntriesRows[] = {
    {"skip_counts_as_done", {ReplaceChoice::Skip}, 2, {{"a.txt", "old a"}, {"new.txt", "new n"}}},
    {"cancel_ends_the_request", {ReplaceChoice::Cancel}, 0, {{"a.txt", "old a"}}},
};

class ReplaceQuestionEntriesTest : public testing::TestWithParam<EntriesRow> {};

TEST_P(ReplaceQuestionEntriesTest, ExtractOfNamesFollowsTheAnswers) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {File("a.txt", "new a"), File("new.txt", "new n")}});
    std::filesystem::create_directories(sandbox.OutputDir());
    test_support::WriteBytes(sandbox.OutputDir() / "a.txt", "old a");
    ScriptedQuestion question(GetParam().answers);
    AskingTarget target(sandbox, question);
    const char* names[] = {"a.txt", "new.txt"};

    EXPECT_EQ(sandbox.Archive().ExtractEntries(names, target.Target()), GetParam().extracted);

    EXPECT_EQ(FilesIn(sandbox.OutputDir()), GetParam().files);
    EXPECT_TRUE(sandbox.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, ReplaceQuestionEntriesTest, testing::ValuesIn(kEntriesRows),
                         test_support::RowName());

}  // namespace
