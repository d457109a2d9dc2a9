// Opening an archive over a workspace that already holds files: the clearing that keeps the
// empty files the placeholders would make again, and the placeholders that claim them, against
// the clearing that deletes everything followed by the placeholders made anew. Both run on two
// copies of the same starting tree; the trees they leave (names, kinds, sizes, permission bits,
// link counts, recorded names, link targets, and the folder outside the workspace) and the boxes
// they show, with the tree each box shows over, must be the same. The files the row says are kept
// must still be the files they were (their old modification times, which files left alone by both
// keep too), so that the rows show the keeping itself and not only its result.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "archive/central_directory.h"
#include "archive/unzip_archive.h"
#include "platform/device_path.h"
#include "platform/kept_empty_files.h"
#include "platform/message_box.h"
#include "platform/stored_host_name.h"
#include "tests/support/message_recorder.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"
#include "workspace/clear_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNameAttribute = "user.dunmere-unzip.name";
// Files of the starting tree are dated here; a file made anew is dated now.
constexpr time_t kOldTime = 978307200;  // 2001-01-01 00:00:00 UTC

// 90 hanzi in GBK: 180 name bytes, 270 bytes of UTF-8, so the host keeps them under a shortened
// name with the whole name recorded on the file.
std::string LongGbkName(char last) {
    std::string name;
    for (int i = 0; i < 89; ++i) {
        name += "\xD6\xD0";  // U+4E2D
    }
    name += last == 'a' ? "\xB9\xFA" : "\xC8\xCB";  // U+56FD or U+4EBA
    return name + ".txt";
}

// A name whose output path is beyond the 260 bytes of a path: its placeholder cannot be made.
std::string TooLongName() {
    return std::string(250, 'x') + ".txt";
}

std::uint32_t NewFilePermissions() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0644 & ~mask;
}

// One copy of the starting tree: the workspace Temp, a folder beside it and the archive.
class Sandbox {
  public:
    Sandbox() {
        fs::create_directory(Workspace());
        fs::create_directory(Outside());
    }
    fs::path Workspace() const { return m_dir / "Temp"; }
    fs::path Outside() const { return m_dir / "outside"; }
    const fs::path& Root() const { return m_dir.Path(); }
    std::u16string WorkspaceDevicePath() const { return m_dir.DevicePath("Temp"); }
    std::string WorkspaceBytes() const {
        std::string bytes;
        for (const char16_t c : WorkspaceDevicePath()) {
            bytes.push_back(static_cast<char>(c));
        }
        return bytes;
    }

  private:
    test_support::TempDir m_dir;
};

void MakeFile(const fs::path& path, const std::string& content = "") {
    std::ofstream(path, std::ios::binary) << content;
    fs::permissions(path, static_cast<fs::perms>(NewFilePermissions()));
}

std::string RecordedName(const fs::path& path) {
    char value[1024];
    const ssize_t size = ::lgetxattr(path.c_str(), kNameAttribute, value, sizeof value);
    return size < 0 ? std::string("-") : std::string(value, static_cast<std::size_t>(size));
}

// Everything under the sandbox but the archive folder, one line per entry.
std::map<std::string, std::string> Snapshot(const Sandbox& sandbox) {
    std::map<std::string, std::string> tree;
    for (const fs::path& top : {sandbox.Workspace(), sandbox.Outside()}) {
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            struct stat st {};
            ::lstat(entry.path().c_str(), &st);
            std::string line;
            if (S_ISLNK(st.st_mode)) {
                line = "link -> " + fs::read_symlink(entry.path()).string();
            } else {
                line = std::string(S_ISDIR(st.st_mode) ? "dir" : "file") +
                       " size=" + std::to_string(S_ISDIR(st.st_mode) ? 0 : st.st_size) +
                       " mode=" + std::to_string(st.st_mode & 07777) +
                       " links=" + std::to_string(S_ISDIR(st.st_mode) ? 0 : st.st_nlink) +
                       " record=" + RecordedName(entry.path());
            }
            tree[fs::relative(entry.path(), sandbox.Root()).string()] = line;
        }
    }
    return tree;
}

