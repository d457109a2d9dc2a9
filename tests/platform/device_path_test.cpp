/*
 * Translates between device paths, written with backslashes in UTF-16, and host paths, which are
 * plain bytes. The first tables run against one fixed namespace of made-up folders and need no
 * real files; they cover each direction alone and then the round trip. A final group works on real
 * temporary folders, because there the spelling of a path is looked up in the file system.
 */
#include "platform/device_path.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>

#include "platform/text_utf.h"
#include "tests/platform/isolated_device.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::DeviceNamespace;

// Documents in the home folder, one card mounted as removable media and one card whose folder
// lies inside the documents folder, so that the longest prefix must decide.
DeviceNamespace Fixture() {
    // Two of the folders end in a slash on purpose: the expected paths show that it is dropped,
    // with no doubled separator when a child is appended.
    return DeviceNamespace("/home/u/Documents/", {{u"Storage Card", "/media/u/SD"},
                                                  {u"Deep", "/home/u/Documents/deep/"}});
}

struct DeviceToHostCase {
    const char* name;
    std::u16string device;
    std::string host;
};

using test_support::PrintTo;

class HostPathTest : public testing::TestWithParam<DeviceToHostCase> {};

// Builds a new namespace for the row, so rows cannot influence one another.
TEST_P(HostPathTest, Maps) {
    EXPECT_EQ(Fixture().HostPath(GetParam().device), GetParam().host);
}

// Dot-dot is resolved on the device path before overlays are applied: \My Documents\..\etc gives
// /etc, not /home/u/etc. A unit of 0xDC00 plus a byte stands for that raw byte, so 0xDCE9 becomes
// E9 and 0xDC5C becomes a backslash inside a name. That literal is split in two because the b
// would otherwise be read as another hex digit. The NUL row passes the length 4, since without it
// the string would already end before the NUL and the row would prove nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, HostPathTest,
    testing::Values(
        DeviceToHostCase{"Root", u"\\", "/"}, DeviceToHostCase{"Empty", u"", "/"},
        DeviceToHostCase{"Plain", u"\\Program Files\\Tools\\viewer.exe",
                         "/Program Files/Tools/viewer.exe"},
        DeviceToHostCase{"RelativeIsFromRoot", u"Temp\\a.txt", "/Temp/a.txt"},
        DeviceToHostCase{"MyDocuments", u"\\My Documents", "/home/u/Documents"},
        DeviceToHostCase{"MyDocumentsChild", u"\\My Documents\\x\\y.txt",
                         "/home/u/Documents/x/y.txt"},
        DeviceToHostCase{"MyDocumentsOtherCase", u"\\MY DOCUMENTS\\a", "/home/u/Documents/a"},
        DeviceToHostCase{"OverlayNameOnlyCountsInRoot", u"\\tmp\\My Documents",
                         "/tmp/My Documents"},
        DeviceToHostCase{"Card", u"\\Storage Card\\My Documents\\a.txt",
                         "/media/u/SD/My Documents/a.txt"},
        DeviceToHostCase{"CardOtherCase", u"\\storage card", "/media/u/SD"},
        DeviceToHostCase{"CardInsideDocuments", u"\\Deep\\z", "/home/u/Documents/deep/z"},
        DeviceToHostCase{"DotDotLeavesOverlay", u"\\My Documents\\..\\etc", "/etc"},
        DeviceToHostCase{"DotDotStopsAtRoot", u"\\..\\..\\etc\\.\\passwd", "/etc/passwd"},
        DeviceToHostCase{"RepeatedSeparators", u"\\\\a\\\\\\b\\", "/a/b"},
        DeviceToHostCase{"ForwardSlashSeparates", u"\\a/b", "/a/b"},
        DeviceToHostCase{"EscapedByte", std::u16string(u"\\a\xDCE9"), "/a\xE9"},
        DeviceToHostCase{"EscapedBackslash",
                         std::u16string(u"\\a\xDC5C"
                                        u"b"),
                         "/a\\b"},
        DeviceToHostCase{"Chinese", u"\\\u4E2D\u6587", "/\xE4\xB8\xAD\xE6\x96\x87"},
        DeviceToHostCase{"StopsAtNul", std::u16string(u"\\a\0b", 4), "/a"}),
    test_support::RowName());

struct HostToDeviceCase {
    const char* name;
    std::string host;
    std::u16string device;
};

class DevicePathTest : public testing::TestWithParam<HostToDeviceCase> {};

TEST_P(DevicePathTest, Maps) {
    EXPECT_EQ(Fixture().DevicePath(GetParam().host), GetParam().device);
}

