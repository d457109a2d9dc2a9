#pragma once

// What the handheld's file system reports of one host entry: its 32-bit attributes, last-write
// time and size.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system_time.h"

namespace platform {

struct HostEntry {
    std::uint32_t attributes = 0;
    SystemTime lastWriteTime{};
    std::uint64_t size = 0;
};

// What the host says of an entry beyond the handheld's record, for a caller that must know
// whether an existing file is exactly what creating an empty file of its name would leave.
struct HostFileFacts {
    bool regular = false;           // a regular file, not a link
    std::uint32_t permissions = 0;  // the mode's permission bits
    std::uint64_t links = 0;
    std::uint32_t owner = 0;  // the owner's user id
    bool pinned = true;       // immutable or append-only, or the host does not say
};

// The entry `name` of the open directory `dirFd`, or none when it cannot be examined (errno
// then says why, ENOENT for a name that does not exist). Hidden (0x02) comes from the name,
// read-only (0x01) from the owner's write permission of the entry or, for a link, of its target.
std::optional<HostEntry> ExamineHostEntry(int dirFd, const std::string& name);
// The same examination, which also fills `facts` from it.
std::optional<HostEntry> ExamineHostEntry(int dirFd, const std::string& name, HostFileFacts& facts);

// True when a statx result's attribute flags say its entry is immutable or append-only, or does not
// say whether it is: either way deleting or changing it may fail.
bool IsPinned(std::uint64_t attributesMask, std::uint64_t attributes);

// The same for a whole host path (its last component gives the name).
std::optional<HostEntry> ExamineHostPath(const std::string& hostPath);

// The host path of an existing entry that names `hostPath` case-insensitively: each component
// that does not exist as written is looked up in its directory by folded name (the smallest
// name in byte order wins when several fold alike). Components that match nothing are kept as
// written, so the result names nothing as well.
std::string ResolveHostPathNoCase(const std::string& hostPath);

}  // namespace platform
