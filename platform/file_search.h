#pragma once

// Wildcard enumeration of one directory, as the handheld's FindFirstFile/FindNextFile give it:
// `*` and `?` in the last component (`*.*` matches every name; see wildcard.h), the directory's
// own entries only (never "." or ".."), names sorted case-insensitively (ASCII letters folded,
// then byte order) so the order is stable. A pattern without wildcards finds that one entry,
// under the name the file system holds, whatever its letter case.
//
// The root "\" lists the host's root, "My Documents" (directory) and every storage card that
// is present (directory and temporary); an overlay hides a host entry of the same name.
// Attributes: see file_attributes.h.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bounded_string.h"
#include "platform/file_attributes.h"
#include "platform/system_time.h"

namespace platform {

class DeviceNamespace;
class DirectoryHandle;

struct FindData {
    std::uint32_t dwFileAttributes = 0;
    SystemTime lastWriteTime{};  // UTC calendar fields
    std::uint64_t fileSize = 0;
    WidePath cFileName{};
};

// How much of each record an enumeration reads. Full examines every entry. Kinds reads a plain
// regular file (not a link) from its directory entry alone, as a caller that only tells files
// from directories needs: its record holds its name and the archive and hidden flags, never
// read-only, a time or a size. Every other entry (directories, links, entries whose kind the
// directory does not give) is examined as with Full, so the directory flag is always the one
// Full gives. A file removed between the listing and the examination is then still listed.
enum class FoundDetail { Full, Kinds };

// Every entry matching `pattern`, in enumeration order; empty when nothing matches or the
// directory does not exist.
std::vector<FindData> FindAll(std::u16string_view pattern);
// The same with a snapshot of the overlays that the caller keeps for a whole operation.
std::vector<FindData> FindAll(std::u16string_view pattern, const DeviceNamespace& ns);
// The same entries handed to `visit` one record at a time, until it returns false. The
// enumeration is complete before the first call, as FindAll's is; only the records are not all
// made at once, which for a folder of a hundred thousand files saves tens of megabytes.
void ForEachFound(std::u16string_view pattern, const DeviceNamespace& ns,
                  const std::function<bool(const FindData&)>& visit,
                  FoundDetail detail = FoundDetail::Full);

// The entries of an open directory that match the wildcard `leaf` (one component), in the same
// order and with the same records, read through its descriptor alone: no path is walked again.
void ForEachFoundIn(const DirectoryHandle& directory, std::u16string_view leaf,
                    const std::function<bool(const FindData&)>& visit,
                    FoundDetail detail = FoundDetail::Full);

// The handle form: Start gives the first entry, Next the following ones.
class FileSearch {
  public:
    static std::optional<FileSearch> Start(std::u16string_view pattern, FindData& first);
    bool Next(FindData& next);

  private:
    explicit FileSearch(std::vector<FindData> entries) : m_entries(std::move(entries)) {}
    std::vector<FindData> m_entries;
    std::size_t m_next = 1;
};

}  // namespace platform
