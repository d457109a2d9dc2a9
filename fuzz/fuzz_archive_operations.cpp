// One input as an archive file from anywhere, run through the archive operations the way the
// viewer uses them: the placeholders of an open, the global record and the whole comment, the
// records of the listed files, Extract all, and Extract of single names (as listed, as a whole
// path, as stored, and too long for any buffer). The archive is a file in memory and the output
// a folder of the shared memory's file system (where there is one), both kept for the whole
// process and emptied for each run, so that a run costs no disk and no folder made anew; the
// folder is removed when the process ends. The fuzz build goes further (README.md): it reads the
// archive from the input's bytes and keeps the output folder itself in memory, so that the
// folder on disk stays empty.
//
// Output is bounded twice. The reader never gives more of an entry than the uncompressed size
// its central directory record states, nor more than its stored data (for a stored entry) or
// what deflate can make of it (at most 1032 bytes per input byte), and no entry can read more
// data than the archive file holds. Extraction runs only when those bounds, added up over all
// entries, stay within kOutputBudget. As a second guard every file the process writes is capped
// at kFileSizeLimit, past which a write fails (the program then reports a write error).

#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "archive/archive_messages.h"
#include "archive/device_file_stream.h"
#include "archive/unzip_archive.h"
#include "archive/zip_handle.h"
#include "encoding/wide_name_to_bytes.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_dir.h"
#include "platform/bounded_string.h"
#include "platform/device_path.h"
#include "platform/memory_folder.h"
#include "platform/message_box.h"
#include "platform/text_utf.h"

namespace {

constexpr std::size_t kMaxInputSize = 64 * 1024;
constexpr std::uint64_t kOutputBudget = 8 * 1024 * 1024;
constexpr rlim_t kFileSizeLimit = 64 * 1024 * 1024;
// Deflate's densest form turns one input byte into at most 1032 output bytes; the margin covers
// the block headers of a short stream.
constexpr std::uint64_t kDeflateRatio = 1032;
constexpr std::uint64_t kDeflateMargin = 1024;
// Names taken from each source (the listing, the stored names): each costs two walks.
constexpr std::size_t kNamesPerSource = 3;

// Every message of the archive operations is an error box under one of their three captions,
// with one of their texts.
void CheckArchiveMessage(std::u16string_view text, std::u16string_view caption,
                         platform::MessageIcon icon) {
    using namespace archive;
    FUZZ_CHECK(icon == platform::MessageIcon::Error, "archive messages carry the error icon");
    FUZZ_CHECK(
        caption == kWorkerCaption || caption == kEntryWorkerCaption || caption == kMemberCaption,
        "archive messages carry one of the archive captions");
    constexpr std::array kTexts = {
        kErrorOpeningZipFile,     kErrorOpenZipFile,    kErrorOpeningOutputFiles,
        kErrorWritingOutputFiles, kUnzipError,          kRequestAFileError,
        kErrorReadingZipComment,  kErrorReadingZipInfo, kErrorReadingZipFile};
    FUZZ_CHECK(std::find(kTexts.begin(), kTexts.end(), text) != kTexts.end(),
               "archive messages are the archive operations' own texts");
}

class CheckedMessageBoxes {
  public:
    CheckedMessageBoxes() : m_previous(platform::SetMessageBoxHandler(CheckArchiveMessage)) {}
    ~CheckedMessageBoxes() { platform::SetMessageBoxHandler(std::move(m_previous)); }
    CheckedMessageBoxes(const CheckedMessageBoxes&) = delete;
    CheckedMessageBoxes& operator=(const CheckedMessageBoxes&) = delete;

