// The view's own four recent-archive slots. They are read once from the registry key that the
// framework's recent-file list is saved under, and change only when the Open command brings a
// path that none of them holds. The recent commands open the slot with the item's number, not
// the path the menu shows.

#include "platform/registry/registry.h"
#include "view/dunmere_unzip_view.h"

void CDunmereUnzipView::MapRecentFileCommands() {
    MessageMap().OnCommandRange(framework::ID_FILE_MRU_FILE1, framework::ID_FILE_MRU_FILE4,
                                [this](framework::CommandId id) { OnRecentFile(id); });
}

void CDunmereUnzipView::LoadRecentFiles() {
    using platform::registry::Hive;
    const auto key = platform::registry::Key::Open(Hive::CurrentUser, view::kRecentFileListKey);
    if (!key) {
        return;
    }
    static constexpr std::u16string_view kValueNames[view::kRecentFileCount] = {u"File1", u"File2",
                                                                                u"File3", u"File4"};
    for (std::size_t i = 0; i < m_szRecent.size(); ++i) {
        platform::WidePath& slot = m_szRecent[i];
        std::uint32_t type = 0;
        auto size = static_cast<std::uint32_t>(sizeof(slot));
        // A missing or unreadable value leaves its slot empty; the type is not examined.
        key->QueryValueW(kValueNames[i], &type, slot.data(), &size);
        slot.back() = u'\0';
    }
}

bool CDunmereUnzipView::IsRecentFile() const {
    const std::u16string_view path = GetZipPath();
    for (const platform::WidePath& slot : m_szRecent) {
        // Letter case counts: the same path spelled otherwise is a new entry.
        if (platform::BoundedView(slot) == path) {
            return true;
        }
    }
    return false;
}

void CDunmereUnzipView::AddRecentFile() {
    for (std::size_t i = m_szRecent.size() - 1; i > 0; --i) {
        m_szRecent[i] = m_szRecent[i - 1];
    }
    m_szRecent[0] = m_szZipPath;
}

void CDunmereUnzipView::OnRecentFile(framework::CommandId id) {
    m_szZipPath = m_szRecent[id - framework::ID_FILE_MRU_FILE1];
    OpenArchive();
}
