/*
 * Runs the application inside the test process against one temporary folder that all sessions of
 * the process share. The folder is created and named in the environment during static
 * initialization; a session then empties it, lays out its subfolders, and lets Start build the
 * application. Tests drive the application through its main frame and read results back as plain
 * strings from the list, the menu, the modal host's log, the workspace and the registry. Shutdown
 * ends the application before the folder is emptied again.
 */
#include "tests/support/program/program_session.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>

#include "framework/menu.h"
#include "framework/resource_module.h"
#include "platform/device_path.h"
#include "platform/program_path.h"
#include "platform/registry/registry.h"
#include "platform/text_utf.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/main_frame.h"
#include "shell/resources/program_resources.h"
#include "view/dunmere_unzip_view.h"
#include "view/registry_location.h"

namespace test_support {

namespace {

// The folder of every session of this process, named in the settings while the process still
// has one thread.
class SessionFolder {
  public:
    SessionFolder() {
        std::filesystem::create_directories(m_dir / "registry");
        std::filesystem::create_directories(m_dir / "documents");
        ::setenv("DUNMERE_REGISTRY_DIR", (m_dir / "registry").c_str(), 1);
        ::setenv("DUNMERE_MY_DOCUMENTS", (m_dir / "documents").c_str(), 1);
        // The workspace "Temp" beside the program leads into the private cache folder.
        ::setenv("XDG_CACHE_HOME", (m_dir / "cache").c_str(), 1);
        // The host's removable volumes are not the tests' cards. The cards named here are
        // folders of the session, present only while a test has made them.
        std::string cards;
        // With the folder at /t this gives "Storage Card=/t/cards/Storage Card;SD=/t/cards/SD";
        // the separator is left out before the first entry.
        for (std::string_view name : ProgramSession::kCardNames) {
            cards += (cards.empty() ? "" : ";") + std::string(name) + "=" +
                     (m_dir / "cards" / name).string();
        }
        ::setenv("DUNMERE_STORAGE_CARDS", cards.c_str(), 1);
    }
    const std::filesystem::path& Path() const { return m_dir.Path(); }

  private:
    test_support::TempDir m_dir;
};

// A namespace-scope object, so its constructor sets the environment before main and before a test
// can start a thread.
const SessionFolder kSessionFolder;

std::string IconBits(unsigned flags) {
    // Room for seven hex digits and the terminator; icon bits 0x10 give "10".
    char text[8];
    std::snprintf(text, sizeof text, "%X", flags & framework::MB_ICONMASK);
    return text;
}

}  // namespace

std::string Utf8(std::u16string_view text) {
    return platform::Utf16ToUtf8(text);
}

// Emptying first also clears what an earlier session left. m_host is declared before
// m_hostInstalled, so it is built before it is installed and outlives the installation.
ProgramSession::ProgramSession(bool makeWorkspace) : m_hostInstalled(m_host) {
    EmptyRoot();
    std::filesystem::create_directories(RegistryDir());
    std::filesystem::create_directories(Root() / "documents");
    std::filesystem::create_directories(Root() / "program");
    if (makeWorkspace) {
        // As the program makes it: reachable by the user alone, or it would refuse it.
        for (const auto& folder : {Workspace().parent_path(), Workspace()}) {
            std::filesystem::create_directories(folder);
            // The mode of a new folder depends on the umask, so it is set explicitly, on the
            // parent as well as on "Temp".
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        }
    }
    platform::SetProgramPath(DevicePath(Root() / "program" / "dunmere-unzip"));
}

// The application must end first, because its end processing still writes to the registry folder
// that EmptyRoot removes.
ProgramSession::~ProgramSession() {
    Shutdown();
    platform::SetProgramPath(u"");
    EmptyRoot();
}

const std::filesystem::path& ProgramSession::Root() const {
    return kSessionFolder.Path();
}

// Removes the contents but keeps the folder itself, since the environment names it for the whole
// process. Errors are ignored, so this can run from the destructor.
void ProgramSession::EmptyRoot() const {
    std::error_code error;
    // Tests may leave read-only files behind; make everything removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(Root(), error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Rights are added to a folder while the iterator stands on it, before the next increment
        // descends into it; otherwise a folder without read permission could not be entered.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    for (const auto& entry : std::filesystem::directory_iterator(Root(), error)) {
        std::filesystem::remove_all(entry.path(), error);
    }
}

// A second call acts as a restart: the old application is ended, while the registry, documents and
// workspace stay. When InitInstance returns false the application object is still kept until
// Shutdown.
bool ProgramSession::Start(std::vector<std::u16string> arguments) {
    Shutdown();
    m_app = std::make_unique<CDunmereUnzipApp>();
    m_app->SetCommandLine(std::move(arguments));
    return m_app->InitInstance();
}

// Needs an application, so Start must have been called and no Shutdown since.
int ProgramSession::Finish() {
    return m_app->Run();
}

// Does nothing without an application, so Start and the destructor can call it unconditionally.
// The order matters: the window closes, Run does the end processing, and only then is the object
// destroyed.
void ProgramSession::Shutdown() {
    if (!m_app) {
        return;
    }
    if (CMainFrame* frame = Frame()) {
        frame->Close();
    }
    m_app->Run();
    m_app.reset();
}

