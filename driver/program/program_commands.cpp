/*
 * Carries out the script lines that drive the application's window. Registration binds each line's
 * name to a handler, and the handlers share one ProgramState, which gives them the frame, the view
 * and the host that answers modal dialogs. A script queues answers first and then sends the line
 * that opens the dialogs. Handlers fetch the frame or view anew for each line and report a
 * malformed line as BadLine and a request that cannot be met as Fail. At the end, answers still in
 * the queues become errors.
 */
#include "driver/program/program_commands.h"

#include <QMimeData>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/core/script_arguments.h"
#include "driver/program/program_extract_to_answer.h"
#include "driver/program/program_lines.h"
#include "driver/program/program_password_answer.h"
#include "driver/program/program_tap_hold.h"
#include "framework/command_bar.h"
#include "framework/list_ctrl.h"
#include "platform/text_utf.h"
#include "shell/main_frame.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

namespace driver {

namespace {

using StatePtr = std::shared_ptr<ProgramState>;

CommandResult Start(ProgramState& state, const ScriptLine& line) {
    // The argument is the command line as a person types it: host bytes, not a script path.
    std::vector<std::u16string> arguments;
    // A missing or empty argument starts the application with no arguments at all. Anything else
    // is passed on as one string, with its spaces, and is not split here.
    if (line.argument && !line.argument->empty()) {
        arguments.push_back(platform::HostBytesToUtf16(*line.argument));
    }
    if (!state.Start(std::move(arguments))) {
        return CommandResult::Fail("the application did not start");
    }
    return CommandResult::Ok();
}

CommandResult Answer(ProgramState& state, Transcript& transcript, const ScriptLine& line) {
    std::string error;
    const auto words =
        LineWords(line, 2, "open|extract-to|menu|password|progress|replace ANSWER", error);
    if (!words) {
        return CommandResult::BadLine(error);
    }
    const std::string_view kind = (*words)[0];
    const std::string_view answer = (*words)[1];
    auto& host = state.Host();
    if (kind == "open") {
        // An empty optional stands for a dismissed dialog, so the word "cancel" is reserved and
        // cannot be given as a path. The menu answer treats "none" the same way.
        host.QueueFileDialogAnswer(answer == "cancel"
                                       ? std::nullopt
                                       : std::optional<std::u16string>(DevicePathArgument(answer)));
    } else if (kind == "menu") {
        host.QueuePopupMenuAnswer(
            answer == "none" ? std::nullopt : std::optional<std::u16string>(WideText(answer)));
    } else if (kind == "extract-to" && answer.starts_with(kFolderAnswer)) {
        // This branch has to come before the plain extract-to one, which would try to read the
        // folder form as LOCATION / FOLDER. The call queues the folder picker's own answer while
        // it runs, and the answer it returns is then queued for the dialog, so one script line
        // fills two answers.
        host.QueueDialogAnswer(
            QueueOtherFolderAnswer(host, answer.substr(kFolderAnswer.size()), transcript));
    } else if (kind == "extract-to") {
        auto dialogAnswer = ParseExtractToAnswer(answer, transcript, error);
        if (!dialogAnswer) {
            return CommandResult::BadLine(error);
        }
        host.QueueDialogAnswer(std::move(*dialogAnswer));
    } else if (kind == "password") {
        host.QueueDialogAnswer(ParsePasswordAnswer(answer));
    } else if (kind == "progress" && answer == "cancel") {
        host.QueueProgressCancel();
    } else if (const auto replace = kind == "replace" ? ReplaceAnswerOfWord(answer) : std::nullopt;
               replace) {
        // Reached only when kind is "replace" and the word is a known one. For another kind, or an
        // unknown word, the optional is empty and the line ends in the usage error below, as does
        // "progress" with anything but "cancel".
        host.QueueReplaceAnswer(*replace);
    } else {
        return CommandResult::BadLine(
            "expected: answer open|extract-to|menu|password ANSWER, answer progress cancel, or "
            "answer replace yes|all|no|cancel");
    }
    return CommandResult::Ok();
}

// The one argument of a line that takes a non-negative number. Without one, `error` says why:
// `notANumber` when the argument is there but is no such number.
std::optional<std::int32_t> NumberArgument(const ScriptLine& line, std::string_view usage,
                                           std::string_view notANumber, std::string& error) {
    const auto words = LineWords(line, 1, usage, error);
    const auto number = words ? ParseInt32((*words)[0]) : std::nullopt;
    if (!number || *number < 0) {
        // Without words, LineWords has been given error to fill and its message is kept. An
        // argument that is present but unusable, such as -1, gets the caller's text instead.
        if (words) {
            error = notANumber;
        }
        return std::nullopt;
    }
    return number;
}

CommandResult Command(ProgramState& state, Transcript& transcript, const ScriptLine& line) {
    std::string error;
    const auto id = NumberArgument(line, "ID", "expected: command ID (a number)", error);
    if (!id) {
        return CommandResult::BadLine(error);
    }
    CMainFrame* frame = state.Frame();
    if (frame == nullptr) {
        return NoWindow(line);
    }
    const auto command = static_cast<framework::CommandId>(*id);
    // A disabled command is an event to record, not a failure: the transcript gets "disabled" and
    // the ID, nothing is sent, and the script line still succeeds.
    if (!frame->IsCommandEnabled(command)) {
        transcript.Line({"disabled", std::to_string(command)});
        return CommandResult::Ok();
    }
    frame->SendCommand(command);
    // The command may have closed the window, so the state checks for that before the next script
    // line asks for a frame or view.
    state.EndIfWindowClosed();
    return CommandResult::Ok();
}

CommandResult Select(ProgramState& state, const ScriptLine& line) {
    std::string error;
    const auto words = LineWords(line, 1, "NAME[|NAME...]|none", error);
    if (!words) {
        return CommandResult::BadLine(error);
    }
    CDunmereUnzipView* view = state.View();
    if (view == nullptr) {
        return NoWindow(line);
    }
    framework::CListCtrl& list = view->GetListCtrl();
    // All names are resolved to rows before the list is touched, so an unknown name fails the line
    // and leaves the earlier selection as it was. "none" leaves this empty, and the line then only
    // clears the selection.
    std::vector<int> rows;
    if ((*words)[0] != "none") {
        std::string_view names = (*words)[0];
        for (;;) {
            // For "a.txt|b.txt" bar is 5, the name is "a.txt", and removing 6 characters leaves
            // "b.txt". The next search finds no bar, substr then takes the whole rest, and the
            // loop ends after that row. A name that itself contains a bar cannot be selected this
            // way.
            const std::size_t bar = names.find('|');
            const std::string_view name = names.substr(0, bar);
            const int row = FindRowByName(list, NameText(name));
            if (row < 0) {
                return CommandResult::Fail("no row named \"" + std::string(name) + "\"");
            }
            rows.push_back(row);
            if (bar == std::string_view::npos) {
                break;
            }
            names.remove_prefix(bar + 1);
        }
    }
    // Item -1 addresses every row, as in the Win32 list control, so this clears the old selection.
    // It has to run before the loop, or it would undo the new one.
    list.SetItemState(-1, 0, framework::LVIS_SELECTED);
    for (const int row : rows) {
        list.SetItemState(row, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    }
    return CommandResult::Ok();
}

// Selects the rows and drags them out: "drag URL|URL..." of what the drop receives.
CommandResult Drag(ProgramState& state, Transcript& transcript, const ScriptLine& line) {
    // Select would accept "none" and clear the list, leaving nothing to drag, so the word is
    // refused before Select sees it.
    if (line.argument && *line.argument == "none") {
        return CommandResult::BadLine("expected: drag NAME[|NAME...]");
    }
    if (CommandResult selected = Select(state, line); selected.outcome != Outcome::Done) {
        return selected;
    }
    // No null check is needed here: Select returns Done only after it has found the view.
    CDunmereUnzipView* view = state.View();
    // What the drag carries, as the widget hands it to Qt's drag.
    const std::unique_ptr<QMimeData> data = view->GetListCtrl().SendBeginDrag();
    std::string joined;
    // When the list gives no drag data, the loop runs over an empty list and the transcript still
    // gets a "drag" line, with an empty second field.
    for (const QUrl& url : data ? data->urls() : QList<QUrl>{}) {
        joined += (joined.empty() ? "" : "|") + url.toEncoded().toStdString();
    }
    transcript.Line({"drag", joined});
    return CommandResult::Ok();
}

// Lines without an argument that act on the list or the frame.
CommandResult Gesture(ProgramState& state, const ScriptLine& line) {
    std::string error;
    if (!LineWords(line, 0, "", error)) {
        return CommandResult::BadLine(error);
    }
    CMainFrame* frame = state.Frame();
    CDunmereUnzipView* view = state.View();
    if (frame == nullptr || view == nullptr) {
        return NoWindow(line);
    }
    // RegisterProgramCommands binds exactly these four names to this handler. A further name
    // registered there needs its own branch here, or its line would report success without doing
    // anything.
    if (line.name == "double-tap") {
        view->GetListCtrl().SendDoubleTap();
    } else if (line.name == "low-memory") {
        frame->DeliverLowMemoryRequest();
    } else if (line.name == "close-window") {
        frame->GetCommandBar()->PressCloseButton();
    } else if (line.name == "exit") {
        frame->SendCommand(framework::ID_APP_EXIT);
    }
    state.EndIfWindowClosed();
    return CommandResult::Ok();
}

CommandResult Key(ProgramState& state, const ScriptLine& line) {
    std::string error;
    const auto code = NumberArgument(line, "CODE", "expected: key CODE (a number)", error);
    if (!code) {
        return CommandResult::BadLine(error);
    }
    CDunmereUnzipView* view = state.View();
    if (view == nullptr) {
        return NoWindow(line);
    }
    view->GetListCtrl().SendChar(static_cast<unsigned>(*code));
    return CommandResult::Ok();
}

// The argument is left to RunTapHoldLine, so a missing window is reported before the argument is
// looked at. Handlers such as Key do it the other way round and check the argument first.
// RightClick follows the same order as this one.
CommandResult TapHold(ProgramState& state, const ScriptLine& line) {
    CDunmereUnzipView* view = state.View();
    if (view == nullptr) {
        return NoWindow(line);
    }
    return RunTapHoldLine(view->GetListCtrl(), line);
}

CommandResult RightClick(ProgramState& state, const ScriptLine& line) {
    CDunmereUnzipView* view = state.View();
    if (view == nullptr) {
        return NoWindow(line);
    }
    return RunRightClickLine(view->GetListCtrl(), line);
}

CommandResult ClickHeader(ProgramState& state, const ScriptLine& line) {
    std::string error;
    const auto column =
        NumberArgument(line, "I", "expected: click-header I (a column number)", error);
    if (!column) {
        return CommandResult::BadLine(error);
    }
    CDunmereUnzipView* view = state.View();
    if (view == nullptr) {
        return NoWindow(line);
    }
    framework::CListCtrl& list = view->GetListCtrl();
    // Columns count from 0, so a list with four columns takes 0 to 3 and refuses 4. NumberArgument
    // has already turned negative numbers away. A number past the end is a Fail, since the line
    // itself is well formed.
    if (*column >= list.GetColumnCount()) {
        return CommandResult::Fail("the list has no column " + std::to_string(*column));
    }
    list.SendColumnClick(*column);
    return CommandResult::Ok();
}

CommandResult Resize(ProgramState& state, const ScriptLine& line) {
    std::string error;
    const auto words = LineWords(line, 2, "W H", error);
    if (!words) {
        return CommandResult::BadLine(error);
    }
    const auto width = ParseInt32((*words)[0]);
    const auto height = ParseInt32((*words)[1]);
    // Zero is refused as well as negative sizes, unlike in NumberArgument, which lets 0 through.
    if (!width || !height || *width <= 0 || *height <= 0) {
        return CommandResult::BadLine("expected: resize W H (two positive numbers)");
    }
    CMainFrame* frame = state.Frame();
    if (frame == nullptr) {
        return NoWindow(line);
    }
    frame->ResizeWindow(*width, *height);
    return CommandResult::Ok();
}

// Describes leftover answers mostly by the word of the answer line that queued them, so that the
// line can be found in the script.
std::vector<std::string> UnusedAnswerErrors(const framework::testing::ScriptedModalHost& host) {
    using Kind = framework::testing::ModalEvent::Kind;
    std::vector<std::string> errors;
    for (const auto& unused : host.UnusedAnswers()) {
        std::string answer;
        switch (unused.kind) {
            case Kind::FileDialog:
                answer = "open";
                break;
            case Kind::PopupMenu:
                answer = "menu";
                break;
            case Kind::Progress:
                answer = "progress";
                break;
            case Kind::Dialog:
                // Both scripted dialogs share one kind, so the dialog's ID has to tell them apart.
                // A new dialog with answers needs its ID here, or it is reported as plain
                // "dialog".
                answer = unused.dialogId == ids::IDD_EXTRACT_TO ? "extract-to"
                         : unused.dialogId == ids::IDD_PASSWORD ? "password"
                                                                : "dialog";
                break;
            case Kind::MessageBox:
                answer = "message box";
                break;
            case Kind::FolderDialog:
                // Queued by the folder form of "answer extract-to" together with an answer for the
                // dialog itself, so one unused line can lead to two errors.
                answer = "extract-to folder";
                break;
            case Kind::Replace:
                answer = "replace";
                break;
            case Kind::OpenUrl:
                answer = "open-url";
                break;
        }
        errors.push_back("an answer " + answer + " was never used");
    }
    return errors;
}

}  // namespace

// Stands outside the unnamed namespace because RunDumpLine returns it too. The result is a Fail,
// not a BadLine: the line is well formed but no window is there to act on.
CommandResult NoWindow(const ScriptLine& line) {
    return CommandResult::Fail(line.name + ": the program's window is not open (start it first)");
}

void RegisterProgramCommands(CommandTable& table, Transcript& transcript) {
    // Each lambda below holds a copy of this pointer, so the state lives as long as the table
    // keeps any of them. The transcript is held by plain pointer or reference and has to outlive
    // the table.
    const StatePtr state = std::make_shared<ProgramState>(transcript);
    Transcript* out = &transcript;
    table.Add("start", [state](const ScriptLine& line) { return Start(*state, line); });
    table.Add("answer",
              [state, out](const ScriptLine& line) { return Answer(*state, *out, line); });
    table.Add("command",
              [state, out](const ScriptLine& line) { return Command(*state, *out, line); });
    table.Add("select", [state](const ScriptLine& line) { return Select(*state, line); });
    table.Add("drag", [state, out](const ScriptLine& line) { return Drag(*state, *out, line); });
    table.Add("tap-hold", [state](const ScriptLine& line) { return TapHold(*state, line); });
    table.Add("right-click", [state](const ScriptLine& line) { return RightClick(*state, line); });
    table.Add("resize", [state](const ScriptLine& line) { return Resize(*state, line); });
    table.Add("click-header",
              [state](const ScriptLine& line) { return ClickHeader(*state, line); });
    table.Add("key", [state](const ScriptLine& line) { return Key(*state, line); });
    for (const char* name : {"double-tap", "low-memory", "close-window", "exit"}) {
        table.Add(name, [state](const ScriptLine& line) { return Gesture(*state, line); });
    }
    table.Add("dump",
              [state, out](const ScriptLine& line) { return RunDumpLine(*state, *out, line); });
    // Looks at the queues through the same shared state that the answer lines filled.
    table.AddEndCheck([state] { return UnusedAnswerErrors(state->Host()); });
}

}  // namespace driver
