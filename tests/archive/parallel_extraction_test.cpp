// Extract all and Extract of several names with a pool of workers: files appear in the archive's
// order, each only whole, so after a failure nothing of a later entry is seen (no file and no
// hidden remains); the later of two entries with one output name wins under the first name's
// spelling; damaged data is written as minizip gives it; every box comes from the calling thread
// in the order the entries come. Each row runs with one worker and with four, and the archives
// hold more entries than the pool keeps in flight.

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "archive/progress_observer.h"
#include "platform/message_box.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"

namespace {

using archive_test::ArchiveSandbox;
using archive_test::Box;
using archive_test::FilesIn;
using archive_test::kOpenEntry;
using archive_test::kOpeningOutput;
using archive_test::kOpeningZipForEntry;
using archive_test::kReadingZip;
using archive_test::kRequestError;
using archive_test::kUnzipError;
using test_support::DeflateDamage;
using test_support::RecordedMessage;
using test_support::ScopedEnv;
using test_support::ZipEntry;

// Text that deflates, different for every seed.
std::string Text(std::size_t size, unsigned seed) {
    // The text depends on nothing but size and seed, so a test can call this again for the
    // expected content instead of keeping the first copy. Pieces are appended until the length is
    // reached, and the last one is then cut: seed 1 starts with "104729 words of entry 1, ". The
    // changing number in front of each piece makes a part missing, repeated or taken from another
    // entry show in a comparison. A size of 0 gives an empty string.
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += std::to_string(i * 7919 + seed * 104729) + " words of entry " +
                std::to_string(seed) + ", ";
    }
    text.resize(size);
    return text;
}

// Method 8 is deflate. The data given here stays the undamaged text even when damage is asked for,
// so a row can still compare lengths with it.
ZipEntry Deflated(std::string name, std::string data, DeflateDamage damage = DeflateDamage::None) {
    return {.name = std::move(name), .data = std::move(data), .method = 8, .damage = damage};
}

// `count` deflated entries named `prefix` and a number, of a few dozen KiB each.
std::vector<ZipEntry> Many(const std::string& prefix, int count) {
    std::vector<ZipEntry> entries;
    // The index is also the seed and sets the size: a100.txt has 20000 bytes, a101.txt has 21000.
    // Two lists with different prefixes therefore hold the same texts at the same index and differ
    // in their names only.
    for (int i = 0; i < count; ++i) {
        const std::string name = prefix + std::to_string(100 + i) + ".txt";
        entries.push_back(Deflated(
            name, Text(20000 + 1000 * static_cast<std::size_t>(i), static_cast<unsigned>(i))));
    }
    return entries;
}

// The key is the stored name as it stands, with no folder removed, so this fits only entries whose
// name is already the base name. Entries in folders are left out by the rows, which add their
// output name by hand. Of two equal names the later data stays.
std::map<std::string, std::string> Contents(const std::vector<ZipEntry>& entries) {
    std::map<std::string, std::string> files;
    for (const ZipEntry& entry : entries) {
        files[entry.name] = entry.data;
    }
    return files;
}

