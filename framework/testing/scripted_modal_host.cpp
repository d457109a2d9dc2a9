/*
 * Stands in for a person at modal interactions: an asking method takes a queued answer, or a
 * default, records a ModalEvent, tells the observer and returns the answer at once. Answers must
 * therefore be queued before the code that opens the interaction runs, or by an arrival inside it.
 * Message boxes, choosers, replace questions and popups run the arrival first and log afterwards,
 * so what the arrival opens is logged ahead of them. Dialogs log before their answer is played,
 * because that answer can open further interactions, and the result is filled in at the end. The
 * queues, the log and the pending arrival are shared by nested calls.
 */
#include "framework/testing/scripted_modal_host.h"

#include <algorithm>

#include "framework/command_ids.h"
#include "framework/menu.h"

#include <utility>

namespace framework::testing {
namespace {

// Fields a kind has no use for keep their defaults, so they read as empty or 0 in the log.
ModalEvent NewEvent(ModalEvent::Kind kind) {
    ModalEvent event;
    event.kind = kind;
    return event;
}

}  // namespace

std::vector<std::u16string> DescribeMenuItems(const CMenu& popup) {
    std::vector<std::u16string> items;
    for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
        const auto position = static_cast<unsigned>(i);
        const unsigned state = popup.GetMenuState(position, MF_BYPOSITION);
        if ((state & MF_SEPARATOR) != 0) {
            continue;
        }
        std::u16string item = popup.GetMenuString(position, MF_BYPOSITION);
        // Either flag alone marks the item, the same test by which TrackPopupMenu refuses to
        // choose it.
        if ((state & (MF_GRAYED | MF_DISABLED)) != 0) {
            item += u" (grayed)";
        }
        items.push_back(std::move(item));
    }
    return items;
}

void ScriptedModalHost::QueueMessageBoxAnswer(int button) {
    m_messageBoxAnswers.push_back(button);
}

// A queued "nothing" gives the same result as an empty queue, but it is used up by one dialog and
// counts as pending until then.
void ScriptedModalHost::QueueFileDialogAnswer(std::optional<std::u16string> path) {
    m_fileAnswers.push_back(std::move(path));
}

void ScriptedModalHost::QueueDialogAnswer(DialogAnswer answer) {
    m_dialogAnswers.push_back(std::move(answer));
}

void ScriptedModalHost::QueuePopupMenuAnswer(std::optional<std::u16string> itemText) {
    m_menuAnswers.push_back(std::move(itemText));
}

// The arrival is taken out of the member before it is called. If it opens another interaction of
// the same kind it does not run again, and a new arrival it registers through RunDuringNext is
// kept for later.
void ScriptedModalHost::Arrive(ModalEvent::Kind kind) {
    if (m_arrival && kind == m_arrivalKind) {
        std::exchange(m_arrival, nullptr)();
    }
}

// A count, not a queue of choices: two calls cancel the next two windows, with no way to let one
// through in between.
void ScriptedModalHost::QueueProgressCancel() {
    ++m_progressCancels;
}

void ScriptedModalHost::QueueFolderAnswer(std::optional<std::u16string> path) {
    m_folderAnswers.push_back(std::move(path));
}

void ScriptedModalHost::QueueReplaceAnswer(ReplaceAnswer answer) {
    m_replaceAnswers.push_back(answer);
}

// Gives as many entries as PendingAnswers counts, so a new kind of answer has to be added to both.
std::vector<ScriptedModalHost::UnusedAnswer> ScriptedModalHost::UnusedAnswers() const {
    std::vector<UnusedAnswer> unused;
    for (std::size_t i = 0; i < m_messageBoxAnswers.size(); ++i) {
        unused.push_back({ModalEvent::Kind::MessageBox});
    }
    for (std::size_t i = 0; i < m_fileAnswers.size(); ++i) {
        unused.push_back({ModalEvent::Kind::FileDialog});
    }
    for (const DialogAnswer& answer : m_dialogAnswers) {
        unused.push_back({ModalEvent::Kind::Dialog, answer.dialogId});
    }
    for (std::size_t i = 0; i < m_menuAnswers.size(); ++i) {
        unused.push_back({ModalEvent::Kind::PopupMenu});
    }
    for (int i = 0; i < m_progressCancels; ++i) {
        unused.push_back({ModalEvent::Kind::Progress});
    }
    for (std::size_t i = 0; i < m_folderAnswers.size(); ++i) {
        unused.push_back({ModalEvent::Kind::FolderDialog});
    }
    for (std::size_t i = 0; i < m_replaceAnswers.size(); ++i) {
        unused.push_back({ModalEvent::Kind::Replace});
    }
    return unused;
}

std::size_t ScriptedModalHost::PendingAnswers() const {
    return m_messageBoxAnswers.size() + m_fileAnswers.size() + m_dialogAnswers.size() +
           m_menuAnswers.size() + static_cast<std::size_t>(m_progressCancels) +
           m_folderAnswers.size() + m_replaceAnswers.size();
}