// Null before Start, after Shutdown and once the main window is gone, since dynamic_cast passes a
// null pointer through.
CMainFrame* ProgramSession::Frame() const {
    return m_app ? dynamic_cast<CMainFrame*>(m_app->GetMainWnd()) : nullptr;
}

CDunmereUnzipView* ProgramSession::View() const {
    return m_app ? m_app->GetView() : nullptr;
}

// True means the command was sent, not that it succeeded.
bool ProgramSession::Command(framework::CommandId id) {
    CMainFrame* frame = Frame();
    if (frame == nullptr || !frame->IsCommandEnabled(id)) {
        return false;
    }
    frame->SendCommand(id);
    return true;
}

bool ProgramSession::IsEnabled(framework::CommandId id) {
    CMainFrame* frame = Frame();
    return frame != nullptr && frame->IsCommandEnabled(id);
}

// The answer is queued first because the dialog asks for it while the command runs. A disabled
// Open is not reported here.
void ProgramSession::OpenThroughDialog(const std::u16string& devicePath) {
    m_host.QueueFileDialogAnswer(devicePath);
    Command(framework::ID_FILE_OPEN);
}

std::filesystem::path ProgramSession::WriteArchive(std::string_view fileName,
                                                   const test_support::ZipArchive& archive) {
    return test_support::WriteZip(Root(), fileName, archive);
}

std::filesystem::path ProgramSession::CardFolder(std::string_view name) const {
    return Root() / "cards" / name;
}

std::filesystem::path ProgramSession::InsertCard(std::string_view name) const {
    const std::filesystem::path folder = CardFolder(name);
    std::filesystem::create_directories(folder);
    return folder;
}

void ProgramSession::RemoveCard(std::string_view name) const {
    std::error_code error;
    std::filesystem::remove_all(CardFolder(name), error);
}

std::u16string ProgramSession::DevicePath(const std::filesystem::path& hostPath) const {
    return platform::DevicePathFromHost(hostPath.string());
}

// A missing workspace gives an empty list instead of an exception.
std::vector<std::string> ProgramSession::WorkspaceFiles() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Workspace(), error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Joins columns 0 to 2 with bars, so an empty middle column shows as "a||c". No view gives the
// same empty result as an empty list.
std::vector<RowText> ProgramSession::Rows() const {
    std::vector<RowText> rows;
    CDunmereUnzipView* view = View();
    if (view == nullptr) {
        return rows;
    }
    const framework::CListCtrl& list = view->GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        rows.push_back(Utf8(list.GetItemText(i, 0)) + "|" + Utf8(list.GetItemText(i, 1)) + "|" +
                       Utf8(list.GetItemText(i, 2)));
    }
    return rows;
}

// Other modal events in the log are skipped. Caption "Zip", text "Bad file" and icon bits 0x10
// give "Zip|Bad file|10"; button bits are masked out.
std::vector<std::string> ProgramSession::MessageBoxes() const {
    std::vector<std::string> boxes;
    for (const auto& event : m_host.Log()) {
        if (event.kind == framework::testing::ModalEvent::Kind::MessageBox) {
            boxes.push_back(Utf8(event.caption) + "|" + Utf8(event.text) + "|" +
                            IconBits(event.flags));
        }
    }
    return boxes;
}

std::vector<std::string> ProgramSession::FileMenu() {
    std::vector<std::string> items;
    CMainFrame* frame = Frame();
    framework::CMenu* menu = frame != nullptr ? frame->GetMenu() : nullptr;
    framework::CMenu* file = menu != nullptr ? menu->GetSubMenu(0) : nullptr;
    if (file == nullptr) {
        return items;
    }
    // Runs before the items are counted, because the frame's handler may change the items as well
    // as their states.
    frame->OnInitMenuPopup(file);
    for (int i = 0; i < file->GetMenuItemCount(); ++i) {
        const auto position = static_cast<unsigned>(i);
        const unsigned state = file->GetMenuState(position, framework::MF_BYPOSITION);
        // Separators are handled first, as they have no text or id worth printing.
        if ((state & framework::MF_SEPARATOR) != 0) {
            items.push_back("-");
            continue;
        }
        std::string item = Utf8(file->GetMenuString(position, framework::MF_BYPOSITION)) + " " +
                           std::to_string(file->GetMenuItemID(i));
        if ((state & framework::MF_GRAYED) != 0) {
            item += " (grayed)";
        }
        items.push_back(item);
    }
    return items;
}

// Reads the stored value, not the running application's list, so a change shows only after the
// list is written back, as Finish or Shutdown does.
std::u16string StoredRecent(const char16_t* name) {
    const auto key = platform::registry::Key::Open(platform::registry::Hive::CurrentUser,
                                                   view::kRecentFileListKey);
    if (!key) {
        return u"(no key)";
    }
    char16_t value[300] = {};
    // The size is in bytes, 600 for 300 UTF-16 units. The zeroed buffer ends a shorter value that
    // was stored without a terminator.
    std::uint32_t size = sizeof value;
    if (key->QueryValueW(name, nullptr, value, &size) != platform::registry::kErrorSuccess) {
        return u"(no value)";
    }
    return value;
}

}  // namespace test_support
