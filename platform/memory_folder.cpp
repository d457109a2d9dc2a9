/*
 * Keeps one folder's files in memory and answers file calls on it with return values and errno in
 * the kernel's manner. One shared state maps names to nodes and descriptor numbers to open
 * descriptions; both hold the same nodes, so a file stays usable through a descriptor after its
 * name is gone. Use has to name the folder before Open can give a descriptor for it, and the calls
 * that work by name need such a descriptor. Public calls lock the state's mutex while they use it;
 * the helpers that take the state expect it to be held already.
 */
#include "platform/memory_folder.h"

#ifdef DUNMERE_FUZZ_MEMORY_FOLDER

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform::memory_folder {
namespace {

// Far above any descriptor the kernel hands out, so the two never meet.
constexpr int kFirstDescriptor = 1 << 29;
constexpr std::string_view kSelfDescriptors = "/proc/self/fd/";

// A file or a folder below the memory folder, without its name: names live in the map of entries,
// so one node can have several. Shared ownership keeps it alive while an entry or an open
// description still holds it.
struct Node {
    bool directory = false;
    mode_t permissions = 0;
    std::string bytes;
    // Counts the names in the folder, not the open descriptors. An unnamed temporary file starts
    // at 0 and reaches 1 when it is linked.
    nlink_t links = 0;
    timespec modified{};
    ino_t inode = 0;
    std::string attribute;
    bool hasAttribute = false;
};

// An open file description: dups share it, and with it the position.
struct Description {
    std::shared_ptr<Node> node;  // none: the folder itself
    int flags = 0;
    off_t position = 0;
};

struct State {
    std::mutex mutex;
    std::string hostPath;
    // The transparent comparison lets a string_view be looked up without building a string first,
    // and the map's order is what gives the listings their name order.
    std::map<std::string, std::shared_ptr<Node>, std::less<>> entries;
    std::unordered_map<int, std::shared_ptr<Description>> open;
    // Only ever counts up, even when another folder is taken, so the number of a closed descriptor
    // is not handed out again and a stale one gets EBADF.
    int nextDescriptor = kFirstDescriptor;
    ino_t nextInode = 1;
    uid_t user = 0;
    gid_t group = 0;
    mode_t umask = 022;
    rlim_t sizeLimit = RLIM_INFINITY;
};

State& Folder() {
    static State state;
    return state;
}

// Sets errno and gives -1 in one expression, so that a call can fail with a single return
// statement.
int Fail(int error) {
    errno = error;
    return -1;
}

timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// The description of `fd`, or null with errno EBADF.
Description* Find(State& state, int fd) {
    const auto it = state.open.find(fd);
    if (it == state.open.end()) {
        errno = EBADF;
        return nullptr;
    }
    return it->second.get();
}

// The folder's description of `dirFd`, or null with the kernel's errno for a file or a bad one.
Description* FindFolder(State& state, int dirFd) {
    Description* d = Find(state, dirFd);
    if (d != nullptr && d->node) {
        errno = ENOTDIR;
        return nullptr;
    }
    return d;
}

bool PlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// Opens a new description at position 0 under the next number; a null node stands for the folder
// itself. The flags are kept whole, because Write later reads the access mode and O_APPEND from
// them.
int Add(State& state, std::shared_ptr<Node> node, int flags) {
    const int fd = state.nextDescriptor++;
    state.open.emplace(fd, std::make_shared<Description>(Description{std::move(node), flags, 0}));
    return fd;
}

std::shared_ptr<Node> MakeNode(State& state, bool directory, mode_t mode) {
    auto node = std::make_shared<Node>();
    node->directory = directory;
    // The umask applies at creation only: mode 0666 with umask 022 gives 0644.
    node->permissions = mode & 07777 & ~state.umask;
    node->modified = Now();
    node->inode = state.nextInode++;
    return node;
}

bool Writes(int flags) {
    return (flags & O_ACCMODE) == O_WRONLY || (flags & O_ACCMODE) == O_RDWR;
}

// The owner's write bit decides for every user but root, since the files here all belong to the
// user recorded by Use.
bool MayWriteNode(const State& state, const Node& node) {
    return state.user == 0 || (node.permissions & S_IWUSR) != 0;
}

void FillStat(const State& state, const Node* node, struct stat& st) {
    st = {};
    st.st_dev = 0x6d656d;  // one device for the folder and its files
    st.st_uid = state.user;
    st.st_gid = state.group;
    st.st_blksize = 4096;
    // The folder has no node, so its values are fixed. Inode 0 cannot clash with a file's, as
    // nodes are numbered from 1.
    if (node == nullptr) {
        st.st_mode = S_IFDIR | 0700;
        st.st_nlink = 2;
        st.st_ino = 0;
        return;
    }
    st.st_mode = (node->directory ? S_IFDIR : S_IFREG) | node->permissions;
    st.st_nlink = node->directory ? 2 : node->links;
    st.st_ino = node->inode;
    st.st_size = node->directory ? 0 : static_cast<off_t>(node->bytes.size());
    // Blocks are counted in units of 512 bytes, rounded up: 1 byte takes 1 block, 1024 bytes take
    // 2, and an empty file none.
    st.st_blocks = (st.st_size + 511) / 512;
    st.st_mtim = node->modified;
    st.st_atim = node->modified;
    st.st_ctim = node->modified;
}

// The node `name` in the folder of `dirFd` ("." or "" with AT_EMPTY_PATH for the folder itself,
// which gives a null node and true); false with errno when there is none.
bool Lookup(State& state, int dirFd, const char* name, int flags, std::shared_ptr<Node>& node,
            bool& isFolder) {
    isFolder = false;
    node.reset();
    const std::string_view wanted(name != nullptr ? name : "");
    if (wanted.empty() && (flags & AT_EMPTY_PATH) != 0) {
        // With an empty name the descriptor itself is meant, which may be a file's, so the lookup
        // must not insist on a folder here.
        Description* d = Find(state, dirFd);
        if (d == nullptr) {
            return false;
        }
        node = d->node;
        isFolder = !node;
        return true;
    }
    if (FindFolder(state, dirFd) == nullptr) {
        return false;
    }
    if (wanted == ".") {
        isFolder = true;
        return true;
    }
    if (!PlainName(wanted)) {
        errno = ENOENT;
        return false;
    }
    const auto it = state.entries.find(wanted);
    if (it == state.entries.end()) {
        errno = ENOENT;
        return false;
    }
    node = it->second;
    return true;
}

}  // namespace

// Takes over a new folder and records the process's user, group, umask and file size limit once;
// later changes to them in the process are not seen until the next call. Open descriptors are left
// alone and keep their nodes.
void Use(std::string_view hostPath) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    state.hostPath.assign(hostPath);
    state.entries.clear();
    state.user = geteuid();
    state.group = getegid();
    // The umask can be read only by setting it, so a value is put in and the old one restored
    // straight after.
    state.umask = ::umask(022);
    ::umask(state.umask);
    rlimit limit{};
    state.sizeLimit = ::getrlimit(RLIMIT_FSIZE, &limit) == 0 ? limit.rlim_cur : RLIM_INFINITY;
}

