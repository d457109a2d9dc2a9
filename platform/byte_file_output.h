#pragma once

// The byte-path file output of the handheld's C library: fopen(path, "wb"), fwrite, fclose.
// The path bytes become a file name through the ANSI code page (AnsiCodePage()) with the
// lossless name conversions (name_converter.h), then the device path becomes a host path: a
// byte that no character takes stays that byte on the host, so the file lists back to the same
// bytes. The conversions are the installed name converter's (installed_name_converter.h), else
// a converter of this object's own. Without ICU the bytes are taken as host bytes unchanged
// (text_utf.h).
//
// Names are case-insensitive as on the handheld: creating a file whose name exists in another
// letter case truncates that file and keeps its name. One ByteFileOutput serves one operation
// and keeps a case-insensitive index of each directory it writes into, built on first use and
// updated on every creation, so a thousand creations cost one scan. Files that appear in such
// a directory from elsewhere during the operation are not seen by the index.
//
// Writes go straight to the file descriptor unless the caller asks for a buffer: then, as with
// stdio's fwrite, bytes are held until the buffer is full and a failure to write them out shows
// as a short count of a later Write or as a failed Close.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/device_path.h"
#include "platform/directory_handle.h"
#include "platform/name_converter.h"
#include "platform/unique_fd.h"

namespace platform {

class HostFolder;
class KeptEmptyFiles;
class PendingFile;

class OutputFile {
  public:
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // closes, writing out what is held

    // fwrite(data, 1, count). Without a buffer: the number of bytes really written (short on a
    // full disk or past the file size limit). With one: the bytes taken, held or written; short
    // only when writing out the full buffer failed, and from then on the file takes nothing.
    // 0 once closed.
    std::size_t Write(const void* data, std::size_t count);
    // Writes out what is held, then `data` straight to the file, as one large fwrite does: for
    // a caller whose pieces are large already. The count as Write's; a short one fails the file.
    std::size_t WriteUnbuffered(const void* data, std::size_t count);
    // fflush: writes out what is held; false when that failed or an earlier write-out did.
    bool Flush();
    // fclose: writes out what is held, then closes; false when either failed, when an earlier
    // write-out failed, or when the file was closed already.
    bool Close();
    // Gives the file this modification (and access) time, in seconds since 1970 UTC, when it is
    // closed, after the last bytes are written out. Failing to set it fails nothing.
    void KeepModificationTime(std::int64_t posixSeconds) { m_modified = posixSeconds; }
    // Starts the file again from nothing: drops what is held and any earlier failure, cuts the
    // file to 0 bytes and writes on from its start. False when the file cannot be cut (or is
    // closed); it is then left as it was.
    bool Rewind();
    // errno of the first write-out or close that failed (0 when none did, or when a write
    // simply took nothing): why Write came back short or Close false.
    int Error() const { return m_error; }

  private:
    friend class ByteFileOutput;
    OutputFile(UniqueFd fd, std::size_t bufferSize) : m_fd(std::move(fd)), m_capacity(bufferSize) {}
    std::size_t WriteThrough(const unsigned char* bytes, std::size_t count);

    UniqueFd m_fd;
    std::unique_ptr<unsigned char[]> m_buffer;  // taken at the first Write
    std::size_t m_capacity = 0;
    std::size_t m_used = 0;
    bool m_failed = false;
    int m_error = 0;
    std::optional<std::int64_t> m_modified;
};

// The code page of a path's last component where it is not the ANSI code page: the name of an
// entry that says it is UTF-8, in an archive of GBK names. The folder before `start` (the byte
// after the separator) still reads through the ANSI code page. A code page of 0 reads the whole
// path through the ANSI code page.
struct LeafCodePage {
    std::size_t start = 0;
    std::uint32_t codePage = 0;

    bool operator==(const LeafCodePage&) const = default;
};

class ByteFileOutput {
  public:
    ByteFileOutput();
    // Output into `folder` alone (it must outlive this object): every path handed to this object
    // is then one leaf name, whose bytes alone go through the ANSI code page, so the folder's own
    // name never needs a form in it. A folder that is not open fails every file with its cause.
    explicit ByteFileOutput(const HostFolder& folder);
    ~ByteFileOutput();
    ByteFileOutput(const ByteFileOutput&) = delete;
    ByteFileOutput& operator=(const ByteFileOutput&) = delete;