void DateEveryFile(const fs::path& dir) {
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const timespec times[2] = {{kOldTime, 0}, {kOldTime, 0}};
        ::utimensat(AT_FDCWD, entry.path().c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
}

struct ReopenCase {
    std::string name{};
    // Entries of an archive opened before: its placeholders are what the workspace holds.
    std::vector<std::string> earlier{};
    // Then changed in the workspace by hand.
    std::function<void(const Sandbox&)> change{};
    // The entries of the archive opened now.
    std::vector<std::string> entries{};
    // Workspace files (host names) that keeping leaves as they were, besides those that both
    // leave alone.
    std::set<std::string> kept{};
    // The archive lies inside the workspace, which the clearing deletes.
    bool archiveInWorkspace = false;
};

std::ostream& operator<<(std::ostream& out, const ReopenCase& row) {
    return out << row.name;
}

struct Outcome {
    int created = 0;
    std::vector<test_support::RecordedMessage> messages;
    std::map<std::string, std::string> tree;
    std::set<std::string> oldFiles;  // workspace files still dated as the starting tree
    std::vector<std::map<std::string, std::string>> treesAtBoxes;
};

std::set<std::string> OldFiles(const fs::path& workspace) {
    std::set<std::string> old;
    for (const auto& entry : fs::directory_iterator(workspace)) {
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) == 0 && st.st_mtime == kOldTime) {
            old.insert(entry.path().filename().string());
        }
    }
    return old;
}

class ReopenPlaceholders : public ::testing::TestWithParam<ReopenCase> {
  protected:
    // Builds the starting tree in `sandbox`, then opens the row's archive over it, keeping
    // files or not.
    Outcome Open(const Sandbox& sandbox, bool keep) const {
        const ReopenCase& row = GetParam();
        archive::CUnzipArchive zipArchive;
        zipArchive.SetOutputDir(sandbox.WorkspaceBytes().c_str());
        if (!row.earlier.empty()) {
            test_support::ZipArchive earlier;
            for (const std::string& name : row.earlier) {
                earlier.entries.push_back({.name = name});
            }
            const fs::path zip = test_support::WriteZip(sandbox.Root(), "earlier.zip", earlier);
            zipArchive.SetPath(platform::DevicePathFromHost(zip.string()).c_str());
            EXPECT_EQ(zipArchive.CreatePlaceholders(), 1);
            fs::remove(zip);
        }
        if (row.change) {
            row.change(sandbox);
        }
        test_support::ZipArchive now;
        for (const std::string& name : row.entries) {
            now.entries.push_back({.name = name, .data = "content"});
        }
        const fs::path zip = test_support::WriteZip(
            row.archiveInWorkspace ? sandbox.Workspace() : sandbox.Root(), "now.zip", now);
        DateEveryFile(sandbox.Workspace());
        DateEveryFile(sandbox.Outside());

        // The open flow's order: the walk, the clearing, the placeholders.
        const std::u16string zipPath = platform::DevicePathFromHost(zip.string());
        const auto walked = archive::CentralDirectory::Read(zipPath.c_str());
        EXPECT_TRUE(walked.has_value());
        Outcome outcome;
        const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler(
            [&](std::u16string_view text, std::u16string_view caption, platform::MessageIcon icon) {
                outcome.messages.push_back({std::u16string(text), std::u16string(caption), icon});
                outcome.treesAtBoxes.push_back(Snapshot(sandbox));
            });
        platform::KeptEmptyFiles kept;
        workspace::ClearDirectory(sandbox.WorkspaceDevicePath().c_str(), nullptr,
                                  keep ? &kept : nullptr);
        zipArchive.SetPath(zipPath.c_str());
        outcome.created = zipArchive.CreatePlaceholders(&*walked, keep ? &kept : nullptr);
        kept.DeleteUnclaimed();
        platform::SetMessageBoxHandler(previous);
        outcome.tree = Snapshot(sandbox);
        outcome.oldFiles = OldFiles(sandbox.Workspace());
        return outcome;
    }

    test_support::ScopedEnv m_codePage{"DUNMERE_ACP", "936"};
};

