// The three workers that open an archive by its path and write into g_szOutputDir.

#include "archive/archive_messages.h"
#include "archive/central_directory.h"
#include "archive/create_placeholders_from_zip.h"
#include "archive/entry_base_name.h"
#include "archive/extract_all_from_zip.h"
#include "archive/extract_current_entry.h"
#include "archive/extract_entry_from_zip.h"
#include "archive/find_entry_by_base_name.h"
#include "archive/output_path.h"
#include "archive/zip_handle.h"
#include "platform/byte_file_output.h"
#include "platform/settings.h"

#include <memory>
#include <string>

using namespace archive;

namespace {

// Opens the archive and hands every file entry's base name, in central-directory order, to
// `act` until it fails (its result is then the walk's): the walk that Extract all and the
// placeholders share.
template <typename Act>
int ForEachFileEntry(const char16_t* zipPath, Act act) {
    const ZipHandle zip = OpenZipAtFirstEntry(zipPath);
    if (!zip) {
        ShowArchiveError(kErrorOpeningZipFile, kWorkerCaption);
        return 1;
    }
    platform::ByteFileOutput output;
    const std::uint32_t codePage = platform::AnsiCodePage();
    // The whole-name buffer (64 KiB) is kept off the stack.
    auto name = std::make_unique<EntryNameBuffer>();
    do {
        if (const auto base = EntryBaseName(zip.get(), *name, codePage)) {
            if (const int result = act(zip, *base, output); result != 0) {
                return result;
            }
        }
    } while (unzGoToNextFile(zip.get()) == UNZ_OK);
    return 0;
}

}  // namespace

int ExtractAllFromZip(const char16_t* zipPath, const EntryAccess& access) {
    return ForEachFileEntry(zipPath, [&access](const ZipHandle& zip, std::string_view base,
                                               platform::ByteFileOutput& output) {
        return ExtractCurrentEntry(zip.get(), OutputPathInOutputDir(base), output,
                                   ArchiveFileOf(zip), access);
    });
}

namespace {

// One placeholder: 0 when it was made, else 1 after its message.
int CreatePlaceholder(std::string_view base, platform::ByteFileOutput& output) {
    const OutputPath path = OutputPathInOutputDir(base);
    auto file = path.Fits() ? output.Create(path.Bytes()) : std::nullopt;
    if (!file) {
        ShowArchiveError(kErrorOpeningOutputFiles, kWorkerCaption);
        return 1;
    }
    file->Close();
    return 0;
}

}  // namespace

int CreatePlaceholdersFromZip(const char16_t* zipPath) {
    return ForEachFileEntry(
        zipPath, [](const ZipHandle&, std::string_view base, platform::ByteFileOutput& output) {
            return CreatePlaceholder(base, output);
        });
}

int CreatePlaceholdersFromWalk(const char16_t* zipPath, const CentralDirectory& walked) {
    // The archive must still open as the walk's own open would: the workspace clearing since
    // the walk may have removed it.
    if (!OpenZipAtFirstEntry(zipPath)) {
        ShowArchiveError(kErrorOpeningZipFile, kWorkerCaption);
        return 1;
    }
    platform::ByteFileOutput output;
    const std::uint32_t codePage = platform::AnsiCodePage();
    std::string name;
    for (const CentralDirectory::Entry& entry : walked) {
        // A terminated copy, which the base-name rule rewrites in place.
        name.assign(walked.NameOf(entry));
        name.push_back('\0');
        if (const auto base = BaseNameOfEntryName(name, codePage)) {
            if (CreatePlaceholder(*base, output) != 0) {
                return 1;
            }
        }
    }
    return 0;
}

int ExtractEntryFromZip(const char16_t* zipPath, const char* name, const EntryAccess& access) {
    const ZipHandle zip = OpenZipAtFirstEntry(zipPath);
    if (!zip) {
        ShowArchiveError(kErrorOpeningZipFile, kEntryWorkerCaption);
        return 1;
    }
    if (FindEntryByBaseName(zip.get(), name) != 0) {
        return 1;
    }
    platform::ByteFileOutput output;
    const std::string_view base = RequestBaseName(std::string_view(name), platform::AnsiCodePage());
    return ExtractCurrentEntry(zip.get(), OutputPathInOutputDir(base), output, ArchiveFileOf(zip),
                               access);
}
