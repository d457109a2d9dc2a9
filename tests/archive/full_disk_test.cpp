// A full disk during ExtractAll, as a real short write: a child process runs the extraction
// under a file size limit, with SIGXFSZ ignored so that the write returns short instead of
// killing it. The child reports its result and boxes through a pipe.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "platform/text_utf.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/row_name.h"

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
    std::size_t size;  // of the deflated entry that meets the limit
};

using test_support::PrintTo;

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDisk, ShortWriteStopsExtractAllAndKeepsThePartialFile) {
    ArchiveSandbox sandbox;
    const std::string big = Data(GetParam().size);
    sandbox.WriteArchive({.entries = {{.name = "first.txt", .data = "first"},
                                      {.name = "big.bin", .data = big, .method = 8},
                                      {.name = "last.txt", .data = "last"}}});

    EXPECT_EQ(ExtractInChild(sandbox),
              "result 0\n"
              "r1ivuva|Error writing output file(s)|error\n"
              "Unzip|Unzip error|error\n");
    const auto files = FilesIn(sandbox.OutputDir());
    EXPECT_EQ(files.size(), 2u) << "last.txt must not be tried";
    EXPECT_EQ(files.at("first.txt"), "first");
    const std::string& partial = files.at("big.bin");
    EXPECT_EQ(partial.size(), kFileSizeLimit);
    EXPECT_EQ(partial, big.substr(0, partial.size()));
}

// The smaller entry fits the output file's buffer, so the limit shows at the close; the larger is
// several times the buffer, so a write of a later step comes back short while the copy still runs.
INSTANTIATE_TEST_SUITE_P(Entries, FullDisk,
                         ::testing::Values(FullDiskCase{"SmallerThanTheOutputBuffer", 100000},
                                           FullDiskCase{"LargerThanTheOutputBuffer", 1000000}),
                         test_support::RowName());

}  // namespace
