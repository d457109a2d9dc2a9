#include "archive/device_file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device_path.h"
#include "platform/host_entry.h"
#include "platform/unique_fd.h"

namespace archive {

// Large enough that walking a central directory costs one system call per 64 KiB, small
// enough not to matter next to inflate's own state.
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::size_t kFirstFill = 4 * 1024;

// A read-only file with a position, read through one buffer with pread.
class DeviceFileStream {
  public:
    // A positioned read that neither uses nor moves the buffer and the position.
    std::size_t ReadRawAt(std::uint64_t position, void* out, std::size_t count) const {
#ifdef DUNMERE_FUZZ_MEMORY_ARCHIVE
        if (m_memory != nullptr) {
            return CopyMemory(position, out, count);
        }
#endif
        auto* dest = static_cast<char*>(out);
        std::size_t done = 0;
        while (done < count && position + done < m_size) {
            const ssize_t n =
                ::pread(m_fd.Get(), dest + done, count - done, static_cast<off_t>(position + done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    DeviceFileStream(platform::UniqueFd fd, std::uint64_t size)
        : m_fd(std::move(fd)),
          m_size(size),
          m_buffer(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

#ifdef DUNMERE_FUZZ_MEMORY_ARCHIVE
    // The archive as bytes in memory (the caller keeps them): read straight from them, with no
    // descriptor and no buffer.
    explicit DeviceFileStream(std::span<const unsigned char> bytes)
        : m_size(bytes.size()), m_memory(bytes.data()) {}
#endif

    std::size_t Read(void* out, std::size_t count) {
#ifdef DUNMERE_FUZZ_MEMORY_ARCHIVE
        if (m_memory != nullptr) {
            // As the buffer's short path below: most reads are a byte or two of a header.
            if (m_position < m_size && count <= m_size - m_position) {
                if (count == 1) {
                    *static_cast<unsigned char*>(out) = m_memory[m_position];
                } else {
                    std::memcpy(out, m_memory + m_position, count);
                }
                m_position += count;
                return count;
            }
            const std::size_t n = CopyMemory(m_position, out, count);
            m_position += n;
            return n;
        }
#endif
        // minizip reads a record's header fields a byte or two at a time; almost every read is
        // one that the buffer already holds.
        const std::uint64_t offset = m_position - m_bufferStart;  // wraps when before it
        if (offset < m_bufferLength && count <= m_bufferLength - offset) {
            if (count == 1) {
                *static_cast<char*>(out) = m_buffer[static_cast<std::size_t>(offset)];
            } else {
                std::memcpy(out, m_buffer.get() + offset, count);
            }
            m_position += count;
            return count;
        }
        return ReadThroughBuffer(out, count);
    }

    // Copies what the buffer holds of `count` bytes at `position` without moving anything, or
    // reads them beside it as ReadRawAt does when it holds only part of them.
    std::size_t CopyAt(std::uint64_t position, void* out, std::size_t count) const {
#ifdef DUNMERE_FUZZ_MEMORY_ARCHIVE
        if (m_memory != nullptr) {
            return CopyMemory(position, out, count);
        }
#endif
        const std::uint64_t offset = position - m_bufferStart;
        if (offset < m_bufferLength && count <= m_bufferLength - offset) {
            std::memcpy(out, m_buffer.get() + offset, count);
            return count;
        }
        return ReadRawAt(position, out, count);
    }

    long Seek(std::uint64_t offset, int origin) {
        std::uint64_t base = 0;
        switch (origin) {
            case ZLIB_FILEFUNC_SEEK_SET:
                base = 0;
                break;
            case ZLIB_FILEFUNC_SEEK_CUR:
                base = m_position;
                break;
            case ZLIB_FILEFUNC_SEEK_END:
                base = m_size;
                break;
            default:
                return -1;
        }
        // minizip passes offsets from the current position or the end as unsigned values that
        // may stand for negative ones; modular arithmetic gives the intended position.
        const std::uint64_t target = base + offset;
        if (target > m_size) {
            return -1;
        }
        m_position = target;
        if (origin == ZLIB_FILEFUNC_SEEK_SET) {
            m_lastSetPosition = target;
        }
        return 0;
    }

    std::uint64_t Tell() const {
        return m_position;
    }
    std::uint64_t LastSetPosition() const {
        return m_lastSetPosition;
    }
    const ArchivePlacement& Placement() const {
        return m_placement;
    }
    void SetPlacement(const ArchivePlacement& placement) {
        m_placement = placement;
    }
    bool Failed() const {
        return m_failed;
    }

  private:
#ifdef DUNMERE_FUZZ_MEMORY_ARCHIVE
    std::size_t CopyMemory(std::uint64_t position, void* out, std::size_t count) const {
        if (position >= m_size) {
            return 0;
        }
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, m_size - position));
        std::memcpy(out, m_memory + position, n);
        return n;
    }
#endif

    // Kept out of line, so that the short path of Read costs minizip's byte reads no more than
    // a few instructions.
    [[gnu::noinline]] std::size_t ReadThroughBuffer(void* out, std::size_t count) {
        auto* dest = static_cast<char*>(out);
        std::size_t done = 0;
        while (done < count && m_position < m_size) {
            if (m_position >= m_bufferStart && m_position < m_bufferStart + m_bufferLength) {
                const std::size_t offset = static_cast<std::size_t>(m_position - m_bufferStart);
                const std::size_t n = std::min(count - done, m_bufferLength - offset);
                std::memcpy(dest + done, m_buffer.get() + offset, n);
                done += n;
                m_position += n;
                continue;
            }
            const std::size_t wanted = count - done;
            if (wanted >= kBufferSize) {
                // Large reads (stored entry data) skip the buffer.
                const ssize_t n = ReadAt(dest + done, wanted, m_position);
                if (n <= 0) {
                    break;
                }
                done += static_cast<std::size_t>(n);
                m_position += static_cast<std::uint64_t>(n);
                continue;
            }
            // A fill that goes on from the last grows up to the whole buffer; one elsewhere (a
            // local header, one central record) starts small again, since reading 64 KiB for a
            // few dozen bytes costs more than the reads it saves. A walk of the central
            // directory may have skipped a name past the end of the last fill: that still goes
            // on.
            const std::uint64_t end = m_bufferStart + m_bufferLength;
            const bool goesOn = m_position >= end && m_position - end < kFirstFill;
            m_fillSize = goesOn ? std::min(m_fillSize * 2, kBufferSize) : kFirstFill;
            const ssize_t n = ReadAt(m_buffer.get(), m_fillSize, m_position);
            if (n <= 0) {
                break;
            }
            m_bufferStart = m_position;
            m_bufferLength = static_cast<std::size_t>(n);
        }
        return done;
    }

    ssize_t ReadAt(char* dest, std::size_t count, std::uint64_t position) {
        for (;;) {
            const ssize_t n = ::pread(m_fd.Get(), dest, count, static_cast<off_t>(position));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                m_failed = true;
            }
            return n;
        }
    }

    platform::UniqueFd m_fd;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
    // Filled before it is read, so it is not cleared for each archive opened.
    std::unique_ptr<char[]> m_buffer;
    std::uint64_t m_bufferStart = 0;
    std::size_t m_bufferLength = 0;
    std::size_t m_fillSize = kFirstFill;
    std::uint64_t m_lastSetPosition = 0;
    ArchivePlacement m_placement;
    bool m_failed = false;
#ifdef DUNMERE_FUZZ_MEMORY_ARCHIVE
    const unsigned char* m_memory = nullptr;
#endif
};

namespace {

DeviceFileStream* Stream(voidpf stream) {
    return static_cast<DeviceFileStream*>(stream);
}

#ifdef DUNMERE_FUZZ_MEMORY_ARCHIVE
struct MemoryArchive {
    std::u16string devicePath;
    std::span<const unsigned char> bytes;
};

MemoryArchive& HeldMemoryArchive() {
    static MemoryArchive held;
    return held;
}
#endif

// The descriptor of the file that `devicePath` names, opened read-only.
platform::UniqueFd OpenArchiveFile(std::u16string_view devicePath) {
    // Names match without regard to letter case, as everywhere on the device. O_NONBLOCK keeps
    // a FIFO from blocking the open; it is refused below.
    const std::string hostPath =
        platform::ResolveHostPathNoCase(platform::HostPathFromDevice(devicePath));
    return platform::UniqueFd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
}

voidpf ZCALLBACK OpenDeviceFile(voidpf opaque, const void* filename, int mode) {
    if (filename == nullptr ||
        (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
        return nullptr;
    }
    const std::u16string_view devicePath(static_cast<const char16_t*>(filename));
    if (devicePath.empty()) {
        return nullptr;
    }
#ifdef DUNMERE_FUZZ_MEMORY_ARCHIVE
    if (const MemoryArchive& held = HeldMemoryArchive(); devicePath == held.devicePath) {
        auto* stream = new DeviceFileStream(held.bytes);
        if (opaque != nullptr) {
            *static_cast<DeviceFileStream**>(opaque) = stream;
        }
        return stream;
    }
#endif
    platform::UniqueFd fd = OpenArchiveFile(devicePath);
    if (!fd.Valid()) {
        return nullptr;
    }
    // A directory or a device is not an archive file; refusing it here keeps minizip from
    // reading from something that merely opened.
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return nullptr;
    }
    // Entry data is read in order, mostly in large pieces; the kernel may read ahead further.
    posix_fadvise(fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    auto* stream = new DeviceFileStream(std::move(fd), static_cast<std::uint64_t>(info.st_size));
    if (opaque != nullptr) {
        *static_cast<DeviceFileStream**>(opaque) = stream;
    }
    return stream;
}

uLong ZCALLBACK ReadDeviceFile(voidpf, voidpf stream, void* buf, uLong size) {
    return static_cast<uLong>(Stream(stream)->Read(buf, size));
}

uLong ZCALLBACK WriteDeviceFile(voidpf, voidpf, const void*, uLong) {
    return 0;  // archives are only read
}

ZPOS64_T ZCALLBACK TellDeviceFile(voidpf, voidpf stream) {
    return Stream(stream)->Tell();
}

long ZCALLBACK SeekDeviceFile(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    return Stream(stream)->Seek(offset, origin);
}

int ZCALLBACK CloseDeviceFile(voidpf opaque, voidpf stream) {
    if (opaque != nullptr && *static_cast<DeviceFileStream**>(opaque) == stream) {
        *static_cast<DeviceFileStream**>(opaque) = nullptr;
    }
    delete Stream(stream);
    return 0;
}

int ZCALLBACK DeviceFileError(voidpf, voidpf stream) {
    return Stream(stream)->Failed() ? 1 : 0;
}

}  // namespace

#ifdef DUNMERE_FUZZ_MEMORY_ARCHIVE
void UseMemoryArchive(std::u16string_view devicePath, std::span<const unsigned char> bytes) {
    MemoryArchive& held = HeldMemoryArchive();
    held.devicePath.assign(devicePath);
    held.bytes = bytes;
}
#endif

zlib_filefunc64_def DeviceFileFunctions(DeviceFileStream** opened) {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = OpenDeviceFile;
    functions.zread_file = ReadDeviceFile;
    functions.zwrite_file = WriteDeviceFile;
    functions.ztell64_file = TellDeviceFile;
    functions.zseek64_file = SeekDeviceFile;
    functions.zclose_file = CloseDeviceFile;
    functions.zerror_file = DeviceFileError;
    functions.opaque = opened;
    return functions;
}

std::size_t ReadArchiveAt(const DeviceFileStream& stream, std::uint64_t position, void* out,
                          std::size_t count) {
    return stream.ReadRawAt(position, out, count);
}

std::size_t CopyArchiveAt(const DeviceFileStream& stream, std::uint64_t position, void* out,
                          std::size_t count) {
    return stream.CopyAt(position, out, count);
}

void NotePlacement(DeviceFileStream& stream, const ArchivePlacement& placement) {
    stream.SetPlacement(placement);
}

ArchivePlacement PlacementOf(const DeviceFileStream& stream) {
    return stream.Placement();
}

std::uint64_t LastPositionSet(const DeviceFileStream& stream) {
    return stream.LastSetPosition();
}

}  // namespace archive
