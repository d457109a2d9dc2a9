// A full disk during ExtractAll, as a real short write: a child process runs the extraction
// under a file size limit, with SIGXFSZ ignored so that the write returns short instead of
// killing it. The child reports its result and boxes through a pipe. With one worker and with
// eight, no incomplete file ever stands under an entry's name.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "platform/text_utf.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"

namespace {

using archive_test::ArchiveSandbox;
using archive_test::FilesIn;

constexpr rlim_t kFileSizeLimit = 40000;

std::string Data(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>('a' + (i * 31 + i / 7) % 26);
    }
    return data;
}

// Runs in the child: extracts, then writes "result N" and one "caption|text" line per box.
[[noreturn]] void ExtractUnderLimit(ArchiveSandbox& sandbox, int out) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kFileSizeLimit, kFileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        _exit(3);
    }
    std::string report = "result " + std::to_string(sandbox.Archive().ExtractAll()) + "\n";
    for (const auto& box : sandbox.Messages()) {
        report += platform::Utf16ToUtf8(box.caption) + "|" + platform::Utf16ToUtf8(box.text) +
                  (box.icon == platform::MessageIcon::Error ? "|error" : "|other") + "\n";
    }
    const bool written =
        write(out, report.data(), report.size()) == static_cast<ssize_t>(report.size());
    _exit(written ? 0 : 4);
}

// Runs the extraction in a child under the limit and returns what it reported.
std::string ExtractInChild(ArchiveSandbox& sandbox) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        ExtractUnderLimit(sandbox, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    std::string report;
    char chunk[256];
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) {
        report.append(chunk, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    EXPECT_GE(child, 0);
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return report;
}

struct FullDiskCase {
    const char* name;
    std::size_t size;     // of the deflated entry that meets the limit
    const char* workers;  // DUNMERE_EXTRACT_WORKERS
};

using test_support::PrintTo;

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDisk, ShortWriteStopsExtractAllAndLeavesNoPartialFile) {
    const test_support::ScopedEnv pool("DUNMERE_EXTRACT_WORKERS", GetParam().workers);
    ArchiveSandbox sandbox;
    const std::string big = Data(GetParam().size);
    sandbox.WriteArchive({.entries = {{.name = "first.txt", .data = "first"},
                                      {.name = "big.bin", .data = big, .method = 8},
                                      {.name = "last.txt", .data = "last"}}});
    // A file the user had under the name stays as it was.
    test_support::WriteBytes(sandbox.OutputDir() / "last.txt", "the user's own");

    EXPECT_EQ(ExtractInChild(sandbox),
              "result 0\n"
              "r1ivuva|Error writing output file(s)|error\n"
              "Unzip|Unzip error|error\n");
    EXPECT_EQ(FilesIn(sandbox.OutputDir()),
              (std::map<std::string, std::string>{{"first.txt", "first"},
                                                  {"last.txt", "the user's own"}}));
    // Nothing else either, not even a hidden file.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& item :
         std::filesystem::directory_iterator(sandbox.OutputDir())) {
        ++entries;
    }
    EXPECT_EQ(entries, 2u);
}

// The smaller entry fits the output file's buffer, so the limit shows at the close; the larger is
// several times the buffer, so a write of a later step comes back short while the copy still runs.
INSTANTIATE_TEST_SUITE_P(
    Entries, FullDisk,
    ::testing::Values(FullDiskCase{"SmallerThanTheOutputBufferOneWorker", 100000, "1"},
                      FullDiskCase{"SmallerThanTheOutputBufferEightWorkers", 100000, "8"},
                      FullDiskCase{"LargerThanTheOutputBufferOneWorker", 1000000, "1"},
                      FullDiskCase{"LargerThanTheOutputBufferEightWorkers", 1000000, "8"}),
    test_support::RowName());

}  // namespace