namespace {

// Keeps the texts it is shown in its log entry, and is cancelled from the start or never.
class ScriptedProgressWindow final : public ProgressWindow {
  public:
    // Keeps the entry's index, not a reference to it, because the log's vector may move its
    // elements as later events are added. The host must outlive the window, and the log must not
    // be cleared while updates still come.
    ScriptedProgressWindow(std::vector<ModalEvent>& log, std::size_t entry, bool cancel)
        : m_log(log), m_entry(entry), m_cancel(cancel) {}
    void Update(std::u16string_view text, std::uint64_t done, std::uint64_t total) override {
        std::vector<std::u16string>& texts = m_log[m_entry].items;
        // Repeats in a row are kept once, while a text that returns later is kept again: A, A, B,
        // A is stored as A, B, A.
        if (texts.empty() || texts.back() != text) {
            texts.emplace_back(text);
        }
        // A whole percentage, rounded down and overwritten by each update: 3 of 8 gives 37. A
        // total of 0 counts as finished, which also avoids dividing by zero.
        m_log[m_entry].result = total == 0 ? 100 : static_cast<int>(done * 100 / total);
    }
    bool CancelRequested() override { return m_cancel; }

  private:
    std::vector<ModalEvent>& m_log;
    std::size_t m_entry;
    bool m_cancel;
};

}  // namespace

std::unique_ptr<ProgressWindow> ScriptedModalHost::ShowProgressWindow(std::u16string_view title) {
    // The cancel is claimed before the arrival runs, so one queued by the arrival goes to a later
    // window.
    const bool cancel = m_progressCancels > 0;
    if (cancel) {
        --m_progressCancels;
    }
    ModalEvent event = NewEvent(ModalEvent::Kind::Progress);
    event.text = title;
    m_log.push_back(std::move(event));
    if (m_observer != nullptr) {
        m_observer->OnProgressWindow(title);
    }
    Arrive(ModalEvent::Kind::Progress);
    return std::make_unique<ScriptedProgressWindow>(m_log, m_log.size() - 1, cancel);
}

std::optional<std::u16string> ScriptedModalHost::ChooseFolder(std::u16string_view title,
                                                              std::u16string_view start) {
    // Runs before the queue is looked at, so an answer the arrival queues can still serve this
    // call, and a chooser the arrival opens takes the front answer first.
    Arrive(ModalEvent::Kind::FolderDialog);
    std::optional<std::u16string> answer;
    if (!m_folderAnswers.empty()) {
        answer = std::move(m_folderAnswers.front());
        m_folderAnswers.pop_front();
    }
    ModalEvent event = NewEvent(ModalEvent::Kind::FolderDialog);
    event.text = title;
    event.caption = start;
    event.answer = answer;
    event.result = answer ? IDOK : IDCANCEL;
    m_log.push_back(std::move(event));
    if (m_observer != nullptr) {
        m_observer->OnFolderDialog(title, answer);
    }
    return answer;
}

ReplaceAnswer ScriptedModalHost::AskReplace(std::u16string_view name, std::u16string_view text) {
    Arrive(ModalEvent::Kind::Replace);
    ReplaceAnswer answer = ReplaceAnswer::Replace;
    if (!m_replaceAnswers.empty()) {
        answer = m_replaceAnswers.front();
        m_replaceAnswers.pop_front();
    }
    ModalEvent event = NewEvent(ModalEvent::Kind::Replace);
    event.text = name;
    event.caption = text;
    // The enumerator's number is logged, since the log entry has no field of type ReplaceAnswer.
    event.result = static_cast<int>(answer);
    m_log.push_back(std::move(event));
    if (m_observer != nullptr) {
        m_observer->OnReplace(name, answer);
    }
    return answer;
}

bool ScriptedModalHost::OpenUrl(std::string_view url) {
    ModalEvent event = NewEvent(ModalEvent::Kind::OpenUrl);
    // Each byte becomes one UTF-16 unit without decoding, which gives the right text for ASCII.
    event.text.assign(url.begin(), url.end());
    m_log.push_back(std::move(event));
    if (m_observer != nullptr) {
        m_observer->OnOpenUrl(url);
    }
    return true;
}

int ScriptedModalHost::MessageBox(std::u16string_view text, std::u16string_view caption,
                                  unsigned type) {
    Arrive(ModalEvent::Kind::MessageBox);
    int button = IDOK;
    if (!m_messageBoxAnswers.empty()) {
        // The button is handed back as queued, without a check against the buttons that `type`
        // offers.
        button = m_messageBoxAnswers.front();
        m_messageBoxAnswers.pop_front();
    }
    ModalEvent event = NewEvent(ModalEvent::Kind::MessageBox);
    event.text = text;
    event.caption = caption;
    event.flags = type;
    event.result = button;
    m_log.push_back(std::move(event));
    if (m_observer != nullptr) {
        m_observer->OnMessageBox(text, caption, type);
    }
    return button;
}

