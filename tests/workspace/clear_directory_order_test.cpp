// The one-pass clearing against the clearing that enumerates again after every deletion, on an
// in-memory tree: same deletions in the same order, same entries left, one enumeration per
// folder visited.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fake_directory_tree.h"
#include "tests/support/row_name.h"
#include "workspace/clear_directory.h"

namespace {

using workspace_test::FakeDirectoryTree;

// Each table row pairs a tree builder with the paths and enumeration count expected after clearing
// \W. The parameterised test builds that tree twice, clears one copy with the production code and
// the other with the restarting reference, then compares the survivors and the logged actions. Two
// standalone tests at the end pin the longest child path that the clearing still deletes.
struct ClearCase {
    const char* name;
    void (*build)(FakeDirectoryTree&);
    // Compared with Paths() as a whole vector, so the order of the entries counts as well as their
    // presence.
    std::vector<std::u16string> left;  // what stays, the workspace \W included
    int enumerations;                  // of the one-pass clearing
};

using test_support::PrintTo;

void FilesAndFolder(FakeDirectoryTree& t) {
    t.AddDirectory(u"\\W");
    t.AddFile(u"\\W\\a");
    t.AddFile(u"\\W\\b");
    t.AddDirectory(u"\\W\\s");
    t.AddFile(u"\\W\\s\\c");
}

// The second AddFile gives \W\a the attributes 0x21 in place of the default ones. As a sorts
// first, the stop comes before anything is deleted and s is never enumerated.
void FirstFileRefused(FakeDirectoryTree& t) {
    FilesAndFolder(t);
    t.AddFile(u"\\W\\a", 0x21);
    t.Refuse(u"\\W\\a");
}

void MiddleFileRefused(FakeDirectoryTree& t) {
    FilesAndFolder(t);
    t.Refuse(u"\\W\\b");
}

// 0x11 joins the directory bit 0x10 with the read-only bit 0x01. The row expects one enumeration
// and \W\a\inner still present, so such a folder is not entered, and failing to delete it keeps b
// too.
void FolderWithReadOnlyFlag(FakeDirectoryTree& t) {
    t.AddDirectory(u"\\W");
    t.AddDirectory(u"\\W\\a", 0x11);
    t.AddFile(u"\\W\\a\\inner");
    t.AddFile(u"\\W\\b");
}

// \W is the only folder here, yet the row expects two enumerations, which fits m being entered as
// a folder because it lacks flags. a is gone by then, while m and z stay.
void EntryWithoutFlags(FakeDirectoryTree& t) {
    t.AddDirectory(u"\\W");
    t.AddFile(u"\\W\\a");
    t.AddFile(u"\\W\\m", 0);
    t.AddFile(u"\\W\\z");
}

// The refusal two levels down must end the parents' loops as well: zz, u and x all sort after the
// point of failure and survive. The three enumerations are \W, s and t.
void DeepRefusal(FakeDirectoryTree& t) {
    t.AddDirectory(u"\\W");
    t.AddDirectory(u"\\W\\s");
    t.AddDirectory(u"\\W\\s\\t");
    t.AddFile(u"\\W\\s\\t\\locked", 0x21);
    t.AddFile(u"\\W\\s\\t\\zz");
    t.AddFile(u"\\W\\s\\u");
    t.AddFile(u"\\W\\x");
    t.Refuse(u"\\W\\s\\t\\locked");
}

void NestedEmptyFolders(FakeDirectoryTree& t) {
    t.AddDirectory(u"\\W");
    t.AddDirectory(u"\\W\\p");
    t.AddDirectory(u"\\W\\p\\q");
    t.AddDirectory(u"\\W\\p\\q\\r");
    t.AddFile(u"\\W\\Z");
}

// Ignoring case, the order is A, b, C, d, so A and b go before C is refused. Ordering by character
// code would put C ahead of b and leave b behind.
void MixedCaseOrder(FakeDirectoryTree& t) {
    t.AddDirectory(u"\\W");
    t.AddFile(u"\\W\\b");
    t.AddFile(u"\\W\\A");
    t.AddFile(u"\\W\\C", 0x21);
    t.Refuse(u"\\W\\C");
    t.AddFile(u"\\W\\d");
}

void EmptyWorkspace(FakeDirectoryTree& t) {
    t.AddDirectory(u"\\W");
}

// Even with no \W the attempt to list it counts, hence one enumeration and no paths left.
void MissingWorkspace(FakeDirectoryTree&) {}

class ClearDirectoryOrderTest : public ::testing::TestWithParam<ClearCase> {};

// Drops the "find " lines, because the restarting clearing lists folders more often and whole logs
// would differ even when the deletions agree.
std::vector<std::string> Actions(const std::vector<std::string>& log) {
    std::vector<std::string> actions;
    for (const std::string& line : log) {
        if (!line.starts_with("find ")) {
            actions.push_back(line);
        }
    }
    return actions;
}

TEST_P(ClearDirectoryOrderTest, LeavesWhatRestartingLeaves) {
    FakeDirectoryTree onePass;
    GetParam().build(onePass);
    workspace::ClearDirectory(u"\\W", nullptr, onePass);

    FakeDirectoryTree restarting;
    GetParam().build(restarting);
    workspace_test::ClearByRestarting(restarting, u"\\W");

    // Checking against the table as well as the reference catches a mistake that both clearings
    // share.
    EXPECT_EQ(onePass.Paths(), GetParam().left);
    EXPECT_EQ(onePass.Paths(), restarting.Paths());
    EXPECT_EQ(Actions(onePass.Log()), Actions(restarting.Log()));
    EXPECT_EQ(onePass.Enumerations(), GetParam().enumerations);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, ClearDirectoryOrderTest,
    ::testing::Values(
        ClearCase{"FilesAndFolder", FilesAndFolder, {u"\\W"}, 2},
        ClearCase{"FirstFileRefused",
                  FirstFileRefused,
                  {u"\\W", u"\\W\\a", u"\\W\\b", u"\\W\\s", u"\\W\\s\\c"},
                  1},
        ClearCase{"MiddleFileRefused",
                  MiddleFileRefused,
                  {u"\\W", u"\\W\\b", u"\\W\\s", u"\\W\\s\\c"},
                  1},
        ClearCase{"FolderWithReadOnlyFlagIsAFile",
                  FolderWithReadOnlyFlag,
                  {u"\\W", u"\\W\\a", u"\\W\\a\\inner", u"\\W\\b"},
                  1},
        ClearCase{"EntryWithoutFlagsStops", EntryWithoutFlags, {u"\\W", u"\\W\\m", u"\\W\\z"}, 2},
        ClearCase{"DeepRefusalStopsEveryLevel",
                  DeepRefusal,
                  {u"\\W", u"\\W\\s", u"\\W\\s\\t", u"\\W\\s\\t\\locked", u"\\W\\s\\t\\zz",
                   u"\\W\\s\\u", u"\\W\\x"},
                  3},
        ClearCase{"NestedEmptyFolders", NestedEmptyFolders, {u"\\W"}, 4},
        ClearCase{"CaseInsensitiveOrder", MixedCaseOrder, {u"\\W", u"\\W\\C", u"\\W\\d"}, 1},
        ClearCase{"EmptyWorkspace", EmptyWorkspace, {u"\\W"}, 1},
        ClearCase{"MissingWorkspace", MissingWorkspace, {}, 1}),
    test_support::RowName());

}  // namespace

