// The check over a tree: which files it reads, how it finds what an include names, and what it
// says about each kind of include against the arrows.

#include "tests/layers/tree_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using layers::Finding;
using layers::LayerTable;
using layers::TreeReport;

// base has no arrow and so may include nothing but itself. ui reaches base through reader, and is
// the one layer with Qt.
constexpr const char* kTable =
    "layer base    base/\n"
    "layer reader  reader/\n"
    "layer ui      ui/\n"
    "arrow reader  -> base\n"
    "arrow ui      -> reader\n"
    "qt ui\n";

LayerTable Table(const std::string& text) {
    std::vector<std::string> errors;
    LayerTable table = LayerTable::Parse(text, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return table;
}

void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // check reads it.
    std::ofstream(path) << text;
}

// Flattens each finding to "file:line: message", so a whole report can be compared in one go,
// order included.
std::vector<std::string> Lines(const TreeReport& report) {
    std::vector<std::string> lines;
    for (const Finding& finding : report.findings) {
        lines.push_back(finding.file + ":" + std::to_string(finding.line) + ": " + finding.message);
    }
    return lines;
}

// The framework builds a new fixture for each test, so files written by one test do not show up in
// another's counts.
class TreeCheckTest : public testing::Test {
  protected:
    TreeCheckTest() {
        for (const char* folder : {"base", "reader", "ui"}) {
            // A top-level folder without this file is passed over, and its sources would not be
            // read.
            Write(m_tree / folder / "CMakeLists.txt", "");
        }
        Write(m_tree / "base/file.h", "#pragma once\n#include <cstddef>\n");
        Write(m_tree / "reader/zip.h", "#pragma once\n#include \"base/file.h\"\n");
        Write(m_tree / "ui/list.h",
              "#pragma once\n#include <QString>\n#include \"reader/zip.h\"\n");
    }

    // Scans the disk anew on each call, so a test can add files and check again.
    TreeReport Check() const { return layers::CheckTree(Table(kTable), m_tree.Path()); }

    test_support::TempDir m_tree;
};

TEST_F(TreeCheckTest, IncludesThatFollowTheArrowsPass) {
    const TreeReport report = Check();
    EXPECT_EQ(report.files, 3);
    // One include in base/file.h, one in reader/zip.h and two in ui/list.h. <cstddef> is counted
    // although no rule applies to it.
    EXPECT_EQ(report.includes, 4);
    EXPECT_TRUE(report.findings.empty()) << Lines(report).front();
}

TEST_F(TreeCheckTest, EachKindOfIncludeAgainstTheArrows) {
    Write(m_tree / "base/up.cpp",
          "#include \"base/file.h\"\n"
          "#include \"ui/list.h\"\n"
          "#include \"reader/missing.h\"\n"  // judged by its folder, even before it exists
          "#include <QtCore/QString>\n"
          "#include <gtest/gtest.h>\n"
          "#include \"generated.moc\"\n");
    Write(m_tree / "reader/side.cpp", "#include <ui/list.h>\n");
    EXPECT_EQ(Lines(Check()),
              (std::vector<std::string>{
                  "base/up.cpp:2: includes \"ui/list.h\" of layer ui, but base may include only "
                  "nothing else",
                  "base/up.cpp:3: includes \"reader/missing.h\" of layer reader, but base may "
                  "include only nothing else",
                  "base/up.cpp:4: includes <QtCore/QString>, but base may not include Qt",
                  "reader/side.cpp:1: includes <ui/list.h> of layer ui, but reader may include "
                  "only base",
              }));
}

// A quoted include is looked for beside the including file first, as the compiler does.
TEST_F(TreeCheckTest, QuotedIncludesAreFoundBesideTheFileFirst) {
    Write(m_tree / "base/sub/near.h", "#pragma once\n");
    // The second include becomes base/sub/../file.h and then base/file.h, which is in the same
    // layer.
    Write(m_tree / "base/sub/near.cpp", "#include \"near.h\"\n#include \"../file.h\"\n");
    // A decoy: a search by bare file name would find this one and report reader for including ui.
    Write(m_tree / "ui/near.h", "#pragma once\n");
    Write(m_tree / "reader/far.cpp", "#include \"near.h\"\n");
    const TreeReport report = Check();
    // "near.h" from reader/ is not beside it, and from the root it is no file of any layer.
    EXPECT_TRUE(report.findings.empty()) << Lines(report).front();

    Write(m_tree / "reader/ui/list.h", "#pragma once\n");
    // Found beside the file as reader/ui/list.h, it belongs to reader. Taken from the root it
    // would be ui/list.h, which reader may not include.
    Write(m_tree / "reader/near.cpp", "#include \"ui/list.h\"\n");  // the reader's own ui/list.h
    EXPECT_TRUE(Check().findings.empty()) << Lines(Check()).front();
}

TEST_F(TreeCheckTest, FilesAndIncludesInNoLayerAreNamed) {
    Write(m_tree / "extra/CMakeLists.txt", "");
    Write(m_tree / "extra/tool.cpp", "#include \"base/file.h\"\n");
    Write(m_tree / "docs/notes.h", "#pragma once\n");  // no CMakeLists.txt: not a tree folder
    // docs/ is not scanned, yet the header exists under the root, so including it is reported
    // instead of being passed over like a system header.
    Write(m_tree / "base/docs.cpp", "#include \"docs/notes.h\"\n");
    EXPECT_EQ(Lines(Check()),
              (std::vector<std::string>{
                  "base/docs.cpp:1: includes \"docs/notes.h\", which is in no layer",
                  "extra/tool.cpp:0: is in no layer: give its folder a layer and its arrows in "
                  "the table",
              }));
}

// Each planted source would break an arrow or lie in no layer if it were read, so an empty report
// shows that it was skipped. .git has a CMakeLists.txt, which leaves its leading dot as the reason
// to skip it.
TEST_F(TreeCheckTest, BuildTreesHiddenFoldersAndOtherFilesAreNotRead) {
    Write(m_tree / "base/build/CMakeCache.txt", "");
    Write(m_tree / "base/build/moc_list.cpp", "#include \"ui/list.h\"\n");
    Write(m_tree / "base/.cache/clangd.h", "#include \"ui/list.h\"\n");
    Write(m_tree / "base/notes.md", "#include \"ui/list.h\"\n");
    Write(m_tree / ".git/CMakeLists.txt", "");
    Write(m_tree / ".git/hook.cpp", "#include \"ui/list.h\"\n");
    const TreeReport report = Check();
    EXPECT_EQ(report.files, 3);
    EXPECT_TRUE(report.findings.empty()) << Lines(report).front();
}

// The include against the arrows that the design names: the archive layer reaching up into the
// workspace. The tree's own table must refuse it.
TEST(TreeTableTest, ArchiveIncludingTheWorkspaceIsRefused) {
    std::vector<std::string> errors;
    const LayerTable table = LayerTable::Load(DUNMERE_LAYER_TABLE, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    TreeReport report;
    layers::CheckSource(
        table, "archive/dos_date.cpp",
        "#include \"archive/dos_date.h\"\n#include \"workspace/ascii_text.h\"\n",
        [](const std::string&) { return false; }, report);
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].line, 2);
    // The message lists the whole reach of archive in name order, so this line also has to change
    // when archive gains or loses a layer it can reach.
    EXPECT_EQ(report.findings[0].message,
              "includes \"workspace/ascii_text.h\" of layer workspace, but archive may include "
              "only platform, platform-core");
}

}  // namespace
