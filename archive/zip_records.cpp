#include "archive/zip_records.h"

namespace archive {

namespace {

// Little-endian fields one after another; the caller has checked that the bytes hold them.
class FieldReader {
  public:
    explicit FieldReader(RecordBytes bytes) : m_bytes(bytes) {}

    std::uint8_t U8() { return m_bytes[m_at++]; }
    std::uint16_t U16() {
        const auto low = U8();
        return static_cast<std::uint16_t>(low | (U8() << 8));
    }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }
    std::uint64_t U64() {
        const std::uint64_t low = U32();
        return low | (static_cast<std::uint64_t>(U32()) << 32);
    }
    void Skip(std::size_t count) { m_at += count; }
    std::size_t Left() const { return m_bytes.size() - m_at; }
    RecordBytes Rest() const { return m_bytes.subspan(m_at); }

  private:
    RecordBytes m_bytes;
    std::size_t m_at = 0;
};

// A reader past the record's signature, or none when the bytes cannot hold the fixed part.
template <class Record>
std::optional<FieldReader> Fixed(RecordBytes bytes) {
    if (bytes.size() < Record::kSize) {
        return std::nullopt;
    }
    FieldReader reader(bytes);
    if (reader.U32() != Record::kSignature) {
        return std::nullopt;
    }
    return reader;
}

}  // namespace

std::optional<LocalFileHeader> ReadLocalFileHeader(RecordBytes bytes) {
    std::optional<FieldReader> r = Fixed<LocalFileHeader>(bytes);
    if (!r) {
        return std::nullopt;
    }
    LocalFileHeader h{};
    h.versionNeeded = r->U16();
    h.flag = r->U16();
    h.method = r->U16();
    h.dosTime = r->U16();
    h.dosDate = r->U16();
    h.crc32 = r->U32();
    h.compressedSize = r->U32();
    h.uncompressedSize = r->U32();
    h.nameLength = r->U16();
    h.extraLength = r->U16();
    return h;
}

std::optional<CentralDirectoryHeader> ReadCentralDirectoryHeader(RecordBytes bytes) {
    std::optional<FieldReader> r = Fixed<CentralDirectoryHeader>(bytes);
    if (!r) {
        return std::nullopt;
    }
    CentralDirectoryHeader h{};
    h.versionMadeBy = r->U16();
    h.versionNeeded = r->U16();
    h.flag = r->U16();
    h.method = r->U16();
    h.dosTime = r->U16();
    h.dosDate = r->U16();
    h.crc32 = r->U32();
    h.compressedSize = r->U32();
    h.uncompressedSize = r->U32();
    h.nameLength = r->U16();
    h.extraLength = r->U16();
    h.commentLength = r->U16();
    h.diskNumberStart = r->U16();
    h.internalAttributes = r->U16();
    h.externalAttributes = r->U32();
    h.localHeaderOffset = r->U32();
    return h;
}

std::optional<EndOfCentralDirectory> ReadEndOfCentralDirectory(RecordBytes bytes) {
    std::optional<FieldReader> r = Fixed<EndOfCentralDirectory>(bytes);
    if (!r) {
        return std::nullopt;
    }
    EndOfCentralDirectory e{};
    e.diskNumber = r->U16();
    e.directoryDisk = r->U16();
    e.entriesOnDisk = r->U16();
    e.entries = r->U16();
    e.directorySize = r->U32();
    e.directoryOffset = r->U32();
    e.commentLength = r->U16();
    return e;
}

std::optional<Zip64EndLocator> ReadZip64EndLocator(RecordBytes bytes) {
    std::optional<FieldReader> r = Fixed<Zip64EndLocator>(bytes);
    if (!r) {
        return std::nullopt;
    }
    Zip64EndLocator l{};
    l.endRecordDisk = r->U32();
    l.endRecordOffset = r->U64();
    l.disks = r->U32();
    return l;
}

std::optional<Zip64EndOfCentralDirectory> ReadZip64EndOfCentralDirectory(RecordBytes bytes) {
    std::optional<FieldReader> r = Fixed<Zip64EndOfCentralDirectory>(bytes);
    if (!r) {
        return std::nullopt;
    }
    Zip64EndOfCentralDirectory e{};
    e.recordSize = r->U64();
    e.versionMadeBy = r->U16();
    e.versionNeeded = r->U16();
    e.diskNumber = r->U32();
    e.directoryDisk = r->U32();
    e.entriesOnDisk = r->U64();
    e.entries = r->U64();
    e.directorySize = r->U64();
    e.directoryOffset = r->U64();
    return e;
}

std::optional<RecordBytes> FindExtraField(RecordBytes extra, std::uint16_t id) {
    FieldReader r(extra);
    while (r.Left() >= 4) {
        const std::uint16_t fieldId = r.U16();
        const std::uint16_t size = r.U16();
        if (r.Left() < size) {
            return std::nullopt;
        }
        if (fieldId == id) {
            return r.Rest().first(size);
        }
        r.Skip(size);
    }
    return std::nullopt;
}

std::optional<Zip64ExtendedInfo> ReadZip64ExtendedInfo(const CentralDirectoryHeader& header,
                                                       RecordBytes data) {
    FieldReader r(data);
    Zip64ExtendedInfo info;
    const auto take64 = [&r](std::optional<std::uint64_t>& value) {
        if (r.Left() < 8) {
            return false;
        }
        value = r.U64();
        return true;
    };
    if (header.uncompressedSize == kZip64Value32 && !take64(info.uncompressedSize)) {
        return std::nullopt;
    }
    if (header.compressedSize == kZip64Value32 && !take64(info.compressedSize)) {
        return std::nullopt;
    }
    if (header.localHeaderOffset == kZip64Value32 && !take64(info.localHeaderOffset)) {
        return std::nullopt;
    }
    if (header.diskNumberStart == kZip64Value16) {
        if (r.Left() < 4) {
            return std::nullopt;
        }
        info.diskNumberStart = r.U32();
    }
    return info;
}

std::optional<UnicodePathExtra> ReadUnicodePathExtra(RecordBytes data) {
    if (data.size() < 5) {
        return std::nullopt;
    }
    FieldReader r(data);
    UnicodePathExtra path{};
    path.version = r.U8();
    path.nameCrc32 = r.U32();
    path.utf8Name = r.Rest();
    return path;
}

}  // namespace archive
