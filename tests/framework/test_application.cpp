/*
 * Runs a small document application whose parts write what happens to them into one shared
 * TestWorld, so a test can read the order of events from its log. InitInstance registers a
 * template with factories for document, frame and view, each passing on the same world, and the
 * shell command then puts them to use. The constructors read the probe table once, so a test fills
 * it before the parts are made. The destructors of document, view and frame still write to the
 * log, so the world has to outlive them.
 */
#include "tests/framework/test_application.h"

#include "framework/cmd_ui.h"
#include "framework/command_line_info.h"
#include "framework/doc_template.h"
#include "tests/framework/framework_fixture.h"

namespace framework_test {

using namespace framework;

// The length is repeated in the header's declaration and in the count passed to AddToolTips; all
// three have to change together.
const char16_t* const kToolTips[6] = {u"File",
                                      u"Open file",
                                      u"Close file",
                                      u"View selected file",
                                      u"Extract selected files",
                                      u"Extract all files"};

namespace {

const char* RoleName(Role role) {
    switch (role) {
        case Role::View:
            return "view";
        case Role::Document:
            return "document";
        case Role::Frame:
            return "frame";
        case Role::App:
            return "app";
    }
    return "?";
}

// A role without an entry gets neither handler nor rule. The table is read here and not again, so
// changing it later does not alter a part that already exists. The handler runs after this
// function has returned, which is why it copies the role and refers only to the world.
void InstallProbe(CommandMap& map, Role role, TestWorld& world) {
    const auto found = world.probe.find(role);
    if (found == world.probe.end()) {
        return;
    }
    const RoleSetup setup = found->second;
    if (setup.handles) {
        map.OnCommand(kProbeCommand, [&world, role] { world.log.push_back(RoleName(role)); });
    }
    switch (setup.rule) {
        case RoleSetup::Rule::None:
            break;
        case RoleSetup::Rule::Enables:
            map.OnUpdateCommandUI(kProbeCommand, [](CCmdUI* ui) { ui->Enable(true); });
            break;
        case RoleSetup::Rule::Disables:
            map.OnUpdateCommandUI(kProbeCommand, [](CCmdUI* ui) { ui->Enable(false); });
            break;
        // Silent installs a rule that runs but leaves the item as it was, whereas None installs no
        // rule at all.
        case RoleSetup::Rule::Silent:
            map.OnUpdateCommandUI(kProbeCommand, [](CCmdUI*) {});
            break;
    }
}

}  // namespace

TestDoc::TestDoc(TestWorld& world) : m_world(world) {
    InstallProbe(MessageMap(), Role::Document, world);
}

TestDoc::~TestDoc() {
    m_world.log.push_back("~doc");
}

TestView::TestView(TestWorld& world) : m_world(world) {
    InstallProbe(MessageMap(), Role::View, world);
    MessageMap().OnCommand(57601, [this] {
        m_world.log.push_back("open");
        m_world.opened = true;
    });
    MessageMap().OnCommand(57602, [this] {
        m_world.log.push_back("close");
        m_world.opened = false;
    });
    MessageMap().OnCommand(32774, [this] { m_world.log.push_back("view"); });
    MessageMap().OnCommand(32773, [this] { m_world.log.push_back("about"); });
    // One handler serves four ids and logs the zero-based entry: 57616 gives "recent 0" and 57619
    // gives "recent 3".
    MessageMap().OnCommandRange(57616, 57619, [this](CommandId id) {
        m_world.log.push_back("recent " + std::to_string(id - 57616));
    });
    MessageMap().OnCommand(57665, [this] {
        m_world.log.push_back("exit");
        GetParentFrame()->Close();
    });
    MessageMap().OnUpdateCommandUI(57602, [this](CCmdUI* ui) { ui->Enable(m_world.opened); });
    MessageMap().OnUpdateCommandUI(32774, [this](CCmdUI* ui) {
        // The search from -1 covers the list from its first item and returns -1 when nothing is
        // selected. Index 0 is a valid hit, hence >= 0.
        ui->Enable(GetListCtrl().GetNextItem(-1, LVNI_SELECTED) >= 0);
    });
}

TestView::~TestView() {
    m_world.log.push_back("~view");
}

bool TestView::PreCreateWindow(CREATESTRUCT& cs) {
    // The bits are added before the base class sees the structure, and with |= so that styles
    // already set are kept.
    cs.style |= LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SORTASCENDING;
    return CListView::PreCreateWindow(cs);
}

void TestView::OnInitialUpdate() {
    CListView::OnInitialUpdate();
    ++m_world.initialUpdates;
    if (CFrameWnd* frame = GetParentFrame()) {
        CCommandBar* bar = frame->GetCommandBar();
        bar->AddToolTips(6, kToolTips);
        // The current style is read back first so that only the tooltip bit is added.
        bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS);
    }
    GetListCtrl().SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // The column goes in only while the header is empty, so a repeated initial update does not add
    // a second "Name" column.
    if (GetListCtrl().GetHeaderCtrl()->GetItemCount() == 0) {
        GetListCtrl().InsertColumn(0, u"Name");
        GetListCtrl().SetColumnWidth(0, 120);
    }
}

