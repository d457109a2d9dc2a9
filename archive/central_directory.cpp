#include "archive/central_directory.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "archive/zip_handle.h"

namespace archive {

// A reservation for the entries the end record announces, within reason: a damaged record may
// announce far more entries than the archive holds.
constexpr std::uint64_t kMaxReservedEntries = 1 << 20;

std::optional<CentralDirectory> CentralDirectory::Read(const char16_t* devicePath) {
    const ZipHandle zip = OpenZipAtFirstEntry(devicePath);
    if (!zip) {
        return std::nullopt;
    }
    CentralDirectory directory;
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip.get(), &global) == UNZ_OK) {
        directory.m_entries.reserve(static_cast<std::size_t>(
            std::min<std::uint64_t>(global.number_entry, kMaxReservedEntries)));
    }
    auto name = std::make_unique<EntryNameBuffer>();
    do {
        // One read gives the name and the record: the walks that read them apart read the
        // same record twice and fail or succeed on both together.
        unz_file_info info{};
        std::size_t length = 0;
        if (unzGetCurrentFileInfo(zip.get(), &info, name->data(),
                                  static_cast<uLong>(name->size() - 1), nullptr, 0, nullptr,
                                  0) == UNZ_OK) {
            // A name that holds a NUL ends there, as the terminated buffer reads.
            const std::string_view stored(
                name->data(), std::min<std::size_t>(info.size_filename, name->size() - 1));
            length = std::min(stored.find('\0'), stored.size());
        } else {
            info = unz_file_info{};
        }
        if (directory.m_names.size() + length > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
        directory.m_entries.push_back({static_cast<std::uint32_t>(directory.m_names.size()),
                                       static_cast<std::uint16_t>(length),
                                       static_cast<std::uint16_t>(info.flag),
                                       static_cast<std::uint32_t>(info.compressed_size),
                                       static_cast<std::uint32_t>(info.uncompressed_size),
                                       static_cast<std::uint32_t>(info.dosDate)});
        directory.m_names.append(name->data(), length);
    } while (unzGoToNextFile(zip.get()) == UNZ_OK);
    return directory;
}

}  // namespace archive
