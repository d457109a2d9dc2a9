#pragma once

// A file that is written first and gets its name afterwards (ByteFileOutput::CreatePending and
// Publish), so that a file appears in its folder only whole and only when its turn comes. It is
// an unnamed file of the folder (O_TMPFILE) where the file system has them, else a hidden file
// of a unique name. Dropped unpublished, nothing of it stays.

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/byte_file_output.h"
#include "platform/directory_handle.h"
#include "platform/unique_fd.h"

namespace platform {

class PendingFile {
  public:
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    // Where the content is written, by one thread at a time; closed when it is complete (the
    // file itself stays open until it is published or dropped).
    OutputFile& Contents() { return m_contents; }

  private:
    friend class ByteFileOutput;
    PendingFile(UniqueFd file, OutputFile contents, std::string hostDirectory,
                std::optional<DirectoryHandle> namedIn, std::string name)
        : m_file(std::move(file)),
          m_contents(std::move(contents)),
          m_hostDirectory(std::move(hostDirectory)),
          m_namedIn(std::move(namedIn)),
          m_name(std::move(name)) {}

    // Gives the file the name `name` in `directory`, its own folder, with the permission bits
    // `mode` (none: those it was made with), replacing what is there: false when that cannot be
    // done, nothing changed then.
    bool MoveTo(const DirectoryHandle& directory, const std::string& name,
                std::optional<mode_t> mode);
    // Gives the file the name `name` in `directory`, its own folder, where nothing has that name:
    // false when something has, or when the name cannot be made; nothing changed then.
    bool LinkAs(const DirectoryHandle& directory, const std::string& name);
    void Drop();

    UniqueFd m_file;
    OutputFile m_contents;
    std::string m_hostDirectory;
    std::optional<DirectoryHandle> m_namedIn;  // the folder of a hidden file of that name
    std::string m_name;
};

// A name for a hidden file of our own in a folder: a dot and random letters.
std::string UniquePendingName();

}  // namespace platform
