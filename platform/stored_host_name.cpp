#include "platform/stored_host_name.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/name_converter.h"
#include "platform/output_calls.h"
#include "platform/text_utf.h"
#include "platform/unique_fd.h"

namespace platform {
namespace {

constexpr const char* kNameAttribute = "user.dunmere-unzip.name";
constexpr std::size_t kHashDigits = 16;
// Longer extensions are not kept: they would leave too little of the name.
constexpr std::size_t kMaxExtensionBytes = 32;

// FNV-1a over the UTF-16 units, so that an escape and the character its byte would make give
// different hashes.
std::uint64_t NameHash(std::u16string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char16_t unit : name) {
        for (const unsigned byte : {unit & 0xFFu, static_cast<unsigned>(unit >> 8)}) {
            hash ^= byte;
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

bool HasEscapes(std::u16string_view name) {
    for (const char16_t unit : name) {
        if (IsByteEscape(unit)) {
            return true;
        }
    }
    return false;
}

// The host bytes of `text` with every escape (and any other surrogate) replaced by '_', so the
// shortened name is plain UTF-8.
std::string PlainHostBytes(std::u16string_view text) {
    std::u16string plain(text);
    for (char16_t& unit : plain) {
        if (IsSurrogate(unit)) {
            unit = u'_';
        }
    }
    return Utf16ToHostBytes(plain);
}

// The longest start of the UTF-8 text `bytes` of at most `limit` bytes, cut between characters.
std::string_view WholeCharacters(std::string_view bytes, std::size_t limit) {
    if (bytes.size() <= limit) {
        return bytes;
    }
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) {
        --n;
    }
    return bytes.substr(0, n);
}

std::string ShortenedName(std::u16string_view name) {
    std::u16string_view stem = name;
    std::string extension;
    if (const std::size_t dot = name.rfind(u'.'); dot != std::u16string_view::npos && dot > 0) {
        std::string candidate = PlainHostBytes(name.substr(dot));
        if (candidate.size() <= kMaxExtensionBytes && !HasEscapes(name.substr(dot))) {
            extension = std::move(candidate);
            stem = name.substr(0, dot);
        }
    }
    char digits[kHashDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx",
                  static_cast<unsigned long long>(NameHash(name)));
    const std::size_t room = kMaxHostNameBytes - 1 - kHashDigits - extension.size();
    const std::string plainStem = PlainHostBytes(stem);
    std::string shortened(WholeCharacters(plainStem, room));
    shortened.push_back('~');
    shortened.append(digits);
    shortened.append(extension);
    return shortened;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

bool StoredAsHostBytes(std::u16string_view name, std::string_view hostBytes) {
    return hostBytes.size() <= kMaxHostNameBytes &&
           (!HasEscapes(name) || HostBytesToUtf16(hostBytes) == name);
}

std::string StoredHostName(std::u16string_view name) {
    std::string bytes = Utf16ToHostBytes(name);
    if (StoredAsHostBytes(name, bytes)) {
        return bytes;
    }
    return ShortenedName(name);
}

bool IsShortenedHostName(std::string_view hostName) {
    const std::size_t tilde = hostName.rfind('~');
    if (hostName.find('/', tilde == std::string_view::npos ? 0 : tilde) != std::string_view::npos) {
        return false;
    }
    if (tilde == std::string_view::npos || tilde + 1 + kHashDigits > hostName.size()) {
        return false;
    }
    for (std::size_t i = tilde + 1; i < tilde + 1 + kHashDigits; ++i) {
        if (!IsHexDigit(hostName[i])) {
            return false;
        }
    }
    const std::size_t after = tilde + 1 + kHashDigits;
    return after == hostName.size() || hostName[after] == '.';
}

bool RecordDeviceName(int fd, std::u16string_view name) {
    // UTF-8, so that other tools can read it; a byte that no character takes is that byte. A
    // name whose bytes would read back as other characters (escapes that make UTF-8) keeps its
    // UTF-16 units, as every record was once kept: only those tell it apart.
    const std::string bytes = Utf16ToHostBytes(name);
    if (HostBytesToUtf16(bytes) != name) {
        return sys::fsetxattr(fd, kNameAttribute, name.data(), name.size() * sizeof(char16_t), 0) ==
               0;
    }
    return sys::fsetxattr(fd, kNameAttribute, bytes.data(), bytes.size(), 0) == 0;
}

std::optional<std::u16string> RecordedDeviceName(int dirFd, const std::string& hostName) {
    if (!IsShortenedHostName(hostName)) {
        return std::nullopt;
    }
    // The attribute is read through the entry itself, never through a link of its name.
    const UniqueFd fd(
        sys::openat(dirFd, hostName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        return std::nullopt;
    }
    // A device name has at most 255 characters, so its bytes at most 3 each (a byte escape is
    // one); a longer record is not one of ours.
    char record[3 * kMaxHostNameBytes + 1];
    const ssize_t size = sys::fgetxattr(fd.Get(), kNameAttribute, record, sizeof record);
    if (size <= 0) {
        return std::nullopt;
    }
    // A record copied onto another file, or left after a rename, names some other file.
    const std::size_t slash = hostName.rfind('/');
    const std::string_view leaf = slash == std::string::npos
                                      ? std::string_view(hostName)
                                      : std::string_view(hostName).substr(slash + 1);
    std::u16string name =
        HostBytesToUtf16(std::string_view(record, static_cast<std::size_t>(size)));
    if (StoredHostName(name) == leaf) {
        return name;
    }
    // Records made before they were UTF-8, and those of names whose bytes read as other
    // characters, hold the name's UTF-16 units as this machine orders them: the placeholders
    // kept from an earlier run still list under their whole names.
    if (size % static_cast<ssize_t>(sizeof(char16_t)) != 0) {
        return std::nullopt;
    }
    name.assign(static_cast<std::size_t>(size) / sizeof(char16_t), u'\0');
    std::memcpy(name.data(), record, static_cast<std::size_t>(size));
    if (StoredHostName(name) != leaf) {
        return std::nullopt;
    }
    return name;
}

std::u16string DeviceNameOfHostEntry(int dirFd, const std::string& hostName) {
    if (auto recorded = RecordedDeviceName(dirFd, hostName)) {
        return std::move(*recorded);
    }
    return HostBytesToUtf16(hostName);
}

}  // namespace platform
