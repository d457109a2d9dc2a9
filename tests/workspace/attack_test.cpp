// What a hostile local user or a faulty machine may leave where the program writes: each row
// plants something in the workspace or the destination, runs the open flow with a View (the
// workspace) or Extract all (the destination), and checks that nothing outside the chosen
// folder changed. A refused workspace is chosen by nobody, so then nothing at all may change.
//
// The swap row replaces a subfolder of the workspace by a link to the private folder between
// the clearing's enumeration and its descent, through the directory services the clearing is
// given: the fault is injected at that point, not raced against.

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include "archive/unzip_archive.h"
#include "platform/device_path.h"
#include "platform/program_path.h"
#include "platform/text_utf.h"
#include "tests/support/host_files.h"
#include "tests/support/message_recorder.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"
#include "workspace/clear_directory.h"
#include "workspace/directory_services.h"
#include "workspace/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// One entry as the snapshot sees it, without following links.
struct Seen {
    std::string kind;  // "file", "dir", "link -> TARGET", "other"
    std::string content;
    unsigned mode = 0;
    unsigned uid = 0;
    friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.kind << " mode " << std::oct << s.mode << std::dec << " uid " << s.uid << ", "
        << s.content.size() << " bytes";
}

// Everything below `root` except what lies inside `chosen` (the chosen folder itself is kept,
// so its owner and mode must not change either).
std::map<std::string, Seen> Snapshot(const fs::path& root, const fs::path& chosen) {
    std::map<std::string, Seen> seen;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        if (!chosen.empty() && path.parent_path() == chosen) {
            it.disable_recursion_pending();
            continue;
        }
        if (!chosen.empty() && path.string().starts_with(chosen.string() + "/")) {
            continue;
        }
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) {
            continue;
        }
        Seen entry;
        entry.mode = st.st_mode & 07777;
        entry.uid = st.st_uid;
        if (S_ISLNK(st.st_mode)) {
            entry.kind = "link -> " + fs::read_symlink(path, error).string();
        } else if (S_ISDIR(st.st_mode)) {
            entry.kind = "dir";
        } else if (S_ISREG(st.st_mode)) {
            entry.kind = "file";
            entry.content = test_support::ReadBytes(path);
        } else {
            entry.kind = "other";
        }
        seen[fs::relative(path, root).string()] = entry;
    }
    return seen;
}

// The platform's directory services, with one subfolder of the workspace exchanged for a link
// to the private folder after the enumeration that finds it and before the clearing acts on it.
class SwapAtInjection final : public workspace::DirectoryServices {
  public:
    SwapAtInjection(fs::path subfolder, fs::path target)
        : m_subfolder(std::move(subfolder)), m_target(std::move(target)) {}

    std::vector<platform::FindData> FindAll(std::u16string_view pattern) override {
        return m_platform.FindAll(pattern);
    }
    void ForEachEntry(std::u16string_view pattern,
                      const std::function<bool(const platform::FindData&)>& visit) override {
        m_platform.ForEachEntry(pattern, [&](const platform::FindData& entry) {
            if (!m_swapped && platform::BoundedView(entry.cFileName) == u"s") {
                // As renameat2(RENAME_EXCHANGE) does it: in one step, the folder's name now
                // holds the link and the folder lives on under the link's name.
                const fs::path link = m_subfolder.parent_path() / ".swap";
                fs::create_directory_symlink(m_target, link);
                m_swapped = renameat2(AT_FDCWD, m_subfolder.c_str(), AT_FDCWD, link.c_str(),
                                      RENAME_EXCHANGE) == 0;
            }
            return visit(entry);
        });
    }
    bool DeleteFile(std::u16string_view path) override { return m_platform.DeleteFile(path); }
    bool RemoveDirectory(std::u16string_view path) override {
        return m_platform.RemoveDirectory(path);
    }
    bool Swapped() const { return m_swapped; }

  private:
    workspace::PlatformDirectoryServices m_platform;
    fs::path m_subfolder;
    fs::path m_target;
    bool m_swapped = false;
};

