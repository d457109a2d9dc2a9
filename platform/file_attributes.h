#pragma once

// The handheld's 32-bit file attributes, as enumeration and examination report them: directory
// 0x10, or archive 0x20 for anything else; read-only 0x01 when the owner cannot write; hidden
// 0x02 for names starting with a dot; storage cards directory and temporary (0x110).

#include <cstdint>

namespace platform {

inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrHidden = 0x02;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;
inline constexpr std::uint32_t kAttrTemporary = 0x100;
// Symbolic links carry the reparse-point flag besides the flags of what they point to, so that
// clearing a folder removes a link to a directory as a file instead of descending into its
// target.
inline constexpr std::uint32_t kAttrReparsePoint = 0x400;
inline constexpr std::uint32_t kAttrStorageCard = kAttrDirectory | kAttrTemporary;

// The handheld's rule for deleting a file: a directory (not a link to one) and a read-only
// entry are refused.
constexpr bool RefusesFileDeletion(std::uint32_t attributes) noexcept {
    const bool link = (attributes & kAttrReparsePoint) != 0;
    return (!link && (attributes & kAttrDirectory) != 0) || (attributes & kAttrReadOnly) != 0;
}

}  // namespace platform
