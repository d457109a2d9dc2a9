#include "workspace/clear_directory.h"

#include <span>
#include <string_view>

#include "platform/bounded_string.h"
#include "platform/failure_trace.h"
#include "platform/message_box.h"
#include "workspace/find_nth.h"
#include "workspace/workspace_messages.h"

namespace workspace {

namespace {

constexpr std::u16string_view kAllEntries = u"\\*.*";
constexpr std::u16string_view kSeparator = u"\\";

// Clears one level and returns at the first entry that cannot be deleted or removed. That entry
// stays, so the caller's removal of this directory fails and the caller stops in turn. False
// then. Files that `kept` keeps count as deleted.
bool ClearLevel(std::u16string_view path, DirectoryServices& services,
                platform::KeptEmptyFiles* kept) {
    platform::WidePath pattern{};
    if (!platform::CopyBounded(pattern, path) || !platform::AppendBounded(pattern, kAllEntries)) {
        // A pattern that does not fit cannot name this directory's entries: nothing is found.
        return true;
    }
    bool complete = true;
    const auto visit = [&](const platform::FindData& entry) {
        platform::WidePath child{};
        if (!platform::CopyBounded(child, path) || !platform::AppendBounded(child, kSeparator) ||
            !platform::AppendBounded(child, platform::BoundedView(entry.cFileName))) {
            // A child path beyond the platform's limit cannot be deleted; the clearing stops
            // here as it does for any entry that cannot be deleted.
            return complete = false;
        }
        const std::u16string_view childPath = platform::BoundedView(child);
        if (IsEntryOfKind(entry.dwFileAttributes, /*directories=*/false)) {
            complete = kept != nullptr ? services.DeleteOrKeepFoundFile(childPath, entry, *kept)
                                       : services.DeleteFoundFile(childPath, entry);
            return complete;
        }
        // Exactly the directory flag, or no flag at all: a folder. A flagless entry that is not
        // one finds nothing to clear, and its removal fails.
        ClearLevel(childPath, services, nullptr);
        return complete = services.RemoveDirectory(childPath);
    };
    if (kept != nullptr) {
        // Files are examined once, when deleted or kept, not also when listed.
        services.ForEachEntryKind(platform::BoundedView(pattern), visit);
    } else {
        services.ForEachEntry(platform::BoundedView(pattern), visit);
    }
    return complete;
}

}  // namespace

void ClearDirectory(const char16_t* path, WaitCursorHook* waitCursor,
                    platform::KeptEmptyFiles* kept) {
    PlatformDirectoryServices services;
    ClearDirectory(path, waitCursor, services, kept);
}

void ClearDirectory(const char16_t* path, WaitCursorHook* waitCursor, DirectoryServices& services,
                    platform::KeptEmptyFiles* kept) {
    WaitCursorScope cursor(waitCursor);
    if (path == nullptr || path[0] == u'\0') {
        platform::TraceFailure("Clear workspace", "", "the workspace has no path");
        platform::ShowMessageBox(kTempPathIsNull, kWorkspaceCaption, platform::MessageIcon::None);
        return;
    }
    const bool complete = ClearLevel(
        std::u16string_view(
            path, platform::BoundedLength(std::span<const char16_t>(path, platform::kMaxPath))),
        services, kept);
    if (kept != nullptr) {
        kept->ClearingEnded(complete);
    }
}

}  // namespace workspace