enum class Where { Workspace, Destination, Refused };

struct Layout {
    fs::path root;
    fs::path workspace;    // the private folder the workspace leads to
    fs::path destination;  // the folder Extract all writes into
    fs::path privateDir;   // the victim's own files
    fs::path program;      // the program's folder
};

struct AttackCase {
    const char* name;
    Where where;
    void (*plant)(const Layout&);
    const char* replaced;  // a name in the chosen folder that must end as a regular file
    bool needsRoot = false;
};

using test_support::PrintTo;

void Link(const fs::path& target, const fs::path& link) {
    fs::create_symlink(target, link);
}

void MakeReadOnlyFile(const fs::path& path) {
    std::ofstream(path) << "locked";
    fs::permissions(path, fs::perms::owner_read);
}

class AttackTest : public testing::TestWithParam<AttackCase> {
  protected:
    void SetUp() override {
        m.root = m_dir.Path();
        m.workspace = m.root / "cache" / "dunmere-unzip" / "Temp";
        m.destination = m.root / "destination";
        m.privateDir = m.root / "private";
        m.program = m.root / "program";
        for (const fs::path& folder : {m.privateDir, m.program, m.destination}) {
            fs::create_directories(folder);
        }
        for (const fs::path& folder : {m.workspace.parent_path(), m.workspace}) {
            fs::create_directories(folder);
            fs::permissions(folder, fs::perms::owner_all);
        }
        fs::create_directories(m.workspace / "s");
        std::ofstream(m.workspace / "s" / "left.txt") << "earlier open";
        for (int i = 0; i < 200; ++i) {
            std::ofstream(m.privateDir / ("file" + std::to_string(i))) << i;
        }
        std::ofstream(m.privateDir / "secret.txt") << "private";
        m_zip = test_support::WriteZip(
            m.root, "archive.zip",
            test_support::ZipArchive{{{.name = "a.txt", .data = "archive a"},
                                      {.name = "b.txt", .data = "archive b"},
                                      {.name = "sub/c.txt", .data = "archive c"}}});
        platform::SetProgramPath(platform::DevicePathFromHost((m.program / "viewer").string()));
    }
    void TearDown() override { platform::SetProgramPath(u""); }

    // The open flow (clear the workspace, make the placeholders) and a View of a.txt.
    int OpenAndView(workspace::DirectoryServices& services) {
        platform::WidePath tempDir{};
        archive::CUnzipArchive archive;
        workspace::InitTempDir(tempDir, archive);
        workspace::ClearDirectory(tempDir.data(), nullptr, services);
        archive.SetPath(platform::DevicePathFromHost(m_zip.string()).c_str());
        const int placeholders = archive.CreatePlaceholders();
        archive.ExtractEntry("a.txt");
        return placeholders;
    }

    int ExtractAll() {
        archive::CUnzipArchive archive;
        archive.SetPath(platform::DevicePathFromHost(m_zip.string()).c_str());
        archive.SetOutputDir(
            platform::Utf16ToUtf8(platform::DevicePathFromHost(m.destination.string())).c_str());
        return archive.ExtractAll();
    }

    test_support::TempDir m_dir;
    test_support::ScopedEnv m_cache{"XDG_CACHE_HOME", (m_dir / "cache").string()};
    test_support::MessageRecorder m_messages;
    Layout m;
    fs::path m_zip;
};