void Empty() {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    for (auto& [name, node] : state.entries) {
        // Nodes still held by a descriptor outlive the clearing, and their link count has to show
        // that the names are gone. A node with two names is met twice and drops by 2.
        --node->links;
    }
    state.entries.clear();
}

std::vector<Entry> Entries() {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    std::vector<Entry> entries;
    entries.reserve(state.entries.size());
    for (const auto& [name, node] : state.entries) {
        entries.push_back({name, !node->directory, node->bytes.size()});
    }
    return entries;
}

// Looks at the number's range alone and takes no lock, so it also holds for a descriptor already
// closed; the call it is then sent to answers EBADF.
bool IsMemory(int fd) {
    return fd >= kFirstDescriptor;
}

bool IsFolder(const char* path) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    // The comparison is exact, so another spelling of the same path does not match. An empty host
    // path means that no folder is taken.
    return !state.hostPath.empty() && path != nullptr && state.hostPath == path;
}

int Open(const char* path, int flags) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    if (state.hostPath.empty() || path == nullptr || state.hostPath != path) {
        return Fail(ENOENT);
    }
    if (Writes(flags)) {
        return Fail(EISDIR);
    }
    return Add(state, nullptr, flags);
}

// Opens or creates an entry, or gives an unnamed file for O_TMPFILE. The checks run in a fixed
// order, which decides the errno when several would apply: an exclusive create of an existing
// folder, for example, gives EEXIST rather than EISDIR.
int OpenAt(int dirFd, const char* name, int flags, mode_t mode) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    if (FindFolder(state, dirFd) == nullptr) {
        return -1;
    }
    const std::string_view wanted(name != nullptr ? name : "");
    // O_TMPFILE contains the bit of O_DIRECTORY, so the whole mask is compared; testing for a
    // nonzero result would also catch a plain O_DIRECTORY. This comes before the "." case below,
    // which would refuse the same name with EISDIR when opened for writing.
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        if (wanted != "." || !Writes(flags)) {
            return Fail(EINVAL);
        }
        // The node gets no entry, so only its descriptor keeps it alive until LinkAt gives it a
        // name.
        return Add(state, MakeNode(state, false, mode), flags);
    }
    if (wanted == ".") {
        if (Writes(flags)) {
            return Fail(EISDIR);
        }
        return Add(state, nullptr, flags);
    }
    if (!PlainName(wanted)) {
        return Fail(ENOENT);
    }
    const auto it = state.entries.find(wanted);
    if (it == state.entries.end()) {
        if ((flags & O_CREAT) == 0) {
            return Fail(ENOENT);
        }
        if ((flags & O_DIRECTORY) != 0) {
            return Fail(EINVAL);
        }
        // The new file's own permissions are not checked against the flags: creating with mode
        // 0400 for writing gives a descriptor that can write, while a later open for writing is
        // refused to a user other than root.
        auto node = MakeNode(state, false, mode);
        node->links = 1;
        state.entries.emplace(std::string(wanted), node);
        return Add(state, std::move(node), flags);
    }
    const std::shared_ptr<Node> node = it->second;
    if ((flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
        return Fail(EEXIST);
    }
    if (node->directory) {
        // Only the folder itself is a folder one can enter here; those below stay empty.
        if (Writes(flags)) {
            return Fail(EISDIR);
        }
        return Fail(EOPNOTSUPP);
    }
    if ((flags & O_DIRECTORY) != 0) {
        return Fail(ENOTDIR);
    }
    if (Writes(flags) && !MayWriteNode(state, *node)) {
        return Fail(EACCES);
    }
    // Truncation acts on the shared node, so other descriptors of the file see it empty at once,
    // though their positions stay where they were.
    if ((flags & O_TRUNC) != 0 && Writes(flags)) {
        node->bytes.clear();
        node->modified = Now();
    }
    return Add(state, node, flags);
}

