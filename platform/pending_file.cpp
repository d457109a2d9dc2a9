/*
 * Gives an already written file its final name, or removes it. With m_namedIn set, the file
 * already stands in its folder under the hidden name m_name and is renamed; otherwise it has no
 * name and is linked through its descriptor. Drop, run by the destructor and by move assignment,
 * unlinks m_name unless it is empty, so LinkAs and MoveTo clear it once they succeed.
 */
#include "platform/pending_file.h"

#include <sys/random.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <utility>

#include "platform/output_calls.h"

namespace platform {
namespace {

// Names tried for a link before giving up: a clash with another file's name is a matter of
// chance, so a few tries make it vanishingly rare.
constexpr int kNameAttempts = 8;

}  // namespace

std::string UniquePendingName() {
    std::array<std::uint8_t, 8> random{};
    if (getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) {
        // Without randomness the clock's nanoseconds serve; a clash is only retried.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Nanoseconds stay below 2^30 (1,073,741,824), so the shifted seconds do not overlap them.
        const auto bits = static_cast<std::uint64_t>(now.tv_nsec) ^
                          (static_cast<std::uint64_t>(now.tv_sec) << 30);
        for (std::size_t i = 0; i < random.size(); ++i) {
            random[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
    }
    std::string name = ".dunmere-";
    for (const std::uint8_t byte : random) {
        // High digit first: 0xa7 gives "a7", and eight bytes give sixteen digits.
        name.push_back("0123456789abcdef"[byte >> 4]);
        name.push_back("0123456789abcdef"[byte & 15]);
    }
    return name;
}

// A moved-from optional stays engaged, so the source's name is emptied explicitly; otherwise its
// destructor could unlink the file this object now owns.
PendingFile::PendingFile(PendingFile&& other) noexcept
    : m_file(std::move(other.m_file)),
      m_contents(std::move(other.m_contents)),
      m_hostDirectory(std::move(other.m_hostDirectory)),
      m_namedIn(std::move(other.m_namedIn)),
      m_name(std::exchange(other.m_name, std::string())) {}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    if (this != &other) {
        // Must come before m_name is overwritten, or the old hidden file would stay behind.
        Drop();
        m_file = std::move(other.m_file);
        m_contents = std::move(other.m_contents);
        m_hostDirectory = std::move(other.m_hostDirectory);
        m_namedIn = std::move(other.m_namedIn);
        m_name = std::exchange(other.m_name, std::string());
    }
    return *this;
}

PendingFile::~PendingFile() {
    Drop();
}

void PendingFile::Drop() {
    m_contents.Close();
    if (m_namedIn && !m_name.empty()) {
        m_namedIn->UnlinkFile(m_name);
    }
    m_name.clear();
    m_file.Close();
}

bool PendingFile::LinkAs(const DirectoryHandle& directory, const std::string& name) {
    // m_name is looked up in `directory`, so another folder is refused.
    if (!m_file.Valid() || directory.HostPath() != m_hostDirectory) {
        return false;
    }
    const bool linked = m_namedIn ? directory.RenameFileNoReplace(m_name, name)
                                  : directory.LinkUnnamedFile(m_file.Get(), name);
    if (linked) {
        m_name.clear();
    }
    return linked;
}

bool PendingFile::MoveTo(const DirectoryHandle& directory, const std::string& name,
                         std::optional<mode_t> mode) {
    if (!m_file.Valid() || directory.HostPath() != m_hostDirectory) {
        return false;
    }
    struct stat own {};
    // The bits are set before the rename, so the file never shows under its final name with the
    // wrong ones; fchmod is skipped when they already match.
    if (mode && (sys::fstat(m_file.Get(), &own) != 0 ||
                 ((own.st_mode & 07777) != *mode && sys::fchmod(m_file.Get(), *mode) != 0))) {
        return false;
    }
    std::string linked = m_name;
    // A link cannot replace an existing name but a rename can, so an unnamed file first gets a
    // hidden name. Only EEXIST leads to another try.
    if (!m_namedIn) {
        for (int attempt = 0; linked.empty() && attempt < kNameAttempts; ++attempt) {
            std::string candidate = UniquePendingName();
            if (directory.LinkUnnamedFile(m_file.Get(), candidate)) {
                linked = std::move(candidate);
            } else if (errno != EEXIST) {
                return false;
            }
        }
        if (linked.empty()) {
            return false;
        }
    }
    if (!directory.RenameFile(linked, name)) {
        // Takes back the name made above; a file that already had a hidden name keeps it for Drop.
        if (!m_namedIn) {
            directory.UnlinkFile(linked);
        }
        return false;
    }
    m_name.clear();  // it has its name now: nothing to remove
    return true;
}

}  // namespace platform