TEST_P(ReopenPlaceholders, LeavesWhatClearingAndCreatingLeave) {
    const Sandbox deleting;
    const Sandbox keeping;
    const Outcome expected = Open(deleting, /*keep=*/false);
    const Outcome actual = Open(keeping, /*keep=*/true);

    EXPECT_EQ(actual.created, expected.created);
    EXPECT_EQ(actual.messages, expected.messages);
    EXPECT_EQ(actual.treesAtBoxes, expected.treesAtBoxes);
    EXPECT_EQ(actual.tree, expected.tree);
    std::set<std::string> old = expected.oldFiles;
    old.insert(GetParam().kept.begin(), GetParam().kept.end());
    EXPECT_EQ(actual.oldFiles, old);
}

void Append(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

const std::string kShortenedA = platform::StoredHostName(
    u"\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D"
    u"\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D"
    u"\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D"
    u"\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D"
    u"\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D"
    u"\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D"
    u"\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D"
    u"\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D"
    u"\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u56FD.txt");

INSTANTIATE_TEST_SUITE_P(
    Rows, ReopenPlaceholders,
    ::testing::Values(
        ReopenCase{.name = "IntoAnEmptyWorkspace", .entries = {"a.txt", "docs/b.txt"}},
        ReopenCase{.name = "TheSameArchiveAgainKeepsEveryPlaceholder",
                   .earlier = {"a.txt", "docs/b.txt", "c.txt"},
                   .entries = {"a.txt", "docs/b.txt", "c.txt"},
                   .kept = {"a.txt", "b.txt", "c.txt"}},
        // Entries out of name order claim their own files, not the next ones in name order:
        // c.txt, which no entry names, goes.
        ReopenCase{.name = "EntriesOutOfNameOrderClaimTheirOwnFiles",
                   .earlier = {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"},
                   .entries = {"d.txt", "b.txt", "e.txt", "a.txt"},
                   .kept = {"a.txt", "b.txt", "d.txt", "e.txt"}},
        ReopenCase{.name = "FilesTheArchiveDoesNotHaveAreDeleted",
                   .earlier = {"a.txt", "z.txt", "zz.txt"},
                   .entries = {"old/a.txt", "new.txt"},
                   .kept = {"a.txt"}},
        ReopenCase{.name = "AFileWithContentIsMadeEmptyAnew",
                   .earlier = {"a.txt", "b.txt"},
                   .change = [](const Sandbox& s) { Append(s.Workspace() / "a.txt", "viewed"); },
                   .entries = {"a.txt", "b.txt"},
                   .kept = {"b.txt"}},
        ReopenCase{.name = "AnotherLetterCaseTakesTheNewSpelling",
                   .earlier = {"README.TXT", "b.txt"},
                   .entries = {"readme.txt", "B.txt"}},
        // The second entry of a.txt has a placeholder of its own, numbered, which the same
        // archive opened again claims as the first one claims a.txt.
        ReopenCase{.name = "TwoEntriesOfOneNameClaimAFileEach",
                   .earlier = {"x/a.txt", "y/A.TXT", "b.txt"},
                   .entries = {"x/a.txt", "y/A.TXT", "b.txt"},
                   .kept = {"A (2).TXT", "a.txt", "b.txt"}},
        // Without that archive before, the numbered file is made anew.
        ReopenCase{.name = "TwoEntriesOfOneNameAfterAnotherArchive",
                   .earlier = {"a.txt", "b.txt"},
                   .entries = {"x/a.txt", "y/A.TXT", "b.txt"},
                   .kept = {"a.txt", "b.txt"}},
        ReopenCase{.name = "AReadOnlyFileStopsTheClearingBeforeTheRest",
                   .earlier = {"a.txt", "b.txt", "c.txt"},
                   .change =
                       [](const Sandbox& s) {
                           fs::permissions(s.Workspace() / "b.txt", fs::perms::owner_read);
                       },
                   .entries = {"a.txt", "c.txt", "d.txt"}},
        ReopenCase{.name = "AReadOnlyFileOfAnEntrysNameFailsThePlaceholders",
                   .earlier = {"a.txt", "b.txt"},
                   .change =
                       [](const Sandbox& s) {
                           fs::permissions(s.Workspace() / "b.txt", fs::perms::owner_read);
                       },
                   .entries = {"a.txt", "b.txt", "c.txt"}},
        // Kept before the stop, A.TXT would be the spelling that the creation of A.TXT truncates;
        // deleted, the creation meets the read-only A.txt and fails.
        ReopenCase{.name = "AStopBetweenSpellingsOfOneName",
                   .earlier = {"A.TXT", "x.txt"},
                   .change =
                       [](const Sandbox& s) {
                           MakeFile(s.Workspace() / "A.txt");
                           fs::permissions(s.Workspace() / "A.txt", fs::perms::owner_read);
                           MakeFile(s.Workspace() / "a.txt");
                       },
                   .entries = {"A.TXT", "x.txt"}},
        ReopenCase{.name = "ALinkIsDeletedAsALinkNeverFollowed",
                   .earlier = {"b.txt"},
                   .change =
                       [](const Sandbox& s) {
                           MakeFile(s.Outside() / "target.txt");
                           fs::create_symlink("../outside/target.txt", s.Workspace() / "a.txt");
                       },
                   .entries = {"a.txt", "b.txt"},
                   .kept = {"b.txt"}},
        ReopenCase{.name = "AFileLinkedElsewhereIsNotKept",
                   .earlier = {"a.txt", "b.txt"},
                   .change =
                       [](const Sandbox& s) {
                           fs::create_hard_link(s.Workspace() / "a.txt", s.Outside() / "a.txt");
                       },
                   .entries = {"a.txt", "b.txt"},
                   .kept = {"b.txt"}},
        ReopenCase{.name = "AFileOfOtherPermissionsIsMadeAnew",
                   .earlier = {"a.txt", "b.txt"},
                   .change =
                       [](const Sandbox& s) {
                           fs::permissions(s.Workspace() / "a.txt",
                                           fs::perms::owner_read | fs::perms::owner_write);
                       },
                   .entries = {"a.txt", "b.txt"},
                   .kept = {"b.txt"}},
        ReopenCase{.name = "AFolderOfAnEntrysNameIsClearedAndRemoved",
                   .earlier = {"b.txt"},
                   .change =
                       [](const Sandbox& s) {
                           fs::create_directory(s.Workspace() / "a.txt");
                           MakeFile(s.Workspace() / "a.txt" / "a.txt");
                           fs::create_directory(s.Workspace() / "sub");
                           MakeFile(s.Workspace() / "sub" / "b.txt");
                       },
                   .entries = {"a.txt", "b.txt"},
                   .kept = {"b.txt"}},
        ReopenCase{.name = "AShortenedNameWithItsRecordIsKept",
                   .earlier = {LongGbkName('a'), "b.txt"},
                   .entries = {"docs/" + LongGbkName('a'), "b.txt"},
                   .kept = {kShortenedA, "b.txt"}},
        ReopenCase{.name = "AShortenedNameWithoutItsRecordIsMadeAnew",
                   .earlier = {LongGbkName('a'), "b.txt"},
                   .change =
                       [](const Sandbox& s) {
                           ::removexattr((s.Workspace() / kShortenedA).c_str(), kNameAttribute);
                       },
                   .entries = {LongGbkName('a'), "b.txt"},
                   .kept = {"b.txt"}},
        ReopenCase{.name = "AnotherLongNameGetsItsOwnShortenedName",
                   .earlier = {LongGbkName('a')},
                   .entries = {LongGbkName('b')}},
        ReopenCase{.name = "AFailurePartWayDeletesTheKeptFilesNotReached",
                   .earlier = {"a.txt", "c.txt", "d.txt"},
                   .entries = {"a.txt", "b.txt", TooLongName(), "c.txt", "d.txt"},
                   .kept = {"a.txt"}},
        ReopenCase{.name = "AnArchiveGoneWithTheClearingDeletesEveryKeptFile",
                   .earlier = {"a.txt"},
                   .entries = {"a.txt"},
                   .archiveInWorkspace = true}),
    test_support::RowName());

}  // namespace
