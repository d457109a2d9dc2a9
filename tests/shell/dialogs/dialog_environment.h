#pragma once

// One dialog test's world: its own My Documents, storage cards and registry folder under a fresh
// temporary folder, the program's resources, a scripted modal host that answers the dialog, and a
// recorder for the archive operations' message boxes. Nothing of the user's settings is used.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dialog.h"
#include "framework/modal_host.h"
#include "framework/resource_module.h"
#include "framework/testing/scripted_modal_host.h"
#include "tests/support/message_recorder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace dialogs_test {

// What a dialog showed once its initialisation had run, and how it closed.
struct DialogRun {
    int result = 0;
    std::u16string title;
    std::vector<framework::DialogField> fields;

    // The text of control `id` (the first such control), empty when there is none.
    std::u16string Text(int id) const;
    // A combo box's items and selected index.
    std::vector<std::u16string> Items(int id) const;
    int Selected(int id) const;
};

class DialogEnvironment {
  public:
    // `cards` are "Name" -> host folder pairs for DUNMERE_STORAGE_CARDS; the folders are not
    // created here.
    explicit DialogEnvironment(std::map<std::string, std::filesystem::path> cards = {});
    ~DialogEnvironment();
    DialogEnvironment(const DialogEnvironment&) = delete;
    DialogEnvironment& operator=(const DialogEnvironment&) = delete;

    const std::filesystem::path& Root() const { return m_root.Path(); }
    // The host folder behind "\My Documents" (created).
    std::filesystem::path MyDocuments() const { return m_root.Path() / "documents"; }
    std::u16string DevicePath(const std::filesystem::path& hostPath) const;

    // Runs `dialog` modally through the scripted host; `act` plays the person's part before
    // OK (or Cancel when `ok` is false) is pressed.
    DialogRun Run(framework::CDialog& dialog, std::function<void(framework::CDialog&)> act = {},
                  bool ok = true);

    // The host that answers every dialog, for code that runs its dialogs itself.
    framework::testing::ScriptedModalHost& Host() { return m_host; }

    const std::vector<test_support::RecordedMessage>& Messages() const {
        return m_messages.Messages();
    }

  private:
    test_support::TempDir m_root;
    test_support::ScopedEnv m_documents;
    test_support::ScopedEnv m_cards;
    test_support::ScopedEnv m_registry;
    framework::ScopedResourceModule m_resources;
    framework::testing::ScriptedModalHost m_host;
    framework::ScopedModalHost m_hostInstalled;
    test_support::MessageRecorder m_messages;
};

// UTF-8 of a wide text, for failure messages.
std::string Utf8(std::u16string_view text);

}  // namespace dialogs_test
