#include "framework/modal_host.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>
#include <vector>

#include "framework/qt_modal_host.h"

namespace framework {
namespace {

// The host the program installed; null means the one that shows real windows.
ModalHost* g_installedHost = nullptr;

ModalHost& WindowHost() {
    static QtModalHost host;
    return host;
}

ModalHost& InstalledHost() {
    return g_installedHost != nullptr ? *g_installedHost : WindowHost();
}

// How many interactions are open, and what waits for none to be.
struct ModalState {
    int open = 0;
    std::vector<std::function<void()>> held;
    bool posted = false;
};

ModalState& State() {
    static ModalState state;
    return state;
}

void RunHeld() {
    ModalState& state = State();
    state.posted = false;
    if (state.open > 0) {
        return;  // another modal opened first; its return posts again
    }
    std::vector<std::function<void()>> actions = std::exchange(state.held, {});
    for (auto& action : actions) {
        action();
    }
}

// Counts one interaction open for its lifetime. When the last one closes, what was held runs
// from the event loop: the handler that opened the modal is still on the stack here.
class OpenInteraction {
  public:
    OpenInteraction() { ++State().open; }
    ~OpenInteraction() {
        ModalState& state = State();
        if (--state.open == 0 && !state.held.empty() && !state.posted) {
            state.posted = true;
            QTimer::singleShot(0, QCoreApplication::instance(), &RunHeld);
        }
    }
    OpenInteraction(const OpenInteraction&) = delete;
    OpenInteraction& operator=(const OpenInteraction&) = delete;
};

// What CurrentModalHost() gives: the installed host, counted.
class CountingHost final : public ModalHost {
  public:
    int MessageBox(std::u16string_view text, std::u16string_view caption, unsigned type) override {
        const OpenInteraction open;
        return InstalledHost().MessageBox(text, caption, type);
    }
    std::optional<std::u16string> RunFileDialog(const FileDialogRequest& request) override {
        const OpenInteraction open;
        return InstalledHost().RunFileDialog(request);
    }
    int RunDialog(CDialog& dialog) override {
        const OpenInteraction open;
        return InstalledHost().RunDialog(dialog);
    }
    CommandId TrackPopupMenu(const CMenu& popup, Point screen, unsigned flags) override {
        const OpenInteraction open;
        return InstalledHost().TrackPopupMenu(popup, screen, flags);
    }
    std::unique_ptr<ProgressWindow> ShowProgressWindow(std::u16string_view title) override;
    std::optional<std::u16string> ChooseFolder(std::u16string_view title,
                                               std::u16string_view start) override {
        const OpenInteraction open;
        return InstalledHost().ChooseFolder(title, start);
    }
    ReplaceAnswer AskReplace(std::u16string_view name, std::u16string_view text) override {
        const OpenInteraction open;
        return InstalledHost().AskReplace(name, text);
    }
    // Not modal: the desktop starts its program beside this one.
    bool OpenUrl(std::string_view url) override { return InstalledHost().OpenUrl(url); }
};

// A progress window counts as open for its whole life, from before the installed host makes it:
// its updates let events through, and a close or low-memory request among them waits until the
// work is done.
class CountedProgressWindow final : public ProgressWindow {
  public:
    bool Make(std::u16string_view title) {
        m_window = InstalledHost().ShowProgressWindow(title);
        return m_window != nullptr;
    }
    void Update(std::u16string_view text, std::uint64_t done, std::uint64_t total) override {
        m_window->Update(text, done, total);
    }
    bool CancelRequested() override { return m_window->CancelRequested(); }

  private:
    OpenInteraction m_open;  // destroyed after the window
    std::unique_ptr<ProgressWindow> m_window;
};

std::unique_ptr<ProgressWindow> CountingHost::ShowProgressWindow(std::u16string_view title) {
    auto window = std::make_unique<CountedProgressWindow>();
    if (!window->Make(title)) {
        return nullptr;
    }
    return window;
}

}  // namespace

std::unique_ptr<ProgressWindow> ModalHost::ShowProgressWindow(std::u16string_view /*title*/) {
    return nullptr;
}

std::optional<std::u16string> ModalHost::ChooseFolder(std::u16string_view /*title*/,
                                                      std::u16string_view /*start*/) {
    return std::nullopt;
}

ReplaceAnswer ModalHost::AskReplace(std::u16string_view /*name*/, std::u16string_view /*text*/) {
    return ReplaceAnswer::Cancel;
}

bool ModalHost::OpenUrl(std::string_view /*url*/) {
    return false;
}

ModalHost* SetModalHost(ModalHost* host) {
    ModalHost* previous = g_installedHost;
    g_installedHost = host;
    return previous;
}

ModalHost& CurrentModalHost() {
    static CountingHost host;
    return host;
}

bool IsModalOpen() {
    return State().open > 0;
}

void WhenNoModalIsOpen(std::function<void()> action) {
    if (!IsModalOpen()) {
        action();
        return;
    }
    State().held.push_back(std::move(action));
}

}  // namespace framework