// Appends the lists in argument order, which becomes the archive's order. Every argument must be a
// range, so a single entry is wrapped in a vector first.
template <typename... Parts>
std::vector<ZipEntry> Join(const Parts&... parts) {
    std::vector<ZipEntry> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

struct ParallelCase {
    const char* name;
    std::vector<ZipEntry> entries;
    // Files ("<dir>" for a folder) in the output folder before.
    std::map<std::string, std::string> planted;
    int result;
    std::vector<RecordedMessage> messages;
    std::map<std::string, std::string> files;  // the output folder's files afterwards
};

using test_support::PrintTo;

const std::vector<ParallelCase>& Rows() {
    static const std::vector<ParallelCase> rows = [] {
        const auto early = Many("a", 12);
        const auto middle = Many("b", 14);
        const auto late = Many("c", 12);
        const ZipEntry first = Deflated("one/same.txt", Text(300000, 1));
        const ZipEntry second = Deflated("two\\same.txt", Text(200000, 2));
        auto sameFiles = Contents(Join(early, middle, late));
        sameFiles["same.txt"] = first.data;
        sameFiles["same (2).txt"] = second.data;

        const ZipEntry readme = Deflated("Readme.txt", Text(250000, 3));
        const ZipEntry README = Deflated("README.TXT", Text(50000, 4));
        auto twinFiles = Contents(Join(early, late));
        twinFiles["Readme.txt"] = readme.data;
        twinFiles["README (2).TXT"] = README.data;

        const ZipEntry lower = Deflated("dir/a.txt", Text(90000, 5));
        auto existingFiles = Contents(Join(early, late));
        existingFiles["A.TXT"] = lower.data;

        const std::vector<ZipEntry> odd = {{.name = "odd.bin", .data = "BZh9", .method = 12}};
        const std::vector<ZipEntry> blocked = {Deflated("blocked.txt", "x")};

        const std::vector<ZipEntry> damaged = {
            Deflated("corrupt.txt", Text(200000, 6), DeflateDamage::Corrupt),
            Deflated("cut.txt", Text(150000, 7), DeflateDamage::Truncate)};

        return std::vector<ParallelCase>{
            {"TwoSameBaseNamesGetAFileEach",
             Join(early, std::vector{first}, middle, std::vector{second}, late),
             {},
             1,
             {},
             sameFiles},
            {"TwinsInAnotherCaseGetAFileEach",
             Join(std::vector{readme}, early, late, std::vector{README}),
             {},
             1,
             {},
             twinFiles},
            {"ExistingFileInAnotherCaseIsTruncatedAndKeepsItsName",
             Join(early, std::vector{lower}, late),
             {{"A.TXT", std::string(500000, 'o')}},
             1,
             {},
             existingFiles},
            {"EntryThatCannotBeOpenedHidesEveryLaterEntry",
             Join(early, odd, middle, late),
             {},
             0,
             {kOpenEntry, kUnzipError},
             Contents(early)},
            {"FileThatCannotBeCreatedHidesEveryLaterEntry",
             Join(early, blocked, middle, late),
             {{"blocked.txt", "<dir>"}},
             0,
             {kOpeningOutput, kUnzipError},
             Contents(early)},
            // Damaged data fails its entry as a failed write does: nothing of it is seen.
            {"DamagedEntryHidesEveryLaterEntry",
             Join(early, damaged, late),
             {},
             0,
             {kReadingZip, kUnzipError},
             Contents(early)},
        };
    }();
    return rows;
}

class ParallelExtractAllTest : public testing::TestWithParam<ParallelCase> {};

TEST_P(ParallelExtractAllTest, FinishesInTheArchivesOrder) {
    const ParallelCase& row = GetParam();
    for (const char* workers : {"1", "4"}) {
        SCOPED_TRACE(std::string("workers ") + workers);
        const ScopedEnv pool("DUNMERE_EXTRACT_WORKERS", workers);
        ArchiveSandbox sandbox;
        sandbox.WriteArchive({.entries = row.entries});
        for (const auto& [name, content] : row.planted) {
            if (content == "<dir>") {
                std::filesystem::create_directory(sandbox.OutputDir() / name);
            } else {
                test_support::WriteBytes(sandbox.OutputDir() / name, content);
            }
        }
        const auto& expected = row.files;

        EXPECT_EQ(sandbox.Archive().ExtractAll(), row.result);
        EXPECT_EQ(sandbox.Messages(), row.messages);
        EXPECT_EQ(FilesIn(sandbox.OutputDir()), expected);
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& item :
             std::filesystem::directory_iterator(sandbox.OutputDir())) {
            ++entries;
        }
        const std::size_t folders = row.planted.contains("blocked.txt") ? 1 : 0;
        EXPECT_EQ(entries, expected.size() + folders) << "nothing else in the folder";
    }
}

INSTANTIATE_TEST_SUITE_P(Archives, ParallelExtractAllTest, testing::ValuesIn(Rows()),
                         test_support::RowName());

