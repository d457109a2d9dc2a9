#pragma once

// A modal host that answers from queues instead of a person, for the test driver and UI tests.
// Each kind of interaction takes the next answer queued for it; with none queued it gets the
// plain answer: a message box is dismissed with OK, a file dialog cancelled, a popup closed with
// no choice, a dialog closed with OK. Every interaction is logged in order and reported to an
// observer when one is set.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/dialog.h"
#include "framework/modal_host.h"

namespace framework {

namespace testing {

// One interaction as it happened.
struct ModalEvent {
    enum class Kind {
        MessageBox,
        FileDialog,
        Dialog,
        PopupMenu,
        Progress,
        FolderDialog,
        Replace,
        OpenUrl
    };
    Kind kind = Kind::MessageBox;
    // message box text; file dialog filter; dialog, progress or folder dialog title; the name
    // asked about; the URL handed over
    std::u16string text;
    std::u16string caption;  // message box caption
    unsigned flags = 0;      // message box type; file dialog flags; popup flags
    std::uint32_t dialogId = 0;
    std::vector<DialogField> fields;       // a dialog's fields after its initialisation
    std::vector<std::u16string> items;     // popup items, "TEXT" or "TEXT (grayed)"
    std::optional<std::u16string> answer;  // the chosen path / menu item text, if any
    int result = 0;                        // message box button, dialog result, popup command
};

class ScriptedModalHost final : public ModalHost {
  public:
    // A dialog's answer: `act` plays the person's part on the dialog after its initialisation
    // (for instance a combo pick); then OK or Cancel is pressed. An answer with a `dialogId` is
    // kept for the next dialog of that template and passed over by the others.
    struct DialogAnswer {
        std::function<void(CDialog&)> act;
        bool ok = true;
        std::uint32_t dialogId = 0;
    };

    class Observer {
      public:
        virtual ~Observer() = default;
        virtual void OnMessageBox(std::u16string_view text, std::u16string_view caption,
                                  unsigned type) = 0;
        virtual void OnFileDialog(const FileDialogRequest& request) = 0;
        // The dialog has finished its initialisation; its answer is applied next.
        virtual void OnDialogInitialised(const CDialog& dialog) = 0;
        virtual void OnDialogClosed(const CDialog& dialog, int result) = 0;
        // The popup's items; `choice` is the chosen item's text or nothing.
        virtual void OnPopupMenu(const std::vector<std::u16string>& items,
                                 const std::optional<std::u16string>& choice) = 0;
        // The answer queued for the popup, `wanted`, names none of its enabled items; the popup
        // closed without a choice.
        virtual void OnMenuAnswerUnmatched(const std::u16string& /*wanted*/) {}
        // A progress window was shown.
        virtual void OnProgressWindow(std::u16string_view /*title*/) {}
        // The folder chooser ran; `chosen` is its answer.
        virtual void OnFolderDialog(std::u16string_view /*title*/,
                                    const std::optional<std::u16string>& /*chosen*/) {}
        // The question whether to replace `name` got `answer`.
        virtual void OnReplace(std::u16string_view /*name*/, ReplaceAnswer /*answer*/) {}
        // `url` was handed to the desktop.
        virtual void OnOpenUrl(std::string_view /*url*/) {}
    };

    void QueueMessageBoxAnswer(int button);
    // A device path, or nothing for Cancel.
    void QueueFileDialogAnswer(std::optional<std::u16string> path);
    void QueueDialogAnswer(DialogAnswer answer);
    // An item's text, or nothing to close the popup without a choice. A text that names no
    // enabled item chooses nothing.
    void QueuePopupMenuAnswer(std::optional<std::u16string> itemText);
    // The next progress window is cancelled as soon as it shows (else it runs to its end).
    void QueueProgressCancel();
    // A device path, or nothing for Cancel.
    void QueueFolderAnswer(std::optional<std::u16string> path);
    // Unanswered, the question gets Replace.
    void QueueReplaceAnswer(ReplaceAnswer answer);

    // Something that arrives while the next interaction of `kind` waits for its person (a
    // low-memory request, a close): run once, inside it, before it is answered.
    void RunDuringNext(ModalEvent::Kind kind, std::function<void()> arrival) {
        m_arrivalKind = kind;
        m_arrival = std::move(arrival);
    }

    void SetObserver(Observer* observer) { m_observer = observer; }
    const std::vector<ModalEvent>& Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    // Answers queued and not used yet, of every kind.
    std::size_t PendingAnswers() const;
    // The same answers, one each, in the order of their kinds: what they were for.
    struct UnusedAnswer {
        ModalEvent::Kind kind;
        std::uint32_t dialogId = 0;  // with Dialog: the dialog it waited for, 0 for any
    };
    std::vector<UnusedAnswer> UnusedAnswers() const;

    int MessageBox(std::u16string_view text, std::u16string_view caption, unsigned type) override;
    std::optional<std::u16string> RunFileDialog(const FileDialogRequest& request) override;
    int RunDialog(CDialog& dialog) override;
    CommandId TrackPopupMenu(const CMenu& popup, Point screen, unsigned flags) override;
    // Logged with its title; its texts are kept in the log entry's items as they change.
    std::unique_ptr<ProgressWindow> ShowProgressWindow(std::u16string_view title) override;
    std::optional<std::u16string> ChooseFolder(std::u16string_view title,
                                               std::u16string_view start) override;
    ReplaceAnswer AskReplace(std::u16string_view name, std::u16string_view text) override;
    // Logged; the desktop always takes it.
    bool OpenUrl(std::string_view url) override;

  private:
    void Arrive(ModalEvent::Kind kind);

    std::deque<int> m_messageBoxAnswers;
    std::deque<std::optional<std::u16string>> m_fileAnswers;
    std::deque<DialogAnswer> m_dialogAnswers;
    std::deque<std::optional<std::u16string>> m_menuAnswers;
    int m_progressCancels = 0;
    std::deque<std::optional<std::u16string>> m_folderAnswers;
    std::deque<ReplaceAnswer> m_replaceAnswers;
    std::vector<ModalEvent> m_log;
    Observer* m_observer = nullptr;
    ModalEvent::Kind m_arrivalKind = ModalEvent::Kind::MessageBox;
    std::function<void()> m_arrival;
};

// The items of `popup` as a script shows them: "TEXT", or "TEXT (grayed)"; separators left out.
std::vector<std::u16string> DescribeMenuItems(const CMenu& popup);

}  // namespace testing
}  // namespace framework
