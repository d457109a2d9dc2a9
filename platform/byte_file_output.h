#pragma once

// The byte-path file output of the handheld's C library: fopen(path, "wb"), fwrite, fclose.
// The path bytes become a file name through the ANSI code page (AnsiCodePage()) with the
// multi-language service, then the device path becomes a host path. When the service is
// missing or refuses the bytes, they are taken as host bytes unchanged (text_utf.h), so a file
// is still created under a name that lists back to the same bytes.
//
// Names are case-insensitive as on the handheld: creating a file whose name exists in another
// letter case truncates that file and keeps its name. One ByteFileOutput serves one operation
// and keeps a case-insensitive index of each directory it writes into, built on first use and
// updated on every creation, so a thousand creations cost one scan. Files that appear in such
// a directory from elsewhere during the operation are not seen by the index.
//
// Writes go straight to the file descriptor without buffering, so a full disk shows at once as
// a short Write count, and Close reports what the kernel reports.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/device_path.h"
#include "platform/multi_language.h"
#include "platform/unique_fd.h"

namespace platform {

class OutputFile {
  public:
    OutputFile(OutputFile&& other) noexcept = default;
    OutputFile& operator=(OutputFile&& other) noexcept = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() = default;  // closes

    // fwrite(data, 1, count): the number of bytes really written (short on a full disk or past
    // the file size limit; 0 once closed).
    std::size_t Write(const void* data, std::size_t count);
    // fclose; false when the file could not be closed cleanly or was closed already.
    bool Close();

  private:
    friend class ByteFileOutput;
    explicit OutputFile(UniqueFd fd) : m_fd(std::move(fd)) {}
    UniqueFd m_fd;
};

class ByteFileOutput {
  public:
    ByteFileOutput();
    ~ByteFileOutput();
    ByteFileOutput(const ByteFileOutput&) = delete;
    ByteFileOutput& operator=(const ByteFileOutput&) = delete;

    // fopen(path, "wb"): no stream when the file cannot be created (a missing directory, a
    // path naming a directory, an empty name).
    std::optional<OutputFile> Create(const char* pathBytes);

  private:
    struct DirectoryIndex;
    std::u16string DecodeName(std::string_view bytes);
    DirectoryIndex* IndexFor(const std::string& hostDirectory);

    std::uint32_t m_codePage;
    std::unique_ptr<MultiLanguage> m_service;
    bool m_serviceTried = false;
    std::optional<DeviceNamespace> m_namespace;
    std::unordered_map<std::string, std::unique_ptr<DirectoryIndex>> m_indexes;
};

}  // namespace platform
