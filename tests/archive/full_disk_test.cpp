// A full disk during ExtractAll, as a real short write: a child process runs the extraction
// under a file size limit, with SIGXFSZ ignored so that the write returns short instead of
// killing it. The child reports its result and boxes through a pipe.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/text_utf.h"
#include "tests/archive/archive_test_helpers.h"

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

TEST(FullDisk, ShortWriteStopsExtractAllAndKeepsThePartialFile) {
    ArchiveSandbox sandbox;
    const std::string big = Data(100000);
    sandbox.WriteArchive({.entries = {{.name = "first.txt", .data = "first"},
                                      {.name = "big.bin", .data = big, .method = 8},
                                      {.name = "last.txt", .data = "last"}}});
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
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
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
    ASSERT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(report,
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

// An entry several times the output file's buffer: the limit is met while the copy still runs,
// so a write of a later step comes back short, not only the close.
TEST(FullDisk, ShortWriteOfAnEntryLargerThanTheOutputBuffer) {
    ArchiveSandbox sandbox;
    const std::string huge = Data(1000000);
    sandbox.WriteArchive({.entries = {{.name = "first.txt", .data = "first"},
                                      {.name = "huge.bin", .data = huge, .method = 8},
                                      {.name = "last.txt", .data = "last"}}});
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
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
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
    ASSERT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(report,
              "result 0\n"
              "r1ivuva|Error writing output file(s)|error\n"
              "Unzip|Unzip error|error\n");
    const auto files = FilesIn(sandbox.OutputDir());
    EXPECT_EQ(files.size(), 2u) << "last.txt must not be tried";
    const std::string& partial = files.at("huge.bin");
    EXPECT_EQ(partial.size(), kFileSizeLimit);
    EXPECT_EQ(partial, huge.substr(0, partial.size()));
}

}  // namespace