  private:
    platform::MessageBoxHandler m_previous;
};

void LimitFileSize() {
    // Past the limit a write fails with EFBIG instead of the signal ending the process.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur > kFileSizeLimit) {
        limit.rlim_cur = kFileSizeLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
}

// Name bytes as the program makes them from a wide name or path.
std::string NameBytes(std::u16string_view wide) {
    const std::u16string name(wide.substr(0, platform::kMaxPath - 1));
    platform::NameBytes bytes{};
    encoding::WideNameToBytes(bytes.data(), name.c_str(), static_cast<std::int32_t>(bytes.size()));
    return std::string(platform::BoundedView(bytes));
}

// What the reader's own walk shows before the operations run: the stored names of the first
// entries, the largest uncompressed size a record states, and a bound on what extracting every
// entry once can write.
struct CentralDirectory {
    std::vector<std::string> storedNames;
    std::uint64_t largestStated = 0;
    std::uint64_t outputBound = 0;
    // False when a record could not be read whole: its sizes are then unknown.
    bool sizesKnown = true;
};

std::uint64_t EntryOutputBound(const unz_file_info64& info, std::uint64_t archiveSize) {
    const std::uint64_t input = std::min<std::uint64_t>(info.compressed_size, archiveSize);
    const std::uint64_t made =
        info.compression_method == 0 ? input : input * kDeflateRatio + kDeflateMargin;
    return std::min<std::uint64_t>(info.uncompressed_size, made);
}

CentralDirectory WalkCentralDirectory(const char16_t* zipPath, std::uint64_t archiveSize) {
    CentralDirectory directory;
    const archive::ZipHandle zip = archive::OpenZipAtFirstEntry(zipPath);
    if (!zip) {
        return directory;
    }
    do {
        unz_file_info64 info{};
        archive::EntryNameBuffer name{};
        if (unzGetCurrentFileInfo64(zip.get(), &info, name.data(), name.size() - 1, nullptr, 0,
                                    nullptr, 0) != UNZ_OK) {
            directory.sizesKnown = false;
            break;
        }
        directory.outputBound += EntryOutputBound(info, archiveSize);
        directory.largestStated =
            std::max<std::uint64_t>(directory.largestStated, info.uncompressed_size);
        if (directory.storedNames.size() < kNamesPerSource) {
            directory.storedNames.emplace_back(name.data());
        }
    } while (unzGoToNextFile(zip.get()) == UNZ_OK);
    return directory;
}

// What the output folder holds, in name order, as the listing would see it.
struct OutputEntry {
    std::string name;
    bool regularFile = false;  // a plain file, not a folder or a link
    std::uint64_t size = 0;
};

std::vector<OutputEntry> OutputFiles(const std::filesystem::path& folder) {
    std::vector<OutputEntry> files;
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    static_cast<void>(folder);
    for (auto& entry : platform::memory_folder::Entries()) {
        files.push_back({std::move(entry.name), entry.regular, entry.size});
    }
#else
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const bool regular = entry.is_regular_file() && !entry.is_symlink();
        files.push_back(
            {entry.path().filename().string(), regular, regular ? entry.file_size() : 0});
    }
    std::sort(files.begin(), files.end(),
              [](const OutputEntry& a, const OutputEntry& b) { return a.name < b.name; });
#endif
    return files;
}

void CheckComment(archive::CUnzipArchive& archive) {
    unz_global_info global{};
    if (archive.GetGlobalInfo(&global) != 1) {
        return;
    }
    // The whole comment, in a buffer of exactly size_comment + 1 bytes as the Comment dialog
    // sizes it.
    const std::uint32_t size = global.size_comment + 1;
    const auto buffer = std::make_unique<char[]>(size);
    std::memset(buffer.get(), 0x5A, size);
    const int read = archive.ReadComment(buffer.get(), size);
    if (read >= 0) {
        FUZZ_CHECK(static_cast<std::uint32_t>(read) == global.size_comment,
                   "a comment read copies the whole stated comment or fails");
        FUZZ_CHECK(buffer[global.size_comment] == '\0', "the whole comment arrives terminated");
    }
}

// Whether `name` finds an entry's record.
bool CheckEntryInfo(archive::CUnzipArchive& archive, const std::string& name) {
    unz_file_info info{};
    const int found = archive.GetEntryInfo(name.c_str(), &info);
    FUZZ_CHECK(found == 0 || found == 1, "GetEntryInfo gives 1 or 0");
    if (found == 1) {
        // The fields come from bit fields of the DOS date, with the month as stored.
        const tm_unz& date = info.tmu_date;
        FUZZ_CHECK(date.tm_mon <= 15 && date.tm_mday <= 31 && date.tm_hour <= 31 &&
                       date.tm_min <= 63 && date.tm_sec <= 62 && date.tm_year >= 1980 &&
                       date.tm_year <= 1980 + 127,
                   "the record's date is decoded from its DOS date word");
    } else {
        FUZZ_CHECK(info.compressed_size == 0 && info.uncompressed_size == 0 && info.crc == 0 &&
                       info.dosDate == 0 && info.tmu_date.tm_year == 0,
                   "a name without an entry leaves the record untouched");
    }
    return found == 1;
}

// The archive of each run: a file in memory, named through /proc/self/fd as a path of its own, so
// that every operation opens it by path the way it opens any archive.
class MemoryArchive {
  public:
    MemoryArchive() : m_fd(::memfd_create("in.zip", MFD_CLOEXEC)) {
        FUZZ_CHECK(m_fd >= 0, "the archive's memory file can be made");
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    ~MemoryArchive() { ::close(m_fd); }
    MemoryArchive(const MemoryArchive&) = delete;
    MemoryArchive& operator=(const MemoryArchive&) = delete;

    // Makes the file hold exactly `size` bytes of `data`.
    void Hold(const std::uint8_t* data, std::size_t size) {
        FUZZ_CHECK(::ftruncate(m_fd, 0) == 0, "the archive's memory file can be emptied");
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
            FUZZ_CHECK(n > 0, "the archive's memory file can be written");
            done += static_cast<std::size_t>(n);
        }
    }

    const std::string& Path() const { return m_path; }