    // fopen(path, "wb"): no stream when the file cannot be created (a missing directory, a
    // path naming a directory, an empty name). A `bufferSize` above 0 gives the file a buffer of
    // that size, taken when the first bytes are written.
    std::optional<OutputFile> Create(const char* pathBytes, std::size_t bufferSize = 0,
                                     LeafCodePage leaf = {});
    // fopen(path, "wb") and fclose at once: the file exists with 0 bytes. False when Create
    // would give no stream.
    bool CreateEmpty(const char* pathBytes, LeafCodePage leaf = {});
    // Lets CreateEmpty take the files that `kept` holds in the folder its clearing emptied for
    // the files they stand for: the folder is taken as the clearing left it without them (its
    // index holds none of them), a creation of one's exact name claims it instead, and a
    // creation that fails is tried once more after the unclaimed ones are deleted, so that it
    // meets the folder the clearing would have left. `kept` must outlive this object.
    void UseKeptFiles(KeptEmptyFiles* kept) { m_kept = kept; }
    // The next folder's index gets room for `files` more names of `nameBytes` bytes together:
    // the caller knows how many files it is about to create there.
    void ExpectFiles(std::size_t files, std::size_t nameBytes) {
        m_expectedFiles = files;
        m_expectedNameBytes = nameBytes;
    }

    // The path that the next CreateEmpty is likely to get, handed over while the file before it
    // is still to be made: a path in the folder of the last one is resolved now and its place
    // in the folder's index fetched into the cache meanwhile. Changes nothing else; any other
    // path is left for CreateEmpty to resolve as usual.
    void Anticipate(const char* pathBytes, LeafCodePage leaf = {});

    // Deletes the file that Create made (or truncated) under `pathBytes`, as the handheld
    // deletes a file: false when there is none, or when it is read-only.
    bool Remove(const char* pathBytes, LeafCodePage leaf = {});

    // A file to be written now and published under `pathBytes` later, in the folder that path
    // leads to (pending_file.h); none when that folder cannot be found or holds no new file.
    // Its contents get a buffer of `bufferSize` bytes, as with Create.
    std::optional<PendingFile> CreatePending(const char* pathBytes, std::size_t bufferSize = 0,
                                             LeafCodePage leaf = {});

    // The folder that `pathBytes` leads to, where another thread may make the pending file
    // with CreatePendingIn while this object lives; none when CreatePending would find no
    // folder.
    const DirectoryHandle* PendingFolder(const char* pathBytes, LeafCodePage leaf = {});
    // CreatePending's file in `folder`, on any thread; none when the folder holds no new file.
    static std::optional<PendingFile> CreatePendingIn(const DirectoryHandle& folder,
                                                      std::size_t bufferSize, int& error);

    enum class PublishResult {
        Published,   // the file at `pathBytes` is now the pending file
        NotCreated,  // Create would give no stream for `pathBytes`; nothing changed
        Failed,      // the pending file could not take the name; nothing changed
    };
    // Gives `pending`, complete, the place Create(pathBytes) would write: the same name (the
    // existing spelling in another letter case) and the same refusals (a folder, a FIFO, a
    // read-only file of ours). Whatever stands there is replaced by renaming the pending file
    // over it, never written into: a link is not followed, another user's file stays hers
    // wherever else it is reached, and the new file is ours, with the permission bits of the
    // plain file of ours it replaces, else those of a new file. Published, `pending` is left
    // holding the file under its name, for the caller to close when it likes (closing the last
    // descriptor of a file costs the file system work of its own); otherwise it is dropped.
    PublishResult Publish(PendingFile&& pending, const char* pathBytes, LeafCodePage leaf = {});

    // Why the last Create, CreatePending or Publish that failed gave no file, in words with the
    // host path and errno's text ("cannot create /out/a.txt: Permission denied"); for the
    // failure's trace line (failure_trace.h).
    const std::string& LastFailure() const { return m_failure; }
    // With a folder given at construction, lets paths name files under it as well ("a\\b\\leaf",
    // plain components only), their folders made as needed (ResolveInFolder); off, only leaf
    // names go into the folder.
    void AllowSubfolders(bool allow) { m_subfolders = allow; }
    // True when something other than a directory stands where Create would make `pathBytes`
    // (found as Create finds it: letter case aside). False also for a path that leads nowhere.
    bool Exists(const char* pathBytes, LeafCodePage leaf = {});

