#include "platform/registry/hive_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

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

struct FileText {
    enum class Status { Missing, Read, Failed };
    Status status = Status::Missing;
    std::string text;
    int error = 0;
};

FileText ReadFileText(const std::string& path) {
    FileText result;
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        result.error = errno;
        result.status = errno == ENOENT ? FileText::Status::Missing : FileText::Status::Failed;
        return result;
    }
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
    }
    result.status = FileText::Status::Read;
    return result;
}

// The advisory lock of one hive, held while the object lives. The lock file sits beside the
// hive and is never removed, so every process locks the same inode.
class HiveLock {
  public:
    explicit HiveLock(const std::string& hivePath) {
        const std::string lockPath = hivePath + ".lock";
        m_fd = UniqueFd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (!m_fd.Valid()) {
            m_error = errno;
            return;
        }
        while (::flock(m_fd.Get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_error = errno;
                m_fd.Close();
                return;
            }
        }
    }

    bool Held() const { return m_fd.Valid(); }
    int Error() const { return m_error; }

  private:
    UniqueFd m_fd;
    int m_error = 0;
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

void ReportDamaged(const std::string& path, const HiveParseResult& parsed,
                   const std::optional<std::string>& keptAs, int error) {
    std::string line = path + " line " + std::to_string(parsed.errorLine) + ": " + parsed.error;
    if (keptAs) {
        line += "; the file is kept as " + *keptAs + " and the hive starts empty";
    } else {
        line += "; the file could not be set aside (" + ErrorText(error) + ") and is read as empty";
    }
    Report(line);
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

}  // namespace

std::string_view HiveRootName(Hive hive) noexcept {
    return hive == Hive::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

HiveDocument LoadHive(Hive hive) {
    const std::string path = HiveFilePath(hive);
    const FileText file = ReadFileText(path);
    if (file.status != FileText::Status::Read) {
        if (file.status == FileText::Status::Failed) {
            Report(path + ": cannot be read (" + ErrorText(file.error) + "); read as empty");
        }
        return {};
    }
    HiveParseResult parsed = ParseHiveText(file.text, HiveRootName(hive));
    if (parsed.document) {
        return std::move(*parsed.document);
    }
    // Under the lock, and only if the file is still the damaged one: a writer may have
    // replaced it since, and a good file must never be set aside.
    const HiveLock lock(path);
    if (!lock.Held()) {
        ReportDamaged(path, parsed, std::nullopt, lock.Error());
        return {};
    }
    const FileText again = ReadFileText(path);
    if (again.status != FileText::Status::Read) {
        return {};
    }
    if (again.text != file.text) {
        parsed = ParseHiveText(again.text, HiveRootName(hive));
        if (parsed.document) {
            return std::move(*parsed.document);
        }
    }
    const auto keptAs = SetAsideDamaged(path);
    ReportDamaged(path, parsed, keptAs, errno);
    return {};
}

bool UpdateHive(Hive hive, const std::function<bool(HiveDocument&)>& change) {
    const std::string path = HiveFilePath(hive);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const HiveLock lock(path);
    if (!lock.Held()) {
        Report(path + ": cannot take the lock: " + ErrorText(lock.Error()));
        return false;
    }
    const FileText file = ReadFileText(path);
    if (file.status == FileText::Status::Failed) {
        // Writing now would throw away contents that could not be read.
        Report(path + ": cannot be read (" + ErrorText(file.error) + "); not changed");
        return false;
    }
    HiveDocument document;
    mode_t mode = NewFileMode(hive);
    if (file.status == FileText::Status::Read) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0) {
            mode = info.st_mode & 07777;
        }
        HiveParseResult parsed = ParseHiveText(file.text, HiveRootName(hive));
        if (parsed.document) {
            document = std::move(*parsed.document);
        } else {
            const auto keptAs = SetAsideDamaged(path);
            ReportDamaged(path, parsed, keptAs, errno);
            if (!keptAs) {
                return false;
            }
            mode = NewFileMode(hive);
        }
    }
    if (!change(document)) {
        return true;
    }
    return ReplaceFile(path, WriteHiveText(document, HiveRootName(hive)), mode);
}

}  // namespace platform::registry