// Records the thread of every box.
class BoxThreads {
  public:
    // Takes the place of the current message box handler and keeps that one for the destructor.
    // While this object lives, boxes are recorded here and do not reach the earlier handler. The
    // lists have no lock, so boxes must come one at a time.
    BoxThreads()
        : m_previous(platform::SetMessageBoxHandler(
              [this](std::u16string_view text, std::u16string_view caption, platform::MessageIcon) {
                  m_threads.push_back(std::this_thread::get_id());
                  m_boxes.push_back(Box(text, caption));
              })) {}
    // Puts the earlier handler back. The tests declare this object after the sandbox, so it is
    // destroyed first and the handlers are undone in reverse order.
    ~BoxThreads() { platform::SetMessageBoxHandler(std::move(m_previous)); }
    // The installed handler holds this object's address and the earlier handler may be put back
    // only once, so copies are ruled out.
    BoxThreads(const BoxThreads&) = delete;
    BoxThreads& operator=(const BoxThreads&) = delete;

    const std::vector<std::thread::id>& Threads() const { return m_threads; }
    const std::vector<RecordedMessage>& Boxes() const { return m_boxes; }

  private:
    platform::MessageBoxHandler m_previous;
    std::vector<std::thread::id> m_threads;
    std::vector<RecordedMessage> m_boxes;
};