// /home/u/Documents/deep/z lies under two overlays, and the longer one gives \Deep\z instead of
// \My Documents\deep\z. A prefix must end at a component boundary, so DocumentsX is no match.
// Bytes that are not UTF-8 are escaped one at a time, D6 D0 becoming 0xDCD6 0xDCD0, and a
// backslash in a host name is escaped too so that it is not taken for a separator.
INSTANTIATE_TEST_SUITE_P(
    Table, DevicePathTest,
    testing::Values(
        HostToDeviceCase{"Root", "/", u"\\"},
        HostToDeviceCase{"Plain", "/usr/share/x", u"\\usr\\share\\x"},
        HostToDeviceCase{"MyDocuments", "/home/u/Documents", u"\\My Documents"},
        HostToDeviceCase{"MyDocumentsChild", "/home/u/Documents/a/b", u"\\My Documents\\a\\b"},
        HostToDeviceCase{"LongestPrefixWins", "/home/u/Documents/deep/z", u"\\Deep\\z"},
        HostToDeviceCase{"WholeComponentsOnly", "/home/u/DocumentsX/a",
                         u"\\home\\u\\DocumentsX\\a"},
        HostToDeviceCase{"Card", "/media/u/SD/x", u"\\Storage Card\\x"},
        HostToDeviceCase{"TrailingSlash", "/media/u/SD/", u"\\Storage Card"},
        HostToDeviceCase{"DotDot", "/home/u/Documents/../x", u"\\home\\u\\x"},
        HostToDeviceCase{"InvalidUtf8", "/tmp/\xD6\xD0", std::u16string(u"\\tmp\\\xDCD6\xDCD0")},
        HostToDeviceCase{"HostBackslash", "/tmp/a\\b",
                         std::u16string(u"\\tmp\\a\xDC5C"
                                        u"b")}),
    test_support::RowName());

// Any normalised host path that no overlay hides comes back unchanged from its device path.
struct RoundTripCase {
    const char* name;
    std::string host;
};

class HostRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

// Both conversions use the same namespace object, so a difference can come only from the mapping.
TEST_P(HostRoundTripTest, ComesBack) {
    const DeviceNamespace ns = Fixture();
    EXPECT_EQ(ns.HostPath(ns.DevicePath(GetParam().host)), GetParam().host);
}

// Names in older encodings are the hard cases. In A5 5C the second byte equals a backslash; it
// travels as 0xDC5C and comes back as 5C, where an unescaped one would split the name into two
// components.
INSTANTIATE_TEST_SUITE_P(Table, HostRoundTripTest,
                         testing::Values(RoundTripCase{"Root", "/"},
                                         RoundTripCase{"GbkName", "/tmp/\xD6\xD0\xCE\xC4.txt"},
                                         RoundTripCase{"InvalidInDocuments",
                                                       "/home/u/Documents/\xFF\xFE"},
                                         RoundTripCase{"BackslashOnCard", "/media/u/SD/a\\b"},
                                         RoundTripCase{"Utf8", "/tmp/\xE4\xB8\xAD\xE6\x96\x87"},
                                         RoundTripCase{"DeepCard", "/home/u/Documents/deep/\x80"},
                                         RoundTripCase{"Big5With5C", "/tmp/\xA5\x5C\xA5\x5C"}),
                         test_support::RowName());

TEST(DevicePathTest, RelativeHostPathIsTakenFromTheWorkingDirectory) {
    // There are no cards, and the documents folder lies well away from the working directory, so
    // this checks just how the relative path is completed. The test does not create some/file.
    const DeviceNamespace ns("/nowhere/docs", {});
    EXPECT_EQ(ns.HostPath(ns.DevicePath("some/file")),
              (std::filesystem::current_path() / "some/file").string());
}

// A typed path in any letter case names the entry the file system holds, and is spelled as it
// is; one that names nothing stays as typed.
struct ExistingCase {
    const char* name;
    const char* typed;     // below the test folder, '\' separated
    const char* existing;  // what it becomes, below the test folder
};

class ExistingDevicePathTest : public testing::TestWithParam<ExistingCase> {
  protected:
    test_support::TempDir m_dir;
    test_support::TempDir m_documents;
    // Must stay below m_documents: members are built in declaration order, and this one takes that
    // folder's path.
    platform_test::IsolatedDevice m_device{m_documents.Path()};
};

TEST_P(ExistingDevicePathTest, IsSpelledAsTheFileSystemHoldsIt) {
    // One file goes into an ordinary folder and one into the documents folder, so that lookups
    // through an overlay are covered as well.
    m_dir.WriteFile("Sub/a3.zip", "x");
    m_documents.WriteFile("Doc.zip", "x");
    // Applied to both the typed and the expected text. Sub\a3.zip is placed under the test
    // folder's device path, while text with a leading backslash is used as it stands, which is how
    // a row can reach \My Documents.
    const auto below = [&](std::string_view relative) {
        if (relative.starts_with("\\")) {  // a device path of its own
            return platform::Utf8ToUtf16(relative);
        }
        return m_dir.DevicePath() + u"\\" + platform::Utf8ToUtf16(relative);
    };
    EXPECT_EQ(platform::ExistingDevicePath(below(GetParam().typed)), below(GetParam().existing));
}

// In the last row the folder Sub does exist, but as a4.zip does not, the result keeps the typed
// SUB. The spelling is corrected for the complete path or not at all.
INSTANTIATE_TEST_SUITE_P(
    Table, ExistingDevicePathTest,
    testing::Values(ExistingCase{"AsWritten", "Sub\\a3.zip", "Sub\\a3.zip"},
                    ExistingCase{"FileInAnotherCase", "Sub\\A3.ZIP", "Sub\\a3.zip"},
                    ExistingCase{"FolderInAnotherCase", "SUB\\a3.Zip", "Sub\\a3.zip"},
                    ExistingCase{"OverlayInAnotherCase", "\\MY DOCUMENTS\\doc.ZIP",
                                 "\\My Documents\\Doc.zip"},
                    ExistingCase{"NothingMatches", "SUB\\a4.zip", "SUB\\a4.zip"}),
    test_support::RowName());

}  // namespace
