#pragma once

// The file-system calls the workspace routines make: enumeration, deletion and removal. The
// routines take them through this interface so that a caller can count or refuse them; the
// platform's own calls are the default.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/batch_file_ops.h"
#include "platform/file_search.h"
#include "platform/kept_empty_files.h"

namespace workspace {

class DirectoryServices {
  public:
    // Every entry matching `pattern` in enumeration order (platform::FindAll).
    virtual std::vector<platform::FindData> FindAll(std::u16string_view pattern) = 0;
    // The same entries, one at a time, until `visit` returns false: one enumeration, whose
    // records need not all be held at once. By default the records of FindAll.
    virtual void ForEachEntry(std::u16string_view pattern,
                              const std::function<bool(const platform::FindData&)>& visit);
    // The same entries with records that need tell only each entry's kind: a plain regular
    // file's record may hold no more than its name and the archive and hidden flags
    // (platform::FoundDetail::Kinds), which spares a listing one examination per file. By
    // default ForEachEntry.
    virtual void ForEachEntryKind(std::u16string_view pattern,
                                  const std::function<bool(const platform::FindData&)>& visit);
    virtual bool DeleteFile(std::u16string_view path) = 0;
    // Deletes a file that the enumeration just gave as `found`: its attributes need not be read
    // again. By default DeleteFile.
    virtual bool DeleteFoundFile(std::u16string_view path, const platform::FindData& found);
    // Deletes a file as DeleteFoundFile does, unless `kept` keeps it for the empty file about
    // to be created under its name (platform::KeptEmptyFiles); true then too. `found` may be a
    // record of ForEachEntryKind. By default DeleteFoundFile: nothing is kept.
    virtual bool DeleteOrKeepFoundFile(std::u16string_view path, const platform::FindData& found,
                                       platform::KeptEmptyFiles& kept);
    virtual bool RemoveDirectory(std::u16string_view path) = 0;

  protected:
    ~DirectoryServices() = default;
};

// The platform's enumeration, deletion and removal, with their results unchanged. One object
// serves one operation: it reads the overlays once and opens each directory once, so that
// emptying a workspace of many files costs one deletion by name per file.
class PlatformDirectoryServices final : public DirectoryServices {
  public:
    std::vector<platform::FindData> FindAll(std::u16string_view pattern) override;
    void ForEachEntry(std::u16string_view pattern,
                      const std::function<bool(const platform::FindData&)>& visit) override;
    void ForEachEntryKind(std::u16string_view pattern,
                          const std::function<bool(const platform::FindData&)>& visit) override;
    bool DeleteFile(std::u16string_view path) override;
    bool DeleteFoundFile(std::u16string_view path, const platform::FindData& found) override;
    bool DeleteOrKeepFoundFile(std::u16string_view path, const platform::FindData& found,
                               platform::KeptEmptyFiles& kept) override;
    bool RemoveDirectory(std::u16string_view path) override;

  private:
    platform::BatchFileOps m_ops;
};

}  // namespace workspace
