// The floor for Extract all of deflated entries on one processor: a bare loop that, for each
// entry of ARCHIVE in central-directory order, makes an unnamed file in DIR, inflates the
// entry's data with ISA-L into it, read 128 KiB and written 256 KiB at a time (checking only
// ISA-L's CRC-32 and the size against the record), sets its time, links it under the entry's name
// and closes it. No names are converted, nothing is asked or reported, and nothing is read twice:
// what is left is the inflating and the file system's own work per file, which no extraction that
// publishes only whole files can go below. Prints the number of files; the bench times the whole
// process, as it times ours.
//
// Usage: inflate_loop_tool ARCHIVE DIR

#include <fcntl.h>
#include <isa-l/igzip_lib.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPiece = 256 * 1024;
constexpr std::uint64_t kInputChunk = 128 * 1024;

struct Entry {
    std::string name;
    std::uint64_t position = 0;  // of the compressed data
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

// The deflated entries of `path`, with where their data starts.
std::vector<Entry> Walk(const char* path) {
    std::vector<Entry> entries;
    unzFile zip = unzOpen64(path);
    for (int moved = zip != nullptr ? unzGoToFirstFile(zip) : UNZ_BADZIPFILE; moved == UNZ_OK;
         moved = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        std::array<char, 1024> name{};
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size() - 1, nullptr, 0, nullptr,
                                    0) != UNZ_OK ||
            info.compression_method != 8 || unzOpenCurrentFile(zip) != UNZ_OK) {
            continue;
        }
        entries.push_back(
            {name.data(), static_cast<std::uint64_t>(unzGetCurrentFileZStreamPos64(zip)),
             info.compressed_size, info.uncompressed_size, static_cast<std::uint32_t>(info.crc)});
        unzCloseCurrentFile(zip);
    }
    if (zip != nullptr) {
        unzClose(zip);
    }
    return entries;
}

// Links the unnamed file `file` as `name` in `folder`: by its descriptor where the kernel allows
// it, else through its /proc entry.
bool Link(int file, int folder, const std::string& name) {
    if (::linkat(file, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) {
        return true;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    return errno == ENOENT &&
           ::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: inflate_loop_tool ARCHIVE DIR\n");
        return 2;
    }
    const std::vector<Entry> entries = Walk(argv[1]);
    const int archive = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    const int folder = ::open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (archive < 0 || folder < 0) {
        std::perror(archive < 0 ? argv[1] : argv[2]);
        return 1;
    }
    const auto input = std::make_unique_for_overwrite<std::uint8_t[]>(kInputChunk);
    const auto output = std::make_unique_for_overwrite<std::uint8_t[]>(kPiece);
    auto state = std::make_unique<inflate_state>();
    const timespec when{1000000000, 0};
    const std::array<timespec, 2> times{when, when};

    for (const Entry& entry : entries) {
        const int file = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
        if (file < 0) {
            std::perror(entry.name.c_str());
            return 1;
        }
        isal_inflate_init(state.get());
        state->crc_flag = ISAL_GZIP_NO_HDR;
        std::uint64_t position = entry.position;
        std::uint64_t remaining = entry.compressedSize;
        // Input read and output written a piece at a time, as ours are: a piece stays in the
        // cache on its way.
        do {
            if (state->avail_in == 0 && remaining > 0) {
                const std::size_t wanted = std::min<std::uint64_t>(remaining, kInputChunk);
                if (::pread(archive, input.get(), wanted, static_cast<off_t>(position)) !=
                    static_cast<ssize_t>(wanted)) {
                    std::fprintf(stderr, "%s: short read\n", entry.name.c_str());
                    return 1;
                }
                position += wanted;
                remaining -= wanted;
                state->next_in = input.get();
                state->avail_in = static_cast<std::uint32_t>(wanted);
            }
            state->next_out = output.get();
            state->avail_out = static_cast<std::uint32_t>(kPiece);
            if (isal_inflate(state.get()) != ISAL_DECOMP_OK) {
                break;
            }
            const std::size_t made = kPiece - state->avail_out;
            if (::write(file, output.get(), made) != static_cast<ssize_t>(made)) {
                std::perror(entry.name.c_str());
                return 1;
            }
        } while (state->block_state != ISAL_BLOCK_FINISH &&
                 (state->avail_out == 0 || state->avail_in == 0) &&
                 (remaining > 0 || state->avail_in > 0 || state->avail_out == 0));
        if (state->block_state != ISAL_BLOCK_FINISH || state->total_out != entry.size ||
            state->crc != entry.crc) {
            std::fprintf(stderr, "%s: does not inflate to its record\n", entry.name.c_str());
            return 1;
        }
        if (::futimens(file, times.data()) != 0 || !Link(file, folder, entry.name)) {
            std::perror(entry.name.c_str());
            return 1;
        }
        ::close(file);
    }
    std::printf("files %zu\n", entries.size());
    return 0;
}