namespace {

// The leading b sorts the long name between a and c, so a missing a shows that the clearing had
// begun and a surviving c shows that it stopped instead of skipping the entry.
TEST(ClearDirectoryLimits, ChildPathBeyondTheLimitStopsTheClearing) {
    // "\W\" and a 257-character name make 260 characters, one more than a path may hold.
    const std::u16string longName = u"b" + std::u16string(256, u'n');
    FakeDirectoryTree tree;
    tree.AddDirectory(u"\\W");
    tree.AddFile(u"\\W\\a");
    tree.AddFile(u"\\W\\" + longName);
    tree.AddFile(u"\\W\\c");
    workspace::ClearDirectory(u"\\W", nullptr, tree);

    EXPECT_EQ(tree.Paths(), (std::vector<std::u16string>{u"\\W", u"\\W\\" + longName, u"\\W\\c"}));
}

// Three characters of "\W\" plus a 256-character name give 259, so together with the 260 case this
// fixes the boundary from both sides.
TEST(ClearDirectoryLimits, ChildPathOfExactlyTheLimitIsDeleted) {
    const std::u16string longName = u"b" + std::u16string(255, u'n');  // 259 characters in all
    FakeDirectoryTree tree;
    tree.AddDirectory(u"\\W");
    tree.AddFile(u"\\W\\" + longName);
    workspace::ClearDirectory(u"\\W", nullptr, tree);

    EXPECT_EQ(tree.Paths(), (std::vector<std::u16string>{u"\\W"}));
}

}  // namespace