int MakeNodeAt(int dirFd, const char* name, mode_t mode) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    if (FindFolder(state, dirFd) == nullptr) {
        return -1;
    }
    const std::string_view wanted(name != nullptr ? name : "");
    // The mode has to carry the file type S_IFREG as well as the permissions.
    if (!S_ISREG(mode)) {
        return Fail(EPERM);
    }
    if (!PlainName(wanted)) {
        return Fail(wanted == "." || wanted == ".." ? EEXIST : ENOENT);
    }
    if (state.entries.contains(wanted)) {
        return Fail(EEXIST);
    }
    auto node = MakeNode(state, false, mode);
    node->links = 1;
    state.entries.emplace(std::string(wanted), std::move(node));
    return 0;
}

int MakeDirectoryAt(int dirFd, const char* name, mode_t mode) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    if (FindFolder(state, dirFd) == nullptr) {
        return -1;
    }
    const std::string_view wanted(name != nullptr ? name : "");
    if (!PlainName(wanted)) {
        return Fail(wanted == "." || wanted == ".." ? EEXIST : ENOENT);
    }
    if (state.entries.contains(wanted)) {
        return Fail(EEXIST);
    }
    auto node = MakeNode(state, true, mode);
    node->links = 1;
    state.entries.emplace(std::string(wanted), std::move(node));
    return 0;
}