std::optional<std::u16string> ScriptedModalHost::RunFileDialog(const FileDialogRequest& request) {
    Arrive(ModalEvent::Kind::FileDialog);
    std::optional<std::u16string> answer;
    if (!m_fileAnswers.empty()) {
        answer = std::move(m_fileAnswers.front());
        m_fileAnswers.pop_front();
    }
    ModalEvent event = NewEvent(ModalEvent::Kind::FileDialog);
    event.text = request.filter;
    event.flags = request.flags;
    event.answer = answer;
    event.result = answer ? IDOK : IDCANCEL;
    m_log.push_back(std::move(event));
    if (m_observer != nullptr) {
        m_observer->OnFileDialog(request);
    }
    return answer;
}

int ScriptedModalHost::RunDialog(CDialog& dialog) {
    // The answer belongs to this dialog from the start, so that a dialog opened by a handler of
    // this one takes the next answer, not this one.
    DialogAnswer answer;
    // The first answer that fits wins, and one for any dialog (id 0) fits too. With answers for 7
    // and then 0 queued, dialog 5 takes the second and the one for 7 stays in front; with 0 queued
    // before 7, dialog 7 takes the 0.
    const auto queued =
        std::find_if(m_dialogAnswers.begin(), m_dialogAnswers.end(), [&](const DialogAnswer& a) {
            return a.dialogId == 0 || a.dialogId == dialog.GetTemplateId();
        });
    if (queued != m_dialogAnswers.end()) {
        answer = std::move(*queued);
        m_dialogAnswers.erase(queued);
    }
    // Has to come before DescribeFields, so that the logged fields show what initialisation put in
    // them.
    dialog.RunInitialisation();
    ModalEvent event = NewEvent(ModalEvent::Kind::Dialog);
    event.dialogId = dialog.GetTemplateId();
    event.text = dialog.GetTemplate() != nullptr ? dialog.GetTemplate()->title : u"";
    event.fields = dialog.DescribeFields();
    // Logged once initialised, so that boxes shown while it runs come after it.
    m_log.push_back(std::move(event));
    // An index stays good while nested interactions make the log grow; a reference might not. The
    // log must not be cleared before the result is stored below.
    const std::size_t logged = m_log.size() - 1;
    if (m_observer != nullptr) {
        m_observer->OnDialogInitialised(dialog);
    }
    Arrive(ModalEvent::Kind::Dialog);
    // Initialisation or the arrival may already have ended the dialog. Its answer is then dropped,
    // though it has left the queue.
    if (!dialog.IsEnded()) {
        // An answer without `act` just presses its button; calling an empty std::function would
        // throw.
        if (answer.act) {
            answer.act(dialog);
        }
        // `act` may have closed the dialog itself, and its result must not be replaced by a second
        // press.
        if (!dialog.IsEnded()) {
            dialog.PressButton(answer.ok ? IDOK : IDCANCEL);
        }
        if (!dialog.IsEnded()) {
            // Nobody is there to try again: a dialog that refuses the answer is cancelled.
            dialog.EndDialog(IDCANCEL);
        }
    }
    // Until here the entry shows result 0, also to an observer that reads the log in
    // OnDialogInitialised.
    m_log[logged].result = dialog.GetResult();
    if (m_observer != nullptr) {
        m_observer->OnDialogClosed(dialog, dialog.GetResult());
    }
    return dialog.GetResult();
}

CommandId ScriptedModalHost::TrackPopupMenu(const CMenu& popup, Point /*screen*/, unsigned flags) {
    Arrive(ModalEvent::Kind::PopupMenu);
    std::optional<std::u16string> wanted;
    if (!m_menuAnswers.empty()) {
        wanted = std::move(m_menuAnswers.front());
        m_menuAnswers.pop_front();
    }
    CommandId chosen = 0;
    std::optional<std::u16string> choice;
    // With no text wanted the loop is skipped and the popup closes with command 0.
    for (int i = 0; wanted && i < popup.GetMenuItemCount(); ++i) {
        const auto position = static_cast<unsigned>(i);
        const unsigned state = popup.GetMenuState(position, MF_BYPOSITION);
        const CommandId id = popup.GetMenuItemID(i);
        // An id of 0 could not be told from "no choice" in the return value, so such items are
        // passed over along with separators and disabled ones.
        if ((state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) != 0 || id == 0 ||
            id == kNoMenuItem) {
            continue;
        }
        // The text is compared exactly and without the " (grayed)" that the log adds. Of two
        // enabled items with the same text the first is chosen.
        if (popup.GetMenuString(position, MF_BYPOSITION) == *wanted) {
            chosen = id;
            choice = wanted;
            break;
        }
    }
    ModalEvent event = NewEvent(ModalEvent::Kind::PopupMenu);
    event.items = DescribeMenuItems(popup);
    event.flags = flags;
    event.answer = choice;
    event.result = static_cast<int>(chosen);
    // Copied, not moved, because the observer is given the event's items below.
    m_log.push_back(event);
    if (m_observer != nullptr) {
        m_observer->OnPopupMenu(event.items, choice);
        // Tells a script's mistaken text from a popup that was meant to close: with no answer
        // queued, or "nothing" queued, `wanted` is empty and no mismatch is reported.
        if (wanted && !choice) {
            m_observer->OnMenuAnswerUnmatched(*wanted);
        }
    }
    return chosen;
}

}  // namespace framework::testing
