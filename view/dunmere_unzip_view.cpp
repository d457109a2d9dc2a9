#include "view/dunmere_unzip_view.h"

#include "framework/frame_wnd.h"
#include "framework/header_ctrl.h"
#include "framework/resource_module.h"
#include "framework/translation.h"
#include "framework/win_app.h"
#include "view/command_bar_tooltips.h"
#include "view/resource_ids.h"
#include "view/shown_texts.h"
#include "view/window_settings.h"
#include "workspace/list_columns.h"

CDunmereUnzipView::CDunmereUnzipView(view::ViewDialogs* dialogs,
                                     archive::PasswordProvider* passwords)
    : m_dialogs(dialogs) {
    m_archive.SetPasswordProvider(passwords);
    // The workspace path is known from the start, so the archive operations write into it
    // even before the first open; nothing is opened or listed yet.
    InitTempDir();
    m_bOpened = 0;
    for (platform::WidePath& slot : m_szRecent) {
        slot.fill(u'\0');
    }
    LoadRecentFiles();

    MapOpenCommands();
    MapRecentFileCommands();
    MapArchiveCommands();
    MapEnablementRules();
}

CDunmereUnzipView::~CDunmereUnzipView() {
    // However the window goes (the close button, a low-memory request), no decrypted entry is
    // left behind; the workspace keeps its placeholders and whatever else it holds.
    EmptyPlaintexts();
    // The image list goes first, then the archive accessor (members in reverse order).
    m_imageList.DeleteImageList();
}

std::u16string_view CDunmereUnzipView::GetRecentSlot(int slot) const {
    if (slot < 0 || slot >= view::kRecentFileCount) {
        return {};
    }
    return platform::BoundedView(m_szRecent[static_cast<std::size_t>(slot)]);
}

bool CDunmereUnzipView::PreCreateWindow(framework::CREATESTRUCT& cs) {
    // Report view with columns, the selection visible without focus, rows kept sorted by name.
    // No single-selection style: several rows can be selected at once.
    cs.style |= framework::LVS_REPORT | framework::LVS_SHOWSELALWAYS | framework::LVS_SORTASCENDING;
    // Without the image the rows simply show no picture, so the result is not examined.
    m_imageList.Create(ids::IDB_ROW_IMAGE, ids::kSmallImageSize, 1, framework::kWhite);
    return CListView::PreCreateWindow(cs);
}

void CDunmereUnzipView::OnInitialUpdate() {
    CListView::OnInitialUpdate();
    view::HandOverToolTips(GetParentFrame());

    framework::CListCtrl& list = GetListCtrl();
    list.SetExtendedStyle(framework::LVS_EX_FULLROWSELECT);
    // What a screen reader calls the list; its rows say the rest.
    list.SetAccessibleName(framework::Tr(view::texts::kFilesList));
    // The framework may run the first update again; the columns made the first time stay.
    framework::CHeaderCtrl* header = list.GetHeaderCtrl();
    if (header != nullptr && header->GetItemCount() != 0) {
        return;
    }
    const auto& columns = workspace::ListColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        list.InsertColumn(static_cast<int>(i),
                          framework::LoadString(columns[i].headingId).value_or(u""));
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].fillsTheRest) {
            list.SetFillColumn(static_cast<int>(i));
        }
        list.SetColumnWidth(static_cast<int>(i), columns[i].width);
    }
    RestoreColumnWidths();
}

void CDunmereUnzipView::RestoreColumnWidths() {
    framework::CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr || frame->GetApp() == nullptr) {
        return;
    }
    const std::u16string saved =
        frame->GetApp()->GetProfileString(view::kSettingsSection, view::kColumnWidthsEntry);
    const std::vector<int> widths = view::ParseColumnWidths(saved);
    framework::CListCtrl& list = GetListCtrl();
    const auto& columns = workspace::ListColumns();
    if (widths.size() != columns.size()) {
        return;
    }
    // The fill column's width follows from the others'.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i].fillsTheRest) {
            list.SetColumnWidth(static_cast<int>(i), widths[i]);
        }
    }
}

void CDunmereUnzipView::SaveColumnWidths() {
    framework::CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr || frame->GetApp() == nullptr) {
        return;
    }
    std::vector<int> widths;
    const framework::CListCtrl& list = GetListCtrl();
    for (int i = 0; i < list.GetColumnCount(); ++i) {
        widths.push_back(list.GetColumnWidth(i));
    }
    frame->GetApp()->WriteProfileString(view::kSettingsSection, view::kColumnWidthsEntry,
                                        view::ColumnWidthsText(widths));
}
