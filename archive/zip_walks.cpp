// Entry data is written by the pool of an OrderedExtraction, finished in the order of the
// single walk.

#include "archive/zip_walks.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "archive/archive_messages.h"
#include "archive/central_directory.h"
#include "archive/copy_entry_data.h"
#include "archive/entry_names.h"
#include "archive/entry_renames.h"
#include "archive/ordered_extraction.h"
#include "archive/output_path.h"
#include "archive/zip_failure_cause.h"
#include "archive/zip_handle.h"
#include "platform/byte_file_output.h"
#include "platform/kept_empty_files.h"
#include "platform/settings.h"

namespace archive {
namespace {

// Why a request by name failed that found no entry: it shows only its summary box.
constexpr std::string_view kNoEntryOfThatName = "no file entry has that base name";

// Opens the archive and hands every file entry's name and the code page it is in, in
// central-directory order, to `act` until it fails (its result is then the walk's): the walk
// that Extract all and the placeholders share. The name is the entry's base name, or the one it
// was given for sharing that with an earlier entry.
template <typename Act>
int ForEachFileEntry(const TraceSubject& subject, Act act) {
    std::string cause;
    const ZipHandle zip = OpenZipAtFirstEntry(subject.archive, cause);
    if (!zip) {
        ShowArchiveError(kErrorOpeningZipFile, kWorkerCaption, subject, cause);
        return 1;
    }
    const std::uint32_t codePage = platform::AnsiCodePage();
    // Every name must be known before the first entry is named: a given name avoids them all.
    const EntryRenames renames = EntryRenames::OfZip(zip.get(), codePage);
    if (const int moved = unzGoToFirstFile(zip.get()); moved != UNZ_OK) {
        ShowArchiveError(kErrorOpeningZipFile, kWorkerCaption, subject,
                         MinizipCause("unzGoToFirstFile", moved));
        return 1;
    }
    // The whole-name buffer (64 KiB) is kept off the stack.
    auto scratch = std::make_unique_for_overwrite<EntryNameScratch>();
    std::size_t position = 0;
    do {
        std::uint32_t own = codePage;
        if (const auto base = EntryBaseName(zip.get(), *scratch, codePage, own)) {
            if (const int result = act(zip, renames.NameOf(position).value_or(*base),
                                       std::string_view(scratch->name.data()), own);
                result != 0) {
                return result;
            }
        }
        ++position;
    } while (unzGoToNextFile(zip.get()) == UNZ_OK);
    return 0;
}

// The output of an operation that writes where `target` says.
std::unique_ptr<platform::ByteFileOutput> OutputFor(const OutputTarget& target) {
    if (target.folder == nullptr) {
        return std::make_unique<platform::ByteFileOutput>();
    }
    auto output = std::make_unique<platform::ByteFileOutput>(*target.folder);
    // The entries' own folders are made only where the person asked for them.
    output->AllowSubfolders(target.layout == FolderLayout::KeepFolders);
    return output;
}

// With Keep folders an entry lands under its own base name inside its folders: the number a row
// carries for sharing its base name with an entry of another folder has no use there. Only a
// later entry of the same folder and name (in letter case, too) keeps its row's number.
class KeptFolderNames {
  public:
    // The path relative to the output folder for an entry of `folders` (each part followed by
    // '\\') whose own base name is `own` and whose row shows `row`.
    std::string Place(const std::string& folders, std::string_view own, std::string_view row,
                      std::uint32_t codePage) {
        std::string path = folders + std::string(own);
        if (!m_taken.insert(FoldedName(path, codePage)).second && own != row) {
            path = folders + std::string(row);
            m_taken.insert(FoldedName(path, codePage));
        }
        return path;
    }

  private:
    std::unordered_set<std::string> m_taken;
};

// Where an entry lands in `target`: the name its row shows (its base name, or the one it was
// given for sharing that), or, when the target keeps folders and has a folder of its own to
// make them in, its own base name under its stored folders as `kept` places it. `codePage` is
// the one the names' bytes are in.
OutputPath EntryOutputPath(const OutputTarget& target, std::string_view row,
                           std::string_view wholeName, std::uint32_t codePage,
                           KeptFolderNames& kept) {
    if (target.layout != FolderLayout::KeepFolders || target.folder == nullptr) {
        return OutputPathFor(target, row, codePage);
    }
    std::string folders;
    for (const std::string& folder : FolderPartsOfEntryName(wholeName, codePage)) {
        folders += folder;
        folders += '\\';
    }
    std::string copy(wholeName);
    copy.push_back('\0');
    const std::string_view own = BaseNameOfEntryName(copy, codePage).value_or(row);
    return OutputPathFor(target, kept.Place(folders, own, row, codePage), codePage);
}

// What the target's replace policy says of a file that already stands where an entry goes; a
// file the operation wrote itself (an earlier entry of the same name) is written over unasked.
class ReplaceCheck {
  public:
    enum class Go { Write, Skip, Stop };

