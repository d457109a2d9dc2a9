/*
 * Looks up an entry's UTF-8 name in its extra field and hands it out only after version, checksum
 * and content checks pass, so that with no result the caller is left with the stored name.
 */
#include "archive/unicode_path_field.h"

#include <zlib.h>

#include <cstdint>

#include "archive/zip_records.h"

namespace archive {

std::optional<std::string_view> UnicodePathOf(std::string_view extra, std::string_view storedName) {
    const std::optional<RecordBytes> data = FindExtraField(
        RecordBytes(reinterpret_cast<const unsigned char*>(extra.data()), extra.size()),
        kUnicodePathExtraId);
    const std::optional<UnicodePathExtra> field = data ? ReadUnicodePathExtra(*data) : std::nullopt;
    if (!field || field->version != 1) {
        return std::nullopt;
    }
    // The checksum runs over the raw bytes, so `storedName` must be passed as the record holds it,
    // before any decoding. An empty name gives 0.
    const auto actual =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(storedName.data()),
                                         static_cast<uInt>(storedName.size())));
    if (field->nameCrc32 != actual) {
        return std::nullopt;
    }
    const std::string_view name(reinterpret_cast<const char*>(field->utf8Name.data()),
                                field->utf8Name.size());
    // A name the field leaves empty, or cut at a NUL, replaces nothing.
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    return name;
}

}  // namespace archive
