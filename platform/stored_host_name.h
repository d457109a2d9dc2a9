#pragma once

// Device names that the host cannot hold as they are. A device holds names of up to 255
// characters; the host holds names of up to 255 bytes, and a name of 90 hanzi is 270 bytes in
// UTF-8. A name also cannot be stored as its host bytes when its escapes of single bytes
// (U+DC80..U+DCFF) would read back as other characters. Such a name is stored under a shortened
// host name: as much of the name as fits, '~', 16 hexadecimal digits of a hash of the whole
// name, and the name's extension, 255 bytes at most; the whole name is kept on the file in the
// extended attribute "user.dunmere-unzip.name" (UTF-8, a byte that no character takes as that
// byte; UTF-16 units for a name whose bytes would read as other characters), from which the
// enumeration gives it back.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kMaxHostNameBytes = 255;

// The host name under which the device name `name` (one component) is stored: its host bytes
// (text_utf.h) when the host can hold them and they read back as `name`, else the shortened
// name. The same name always gives the same host name.
std::string StoredHostName(std::u16string_view name);
// Whether `name` is stored under `hostBytes`, its host bytes (Utf16ToHostBytes): true unless
// StoredHostName shortens it. For a caller that has the host bytes already.
bool StoredAsHostBytes(std::u16string_view name, std::string_view hostBytes);

// True when `hostName` has the form of a shortened name.
bool IsShortenedHostName(std::string_view hostName);

// Records `name` on the file `fd`, which is stored under StoredHostName(name). False when the
// file system keeps no extended attributes; the file then lists under its shortened name.
bool RecordDeviceName(int fd, std::u16string_view name);

// The device name recorded on the entry `hostName` of the directory `dirFd` (or the entry at
// the host path `hostName`, with AT_FDCWD), when `hostName` is a shortened name that the recorded
// name gives; none otherwise, and the entry's name is then its host name read as text_utf.h reads
// it.
std::optional<std::u16string> RecordedDeviceName(int dirFd, const std::string& hostName);

// The device name of a host entry: the recorded name of a shortened name, else the host name.
std::u16string DeviceNameOfHostEntry(int dirFd, const std::string& hostName);

}  // namespace platform