    ReplaceCheck(const OutputTarget& target, platform::ByteFileOutput& output)
        : m_target(target), m_output(output) {}

    // Whether the entry going to `path` needs the policy's word: only when a file stood there
    // before the operation.
    bool Stands(const OutputPath& path) {
        if (m_target.replace == ReplacePolicy::Replace || m_all || !path.Fits() ||
            m_written.contains(FoldedName(path.Bytes(), platform::AnsiCodePage()))) {
            return false;
        }
        return m_output.Exists(path.Bytes(), path.Leaf());
    }
    // The word for the file `name`.
    Go Decide(const ShownName& name) {
        if (m_target.replace == ReplacePolicy::Skip || !m_target.ask) {
            return m_target.replace == ReplacePolicy::Skip ? Go::Skip : Go::Write;
        }
        switch (m_target.ask(name)) {
            case ReplaceAnswer::ReplaceAll:
                m_all = true;
                return Go::Write;
            case ReplaceAnswer::Replace:
                return Go::Write;
            case ReplaceAnswer::Skip:
                return Go::Skip;
            case ReplaceAnswer::Cancel:
                break;
        }
        return Go::Stop;
    }
    void Written(const OutputPath& path) {
        if (m_target.replace != ReplacePolicy::Replace && !m_all) {
            m_written.insert(FoldedName(path.Bytes(), platform::AnsiCodePage()));
        }
    }