// Several names extracted at once: each gets ExtractEntry's result and boxes, in the order of
// the names, shown on the calling thread.
TEST(ParallelExtractEntries, EachNameGetsItsOwnResultAndBoxesInTurn) {
    const ScopedEnv pool("DUNMERE_EXTRACT_WORKERS", "4");
    ArchiveSandbox sandbox;
    const auto many = Many("a", 20);
    sandbox.WriteArchive(
        {.entries =
             Join(many, std::vector<ZipEntry>{{.name = "odd.bin", .data = "BZh9", .method = 12},
                                              Deflated("docs/readme.TXT", Text(80000, 9))})});
    BoxThreads boxes;
    std::vector<std::string> names;
    for (const ZipEntry& entry : many) {
        names.push_back(entry.name);
    }
    // The positions decide the order of the boxes. missing.txt goes to index 3, and odd.bin then
    // to index 10 of the longer list, so the single box of the missing name comes before the two
    // of odd.bin. With README.txt at the end there are 23 names.
    names.insert(names.begin() + 3, "missing.txt");
    names.insert(names.begin() + 10, "odd.bin");
    names.push_back("README.txt");
    // The pointers are taken only when the list of names is complete, since a later insert could
    // move the strings and leave these pointers dangling.
    std::vector<const char*> requests;
    for (const std::string& name : names) {
        requests.push_back(name.c_str());
    }

    // The result counts the names that were extracted: 23 less missing.txt and odd.bin. Neither
    // failure stops the names after it, unlike in ExtractAll.
    EXPECT_EQ(sandbox.Archive().ExtractEntries(requests), 21);
    EXPECT_EQ(boxes.Boxes(),
              (std::vector<RecordedMessage>{kRequestError, kOpenEntry, kRequestError}));
    for (const std::thread::id thread : boxes.Threads()) {
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
    auto expected = Contents(many);
    // The entry is stored as docs/readme.TXT and is found by its base name without regard to case.
    expected["README.txt"] = Text(80000, 9);  // the caller's spelling
    EXPECT_EQ(FilesIn(sandbox.OutputDir()), expected);
}

TEST(ParallelExtractEntries, ArchiveThatCannotBeOpenedFailsEveryName) {
    const ScopedEnv pool("DUNMERE_EXTRACT_WORKERS", "4");
    ArchiveSandbox sandbox;
    // No archive was written to the sandbox, so the open fails. The pair of boxes is expected once
    // for each name, not once for the whole call.
    const std::vector<const char*> requests = {"a.txt", "b.txt"};
    EXPECT_EQ(sandbox.Archive().ExtractEntries(requests), 0);
    EXPECT_EQ(sandbox.Messages(),
              (std::vector<RecordedMessage>{kOpeningZipForEntry, kRequestError, kOpeningZipForEntry,
                                            kRequestError}));
    EXPECT_EQ(FilesIn(sandbox.OutputDir()), (std::map<std::string, std::string>{}));
}

TEST(ParallelExtractAll, BoxesComeFromTheCallingThread) {
    const ScopedEnv pool("DUNMERE_EXTRACT_WORKERS", "4");
    ArchiveSandbox sandbox;
    sandbox.WriteArchive(
        {.entries = Join(Many("a", 30),
                         std::vector<ZipEntry>{{.name = "odd.bin", .data = "BZh9", .method = 12}},
                         Many("b", 10))});
    BoxThreads boxes;
    EXPECT_EQ(sandbox.Archive().ExtractAll(), 0);
    EXPECT_EQ(boxes.Boxes(), (std::vector<RecordedMessage>{kOpenEntry, kUnzipError}));
    // Stops here on a wrong count, because the loop below would pass without checking anything if
    // no box had been recorded.
    ASSERT_EQ(boxes.Threads().size(), 2u);
    for (const std::thread::id thread : boxes.Threads()) {
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
}

// The observer hears of every entry finished, in the archive's order and from the calling
// thread, each from its start to its size; an entry that cannot be opened gets only its box, as
// it always has.
TEST(ParallelExtractAll, ObserverHearsTheEntriesInTurnFromTheCallingThread) {
    const ScopedEnv pool("DUNMERE_EXTRACT_WORKERS", "4");
    class Recording final : public archive::ProgressObserver {
      public:
        void EntryStarted(const archive::ShownName& name, std::uint64_t size) override {
            EXPECT_EQ(std::this_thread::get_id(), m_thread);
            events.push_back(name.bytes + " " + std::to_string(size));
        }
        bool EntryProgress(std::uint64_t done) override {
            EXPECT_EQ(std::this_thread::get_id(), m_thread);
            last = done;
            return true;
        }
        void EntryEnded() override { events.push_back("end " + std::to_string(last)); }
        std::vector<std::string> events;
        std::uint64_t last = 0;

      private:
        std::thread::id m_thread = std::this_thread::get_id();
    } observer;
    ArchiveSandbox sandbox;
    const auto many = Many("a", 20);
    sandbox.WriteArchive(
        {.entries =
             Join(many, std::vector<ZipEntry>{{.name = "odd.bin", .data = "BZh9", .method = 12}},
                  Many("z", 10))});
    sandbox.Archive().SetProgressObserver(&observer);
    EXPECT_EQ(sandbox.Archive().ExtractAll(), 0);
    EXPECT_EQ(sandbox.Messages(), (std::vector<RecordedMessage>{kOpenEntry, kUnzipError}));
    std::vector<std::string> expected;
    for (const ZipEntry& entry : many) {
        expected.push_back(entry.name + " " + std::to_string(entry.data.size()));
        expected.push_back("end " + std::to_string(entry.data.size()));
    }
    EXPECT_EQ(observer.events, expected);
    EXPECT_EQ(FilesIn(sandbox.OutputDir()), Contents(many));
}

std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// The workers close the files the calling thread published, a few at a time as they go on: by
// the end of the operation every one is closed, after success and after a failure midway alike,
// with more files than the workers keep waiting to close at once.
TEST(ParallelExtractAll, LeavesNoFileOpen) {
    const ScopedEnv pool("DUNMERE_EXTRACT_WORKERS", "4");
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "a failure midway" : "success");
        ArchiveSandbox sandbox;
        std::vector<ZipEntry> entries;
        for (int i = 0; i < 400; ++i) {
            entries.push_back(Deflated("f" + std::to_string(i) + ".txt",
                                       Text(1000 + static_cast<std::size_t>(i), i)));
            if (failing && i == 300) {
                entries.push_back({.name = "odd.bin", .data = "BZh9", .method = 12});
            }
        }
        sandbox.WriteArchive({.entries = entries});
        const std::size_t before = OpenDescriptors();
        EXPECT_EQ(sandbox.Archive().ExtractAll(), failing ? 0 : 1);
        EXPECT_EQ(OpenDescriptors(), before);
        EXPECT_EQ(FilesIn(sandbox.OutputDir()).size(), failing ? 301u : 400u);
    }
}

}  // namespace