  private:
    int m_fd;
    std::string m_path;
};

// The output folder of each run, emptied afresh for it.
void EmptyFolder(const std::filesystem::path& folder) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    static_cast<void>(folder);
    platform::memory_folder::Empty();
#else
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::error_code error;
        std::filesystem::remove_all(entry.path(), error);
        FUZZ_CHECK(!error, "the output folder can be emptied");
    }
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInputSize) {
        return 0;
    }
    static const fuzz::ScratchDir scratch("archive", fuzz::ScratchPlace::Memory);
    static MemoryArchive archiveFile;
    // No storage cards and a documents folder of its own, so that no overlay can hide the
    // scratch folder and no path mapping reads the mount table.
    fuzz::UseSetting("DUNMERE_STORAGE_CARDS", "");
    static const std::filesystem::path documents =
        scratch.Path().parent_path() / "dunmere-fuzz-none";
    fuzz::UseSetting("DUNMERE_MY_DOCUMENTS", documents.c_str());

    static const std::filesystem::path outFolder = [] {
        LimitFileSize();
        std::filesystem::path folder = scratch.Path() / "out";
        std::error_code made;
        std::filesystem::create_directory(folder, made);
        FUZZ_CHECK(!made, "the output folder can be made");
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
        platform::memory_folder::Use(folder.string());
#endif
        return folder;
    }();
#ifdef DUNMERE_FUZZ_MEMORY_ARCHIVE
    static const std::u16string zipPath = platform::DevicePathFromHost(archiveFile.Path());
    archive::UseMemoryArchive(zipPath, {data, size});
#else
    archiveFile.Hold(data, size);
    static const std::u16string zipPath = platform::DevicePathFromHost(archiveFile.Path());
#endif
    EmptyFolder(outFolder);
    static const std::u16string outPath = platform::DevicePathFromHost(outFolder.string());

    const CheckedMessageBoxes boxes;
    archive::CUnzipArchive archive;
    archive.SetPath(zipPath.c_str());
    archive.SetOutputDir(NameBytes(outPath).c_str());

    const int placed = archive.CreatePlaceholders();
    FUZZ_CHECK(placed == 0 || placed == 1, "CreatePlaceholders gives 1 or 0");
    CheckComment(archive);

    // The names a user can reach: each placeholder's file name turned back into name bytes (as
    // the listing does), the first as a whole path in the workspace (as View does), the stored
    // names themselves, and a name longer than any output path.
    std::vector<std::string> names;
    std::u16string firstListed;
    for (const OutputEntry& file : OutputFiles(outFolder)) {
        if (names.size() == kNamesPerSource) {
            break;
        }
        const std::u16string listed = platform::HostBytesToUtf16(file.name);
        if (names.empty()) {
            firstListed = listed;
        }
        names.push_back(NameBytes(listed));
    }
    if (!names.empty()) {
        names.push_back(NameBytes(outPath + u"\\" + firstListed));
    }
    const CentralDirectory directory = WalkCentralDirectory(zipPath.c_str(), size);
    names.insert(names.end(), directory.storedNames.begin(), directory.storedNames.end());
    // The listed and the stored names are often the same bytes: each is asked once.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    const std::string tooLong(platform::kNameBytes - 1, 'A');
    names.push_back(tooLong);

    // Extract asks the same search as the record does: a name whose record is found is
    // extracted, and of the names that find none, the one too long for any buffer shows what
    // Extract does then.
    std::vector<std::string> found;
    for (const std::string& name : names) {
        if (CheckEntryInfo(archive, name) || name == tooLong) {
            found.push_back(name);
        }
    }
    if (directory.sizesKnown && directory.outputBound <= kOutputBudget) {
        const int all = archive.ExtractAll();
        FUZZ_CHECK(all == 0 || all == 1, "ExtractAll gives 1 or 0");
        for (const std::string& name : found) {
            const int one = archive.ExtractEntry(name.c_str());
            FUZZ_CHECK(one == 0 || one == 1, "ExtractEntry gives 1 or 0");
        }
    }

    // Extraction is flat and stays in the output folder: no folder is created, nothing is
    // written beside it, and no file grows past the largest size an entry states.
    for (const OutputEntry& file : OutputFiles(outFolder)) {
        FUZZ_CHECK(file.regularFile, "only files are written");
        FUZZ_CHECK(file.size <= directory.largestStated,
                   "no file is larger than the largest entry");
    }
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path())) {
        FUZZ_CHECK(entry.path() == outFolder, "nothing is written outside the output folder");
    }
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    // Output that missed the memory folder would have gone to the folder on disk.
    FUZZ_CHECK(std::filesystem::is_empty(outFolder), "everything is written to the memory folder");
    // Each run frees the files it made: libFuzzer holds a run's allocations against its frees
    // and looks for a leak whenever they differ.
    EmptyFolder(outFolder);
#endif
    return 0;
}