// Writes at the description's position, or at the end with O_APPEND, and may store less than was
// asked when the size limit is near. The caller has to look at the returned count.
ssize_t Write(int fd, const void* data, std::size_t count) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    Description* d = Find(state, fd);
    if (d == nullptr) {
        return -1;
    }
    if (!d->node) {
        return Fail(EISDIR);
    }
    if (!Writes(d->flags)) {
        return Fail(EBADF);
    }
    std::string& bytes = d->node->bytes;
    std::uint64_t position = (d->flags & O_APPEND) != 0 ? bytes.size() : d->position;
    std::size_t allowed = count;
    if (state.sizeLimit != RLIM_INFINITY) {
        if (count > 0 && position >= state.sizeLimit) {
            return Fail(EFBIG);
        }
        // With a limit of 100, position 90 and count 20, 10 bytes are stored and 10 is returned;
        // the next write, at 100, fails with EFBIG. The inner min keeps the subtraction from
        // wrapping when a write of no bytes stands past the limit.
        allowed = static_cast<std::size_t>(std::min<std::uint64_t>(
            count, state.sizeLimit - std::min<std::uint64_t>(position, state.sizeLimit)));
    }
    // Writing on from the end is appended directly, which saves filling the new room with zeros
    // before copying over it.
    if (position == bytes.size()) {
        bytes.append(static_cast<const char*>(data), allowed);
    } else {
        if (position + allowed > bytes.size()) {
            // A position past the end leaves a gap that resize fills with zeros: 5 bytes written
            // at 20 into a file of 10 give a size of 25, with zeros from 10 to 19.
            bytes.resize(static_cast<std::size_t>(position + allowed));
        }
        std::memcpy(bytes.data() + position, data, allowed);
    }
    d->position = static_cast<off_t>(position + allowed);
    d->node->modified = Now();
    return static_cast<ssize_t>(allowed);
}

int Close(int fd) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    // Only this number goes. The description lives on while a duplicate shares it, and the node
    // while an entry or another description holds it.
    return state.open.erase(fd) == 1 ? 0 : Fail(EBADF);
}

int Stat(int fd, struct stat& st) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    Description* d = Find(state, fd);
    if (d == nullptr) {
        return -1;
    }
    FillStat(state, d->node.get(), st);
    return 0;
}

int StatAt(int dirFd, const char* name, struct stat& st, int flags) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    std::shared_ptr<Node> node;
    bool isFolder = false;
    if (!Lookup(state, dirFd, name, flags, node, isFolder)) {
        return -1;
    }
    FillStat(state, isFolder ? nullptr : node.get(), st);
    return 0;
}

int StatxAt(int dirFd, const char* name, int flags, struct statx& stx) {
    struct stat st {};
    // StatAt takes the mutex itself. This function must not hold it, as std::mutex cannot be
    // locked twice by one thread.
    if (StatAt(dirFd, name, st, flags) != 0) {
        return -1;
    }
    stx = {};
    stx.stx_mask = STATX_BASIC_STATS;
    stx.stx_mode = static_cast<std::uint16_t>(st.st_mode);
    stx.stx_nlink = static_cast<std::uint32_t>(st.st_nlink);
    stx.stx_uid = st.st_uid;
    stx.stx_gid = st.st_gid;
    stx.stx_ino = st.st_ino;
    stx.stx_size = static_cast<std::uint64_t>(st.st_size);
    stx.stx_blocks = static_cast<std::uint64_t>(st.st_blocks);
    stx.stx_blksize = static_cast<std::uint32_t>(st.st_blksize);
    const auto stamp = [](const timespec& t) {
        return statx_timestamp{t.tv_sec, static_cast<std::uint32_t>(t.tv_nsec), 0};
    };
    stx.stx_mtime = stamp(st.st_mtim);
    stx.stx_atime = stamp(st.st_atim);
    stx.stx_ctime = stamp(st.st_ctim);
    // Neither immutable nor append-only, and saying so.
    stx.stx_attributes_mask = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    return 0;
}

int SetTimes(int fd, const struct timespec* times) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    Description* d = Find(state, fd);
    if (d == nullptr) {
        return -1;
    }
    if (d->node) {
        // The second element is the modification time. The first, the access time, is not stored,
        // as FillStat reports the one stamp for all three times.
        d->node->modified = times != nullptr ? times[1] : Now();
    }
    return 0;
}

int Truncate(int fd, off_t length) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    Description* d = Find(state, fd);
    if (d == nullptr) {
        return -1;
    }
    if (!d->node || !Writes(d->flags) || length < 0) {
        return Fail(EINVAL);
    }
    if (state.sizeLimit != RLIM_INFINITY && static_cast<rlim_t>(length) > state.sizeLimit) {
        return Fail(EFBIG);
    }
    // Growing fills with zeros, and no position moves. After a cut from 10 to 4 bytes, a
    // description still at 10 writes its next byte there and the file becomes 11 bytes long,
    // unless it appends.
    d->node->bytes.resize(static_cast<std::size_t>(length));
    d->node->modified = Now();
    return 0;
}

