// The table of layers: which layer holds a path, where the arrows reach, the problems a table can
// have, and the arrows of the tree's own table.

#include "tests/layers/layer_table.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using layers::LayerTable;
using test_support::PrintTo;

// A table in the shape of the tree's: a core file inside a folder layer, a nested folder, a
// chain of arrows and a side branch.
constexpr const char* kSmallTable =
    "# comment\n"
    "layer core      base/core.h\n"
    "layer base      base/\n"
    "layer reader    reader/\n"
    "layer ui        ui/\n"
    "layer ui-test   ui/testing/\n"
    "layer top       top/\n"
    "arrow base      -> core\n"
    "\n"
    "arrow reader    -> base\n"
    "arrow ui        -> base\n"
    "arrow ui-test   -> ui\n"
    "arrow top       -> reader ui\n"
    "qt ui ui-test top\n";

// Parses afresh on each call, so no test depends on another's table. The tests that use it rely on
// the sample having no problems at all.
LayerTable Small() {
    std::vector<std::string> errors;
    LayerTable table = LayerTable::Parse(kSmallTable, errors);
    // The message after << is evaluated when the check fails, so front() is not called on an empty
    // vector. EXPECT is used because a fatal ASSERT cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return table;
}

TEST(LayerTableTest, LongestMatchingPathHoldsAFile) {
    const LayerTable table = Small();
    // Two entries match here, "base/" with 5 characters and "base/core.h" with 11, and the file
    // entry wins by length. The next line has the same folder but a different file, so the folder
    // entry is the one left.
    EXPECT_EQ(table.LayerOf("base/core.h"), "core");
    EXPECT_EQ(table.LayerOf("base/core.cpp"), "base");
    EXPECT_EQ(table.LayerOf("base/sub/deep.h"), "base");
    // The nested folder beats the outer one although "ui/" comes first in the map, which shows
    // that length decides and not order.
    EXPECT_EQ(table.LayerOf("ui/testing/host.h"), "ui-test");
    EXPECT_EQ(table.LayerOf("ui/list.h"), "ui");
    // A folder holds what is inside it, not a sibling that shares its first letters.
    EXPECT_EQ(table.LayerOf("base2/x.h"), "");
    // The folder's own name without the slash is not inside the folder, so LayerOf gives the empty
    // string, the same answer as for a path that no entry matches.
    EXPECT_EQ(table.LayerOf("base"), "");
    EXPECT_EQ(table.LayerOf("other/x.h"), "");
}

TEST(LayerTableTest, ArrowsAreFollowedOneWay) {
    const LayerTable table = Small();
    // No arrow leads from top to itself; the equality test in MayInclude allows this before the
    // reach is looked up.
    EXPECT_TRUE(table.MayInclude("top", "top"));
    EXPECT_TRUE(table.MayInclude("top", "reader"));
    // Three arrows deep: top -> reader -> base -> core. This holds because FollowArrows merges a
    // target's finished reach into that of the layer pointing at it.
    EXPECT_TRUE(table.MayInclude("top", "core"));
    EXPECT_TRUE(table.MayInclude("ui-test", "base"));
    EXPECT_FALSE(table.MayInclude("reader", "top"));
    EXPECT_FALSE(table.MayInclude("core", "base"));
    // reader and ui both point at base and top points at both, but a shared neighbour gives
    // neither of them a way to the other.
    EXPECT_FALSE(table.MayInclude("reader", "ui"));
    // The side branch points at ui, and ui does not point back, so what top gets through ui leaves
    // ui-test out.
    EXPECT_FALSE(table.MayInclude("top", "ui-test"));
    // The layer itself is missing from its own reach, and base appears once although it is met
    // through both reader and ui.
    EXPECT_EQ(table.Reach("top"), (std::set<std::string>{"base", "core", "reader", "ui"}));
    // core has no arrow line; its empty reach comes from the entry that its layer line creates.
    EXPECT_TRUE(table.Reach("core").empty());
}

// The right to Qt does not travel along arrows in either direction: top has it because the qt line
// names it, not because it reaches ui, and core does not gain it by being reached from ui.
TEST(LayerTableTest, QtOnlyWhereListed) {
    const LayerTable table = Small();
    EXPECT_TRUE(table.MayIncludeQt("ui"));
    EXPECT_TRUE(table.MayIncludeQt("top"));
    EXPECT_FALSE(table.MayIncludeQt("reader"));
    EXPECT_FALSE(table.MayIncludeQt("core"));
}

// One broken table and the exact text it has to produce. Each table holds a single mistake, since
// the test accepts one error and no more.
struct BrokenRow {
    const char* name;
    const char* table;
    const char* error;  // the one error line expected
};

class BrokenTableTest : public testing::TestWithParam<BrokenRow> {};