void TestView::OnTapAndHold(Point screen) {
    m_world.log.push_back("hold " + std::to_string(screen.x) + "," + std::to_string(screen.y));
}

TestFrame::TestFrame(TestWorld& world) : m_world(world) {
    InstallProbe(MessageMap(), Role::Frame, world);
}

TestFrame::~TestFrame() {
    m_world.log.push_back("~frame");
}

int TestFrame::OnCreate(CREATESTRUCT* cs) {
    // The base class runs first, so failCreate makes creation fail after the base part has
    // succeeded. The value -1 tells the caller that creation failed.
    if (CFrameWnd::OnCreate(cs) == -1 || m_world.failCreate) {
        return -1;
    }
    if (m_wndCommandBar.AddBitmap(kStripBitmap, 5) < 0) {
        return -1;
    }
    // The first number of each button picks a picture, 0 to 4, from the five added above. The
    // separator's zeros stand for neither a picture nor a command.
    const TBBUTTON buttons[] = {
        {0, 57601, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, -1},
        {1, 57602, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, -1},
        {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, -1},
        {2, 32774, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, -1},
        {3, 32775, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, -1},
        {4, 32776, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, -1},
    };
    if (!m_wndCommandBar.AddButtons(buttons) || !m_wndCommandBar.AddAdornments(0)) {
        return -1;
    }
    return 0;
}

void TestFrame::OnDestroy() {
    // Logged ahead of the base call, so "destroy" comes before anything the base class's own
    // handling causes to be logged.
    m_world.log.push_back("destroy");
    CFrameWnd::OnDestroy();
}

void TestFrame::OnHibernate() {
    m_world.log.push_back("hibernate");
    Close();
}

TestApp::TestApp(TestWorld& world) : m_world(world) {
    InstallProbe(MessageMap(), Role::App, world);
    MessageMap().OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    MessageMap().OnCommand(32776, [this] { m_world.log.push_back("extract all"); });
    MessageMap().OnUpdateCommandUI(ID_FILE_MRU_FILE1,
                                   [this](CCmdUI* ui) { OnUpdateRecentFileMenu(ui); });
}

bool TestApp::InitInstance() {
    SetRegistryKey(u"Dunmere");
    SetProfileName(u"Unzip");
    // The key and profile name are set before the settings are loaded, because they decide where
    // those are read from. The limit of 4 recent files matches the four ids the view handles.
    LoadStdProfileSettings(4);
    AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        kMainResource, [this] { return std::make_unique<TestDoc>(m_world); },
        [this] { return std::make_unique<TestFrame>(m_world); },
        [this] { return std::make_unique<TestView>(m_world); }));
    CCommandLineInfo info;
    ParseCommandLine(info);
    // The template has to be registered by now, since opening a document goes through it. The main
    // window is used only after this has succeeded.
    if (!ProcessShellCommand(info)) {
        return false;
    }
    GetMainWnd()->ShowWindow(SW_SHOW);
    GetMainWnd()->UpdateWindow();
    return true;
}

}  // namespace framework_test
