/*
 * Gives each dialog test private folders and settings, then plays a dialog through a scripted
 * host. The constructor points the environment variables into the temporary folder and installs
 * the host. Run queues an answer, opens the dialog and turns the host's log into a DialogRun,
 * whose lookups search the recorded fields by control id.
 */
#include "tests/shell/dialogs/dialog_environment.h"

#include <QString>

#include <stdexcept>

#include "platform/device_path.h"
#include "shell/resources/program_resources.h"

namespace dialogs_test {

namespace {

// Entries come out in the map's name order: SD at /t/sd and Storage Card at /t/c give
// "SD=/t/sd;Storage Card=/t/c".
std::string CardsSetting(const std::map<std::string, std::filesystem::path>& cards) {
    std::string setting;
    for (const auto& [name, path] : cards) {
        if (!setting.empty()) {
            setting += ';';
        }
        setting += name + "=" + path.string();
    }
    return setting;
}

// The result points into `fields`, so it lasts only while that vector is unchanged.
const framework::DialogField* FindField(const std::vector<framework::DialogField>& fields, int id) {
    for (const framework::DialogField& field : fields) {
        if (field.id == id) {
            return &field;
        }
    }
    return nullptr;
}

}  // namespace

std::u16string DialogRun::Text(int id) const {
    const framework::DialogField* field = FindField(fields, id);
    return field != nullptr ? field->text : std::u16string();
}

std::vector<std::u16string> DialogRun::Items(int id) const {
    const framework::DialogField* field = FindField(fields, id);
    return field != nullptr ? field->items : std::vector<std::u16string>();
}

int DialogRun::Selected(int id) const {
    const framework::DialogField* field = FindField(fields, id);
    // -2 means no such control, distinct from the -1 of a combo box with nothing selected.
    return field != nullptr ? field->selected : -2;
}

// Members initialise in the header's order, so m_root must stay declared before the settings built
// from its path, and m_host before m_hostInstalled.
DialogEnvironment::DialogEnvironment(std::map<std::string, std::filesystem::path> cards)
    : m_documents("DUNMERE_MY_DOCUMENTS", (m_root.Path() / "documents").string()),
      m_cards("DUNMERE_STORAGE_CARDS", CardsSetting(cards)),
      m_registry("DUNMERE_REGISTRY_DIR", (m_root.Path() / "registry").string()),
      m_resources(shell::ProgramResources()),
      m_hostInstalled(m_host) {
    std::filesystem::create_directories(MyDocuments());
    std::filesystem::create_directories(m_root.Path() / "registry");
}

DialogEnvironment::~DialogEnvironment() = default;

std::u16string DialogEnvironment::DevicePath(const std::filesystem::path& hostPath) const {
    return platform::DevicePathFromHost(hostPath.string());
}

DialogRun DialogEnvironment::Run(framework::CDialog& dialog,
                                 std::function<void(framework::CDialog&)> act, bool ok) {
    // Drops events of earlier runs, which would otherwise be read back below.
    m_host.ClearLog();
    m_host.QueueDialogAnswer({std::move(act), ok});
    DialogRun run;
    run.result = dialog.DoModal();
    for (const framework::testing::ModalEvent& event : m_host.Log()) {
        if (event.kind == framework::testing::ModalEvent::Kind::Dialog) {
            // If several dialogs were logged, the last one's title and fields remain.
            run.title = event.text;
            run.fields = event.fields;
        }
    }
    return run;
}

std::string Utf8(std::u16string_view text) {
    return QString::fromStdU16String(std::u16string(text)).toStdString();
}

}  // namespace dialogs_test
