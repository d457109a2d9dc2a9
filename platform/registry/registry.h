#pragma once

// The registry of the handheld and of the desktop, kept in hive files on the host.
//
// Each hive is one UTF-8 text file in the .reg export syntax (see hive_text.h). Key and value
// names compare without regard to ASCII letter case. Reading takes a snapshot of one key; every
// write re-reads the hive under an advisory lock and replaces the file atomically, so a second
// instance's keys survive and no reader ever sees half a file. A hive file that cannot be parsed
// is renamed aside, never overwritten, and treated as empty.
//
// A hive is trusted only when it is the user's: a hive file or its folder that belongs to
// another user (root may own the machine hive) or that its group or others may write is read
// as empty and never written, with a line on standard error, so that no other user can plant
// what the user's programs then read or run. The lock file is never followed through a link and
// must be the user's; a lock that another process holds longer than 5 s fails the read or the
// save as an unreadable hive does.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry/hive_document.h"

namespace platform::registry {

enum class Hive { CurrentUser, LocalMachine };

inline constexpr std::uint32_t kRegNone = 0, kRegSz = 1, kRegBinary = 3, kRegDword = 4;
inline constexpr long kErrorSuccess = 0, kErrorFileNotFound = 2, kErrorInvalidParameter = 87,
                      kErrorMoreData = 234;

// A snapshot of one key and its values, read when the key is opened.
class Key {
  public:
    // The key `subKey` (components separated by '\', no empty component; empty for the hive's
    // root) when it exists. Never creates anything. A key exists when the hive names it or
    // one of its subkeys.
    static std::optional<Key> Open(Hive hive, std::u16string_view subKey);

    // The queries follow the desktop's RegQueryValueEx. An empty name is the default value.
    // When the value exists, *type (if given) receives its type; then with data null the call
    // only reports the size in *size; when *size is smaller than the data the result is
    // kErrorMoreData, *size the size needed and the buffer is left untouched; otherwise the
    // data is copied and *size is the number of bytes written. A missing value gives
    // kErrorFileNotFound and changes nothing; data without size is kErrorInvalidParameter.
    //
    // Wide form: string values come back as UTF-16 with a terminator, sizes in bytes.
    long QueryValueW(std::u16string_view name, std::uint32_t* type, void* data,
                     std::uint32_t* size) const;
    // Byte form: string values come back as their UTF-8 bytes with a terminator.
    // Values of every other type come back unchanged in both forms.
    long QueryValueA(std::string_view name, std::uint32_t* type, void* data,
                     std::uint32_t* size) const;

  private:
    explicit Key(std::vector<HiveValue> values) : m_values(std::move(values)) {}

    const HiveValue* Find(std::string_view utf8Name) const;

    std::vector<HiveValue> m_values;
};

// Sets string values under subKey (creating it), replacing the hive file atomically. An empty
// name sets the default value. False when the file cannot be written, or a name cannot be
// stored (a line break in it).
bool SetStringValues(Hive hive, std::u16string_view subKey,
                     const std::vector<std::pair<std::u16string, std::u16string>>& values);

// Removes the named values from subKey. True when none of them exists afterwards, which
// includes a key or values that were not there (then the file is not rewritten).
bool DeleteValues(Hive hive, std::u16string_view subKey, const std::vector<std::u16string>& names);

// The host path of the hive's file: DUNMERE_REGISTRY_DIR/HKCU.reg or HKLM.reg where that is
// set, else $XDG_CONFIG_HOME/dunmere-unzip/HKCU.reg (default ~/.config) and
// /etc/dunmere-unzip/HKLM.reg.
std::string HiveFilePath(Hive hive);

}  // namespace platform::registry