TEST_P(BrokenTableTest, SaysWhatIsWrong) {
    std::vector<std::string> errors;
    LayerTable::Parse(GetParam().table, errors);
    // Stops the test when the count is off, as front() on an empty list is undefined. The count
    // also shows that one mistake does not set off further errors in the later checks of names and
    // cycles.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(), GetParam().error);
}

// The line numbers count from 1, and a line that cannot be read is quoted as written. "arrow a ->"
// has three words where an arrow needs four, so it gets the general message. In PathInTwoLayers
// the layer b still holds b/, so it stays declared. In ArrowsLeadBack the walk starts at a, the
// first name in map order, and by the time b and c come up they are finished, so the cycle is
// reported once.
INSTANTIATE_TEST_SUITE_P(
    Tables, BrokenTableTest,
    testing::Values(
        BrokenRow{"UnknownKeyword", "layer a a/\nlayers b b/\n",
                  "line 2: expected \"layer NAME PATH...\", \"arrow NAME -> NAME...\" or "
                  "\"qt NAME...\", not \"layers b b/\""},
        BrokenRow{"ArrowWithoutTargets", "layer a a/\narrow a ->\n",
                  "line 2: expected \"layer NAME PATH...\", \"arrow NAME -> NAME...\" or "
                  "\"qt NAME...\", not \"arrow a ->\""},
        BrokenRow{"ArrowToAnUndeclaredLayer", "layer a a/\narrow a -> b\n",
                  "line 2: no layer is called b"},
        BrokenRow{"QtForAnUndeclaredLayer", "layer a a/\nqt a c\n", "line 2: no layer is called c"},
        BrokenRow{"PathInTwoLayers", "layer a a/\nlayer b b/ a/\n",
                  "line 2: a/ is in both a and b"},
        BrokenRow{"ArrowsLeadBack",
                  "layer a a/\nlayer b b/\nlayer c c/\narrow a -> b\n"
                  "arrow b -> c\narrow c -> a\n",
                  "the arrows lead back: a -> b -> c -> a"}),
    test_support::RowName());

