#pragma once

// The byte-path file output of the handheld's C library: fopen(path, "wb"), fwrite, fclose.
// The path bytes become a file name through the ANSI code page (AnsiCodePage()), then the
// device path becomes a host path. Names are case-insensitive as on the handheld: creating a
// file whose name exists in another letter case truncates that file and keeps its name.
//
// One ByteFileOutput serves one operation and keeps a case-insensitive index of each
// directory it writes into, built on first use, so a thousand creations cost one scan.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace platform {

class OutputFile {
public:
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // closes

    // fwrite(data, 1, count): the number of bytes really written (short on a full disk).
    std::size_t Write(const void* data, std::size_t count);
    // fclose; false when buffered data could not be written.
    bool Close();

private:
    friend class ByteFileOutput;
    explicit OutputFile(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

class ByteFileOutput {
public:
    ByteFileOutput();
    ~ByteFileOutput();
    ByteFileOutput(const ByteFileOutput&) = delete;
    ByteFileOutput& operator=(const ByteFileOutput&) = delete;

    // fopen(path, "wb"): no stream when the file cannot be created.
    std::optional<OutputFile> Create(const char* pathBytes);

private:
    struct DirectoryIndex;
    std::unordered_map<std::string, std::unique_ptr<DirectoryIndex>> m_indexes;
};

}  // namespace platform
