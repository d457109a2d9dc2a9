/*
 * Tests platform::MappedFile against real files: a test writes a file into a temporary folder,
 * opens it by its device path and compares the mapped bytes with what it wrote. The fixture
 * supplies the folder, the device settings and a helper that copies a mapping into a string. The
 * cases cover sizes around page boundaries, the terminated variant, targets that give no mapping,
 * lookup in another letter case, moves, and removal of the name while the file is mapped.
 */
#include "platform/mapped_file.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "platform/device_path.h"
#include "tests/platform/isolated_device.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::MappedFile;
using platform_test::IsolatedDevice;
using test_support::TempDir;

class MappedFileTest : public testing::Test {
  protected:
    std::u16string Device(std::string_view name) const { return m_dir.DevicePath(name); }
    // Copies exactly Bytes().size() bytes, so it needs no terminator and keeps any NUL in the
    // content.
    static std::string Content(const MappedFile& file) {
        const auto bytes = file.Bytes();
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    TempDir m_dir;
    TempDir m_documents;
    // Initialised from m_documents, so it must stay declared after it. Destruction runs in
    // reverse, so the settings end before the folders do.
    IsolatedDevice m_device{m_documents.Path()};
};

// A text without a NUL that fills whole pages: the view must end exactly at the file's end.
TEST_F(MappedFileTest, FileOfWholePagesMapsExactly) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::string text;
    // The letters repeat every 26 bytes, which divides no power-of-two page size, so the two pages
    // differ. With 4096-byte pages the second starts at 4096 % 26 = 14, the letter 'o', and a
    // first page mapped twice would show.
    for (std::size_t i = 0; text.size() < 2 * page; ++i) {
        text.push_back(static_cast<char>('a' + i % 26));
    }
    m_dir.WriteFile("pages.txt", text);
    auto file = MappedFile::Open(Device("pages.txt"));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->Bytes().size(), 2 * page);
    EXPECT_EQ(Content(*file), text);
}

// The terminated mapping: the same bytes, then a NUL that is not part of them, whether the
// file ends inside a page or exactly on a page boundary (where the NUL is a page of its own).
class TerminatedMappingTest : public MappedFileTest, public testing::WithParamInterface<int> {};

TEST_P(TerminatedMappingTest, HasANulAfterTheBytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // With 4096-byte pages the sizes are 8191, 8192 and 8193. The fill byte is not zero, so a zero
    // found at index size cannot be content.
    const std::size_t size = 2 * page + static_cast<std::size_t>(GetParam());
    m_dir.WriteFile("text.txt", std::string(size, '\xB0'));
    auto file = MappedFile::OpenTerminated(Device("text.txt"));
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->Bytes().size(), size);
    EXPECT_EQ(Content(*file), std::string(size, '\xB0'));
    // Reads one byte past Bytes(), which only a mapping from OpenTerminated allows.
    EXPECT_EQ(file->Bytes().data()[size], 0);
    // Moved, the mapping keeps its terminator and is released once.
    MappedFile moved = std::move(*file);
    EXPECT_EQ(moved.Bytes().data()[size], 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, TerminatedMappingTest, testing::Values(-1, 0, 1),
                         [](const auto& info) {
                             return info.param < 0    ? std::string("OneShortOfAPage")
                                    : info.param == 0 ? std::string("OnAPageBoundary")
                                                      : std::string("OnePastAPage");
                         });

// An empty file gives no mapping here either, rather than one that holds just the NUL.
TEST_F(MappedFileTest, TerminatedMappingRefusesWhatOpenRefuses) {
    m_dir.WriteFile("empty.txt", "");
    EXPECT_FALSE(MappedFile::OpenTerminated(Device("empty.txt")).has_value());
    EXPECT_FALSE(MappedFile::OpenTerminated(Device("absent.txt")).has_value());
}

TEST_F(MappedFileTest, NameInOtherCaseIsFound) {
    m_dir.WriteFile("Data.bin", "abc");
    auto file = MappedFile::Open(Device("DATA.BIN"));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(Content(*file), "abc");
}

struct UnmappableCase {
    const char* name;
    const char* target;
};

using test_support::PrintTo;

class UnmappableTest : public MappedFileTest, public testing::WithParamInterface<UnmappableCase> {};

// The same setup serves each row; absent.txt is deliberately never created.
TEST_P(UnmappableTest, GivesNone) {
    m_dir.WriteFile("empty.txt", "");
    m_dir.MakeDir("folder");
    EXPECT_FALSE(MappedFile::Open(Device(GetParam().target)).has_value());
}

INSTANTIATE_TEST_SUITE_P(Table, UnmappableTest,
                         testing::Values(UnmappableCase{"EmptyFile", "empty.txt"},
                                         UnmappableCase{"Missing", "absent.txt"},
                                         UnmappableCase{"Directory", "folder"}),
                         test_support::RowName());

TEST_F(MappedFileTest, MovingHandsTheMappingOver) {
    m_dir.WriteFile("one.txt", "first");
    m_dir.WriteFile("two.txt", "second");
    auto one = MappedFile::Open(Device("one.txt"));
    auto two = MappedFile::Open(Device("two.txt"));
    ASSERT_TRUE(one.has_value());
    ASSERT_TRUE(two.has_value());
    MappedFile moved = std::move(*one);
    // A moved-from mapping must report no bytes, not a view of memory that now belongs to another
    // object.
    EXPECT_TRUE(one->Bytes().empty());
    EXPECT_EQ(Content(moved), "first");
    moved = std::move(*two);  // the first mapping is released here
    EXPECT_TRUE(two->Bytes().empty());
    EXPECT_EQ(Content(moved), "second");
}

TEST_F(MappedFileTest, MappingOutlivesTheFilesName) {
    m_dir.WriteFile("gone.txt", "still here");
    auto file = MappedFile::Open(Device("gone.txt"));
    ASSERT_TRUE(file.has_value());
    // POSIX keeps the data of an unlinked file for as long as it is mapped.
    ASSERT_EQ(unlink((m_dir / "gone.txt").c_str()), 0);
    EXPECT_EQ(Content(*file), "still here");
}

}  // namespace
