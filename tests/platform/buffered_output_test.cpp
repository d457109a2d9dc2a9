// Output files with a buffer, as stdio's fwrite keeps one: bytes are held until the buffer is
// full or the file closes, and a failure to write them out (here a file size limit, which makes
// write() return short the way a full disk does) shortens a later Write or fails the Close.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/byte_file_output.h"
#include "platform/device_path.h"
#include "platform/text_utf.h"
#include "tests/platform/isolated_device.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::ByteFileOutput;
using platform_test::IsolatedDevice;
using test_support::ReadBytes;
using test_support::TempDir;

// Limits the size of files this process writes while it lives; SIGXFSZ is ignored meanwhile, so
// a write past the limit returns short instead of ending the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_previousAction);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        m_applied = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        sigaction(SIGXFSZ, &m_previousAction, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Applied() const { return m_applied; }

  private:
    struct sigaction m_previousAction {};
    rlimit m_previous{};
    bool m_applied = false;
};

class BufferedOutputTest : public testing::Test {
  protected:
    std::string PathBytes(std::string_view name) const {
        return platform::Utf16ToUtf8(m_dir.DevicePath()) + "\\" + std::string(name);
    }
    off_t SizeOnDisk(std::string_view name) const {
        struct stat st {};
        return stat((m_dir / name).c_str(), &st) == 0 ? st.st_size : -1;
    }

    TempDir m_dir;
    TempDir m_documents;
    IsolatedDevice m_device{m_documents.Path()};
};

// A sequence of writes under a file size limit: what each Write returns, what Close returns and
// how many bytes the file holds afterwards.
struct LimitCase {
    const char* name;
    std::size_t bufferSize;
    rlim_t limit;
    std::vector<std::size_t> writes;
    std::vector<std::size_t> returned;
    bool closes;
    std::size_t fileSize;
};

using test_support::PrintTo;

class BufferedOutputLimitTest : public BufferedOutputTest,
                                public testing::WithParamInterface<LimitCase> {};

TEST_P(BufferedOutputLimitTest, ShowsAFailedWriteOutWhereFwriteWould) {
    const auto& row = GetParam();
    ByteFileOutput output;
    auto file = output.Create(PathBytes("out.bin").c_str(), row.bufferSize);
    ASSERT_TRUE(file.has_value());
    std::string data;
    std::vector<std::size_t> returned;
    bool closed = false;
    {
        FileSizeLimit limit(row.limit);
        ASSERT_TRUE(limit.Applied());
        for (const std::size_t size : row.writes) {
            const std::string piece(size, static_cast<char>('a' + data.size() % 26));
            data += piece;
            returned.push_back(file->Write(piece.data(), piece.size()));
        }
        closed = file->Close();
    }
    EXPECT_EQ(returned, row.returned);
    EXPECT_EQ(closed, row.closes);
    const std::string written = ReadBytes(m_dir / "out.bin");
    EXPECT_EQ(written.size(), row.fileSize);
    EXPECT_EQ(written, data.substr(0, written.size())) << "the file holds a prefix of the data";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BufferedOutputLimitTest,
    testing::Values(
        LimitCase{"WithinTheLimit", 64, 1000, {30, 30, 30}, {30, 30, 30}, true, 90},
        LimitCase{"FailedFinalWriteOutFailsTheClose", 4096, 40, {100, 100}, {100, 100}, false, 40},
        LimitCase{"FailedWriteOutShortensTheWriteThatNeedsRoom",
                  256,
                  40,
                  {200, 200, 10},
                  {200, 56, 0},
                  false,
                  40},
        LimitCase{
            "PieceAsLargeAsTheBufferGoesStraightToTheFile", 64, 40, {100, 10}, {40, 0}, false, 40},
        LimitCase{"UnbufferedWritesAtOnce", 0, 40, {100, 100}, {40, 0}, true, 40}),
    test_support::RowName());

TEST_F(BufferedOutputTest, HoldsBytesUntilTheBufferIsFull) {
    ByteFileOutput output;
    auto file = output.Create(PathBytes("held.bin").c_str(), 100);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->Write("0123456789", 10), 10u);
    EXPECT_EQ(SizeOnDisk("held.bin"), 0) << "held in the buffer";
    const std::string rest(95, 'x');
    EXPECT_EQ(file->Write(rest.data(), rest.size()), rest.size());
    EXPECT_EQ(SizeOnDisk("held.bin"), 100) << "the full buffer was written out";
    EXPECT_TRUE(file->Close());
    EXPECT_EQ(ReadBytes(m_dir / "held.bin"), "0123456789" + rest);
}

TEST_F(BufferedOutputTest, MovingAndDestroyingKeepTheHeldBytes) {
    ByteFileOutput output;
    {
        auto file = output.Create(PathBytes("moved.bin").c_str(), 4096);
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->Write("abc", 3), 3u);
        platform::OutputFile moved = std::move(*file);
        EXPECT_EQ(file->Write("x", 1), 0u) << "the moved-from file takes nothing";
        EXPECT_FALSE(file->Close());
        EXPECT_EQ(moved.Write("def", 3), 3u);
    }
    EXPECT_EQ(ReadBytes(m_dir / "moved.bin"), "abcdef");

    auto first = output.Create(PathBytes("first.bin").c_str(), 4096);
    auto second = output.Create(PathBytes("second.bin").c_str(), 4096);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Write("one", 3), 3u);
    EXPECT_EQ(second->Write("two", 3), 3u);
    *first = std::move(*second);
    EXPECT_EQ(ReadBytes(m_dir / "first.bin"), "one") << "replacing a file closes it first";
    EXPECT_TRUE(first->Close());
    EXPECT_EQ(ReadBytes(m_dir / "second.bin"), "two");
}

// Rewinding after a failed write-out: what was held and the failure are gone, the file is cut
// and filled again from its start.
TEST_F(BufferedOutputTest, RewindStartsTheFileAgain) {
    ByteFileOutput output;
    auto file = output.Create(PathBytes("again.bin").c_str(), 64);
    ASSERT_TRUE(file.has_value());
    {
        FileSizeLimit limit(40);
        ASSERT_TRUE(limit.Applied());
        const std::string tooMuch(100, 'x');
        EXPECT_EQ(file->Write(tooMuch.data(), tooMuch.size()), 40u);
        EXPECT_FALSE(file->Flush());
    }
    EXPECT_EQ(SizeOnDisk("again.bin"), 40);
    ASSERT_TRUE(file->Rewind());
    EXPECT_EQ(SizeOnDisk("again.bin"), 0);
    EXPECT_EQ(file->Write("fresh", 5), 5u);
    EXPECT_TRUE(file->Flush());
    EXPECT_EQ(file->Write("!", 1), 1u);
    EXPECT_TRUE(file->Close());
    EXPECT_EQ(ReadBytes(m_dir / "again.bin"), "fresh!");
    EXPECT_FALSE(file->Rewind()) << "a closed file cannot be rewound";
}

}  // namespace
