/*
 * Each optional call falls back on a plainer one, so an implementation that supplies just
 * enumeration, deletion and removal still sees all the work the clearing does. The platform's
 * version instead sends every call to one shared batch object, which lets a deletion reuse what
 * the enumeration found.
 */
#include "workspace/directory_services.h"

namespace workspace {

void DirectoryServices::ForEachEntry(std::u16string_view pattern,
                                     const std::function<bool(const platform::FindData&)>& visit) {
    // The full list exists before the first visit, so a visitor may delete entries without
    // disturbing the walk.
    for (const platform::FindData& entry : FindAll(pattern)) {
        if (!visit(entry)) {
            return;
        }
    }
}

void DirectoryServices::ForEachEntryKind(
    std::u16string_view pattern, const std::function<bool(const platform::FindData&)>& visit) {
    // Dispatches virtually, so an override of ForEachEntry serves this call too.
    ForEachEntry(pattern, visit);
}

bool DirectoryServices::DeleteFoundFile(std::u16string_view path,
                                        const platform::FindData& /*found*/) {
    return DeleteFile(path);
}

bool DirectoryServices::DeleteOrKeepFoundFile(std::u16string_view path,
                                              const platform::FindData& found,
                                              platform::KeptEmptyFiles& /*kept*/) {
    // `kept` is left untouched: an empty file that could have stayed is deleted, and true means it
    // is gone.
    return DeleteFoundFile(path, found);
}

void PlatformDirectoryServices::ForEachEntry(
    std::u16string_view pattern, const std::function<bool(const platform::FindData&)>& visit) {
    m_ops.ForEachFound(pattern, visit);
}

void PlatformDirectoryServices::ForEachEntryKind(
    std::u16string_view pattern, const std::function<bool(const platform::FindData&)>& visit) {
    // Visitors here may rely on an entry's name and kind, not on its size or times.
    m_ops.ForEachFound(pattern, visit, platform::FoundDetail::Kinds);
}

std::vector<platform::FindData> PlatformDirectoryServices::FindAll(std::u16string_view pattern) {
    return m_ops.FindAll(pattern);
}

bool PlatformDirectoryServices::DeleteFile(std::u16string_view path) {
    return m_ops.DeleteFile(path);
}

bool PlatformDirectoryServices::DeleteFoundFile(std::u16string_view path,
                                                const platform::FindData& found) {
    return m_ops.DeleteFoundFile(path, found.dwFileAttributes);
}

bool PlatformDirectoryServices::DeleteOrKeepFoundFile(std::u16string_view path,
                                                      const platform::FindData& found,
                                                      platform::KeptEmptyFiles& kept) {
    // The bare name goes along with the full path, so both must denote the same file.
    return m_ops.DeleteOrKeepFoundFile(path, found.dwFileAttributes,
                                       platform::BoundedView(found.cFileName), kept);
}

bool PlatformDirectoryServices::RemoveDirectory(std::u16string_view path) {
    return m_ops.RemoveDirectory(path);
}

}  // namespace workspace
