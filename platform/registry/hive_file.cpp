#include "platform/registry/hive_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "platform/registry/hive_text.h"
#include "platform/unique_fd.h"

namespace platform::registry {
namespace {

// Trouble with a hive file is not the user's task at hand, so it is no message box: one line
// on standard error says what happened and where the old contents went.
void Report(const std::string& line) {
    const std::string text = "registry: " + line + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

// The largest hive read: far beyond what the program stores, small enough that a hive cannot
// make a run slow or large. A larger file is taken for damaged.
constexpr std::size_t kMaxHiveBytes = 16u * 1024 * 1024;

// Which version of a file was read: a replaced file has another inode, a rewritten one another
// size or time, one given to another owner or opened to others another owner or mode.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;  // nanoseconds
    uid_t owner = 0;
    mode_t mode = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp StampOf(const struct stat& info) {
    return {info.st_dev,
            info.st_ino,
            info.st_size,
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            info.st_uid,
            info.st_mode};
}

// Why a hive's file or folder (`what`) cannot be trusted to hold what the user stored: it
// belongs to another user (the machine hive may be root's as well), or its group or others may
// write it, so someone else may have put there what a program of the user then runs. None when
// it is the user's.
std::optional<std::string> Distrust(const struct stat& info, Hive hive, std::string_view what) {
    const uid_t user = ::geteuid();
    if (info.st_uid != user && !(hive == Hive::LocalMachine && info.st_uid == 0)) {
        return std::string(what) + " belongs to user " + std::to_string(info.st_uid) +
               ", not to user " + std::to_string(user);
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return std::string(what) + " may be written by " +
               ((info.st_mode & S_IWOTH) != 0 ? "others" : "its group");
    }
    return std::nullopt;
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

struct FileText {
    enum class Status { Missing, Read, Failed, Refused, Untrusted };
    Status status = Status::Missing;
    std::string text;
    int error = 0;
    // With Refused: why the file is not taken for a hive; with Untrusted: why it is not trusted.
    std::string refusal;
    FileStamp stamp;
};

// The hive's folder, opened for the file to be read from it, and whether it is the user's:
// false with `result` filled when it is missing, cannot be opened or is not trusted.
bool OpenHiveFolder(const std::string& path, Hive hive, UniqueFd& folder, FileText& result) {
    folder = UniqueFd(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!folder.Valid() || ::fstat(folder.Get(), &info) != 0) {
        result.error = errno;
        result.status = errno == ENOENT ? FileText::Status::Missing : FileText::Status::Failed;
        return false;
    }
    if (auto distrust = Distrust(info, hive, "its folder")) {
        result.status = FileText::Status::Untrusted;
        result.refusal = std::move(*distrust);
        return false;
    }
    return true;
}

FileText ReadFileText(const std::string& path, Hive hive) {
    FileText result;
    UniqueFd folder;
    FileText folderResult;
    const bool folderTrusted = OpenHiveFolder(path, hive, folder, folderResult);
    if (!folderTrusted && folderResult.status != FileText::Status::Untrusted) {
        return folderResult;
    }
    // O_NONBLOCK: a FIFO in the hive's place must not block the open; it is refused below. The
    // file is opened in the folder whose owner was checked, whatever happens to the path.
    const std::string leaf = std::filesystem::path(path).filename().string();
    UniqueFd fd(
        folder.Valid()
            ? ::openat(folder.Get(), leaf.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)
            : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.Valid()) {
        result.error = errno;
        result.status = errno == ENOENT ? FileText::Status::Missing : FileText::Status::Failed;
        return result;
    }
    if (!folderTrusted) {
        // A folder that is not the user's makes whatever hive it holds untrusted.
        return folderResult;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        result.error = errno;
        result.status = FileText::Status::Failed;
        return result;
    }
    if (S_ISDIR(info.st_mode)) {
        // A folder is kept where it is: it cannot be read, so nothing is written over it.
        result.error = EISDIR;
        result.status = FileText::Status::Failed;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = FileText::Status::Refused;
        result.refusal = "not a regular file";
        return result;
    }
    const std::string tooLarge = "larger than " + std::to_string(kMaxHiveBytes >> 20) + " MiB";
    if (static_cast<std::uint64_t>(info.st_size) > kMaxHiveBytes) {
        result.status = FileText::Status::Refused;
        result.refusal = tooLarge;
        return result;
    }
    if (auto distrust = Distrust(info, hive, "the file")) {
        result.status = FileText::Status::Untrusted;
        result.refusal = std::move(*distrust);
        return result;
    }
    result.stamp = StampOf(info);
    result.text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    while (true) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            result.error = errno;
            result.status = FileText::Status::Failed;
            return result;
        }
        if (n == 0) {
            break;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
        if (result.text.size() > kMaxHiveBytes) {
            // It grew while it was read.
            result.text.clear();
            result.status = FileText::Status::Refused;
            result.refusal = tooLarge;
            return result;
        }
    }
    result.status = FileText::Status::Read;
    return result;
}

// The hives read so far, by path, with the version of the file each was read from: a run reads
// a hive once, and again only when another process has replaced it.
//
// A file changed again within the time stamps' granularity keeps its stamp, and a removed file's
// inode may be given to the next one; so a stamp is trusted only for a file that was already
// two seconds old when it was read (the rule version control tools use for the same race).
struct HiveCache {
    struct Entry {
        FileStamp stamp;
        bool trusted = false;
        std::shared_ptr<const HiveDocument> document;
    };
    std::mutex mutex;
    std::map<std::string, Entry> entries;
};

HiveCache& Cache() {
    static HiveCache cache;
    return cache;
}

std::shared_ptr<const HiveDocument> CachedHive(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return nullptr;
    }
    HiveCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    const auto it = cache.entries.find(path);
    if (it == cache.entries.end() || !it->second.trusted || !(it->second.stamp == StampOf(info))) {
        return nullptr;
    }
    return it->second.document;
}

std::int64_t NowNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// `readAt`: the time, taken before the file was opened, that its contents are as of.
std::shared_ptr<const HiveDocument> Remember(const std::string& path, const FileStamp& stamp,
                                             std::int64_t readAt, HiveDocument document) {
    constexpr std::int64_t kSettled = 2'000'000'000;
    auto shared = std::make_shared<const HiveDocument>(std::move(document));
    HiveCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.entries[path] = HiveCache::Entry{stamp, stamp.modified + kSettled <= readAt, shared};
    return shared;
}

void Forget(const std::string& path) {
    HiveCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.entries.erase(path);
}

// How long a read or save waits for another process's lock before it fails: a process that
// hangs holding it must not hang every other one.
constexpr std::chrono::milliseconds kLockWait{5000};

// The advisory lock of one hive, held while the object lives. The lock file sits beside the
// hive and is never removed, so every process locks the same inode. It is never reached through
// a link (which could make the open create a file anywhere the link points) and must be the
// user's own regular file.
class HiveLock {
  public:
    HiveLock(const std::string& hivePath, Hive hive) {
        const std::string lockPath = hivePath + ".lock";
        m_fd = UniqueFd(
            ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
        struct stat info {};
        if (!m_fd.Valid() || ::fstat(m_fd.Get(), &info) != 0) {
            Fail(errno == ELOOP ? lockPath + " is a link" : lockPath + ": " + ErrorText(errno));
            return;
        }
        if (!S_ISREG(info.st_mode)) {
            Fail(lockPath + " is not a regular file");
            return;
        }
        const uid_t user = ::geteuid();
        if (info.st_uid != user && !(hive == Hive::LocalMachine && info.st_uid == 0)) {
            Fail(lockPath + " belongs to user " + std::to_string(info.st_uid));
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + kLockWait;
        std::chrono::milliseconds pause{1};
        while (::flock(m_fd.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno != EWOULDBLOCK) {
                Fail(lockPath + ": " + ErrorText(errno));
                return;
            }
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) {
                Fail(lockPath + " is held by another process for more than " +
                     std::to_string(kLockWait.count() / 1000) + " s");
                return;
            }
            std::this_thread::sleep_for(
                std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
            pause = std::min(pause * 2, std::chrono::milliseconds(50));
        }
    }

    bool Held() const { return m_fd.Valid(); }
    // Why the lock is not held.
    const std::string& Failure() const { return m_failure; }

  private:
    void Fail(std::string failure) {
        m_failure = std::move(failure);
        m_fd.Close();
    }

    UniqueFd m_fd;
    std::string m_failure;
};

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    gmtime_r(&now, &fields);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &fields);
    return text;
}

// Renames `from` to `to` unless `to` exists; false with errno otherwise.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // File systems without the flag: a hard link fails on an existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// Moves a damaged hive file to "<path>.damaged-<UTC time>" (with "-2", "-3"... when that name
// is taken), never over another file. The caller holds the hive's lock.
std::optional<std::string> SetAsideDamaged(const std::string& path) {
    const std::string base = path + ".damaged-" + UtcStamp();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (RenameNoReplace(path, target)) {
            return target;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return std::nullopt;
}

void ReportDamaged(const std::string& path, const std::string& fault,
                   const std::optional<std::string>& keptAs, const std::string& cause) {
    std::string line = path + " " + fault;
    if (keptAs) {
        line += "; the file is kept as " + *keptAs + " and the hive starts empty";
    } else {
        line += "; the file could not be set aside (" + cause + ") and is read as empty";
    }
    Report(line);
}

void ReportDamaged(const std::string& path, const std::string& fault,
                   const std::optional<std::string>& keptAs, int error) {
    ReportDamaged(path, fault, keptAs, ErrorText(error));
}

std::string ParseFault(const HiveParseResult& parsed) {
    return "line " + std::to_string(parsed.errorLine) + ": " + parsed.error;
}

std::string RefusalFault(const FileText& file) {
    return "is " + file.refusal;
}

// Removes the temporary files that saves killed before their rename left beside `path`. The
// caller holds the hive's lock, so no save of another process is using one.
void RemoveStaleTemporaries(const std::string& path) {
    const std::filesystem::path hive(path);
    const std::string prefix = hive.filename().string() + ".tmp-";
    const std::filesystem::path folder = hive.parent_path().empty() ? "." : hive.parent_path();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().filename().string().starts_with(prefix) && entry.is_regular_file(error) &&
            !entry.is_symlink(error)) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

bool FsyncDirectoryOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    UniqueFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.Valid() && ::fsync(dir.Get()) == 0;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes a temporary file beside `path`, flushes it to disk and renames it over `path`, so the
// hive is at every moment either the old file or the new one.
bool ReplaceFile(const std::string& path, std::string_view text, mode_t mode) {
    std::string temp = path + ".tmp-XXXXXX";
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.Valid()) {
        Report(path + ": cannot create a temporary file: " + ErrorText(errno));
        return false;
    }
    const bool written =
        ::fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), text) && ::fsync(fd.Get()) == 0;
    const int error = errno;
    if (!fd.Close() || !written) {
        Report(path + ": cannot write the new contents: " + ErrorText(written ? errno : error));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Report(path + ": cannot replace the file: " + ErrorText(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is durable only once the folder is flushed; the new contents are in place
    // either way, so a failure here is not a failed write.
    FsyncDirectoryOf(path);
    return true;
}

mode_t NewFileMode(Hive hive) {
    // The machine hive is read by every user; the user's own hive is private.
    return hive == Hive::LocalMachine ? 0644 : 0600;
}

// Makes the missing folders on the way to the hive's file, private to the user (the machine
// hive's readable by all), whatever the umask: a folder its group may write would not be
// trusted.
void MakeHiveFolder(const std::string& path, Hive hive) {
    const mode_t mode = hive == Hive::LocalMachine ? 0755 : 0700;
    std::filesystem::path folder;
    for (const auto& part : std::filesystem::path(FolderOf(path))) {
        folder /= part;
        if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) {
            return;
        }
    }
}

}  // namespace

std::string_view HiveRootName(Hive hive) noexcept {
    return hive == Hive::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

std::shared_ptr<const HiveDocument> LoadHive(Hive hive) {
    const std::string path = HiveFilePath(hive);
    if (auto cached = CachedHive(path)) {
        return cached;
    }
    const auto empty = [] { return std::make_shared<const HiveDocument>(); };
    const std::int64_t readAt = NowNanoseconds();
    const FileText file = ReadFileText(path, hive);
    if (file.status == FileText::Status::Missing || file.status == FileText::Status::Failed) {
        if (file.status == FileText::Status::Failed) {
            Report(path + ": cannot be read (" + ErrorText(file.error) + "); read as empty");
        }
        return empty();
    }
    if (file.status == FileText::Status::Untrusted) {
        Report(path + ": " + file.refusal + "; not trusted, read as empty");
        return empty();
    }
    HiveParseResult parsed;
    if (file.status == FileText::Status::Read) {
        parsed = ParseHiveText(file.text, HiveRootName(hive));
        if (parsed.document) {
            return Remember(path, file.stamp, readAt, std::move(*parsed.document));
        }
    }
    const std::string fault =
        file.status == FileText::Status::Refused ? RefusalFault(file) : ParseFault(parsed);
    // Under the lock, and only if the file is still the damaged one: a writer may have
    // replaced it since, and a good file must never be set aside.
    const HiveLock lock(path, hive);
    if (!lock.Held()) {
        ReportDamaged(path, fault, std::nullopt, lock.Failure());
        return empty();
    }
    const std::int64_t againAt = NowNanoseconds();
    const FileText again = ReadFileText(path, hive);
    if (again.status == FileText::Status::Missing || again.status == FileText::Status::Failed ||
        again.status == FileText::Status::Untrusted) {
        return empty();
    }
    if (again.status == FileText::Status::Read && again.text != file.text) {
        parsed = ParseHiveText(again.text, HiveRootName(hive));
        if (parsed.document) {
            return Remember(path, again.stamp, againAt, std::move(*parsed.document));
        }
    }
    const auto keptAs = SetAsideDamaged(path);
    ReportDamaged(path,
                  again.status == FileText::Status::Refused ? RefusalFault(again)
                  : again.text != file.text                 ? ParseFault(parsed)
                                                            : fault,
                  keptAs, errno);
    return empty();
}

bool UpdateHive(Hive hive, const std::function<bool(HiveDocument&)>& change) {
    const std::string path = HiveFilePath(hive);
    MakeHiveFolder(path, hive);
    // Nothing is written into a folder that another user may change under the save.
    {
        UniqueFd folder;
        FileText refused;
        if (!OpenHiveFolder(path, hive, folder, refused)) {
            Report(path + ": " +
                   (refused.status == FileText::Status::Untrusted
                        ? refused.refusal + "; not trusted"
                        : "its folder cannot be opened (" + ErrorText(refused.error) + ")") +
                   ", not changed");
            return false;
        }
    }
    const HiveLock lock(path, hive);
    if (!lock.Held()) {
        Report(path + ": cannot take the lock: " + lock.Failure());
        return false;
    }
    RemoveStaleTemporaries(path);
    const FileText file = ReadFileText(path, hive);
    if (file.status == FileText::Status::Failed) {
        // Writing now would throw away contents that could not be read.
        Report(path + ": cannot be read (" + ErrorText(file.error) + "); not changed");
        return false;
    }
    if (file.status == FileText::Status::Untrusted) {
        // Neither read nor replaced: what it holds is not the user's to lose or to keep.
        Report(path + ": " + file.refusal + "; not trusted, not changed");
        return false;
    }
    HiveDocument document;
    mode_t mode = NewFileMode(hive);
    bool intact = false;
    if (file.status != FileText::Status::Missing) {
        HiveParseResult parsed;
        if (file.status == FileText::Status::Read) {
            struct stat info {};
            if (::stat(path.c_str(), &info) == 0) {
                mode = info.st_mode & 07777;
            }
            parsed = ParseHiveText(file.text, HiveRootName(hive));
        }
        if (parsed.document) {
            document = std::move(*parsed.document);
            intact = true;
        } else {
            const auto keptAs = SetAsideDamaged(path);
            ReportDamaged(
                path,
                file.status == FileText::Status::Refused ? RefusalFault(file) : ParseFault(parsed),
                keptAs, errno);
            if (!keptAs) {
                return false;
            }
            mode = NewFileMode(hive);
        }
    }
    if (!change(document)) {
        return true;
    }
    // The new file is read again when next opened: its stamp is too fresh to be trusted.
    Forget(path);
    std::string text = WriteHiveText(document, HiveRootName(hive));
    // A change that leaves the file as it is (the recent list saved again unchanged, as every
    // exit does) is not written again, which spares two flushes to disk.
    if (intact && text == file.text) {
        return true;
    }
    return ReplaceFile(path, text, mode);
}

}  // namespace platform::registry
