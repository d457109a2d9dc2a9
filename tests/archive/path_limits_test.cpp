// The 260-unit buffers: an output path that does not fit is a file that cannot be created, an
// output directory of more than 259 bytes can never be written into, and an archive path of
// more than 259 characters never opens, not even the file that its first 259 name.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/device_path.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"

namespace {

using archive_test::ArchiveSandbox;
using archive_test::AsciiBytes;
using archive_test::Box;
using archive_test::FilesIn;
using archive_test::kOpeningOutput;
using archive_test::kUnzipError;
using test_support::RecordedMessage;

std::size_t DeviceLength(const std::filesystem::path& host) {
    return platform::DevicePathFromHost(host.string()).size();
}

// A directory under `parent` whose device path is exactly `length` characters, made of nested
// folders so that no component exceeds the host's limit.
std::filesystem::path DirectoryOfLength(const std::filesystem::path& parent, std::size_t length) {
    std::filesystem::path dir = parent;
    for (;;) {
        const std::size_t have = DeviceLength(dir);
        if (have >= length) {
            break;
        }
        // Each folder adds a separator and its name; never leave a single character over.
        const std::size_t remaining = length - have;
        std::size_t name = remaining - 1;
        if (name > 200) {
            name = std::min<std::size_t>(200, remaining - 3);
        }
        if (name == 0) {
            throw std::logic_error("DirectoryOfLength: one character left over");
        }
        dir /= std::string(name, 'p');
    }
    std::filesystem::create_directories(dir);
    return dir;
}

struct OutputLengthRow {
    const char* name;
    std::size_t directoryLength;
    bool fits;  // directory + '\' + "a.txt" + terminator within 260 bytes
};

using test_support::PrintTo;

class OutputPathLengthTest : public testing::TestWithParam<OutputLengthRow> {};

TEST_P(OutputPathLengthTest, ExtractAllAndPlaceholders) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {{.name = "docs/a.txt", .data = "a"}}});
    const std::filesystem::path dir =
        DirectoryOfLength(sandbox.Root().Path() / "o", GetParam().directoryLength);
    ASSERT_EQ(DeviceLength(dir), GetParam().directoryLength);
    sandbox.SetOutputDir(dir);

    const int extracted = sandbox.Archive().ExtractAll();
    const int placeholders = sandbox.Archive().CreatePlaceholders();
    if (GetParam().fits) {
        EXPECT_EQ(extracted, 1);
        EXPECT_EQ(placeholders, 1);
        EXPECT_EQ(sandbox.Messages(), std::vector<RecordedMessage>{});
        EXPECT_EQ(FilesIn(dir), (std::map<std::string, std::string>{{"a.txt", ""}}));
    } else {
        EXPECT_EQ(extracted, 0);
        EXPECT_EQ(placeholders, 0);
        EXPECT_EQ(sandbox.Messages(),
                  (std::vector{kOpeningOutput, kUnzipError, kOpeningOutput, kUnzipError}));
        EXPECT_EQ(FilesIn(dir), (std::map<std::string, std::string>{}));
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, OutputPathLengthTest,
                         testing::Values(OutputLengthRow{"FitsExactly", 253, true},
                                         OutputLengthRow{"OneByteTooLong", 254, false},
                                         OutputLengthRow{"FarTooLong", 259, false}),
                         test_support::RowName());

TEST(OutputPathLength, RequestLongerThanTheBufferIsNotCreated) {
    ArchiveSandbox sandbox;
    const std::string longName = std::string(300, 'q') + ".txt";
    sandbox.WriteArchive({.entries = {{.name = "docs\\" + longName, .data = "q"}}});
    // The entry's own name is cut to 259 bytes, but the request keeps all of its bytes, so the
    // two do not match and nothing is written.
    EXPECT_EQ(sandbox.Archive().ExtractEntry(longName.c_str()), 0);
    EXPECT_EQ(sandbox.Messages(), std::vector{Box(u"Request a file error", u"Unzip")});
}

TEST(OutputDirLength, CutDirectoryIsNeverWrittenInto) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {{.name = "a.txt", .data = "a"}, {.name = "b", .data = "b"}}});
    const std::filesystem::path longDir = DirectoryOfLength(sandbox.Root().Path() / "l", 300);
    const std::string bytes = AsciiBytes(platform::DevicePathFromHost(longDir.string()));
    // The directory that the first 259 bytes name exists too, and must stay empty.
    const std::filesystem::path cutDir =
        platform::HostPathFromDevice(std::u16string(bytes.begin(), bytes.begin() + 259));
    std::filesystem::create_directories(cutDir);

    sandbox.Archive().SetOutputDir(bytes.c_str());
    EXPECT_EQ(sandbox.Archive().ExtractAll(), 0);
    EXPECT_EQ(sandbox.Archive().ExtractEntry("b"), 0);
    EXPECT_EQ(sandbox.Messages(), (std::vector{kOpeningOutput, kUnzipError, kOpeningOutput,
                                               Box(u"Request a file error", u"Unzip")}));
    EXPECT_EQ(FilesIn(longDir), (std::map<std::string, std::string>{}));
    EXPECT_EQ(FilesIn(cutDir), (std::map<std::string, std::string>{}));
}

struct ArchivePathRow {
    const char* name;
    std::size_t length;
    bool opens;
};

class ArchivePathLengthTest : public testing::TestWithParam<ArchivePathRow> {};

TEST_P(ArchivePathLengthTest, SetPath) {
    ArchiveSandbox sandbox;
    const std::filesystem::path dir =
        DirectoryOfLength(sandbox.Root().Path() / "z", GetParam().length - 6);
    const std::filesystem::path archivePath = dir / "a.zip";
    const std::u16string device = platform::DevicePathFromHost(archivePath.string());
    ASSERT_EQ(device.size(), GetParam().length);
    test_support::WriteBytes(archivePath,
                             test_support::BuildZip({.entries = {{.name = "x", .data = "x"}}}));
    // A readable archive where the first 259 characters lead, in case they are ever used.
    if (device.size() > 259) {
        test_support::WriteBytes(platform::HostPathFromDevice(device.substr(0, 259)),
                                 test_support::BuildZip({.entries = {{.name = "x", .data = "x"}}}));
    }

    sandbox.Archive().SetPath(device.c_str());
    unz_global_info info{};
    EXPECT_EQ(sandbox.Archive().GetGlobalInfo(&info), GetParam().opens ? 1 : 0);
    if (GetParam().opens) {
        EXPECT_EQ(sandbox.Messages(), std::vector<RecordedMessage>{});
    } else {
        EXPECT_EQ(sandbox.Messages(), std::vector{Box(u"Error opening ZIP file", u"Unzip")});
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, ArchivePathLengthTest,
                         testing::Values(ArchivePathRow{"Fits", 259, true},
                                         ArchivePathRow{"OneTooLong", 260, false},
                                         ArchivePathRow{"FarTooLong", 300, false}),
                         test_support::RowName());

}  // namespace
