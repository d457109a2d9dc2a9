// Times the walk of an archive's central directory that every open makes, for
// bench/cases/central_directory.sh:
//   central_directory_tool ARCHIVE
// ARCHIVE is a host path. Times, best of five each, the open's walk (CentralDirectory::Read) and
// minizip's own answers asked entry by entry (each record with its name, then the move to the
// next), which the walk must equal, and the numbering of entries that share a base name, made
// from the walk in code page 936 (EntryRenames::Of, which the placeholders and the listing's
// index each make of the open's walk); prints "entries N walk SECONDS minizip SECONDS renames
// SECONDS".
// Exit status 1 when the archive does not open or the two walks count different entries.

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "archive/central_directory.h"
#include "archive/entry_renames.h"
#include "archive/zip_handle.h"
#include "platform/device_path.h"

namespace {

constexpr int kRounds = 5;

std::size_t WalkOnce(const char16_t* path) {
    const std::optional<archive::CentralDirectory> walked = archive::CentralDirectory::Read(path);
    return walked ? walked->size() : 0;
}

std::size_t MinizipOnce(const char16_t* path) {
    const archive::ZipHandle zip = archive::OpenZipAtFirstEntry(path);
    if (!zip) {
        return 0;
    }
    auto name = std::make_unique<archive::EntryNameBuffer>();
    std::size_t entries = 0;
    do {
        archive::ReadCurrentEntryName(zip.get(), *name);
        ++entries;
    } while (unzGoToNextFile(zip.get()) == UNZ_OK);
    return entries;
}

// The best of kRounds runs of `walk`, in seconds; `entries` gets its count.
template <typename Walk>
double Best(Walk walk, const char16_t* path, std::size_t& entries) {
    double best = 0;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        entries = walk(path);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (i == 0 || took.count() < best) {
            best = took.count();
        }
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: central_directory_tool ARCHIVE\n");
        return 2;
    }
    const std::u16string path = platform::DevicePathFromHost(argv[1]);
    std::size_t walked = 0;
    std::size_t asked = 0;
    const double walk = Best(WalkOnce, path.c_str(), walked);
    const double minizip = Best(MinizipOnce, path.c_str(), asked);
    if (walked == 0 || walked != asked) {
        std::fprintf(stderr, "central_directory_tool: the walk gave %zu entries, minizip %zu\n",
                     walked, asked);
        return 1;
    }
    const std::optional<archive::CentralDirectory> directory =
        archive::CentralDirectory::Read(path.c_str());
    std::size_t renamed = 0;
    const double renames =
        Best([&](const char16_t*) { return archive::EntryRenames::Of(*directory, 936).size(); },
             path.c_str(), renamed);
    std::printf("entries %zu walk %.6f minizip %.6f renames %.6f\n", walked, walk, minizip,
                renames);
    return 0;
}