TEST_P(AttackTest, NothingOutsideTheChosenFolderChanges) {
    const AttackCase& row = GetParam();
    if (row.needsRoot && geteuid() != 0) {
        GTEST_SKIP() << "only root can give the workspace to another user";
    }
    row.plant(m);
    const fs::path chosen = row.where == Where::Workspace     ? m.workspace
                            : row.where == Where::Destination ? m.destination
                                                              : fs::path();
    const auto before = Snapshot(m.root, chosen);

    SwapAtInjection swapping(m.workspace / "s", m.privateDir);
    workspace::PlatformDirectoryServices platformServices;
    const bool swap = std::string_view(row.name) == "SubfolderSwappedForALink";
    workspace::DirectoryServices& services =
        swap ? static_cast<workspace::DirectoryServices&>(swapping) : platformServices;
    const int result = row.where == Where::Destination ? ExtractAll() : OpenAndView(services);

    EXPECT_EQ(Snapshot(m.root, chosen), before);
    EXPECT_TRUE(fs::exists(m.privateDir / "secret.txt"));
    if (swap) {
        EXPECT_TRUE(swapping.Swapped());
    }
    if (row.where == Where::Refused) {
        EXPECT_NE(result, 1) << "a refused workspace took the placeholders";
        EXPECT_FALSE(m_messages.Messages().empty());
        return;
    }
    EXPECT_EQ(result, 1);
    if (row.replaced != nullptr) {
        const fs::path replaced = chosen / row.replaced;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(replaced))) << replaced;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AttackTest,
    testing::Values(
        AttackCase{
            "LinkToAPrivateFile", Where::Workspace,
            [](const Layout& l) { Link(l.privateDir / "secret.txt", l.workspace / "a.txt"); },
            "a.txt"},
        AttackCase{"DanglingLink", Where::Workspace,
                   [](const Layout& l) { Link(l.privateDir / "made.txt", l.workspace / "b.txt"); },
                   "b.txt"},
        AttackCase{
            "LinkUnderAnotherLetterCase", Where::Workspace,
            [](const Layout& l) { Link(l.privateDir / "secret.txt", l.workspace / "A.TXT"); },
            nullptr},
        // The clearing stops at the file it cannot delete, so the link after it stays for the
        // placeholders to meet.
        AttackCase{"ReadOnlyFileSortsFirst", Where::Workspace,
                   [](const Layout& l) {
                       MakeReadOnlyFile(l.workspace / "0-locked");
                       Link(l.privateDir / "secret.txt", l.workspace / "a.txt");
                   },
                   "a.txt"},
        AttackCase{"SubfolderSwappedForALink", Where::Workspace, [](const Layout&) {}, nullptr},
        // Where the workspace used to be: a program folder others can write.
        AttackCase{"LinksBesideTheProgram", Where::Workspace,
                   [](const Layout& l) {
                       fs::create_directory(l.program / "Temp");
                       fs::permissions(l.program / "Temp", fs::perms::all);
                       Link(l.privateDir / "secret.txt", l.program / "Temp" / "a.txt");
                       Link(l.privateDir, l.program / "Temp" / "s");
                   },
                   "a.txt"},
        AttackCase{"StickyForeignTemp", Where::Refused,
                   [](const Layout& l) {
                       Link(l.privateDir / "secret.txt", l.workspace / "a.txt");
                       fs::permissions(l.workspace, fs::perms::all | fs::perms::sticky_bit);
                       if (geteuid() == 0) {
                           EXPECT_EQ(chown(l.workspace.c_str(), 65534, 65534), 0);
                       }
                   },
                   nullptr},
        AttackCase{"TempOwnedByAnotherUser", Where::Refused,
                   [](const Layout& l) {
                       Link(l.privateDir / "secret.txt", l.workspace / "a.txt");
                       EXPECT_EQ(chown(l.workspace.c_str(), 65534, 65534), 0);
                   },
                   nullptr, true},
        AttackCase{
            "DestinationLinkToAPrivateFile", Where::Destination,
            [](const Layout& l) { Link(l.privateDir / "secret.txt", l.destination / "a.txt"); },
            "a.txt"},
        AttackCase{
            "DestinationDanglingLink", Where::Destination,
            [](const Layout& l) { Link(l.privateDir / "made.txt", l.destination / "b.txt"); },
            "b.txt"},
        AttackCase{
            "DestinationLinkUnderAnotherLetterCase", Where::Destination,
            [](const Layout& l) { Link(l.privateDir / "secret.txt", l.destination / "C.TXT"); },
            "C.TXT"}),
    test_support::RowName());

}  // namespace