off_t Seek(int fd, off_t offset, int whence) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    Description* d = Find(state, fd);
    if (d == nullptr) {
        return -1;
    }
    off_t base = 0;
    if (whence == SEEK_CUR) {
        base = d->position;
    } else if (whence == SEEK_END) {
        base = d->node ? static_cast<off_t>(d->node->bytes.size()) : 0;
    } else if (whence != SEEK_SET) {
        return Fail(EINVAL);
    }
    if (base + offset < 0) {
        return Fail(EINVAL);
    }
    // A position past the end is allowed and does not change the size; only a later write fills
    // the gap.
    d->position = base + offset;
    return d->position;
}

int Control(int fd, int command, int argument) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    const auto it = state.open.find(fd);
    if (it == state.open.end()) {
        return Fail(EBADF);
    }
    switch (command) {
        case F_DUPFD:
        case F_DUPFD_CLOEXEC: {
            const int copy = state.nextDescriptor++;
            // The copy shares the description rather than getting its own, so a seek or a change
            // of flags through one number shows through the other.
            state.open.emplace(copy, it->second);
            return copy;
        }
        case F_GETFL:
            return it->second->flags;
        case F_SETFL: {
            constexpr int kChangeable = O_APPEND | O_NONBLOCK;
            // The access mode is outside the mask and survives: O_WRONLY with argument O_APPEND
            // becomes O_WRONLY | O_APPEND, and an argument of 0 takes only the append bit away
            // again.
            it->second->flags = (it->second->flags & ~kChangeable) | (argument & kChangeable);
            return 0;
        }
        case F_GETFD:
        case F_SETFD:
            return 0;
        default:
            return Fail(EINVAL);
    }
}

int LinkAt(int fromDirFd, const char* fromPath, int dirFd, const char* name, int flags) {
    const std::string_view from(fromPath != nullptr ? fromPath : "");
    int source = -1;
    if (from.empty() && (flags & AT_EMPTY_PATH) != 0) {
        // The prefix is tested before the number is parsed, so the offset past it stays inside the
        // text. "/proc/self/fd/536870912" gives 536870912, the first memory descriptor; a path
        // without a number there fails with EXDEV.
        source = fromDirFd;  // the descriptor itself, as its opener may link it
    } else if (!from.starts_with(kSelfDescriptors) ||
               std::from_chars(from.data() + kSelfDescriptors.size(), from.data() + from.size(),
                               source)
                       .ec != std::errc()) {
        return Fail(EXDEV);
    }
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    Description* s = Find(state, source);
    if (s == nullptr) {
        // Replaces the EBADF that Find has set, since the source was given as a path that leads
        // nowhere.
        return Fail(ENOENT);
    }
    if (!s->node || s->node->directory) {
        return Fail(EPERM);
    }
    if (FindFolder(state, dirFd) == nullptr) {
        return -1;
    }
    const std::string_view wanted(name != nullptr ? name : "");
    if (!PlainName(wanted)) {
        return Fail(wanted == "." || wanted == ".." ? EEXIST : ENOENT);
    }
    if (state.entries.contains(wanted)) {
        return Fail(EEXIST);
    }
    ++s->node->links;
    state.entries.emplace(std::string(wanted), s->node);
    return 0;
}

// Moves a name within the one folder. The moved node's link count stays as it is, because it gains
// one name and loses one; only a node displaced from the target name loses a link.
int RenameAt(int dirFd, const char* from, const char* to, unsigned flags) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    if (FindFolder(state, dirFd) == nullptr) {
        return -1;
    }
    const std::string_view source(from != nullptr ? from : "");
    const std::string_view target(to != nullptr ? to : "");
    if (!PlainName(source) || !PlainName(target)) {
        return Fail(source.empty() || target.empty() ? ENOENT : EBUSY);
    }
    const auto it = state.entries.find(source);
    if (it == state.entries.end()) {
        return Fail(ENOENT);
    }
    const auto there = state.entries.find(target);
    if (there != state.entries.end()) {
        if ((flags & RENAME_NOREPLACE) != 0) {
            return Fail(EEXIST);
        }
        // This also covers a rename to the same name. Without the early return, the erase at the
        // end would remove the only entry and the file with it.
        if (there->second == it->second) {
            return 0;  // two names of one file: nothing changes
        }
        // A file may replace only a file and a folder only a folder. Folders below this one hold
        // nothing, so a replaced one needs no test for being empty.
        if (there->second->directory && !it->second->directory) {
            return Fail(EISDIR);
        }
        if (!there->second->directory && it->second->directory) {
            return Fail(ENOTDIR);
        }
        --there->second->links;
        there->second = it->second;
    } else {
        state.entries.emplace(std::string(target), it->second);
    }
    state.entries.erase(state.entries.find(source));
    return 0;
}