  private:
    const OutputTarget& m_target;
    platform::ByteFileOutput& m_output;
    bool m_all = false;
    std::unordered_set<std::string> m_written;
};

// Finishes entries of `extraction` while `more` holds: 0, or the result of the first that
// failed or was stopped.
template <typename More>
int FinishWhile(OrderedExtraction& extraction, More more) {
    while (more()) {
        if (const int result = extraction.FinishOldest().result; result != 0) {
            return result;
        }
    }
    return 0;
}

}  // namespace

int ExtractAllFromZip(const char16_t* zipPath, const EntryAccess& access,
                      const OutputTarget& target) {
    EntryAccess traced = access;
    traced.subject = {kExtractAllOperation, zipPath};
    // Entries over one another's data would write the same bytes again and again: such an
    // archive is refused as one that cannot be opened, whoever asks (the open refuses it too).
    if (const auto walked = CentralDirectory::Read(zipPath); walked && walked->Refusal()) {
        ShowArchiveError(kErrorOpeningZipFile, kWorkerCaption, traced.subject, *walked->Refusal());
        return 1;
    }
    auto output = OutputFor(target);
    OrderedExtraction extraction(zipPath, *output, traced);
    ReplaceCheck replace(target, *output);
    KeptFolderNames kept;
    const int walked =
        ForEachFileEntry(traced.subject, [&](const ZipHandle& zip, std::string_view base,
                                             std::string_view whole, std::uint32_t own) {
            OutputPath path = EntryOutputPath(target, base, whole, own, kept);
            if (replace.Stands(path)) {
                // Decided after the boxes of the entries before it, as a person reads them.
                if (const int before = FinishWhile(extraction, [&] { return !extraction.Empty(); });
                    before != 0) {
                    return before;
                }
                switch (replace.Decide(path.FileName())) {
                    case ReplaceCheck::Go::Skip:
                        return 0;
                    case ReplaceCheck::Go::Stop:
                        return kExtractionCancelled;
                    case ReplaceCheck::Go::Write:
                        break;
                }
            }
            replace.Written(path);
            extraction.Add(zip, std::move(path));
            return FinishWhile(extraction, [&] { return extraction.Full(); });
        });
    return walked != 0 ? walked : FinishWhile(extraction, [&] { return !extraction.Empty(); });
}

namespace {

// One placeholder: 0 when it was made, else 1 after its message, with the kept files that no
// placeholder claimed deleted first, as the clearing would have deleted them.
int CreatePlaceholder(std::string_view base, const OutputPath& path,
                      platform::ByteFileOutput& output, const TraceSubject& subject,
                      platform::KeptEmptyFiles* kept) {
    if (!path.Fits() || !output.CreateEmpty(path.Bytes(), path.Leaf())) {
        if (kept != nullptr) {
            kept->DeleteUnclaimed();
        }
        ShowArchiveError(kErrorOpeningOutputFiles, kWorkerCaption, subject,
                         EntryCause(base, CreateFailureCause(path, output)));
        return 1;
    }
    return 0;
}

}  // namespace

int CreatePlaceholdersFromZip(const char16_t* zipPath) {
    platform::ByteFileOutput output;
    const TraceSubject subject{kOpenOperation, zipPath};
    return ForEachFileEntry(subject, [&](const ZipHandle&, std::string_view base, std::string_view,
                                         std::uint32_t own) {
        return CreatePlaceholder(base, OutputPathInOutputDir(base, own), output, subject, nullptr);
    });
}

// How many placeholders are made between two reports of the progress.
constexpr std::size_t kPlaceholderProgressEvery = 1024;

int CreatePlaceholdersFromWalk(const char16_t* zipPath, const CentralDirectory& walked,
                               platform::KeptEmptyFiles* kept, ProgressObserver* progress) {
    // The archive must still open as the walk's own open would: the workspace clearing since
    // the walk may have removed it.
    const TraceSubject subject{kOpenOperation, zipPath};
    // An archive whose entries' data overlap is not read at all: it fails as one that cannot be
    // opened.
    if (const auto& refusal = walked.Refusal()) {
        if (kept != nullptr) {
            kept->DeleteUnclaimed();
        }
        ShowArchiveError(kErrorOpeningZipFile, kWorkerCaption, subject, *refusal);
        return 1;
    }
    if (std::string cause; !OpenZipAtFirstEntry(zipPath, cause)) {
        if (kept != nullptr) {
            kept->DeleteUnclaimed();
        }
        ShowArchiveError(kErrorOpeningZipFile, kWorkerCaption, subject, cause);
        return 1;
    }
    platform::ByteFileOutput output;
    output.UseKeptFiles(kept);
    // Every placeholder goes into the one workspace folder, under a name no longer than its
    // entry's.
    output.ExpectFiles(walked.size(), walked.NameBytes());
    const std::uint32_t codePage = platform::AnsiCodePage();
    // Each placeholder is made once the next one's path is known and handed to the output, so
    // that the output prepares it while this one's file is made. Two of each: the one in hand
    // and the next.
    std::array<std::string, 2> names;
    std::array<std::string_view, 2> bases;
    std::array<std::optional<OutputPath>, 2> paths;
    std::size_t held = 0;
    bool holding = false;
    const EntryRenames renames = EntryRenames::Of(walked, codePage);
    for (std::size_t position = 0; position < walked.size(); ++position) {
        if (progress != nullptr && position != 0 && position % kPlaceholderProgressEvery == 0 &&
            !progress->FilesProgress(position, walked.size())) {
            if (kept != nullptr) {
                kept->DeleteUnclaimed();
            }
            return kExtractionCancelled;
        }
        const std::size_t next = holding ? 1 - held : held;
        // A terminated copy, which the base-name rule rewrites in place.
        names[next].assign(walked.OwnNameOf(walked[position]));
        names[next].push_back('\0');
        // An entry that says its name is UTF-8 is read so, whatever the others are.
        const std::uint32_t own =
            walked.HasOwnUtf8Name(walked[position]) ? platform::kUtf8CodePage : codePage;
        const auto base = BaseNameOfEntryName(names[next], own);
        if (!base) {
            continue;
        }
        bases[next] = renames.NameOf(position).value_or(*base);
        paths[next].emplace(OutputPathInOutputDir(bases[next], own));
        if (holding) {
            if (paths[next]->Fits()) {
                output.Anticipate(paths[next]->Bytes(), paths[next]->Leaf());
            }
            if (CreatePlaceholder(bases[held], *paths[held], output, subject, kept) != 0) {
                return 1;
            }
        }
        held = next;
        holding = true;
    }
    if (holding && CreatePlaceholder(bases[held], *paths[held], output, subject, kept) != 0) {
        return 1;
    }
    // What no placeholder claimed goes, as the clearing would have deleted it.
    if (kept != nullptr) {
        kept->DeleteUnclaimed();
    }
    return 0;
}

int ExtractEntryFromZip(const char16_t* zipPath, const char* name, const EntryAccess& access,
                        const OutputTarget& target) {
    EntryAccess traced = access;
    traced.subject = {kExtractEntryOperation, zipPath};
    std::string cause;
    const ZipHandle zip = OpenZipAtFirstEntry(zipPath, cause);
    if (!zip) {
        ShowArchiveError(kErrorOpeningZipFile, kEntryWorkerCaption, traced.subject, cause);
        return 1;
    }
    std::uint32_t leaf = 0;
    if (FindEntryByBaseName(zip.get(), name, &leaf) != 0) {
        TraceArchiveFailure(traced.subject, EntryCause(name, kNoEntryOfThatName));
        return 1;
    }
    auto output = OutputFor(target);
    OrderedExtraction extraction(zipPath, *output, traced);
    const std::string_view base = RequestBaseName(std::string_view(name), platform::AnsiCodePage());
    extraction.Add(zip, OutputPathFor(target, base, leaf));
    return extraction.FinishOldest().result;
}

void ExtractEntriesFromZip(const char16_t* zipPath, std::span<const char* const> names,
                           const EntryAccess& access,
                           const std::function<void(std::size_t, int)>& finished,
                           const OutputTarget& target) {
    auto output = OutputFor(target);
    EntryAccess traced = access;
    traced.subject = {kExtractOperation, zipPath};
    OrderedExtraction extraction(zipPath, *output, traced);
    ReplaceCheck replace(target, *output);
    KeptFolderNames kept;
    bool stopped = false;
    const auto finishWhile = [&](auto more) {
        while (!stopped && more()) {
            const OrderedExtraction::Finished done = extraction.FinishOldest();
            finished(done.tag, done.result);
            // A stop ends the whole request: the names after it are not tried.
            stopped = done.result == kExtractionCancelled;
        }
    };
    const auto finishAll = [&] { finishWhile([&] { return !extraction.Empty(); }); };
    for (std::size_t i = 0; i < names.size() && !stopped; ++i) {
        // Each name on its own, as ExtractEntryFromZip: a fresh open, a search from the first
        // entry. A name that fails here has its boxes after those of the names before it.
        std::string cause;
        const ZipHandle zip = OpenZipAtFirstEntry(zipPath, cause);
        std::uint32_t leaf = 0;
        if (!zip || FindEntryByBaseName(zip.get(), names[i], &leaf) != 0) {
            finishAll();
            if (stopped) {
                break;
            }
            if (!zip) {
                ShowArchiveError(kErrorOpeningZipFile, kEntryWorkerCaption, traced.subject, cause);
            } else {
                TraceArchiveFailure(traced.subject, EntryCause(names[i], kNoEntryOfThatName));
            }
            finished(i, 1);
            continue;
        }
        const std::string_view base =
            RequestBaseName(std::string_view(names[i]), platform::AnsiCodePage());
        std::unique_ptr<EntryNameScratch> whole;
        std::uint32_t wholeCodePage = leaf;
        if (target.layout == FolderLayout::KeepFolders) {
            whole = std::make_unique_for_overwrite<EntryNameScratch>();
            wholeCodePage = ReadEntryName(zip.get(), *whole, platform::AnsiCodePage());
        }
        // The folders are read in the code page of the entry's own name; a request met in
        // another code page's bytes takes the entry's own base name beside them.
        std::string ownBase;
        if (whole && wholeCodePage != leaf) {
            std::string copy(whole->name.data());
            copy.push_back('\0');
            ownBase = BaseNameOfEntryName(copy, wholeCodePage).value_or(std::string_view(base));
        }
        OutputPath path =
            whole ? EntryOutputPath(target, wholeCodePage != leaf ? ownBase : base,
                                    std::string_view(whole->name.data()), wholeCodePage, kept)
                  : EntryOutputPath(target, base, "", leaf, kept);
        if (replace.Stands(path)) {
            finishAll();
            if (stopped) {
                break;
            }
            const ReplaceCheck::Go go = replace.Decide(path.FileName());
            if (go == ReplaceCheck::Go::Stop) {
                finished(i, kExtractionCancelled);
                break;
            }
            if (go == ReplaceCheck::Go::Skip) {
                // Kept as it is, which is no failure of this name.
                finished(i, 0);
                continue;
            }
        }
        replace.Written(path);
        extraction.Add(zip, std::move(path), i);
        finishWhile([&] { return extraction.Full(); });
    }
    finishAll();
}

}  // namespace archive
