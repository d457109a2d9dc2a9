#include "workspace/clear_directory.h"

#include <span>
#include <string_view>

#include "platform/bounded_string.h"
#include "platform/failure_trace.h"
#include "platform/message_box.h"
#include "workspace/find_nth.h"

namespace workspace {

namespace {

constexpr std::u16string_view kAllEntries = u"\\*.*";
constexpr std::u16string_view kSeparator = u"\\";

// Clears one level and returns at the first entry that cannot be deleted or removed. That entry
// stays, so the caller's removal of this directory fails and the caller stops in turn.
void ClearLevel(std::u16string_view path, DirectoryServices& services) {
    platform::WidePath pattern{};
    if (!platform::CopyBounded(pattern, path) || !platform::AppendBounded(pattern, kAllEntries)) {
        // A pattern that does not fit cannot name this directory's entries: nothing is found.
        return;
    }
    services.ForEachEntry(platform::BoundedView(pattern), [&](const platform::FindData& entry) {
        platform::WidePath child{};
        if (!platform::CopyBounded(child, path) || !platform::AppendBounded(child, kSeparator) ||
            !platform::AppendBounded(child, platform::BoundedView(entry.cFileName))) {
            // A child path beyond the platform's limit cannot be deleted; the clearing stops
            // here as it does for any entry that cannot be deleted.
            return false;
        }
        const std::u16string_view childPath = platform::BoundedView(child);
        if (IsEntryOfKind(entry.dwFileAttributes, /*directories=*/false)) {
            return services.DeleteFoundFile(childPath, entry);
        }
        // Exactly the directory flag, or no flag at all: a folder. A flagless entry that is not
        // one finds nothing to clear, and its removal fails.
        ClearLevel(childPath, services);
        return services.RemoveDirectory(childPath);
    });
}

}  // namespace

void ClearDirectory(const char16_t* path, WaitCursorHook* waitCursor) {
    PlatformDirectoryServices services;
    ClearDirectory(path, waitCursor, services);
}

void ClearDirectory(const char16_t* path, WaitCursorHook* waitCursor, DirectoryServices& services) {
    WaitCursorScope cursor(waitCursor);
    if (path == nullptr || path[0] == u'\0') {
        platform::TraceFailure("Clear workspace", "", "the workspace has no path");
        platform::ShowMessageBox(u"TempPath == null", u"Unzip", platform::MessageIcon::None);
        return;
    }
    ClearLevel(std::u16string_view(path, platform::BoundedLength(
                                             std::span<const char16_t>(path, platform::kMaxPath))),
               services);
}

}  // namespace workspace