int UnlinkAt(int dirFd, const char* name, int flags) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    if (FindFolder(state, dirFd) == nullptr) {
        return -1;
    }
    const std::string_view wanted(name != nullptr ? name : "");
    if (!PlainName(wanted)) {
        return Fail(wanted == "." ? EINVAL : ENOENT);
    }
    const auto it = state.entries.find(wanted);
    if (it == state.entries.end()) {
        return Fail(ENOENT);
    }
    const bool folder = (flags & AT_REMOVEDIR) != 0;
    if (folder && !it->second->directory) {
        return Fail(ENOTDIR);
    }
    if (!folder && it->second->directory) {
        return Fail(EISDIR);
    }
    // The count is lowered before the entry goes, because an open descriptor may still report the
    // node through Stat.
    --it->second->links;
    state.entries.erase(it);
    return 0;
}

int AccessAt(int dirFd, const char* name, int mode) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    std::shared_ptr<Node> node;
    bool isFolder = false;
    if (!Lookup(state, dirFd, name, 0, node, isFolder)) {
        return -1;
    }
    // For the folder, and for requests without W_OK, finding the name is enough; read and execute
    // bits are not examined.
    if (isFolder || (mode & W_OK) == 0) {
        return 0;
    }
    return MayWriteNode(state, *node) ? 0 : Fail(EACCES);
}

int ChangeMode(int fd, mode_t mode) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    Description* d = Find(state, fd);
    if (d == nullptr) {
        return -1;
    }
    if (d->node) {
        // The mode is taken as given, without the umask that MakeNode applies: 0666 stays 0666.
        // Descriptors already open for writing keep working, since Write looks at their flags and
        // not at the permissions.
        d->node->permissions = mode & 07777;
    }
    return 0;
}

int SetAttribute(int fd, const void* value, std::size_t size) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    Description* d = Find(state, fd);
    if (d == nullptr) {
        return -1;
    }
    if (!d->node) {
        return Fail(EPERM);
    }
    // Replaces the earlier value whole. The separate flag tells an attribute set to an empty value
    // from one that was never set, which GetAttribute answers with ENODATA.
    d->node->attribute.assign(static_cast<const char*>(value), size);
    d->node->hasAttribute = true;
    return 0;
}

ssize_t GetAttribute(int fd, void* value, std::size_t size) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    Description* d = Find(state, fd);
    if (d == nullptr) {
        return -1;
    }
    if (!d->node || !d->node->hasAttribute) {
        return Fail(ENODATA);
    }
    const std::string& attribute = d->node->attribute;
    // Size 0 asks only for the length. For a value of 12 bytes it returns 12, a buffer of 8 fails
    // with ERANGE, and one of 12 or more gets the bytes, with no NUL added.
    if (size == 0) {
        return static_cast<ssize_t>(attribute.size());
    }
    if (attribute.size() > size) {
        return Fail(ERANGE);
    }
    std::memcpy(value, attribute.data(), attribute.size());
    return static_cast<ssize_t>(attribute.size());
}

std::vector<std::string> NamesAt(int dirFd) {
    State& state = Folder();
    std::lock_guard lock(state.mutex);
    std::vector<std::string> names;
    if (FindFolder(state, dirFd) == nullptr) {
        // A bad descriptor gives an empty list, as an empty folder does; only errno, set by
        // FindFolder, tells of the failure.
        return names;
    }
    names.reserve(state.entries.size());
    for (const auto& [name, node] : state.entries) {
        names.push_back(name);
    }
    return names;
}

}  // namespace platform::memory_folder

#endif
