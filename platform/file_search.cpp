#include "platform/file_search.h"

namespace platform {

// Placeholder until enumeration lands.
std::vector<FindData> FindAll(std::u16string_view) {
    return {};
}

std::optional<FileSearch> FileSearch::Start(std::u16string_view pattern, FindData& first) {
    auto entries = FindAll(pattern);
    if (entries.empty()) {
        return std::nullopt;
    }
    first = entries.front();
    return FileSearch(std::move(entries));
}

bool FileSearch::Next(FindData& next) {
    if (m_next >= m_entries.size()) {
        return false;
    }
    next = m_entries[m_next++];
    return true;
}

}  // namespace platform