// The tree's own table keeps the arrows of the design: these rows fail when an edit of the table
// lets a layer reach what it must not.
LayerTable TreeTable() {
    // A table file that does not open gives the error "cannot be read" and an empty table, so the
    // message printed below tells that case from a mistake in the table's text.
    std::vector<std::string> errors;
    LayerTable table = LayerTable::Load(DUNMERE_LAYER_TABLE, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return table;
}

// Both ends are given as files and not as layer names, so a row also depends on which layer the
// table puts each file in. Splitting or renaming a layer leaves the rows usable as long as the
// files keep their paths.
struct ArrowRow {
    const char* name;
    const char* from;  // a file of the tree
    const char* to;    // a file it includes
    bool allowed;
};

class TreeArrowTest : public testing::TestWithParam<ArrowRow> {};

// Nothing is opened at these paths: LayerOf compares text alone, so the rows test the table and
// not the contents of the tree.
TEST_P(TreeArrowTest, Include) {
    const LayerTable table = TreeTable();
    const std::string from = table.LayerOf(GetParam().from);
    const std::string to = table.LayerOf(GetParam().to);
    // Without these two checks a file in no layer could settle a row by accident: two empty names
    // are equal and would count as allowed, and an empty name on one side alone would count as
    // refused.
    ASSERT_FALSE(from.empty());
    ASSERT_FALSE(to.empty());
    EXPECT_EQ(table.MayInclude(from, to), GetParam().allowed) << from << " -> " << to;
}

// A true row fails when an arrow is taken away, a false row when one is added, directly or through
// a layer in between. Some pairs are refused both ways, such as archive and encoding. The setup
// rows allow "platform/settings.h" but refuse "platform/device_path.h", which can hold only if the
// table puts these two files of one folder in different layers.
INSTANTIATE_TEST_SUITE_P(
    Design, TreeArrowTest,
    testing::Values(
        ArrowRow{"ShellToView", "shell/main_frame.cpp", "view/dunmere_unzip_view.h", true},
        ArrowRow{"ShellToPlatform", "shell/main_frame.cpp", "platform/device_path.h", true},
        ArrowRow{"ViewToWorkspace", "view/view_listing.cpp", "workspace/listing.h", true},
        ArrowRow{"WorkspaceToArchive", "workspace/listing.cpp", "archive/unzip_archive.h", true},
        ArrowRow{"WorkspaceToEncoding", "workspace/listing.cpp", "encoding/code_page_converter.h",
                 true},
        ArrowRow{"ArchiveToPlatform", "archive/dos_date.cpp", "platform/file_ops.h", true},
        ArrowRow{"ArchiveToWorkspace", "archive/dos_date.cpp", "workspace/ascii_text.h", false},
        ArrowRow{"ArchiveToEncoding", "archive/dos_date.cpp", "encoding/code_page_detection.h",
                 false},
        ArrowRow{"EncodingToArchive", "encoding/code_page_detection.cpp", "archive/dos_date.h",
                 false},
        ArrowRow{"WorkspaceToView", "workspace/listing.cpp", "view/registry_location.h", false},
        ArrowRow{"ArchiveToFramework", "archive/dos_date.cpp", "framework/command_ids.h", false},
        ArrowRow{"PlatformToArchive", "platform/file_ops.cpp", "archive/dos_date.h", false},
        ArrowRow{"FrameworkToView", "framework/wnd.cpp", "view/dunmere_unzip_view.h", false},
        ArrowRow{"FrameworkToWorkspace", "framework/wnd.cpp", "workspace/listing.h", false},
        ArrowRow{"ViewToShell", "view/view_commands.cpp", "shell/main_frame.h", false},
        ArrowRow{"ViewToScriptedHost", "view/view_commands.cpp",
                 "framework/testing/scripted_modal_host.h", false},
        ArrowRow{"SetupToDesktop", "setup/win_main.cpp", "platform/desktop/shell_execute.h", true},
        ArrowRow{"SetupToPlatformCore", "setup/win_main.cpp", "platform/settings.h", true},
        ArrowRow{"SetupToViewerHostServices", "setup/win_main.cpp", "platform/device_path.h",
                 false},
        ArrowRow{"SetupToFramework", "setup/win_main.cpp", "framework/wnd.h", false},
        ArrowRow{"RegistryToViewerHostServices", "platform/registry/hive_file.cpp",
                 "platform/device_path.h", false},
        ArrowRow{"PlatformCoreToPlatform", "platform/settings.cpp", "platform/device_path.h",
                 false},
        ArrowRow{"DriverToShell", "driver/program/program_state.cpp", "shell/main_frame.h", true},
        ArrowRow{"DriverProgramToDriverCore", "driver/program/program_commands.cpp",
                 "driver/core/script_arguments.h", true},
        ArrowRow{"DriverCoreToWorkspace", "driver/core/workspace_commands.cpp",
                 "workspace/find_nth.h", true},
        ArrowRow{"DriverCoreToShell", "driver/core/driver_main.cpp", "shell/main_frame.h", false},
        ArrowRow{"DriverCoreToFramework", "driver/core/driver_main.cpp", "framework/wnd.h", false},
        ArrowRow{"DriverCoreToDriverProgram", "driver/core/driver_main.cpp",
                 "driver/program/program_state.h", false},
        ArrowRow{"DriverMainToDriverProgram", "driver/main.cpp",
                 "driver/program/program_commands.h", true},
        ArrowRow{"FuzzToFramework", "fuzz/fuzz_archive_operations.cpp", "framework/wnd.h", false},
        ArrowRow{"TestSupportToArchive", "tests/support/zip_writer.cpp", "archive/dos_date.h",
                 false},
        ArrowRow{"ArchiveTestsToWorkspace", "tests/archive/reader_test.cpp", "workspace/listing.h",
                 false}),
    test_support::RowName());

// Names a file whose layer is looked up first, so the row follows the file if the table moves it
// to another layer.
struct QtLayerRow {
    const char* name;
    const char* file;
    bool qt;
};

class TreeQtTest : public testing::TestWithParam<QtLayerRow> {};

TEST_P(TreeQtTest, MayIncludeQt) {
    const LayerTable table = TreeTable();
    EXPECT_EQ(table.MayIncludeQt(table.LayerOf(GetParam().file)), GetParam().qt);
}

// The two driver rows differ, so driver/core/ and driver/program/ have to be in separate layers:
// one layer for both would make one of the rows fail. A true row needs its layer on a qt line, as
// reaching a Qt layer along the arrows is not enough.
INSTANTIATE_TEST_SUITE_P(
    Design, TreeQtTest,
    testing::Values(QtLayerRow{"Framework", "framework/wnd.cpp", true},
                    QtLayerRow{"View", "view/view_commands.cpp", true},
                    QtLayerRow{"Shell", "shell/main_frame.cpp", true},
                    QtLayerRow{"Platform", "platform/file_ops.cpp", false},
                    QtLayerRow{"Registry", "platform/registry/hive_file.cpp", false},
                    QtLayerRow{"Encoding", "encoding/code_page_detection.cpp", false},
                    QtLayerRow{"Archive", "archive/dos_date.cpp", false},
                    QtLayerRow{"Workspace", "workspace/listing.cpp", false},
                    QtLayerRow{"Setup", "setup/win_main.cpp", false},
                    QtLayerRow{"DriverCore", "driver/core/driver_main.cpp", false},
                    QtLayerRow{"DriverProgram", "driver/program/program_state.cpp", true},
                    QtLayerRow{"Fuzz", "fuzz/fuzz_archive_operations.cpp", false},
                    QtLayerRow{"TestSupport", "tests/support/zip_writer.cpp", false}),
    test_support::RowName());

}  // namespace