  private:
    struct DirectoryIndex;
    // Where `pathBytes` leads: the index of its directory, the name asked for and its folded
    // form.
    struct Target {
        DirectoryIndex* index = nullptr;
        std::string requested;  // the host name the file is stored under
        std::string key;        // the device name's host bytes, which the index folds
        std::u16string deviceName;
    };
    // Fills `target` for `pathBytes`; false, with the cause in m_failure, when it leads nowhere.
    // A path in the folder of the last one is resolved from its leaf alone.
    bool Resolve(const char* pathBytes, LeafCodePage leafCodePage, Target& target);
    // Resolve for a path in the folder of the last path resolved as a whole: false, having
    // changed nothing, for any other path.
    bool ResolveInLastFolder(std::u16string_view devicePath, Target& target) const;
    // The whole resolution of the folder of `devicePath`, and its leaf; null when it has none.
    DirectoryIndex* ResolveFolder(const std::u16string& devicePath, std::u16string_view& leaf);
    static void ResolveLeaf(DirectoryIndex* index, std::u16string_view leaf, Target& target);
    // Create's open of `target`: the file under its existing spelling or as asked, created or
    // truncated; that name is recorded in the index.
    UniqueFd CreateAt(Target& target, std::string& name);
    // Records the device name of `target` on the file `fd` that gets the host name `name`, when
    // that is the target's shortened name.
    static void RecordName(int fd, const std::string& name, const Target& target);
    std::u16string DecodeName(std::string_view bytes, LeafCodePage leaf = {});
    std::u16string DecodeIn(std::string_view bytes, std::uint32_t codePage);
    DirectoryIndex* IndexFor(const std::string& hostDirectory);
    // The index of `directory`, read from its entries; null when they cannot be read.
    std::unique_ptr<DirectoryIndex> BuildIndex(DirectoryHandle directory);
    // Resolve for the leaf name `pathBytes` in the folder given at construction, or for a path of
    // plain components under it ("a\\b\\leaf"), whose folders are made as needed, each step
    // opened relative to the last with O_NOFOLLOW: a link in the way leads nowhere.
    bool ResolveInFolder(const char* pathBytes, LeafCodePage leafCodePage, Target& target);
    // The index of the folder `parts` (host names) under the folder given at construction.
    DirectoryIndex* SubfolderIndex(const std::vector<std::string>& parts);
    // Publish's work on the file it holds.
    PublishResult PublishFile(PendingFile& pending, const char* pathBytes, LeafCodePage leaf);

    std::uint32_t m_codePage;
    NameConverter* m_names = nullptr;           // the installed converter or m_ownNames
    std::unique_ptr<NameConverter> m_ownNames;  // opened only when none is installed
    bool m_convertersTried = false;
    std::optional<DeviceNamespace> m_namespace;
    std::unordered_map<std::string, std::unique_ptr<DirectoryIndex>> m_indexes;
    // The folder part of the last path resolved as written, and its index: the placeholders of
    // one open all go to one folder.
    std::u16string m_lastFolder;
    DirectoryIndex* m_lastIndex = nullptr;
    Target m_emptyTarget{};  // CreateEmpty's, whose strings keep their room from file to file
    // What the last two Anticipate calls resolved, and for which path bytes (no index when
    // nothing is held): the caller makes a file while it anticipates the one after it.
    std::array<Target, 2> m_anticipated{};
    std::array<std::string, 2> m_anticipatedBytes;
    std::array<LeafCodePage, 2> m_anticipatedLeaves{};
    std::size_t m_nextAnticipation = 0;
    std::string m_failure;
    KeptEmptyFiles* m_kept = nullptr;
    std::size_t m_expectedFiles = 0;
    std::size_t m_expectedNameBytes = 0;
    const HostFolder* m_folder = nullptr;  // the one folder of every path, when given
    std::unique_ptr<DirectoryIndex> m_folderIndex;
    // The folders under it that paths named, by their host path relative to it.
    std::unordered_map<std::string, std::unique_ptr<DirectoryIndex>> m_subfolderIndexes;
    bool m_subfolders = false;
};

}  // namespace platform
