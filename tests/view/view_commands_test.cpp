// The view's commands on the archive and its rows, as a person meets them: View, Extract,
// Extract all, Comment and both Property commands, with double tap and Enter, each through the
// real dialogs answered by the scripted modal host.

#include <QStringList>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/command_ids.h"
#include "framework/list_ctrl.h"
#include "framework/wait_cursor.h"
#include "tests/support/zip_writer.h"
#include "tests/view/support/program_session.h"
#include "tests/view/support/qt_compare.h"
#include "tests/view/support/zip_entries.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

using framework::testing::ModalEvent;
using test_support::ZipArchive;
using test_support::ZipEntry;
using test_view::File;
using test_view::ProgramSession;
using test_view::Q;
using test_view::ToQStringList;
using test_view::Utf8;

namespace {

// A session with "docs.zip" open: four files, the last one in a folder, and a GBK comment. The
// session's storage cards are out unless a test inserts one.
struct OpenSession {
    ProgramSession session;
    std::filesystem::path archive;

    explicit OpenSession(std::string comment = "\xCB\xB5\xC3\xF7") {
        session.Start();
        ZipArchive zip{{File("a.txt", "alpha"), File("b.txt", "bravo"), File("c.txt", "charlie"),
                        File("sub/d.txt", "delta")}};
        zip.comment = std::move(comment);
        archive = session.WriteArchive("docs.zip", zip);
        session.OpenThroughDialog(session.DevicePath(archive));
        session.Host().ClearLog();
    }
    std::filesystem::path Documents() const { return session.Root() / "documents"; }
    framework::CListCtrl& List() { return session.View()->GetListCtrl(); }
    void Select(std::initializer_list<int> rows) {
        for (int row : rows) {
            List().SetItemState(row, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
        }
    }
};

// The dialogs run so far: "ID title|field=text|..." with the value fields that are not empty.
QStringList Dialogs(ProgramSession& session) {
    QStringList dialogs;
    for (const ModalEvent& event : session.Host().Log()) {
        if (event.kind != ModalEvent::Kind::Dialog) {
            continue;
        }
        QString line = QString::number(event.dialogId) + " " + Q(event.text);
        for (const framework::DialogField& field : event.fields) {
            if (field.id != framework::IDC_STATIC && field.id > 2 && !field.text.empty()) {
                line += "|" + QString::number(field.id) + "=" + Q(field.text);
            }
        }
        dialogs << line;
    }
    return dialogs;
}

QStringList Files(const std::filesystem::path& folder) {
    QStringList names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names << QString::fromStdString(entry.path().filename().string() + "=" +
                                        test_support::ReadBytes(entry.path()));
    }
    names.sort();
    return names;
}

// Picks a folder of main memory in the Extract-to dialog, then OK.
void AnswerFolder(ProgramSession& session, std::u16string folder) {
    session.Host().QueueDialogAnswer({[folder](framework::CDialog& dialog) {
                                          QVERIFY(dialog.ChooseComboItem(ids::IDC_FOLDER, folder));
                                      },
                                      true});
}

// Picks a location and one of its folders in the Extract-to dialog; `beforeOk` then runs while
// the dialog is still open, before OK.
void AnswerLocation(ProgramSession& session, std::u16string location, std::u16string folder,
                    std::function<void()> beforeOk = {}) {
    auto act = [location, folder, beforeOk](framework::CDialog& dialog) {
        QVERIFY(dialog.ChooseComboItem(ids::IDC_LOCATION, location));
        QVERIFY(dialog.ChooseComboItem(ids::IDC_FOLDER, folder));
        if (beforeOk) {
            beforeOk();
        }
    };
    session.Host().QueueDialogAnswer({act, true});
}

}  // namespace

class ViewCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void viewShowsTheLowestSelectedRow();
    void waysToView_data();
    void waysToView();
    void viewWithoutSelectionShowsNothing_data();
    void viewWithoutSelectionShowsNothing();
    void extractWritesEverySelectedRow();
    void extractShowsTheWaitCursorPerRow();
    void extractThenViewUsesTheWorkspace();
    void extractAllFlattensEveryFile();
    void extractToACard_data();
    void extractToACard();
    void cardTakenOutBeforeOkWritesNothing();
    void cancelledExtractWritesNothing_data();
    void cancelledExtractWritesNothing();
    void commentShowsTheConvertedComment();
    void propertyCommands_data();
    void propertyCommands();
    void propertyWithoutSelectionShowsNothing();
    void cancelledOpenLeavesAnEmptyPathForDialogs();
    void tooLongWorkspacePathViewsNothing();
};

void ViewCommandsTest::viewShowsTheLowestSelectedRow() {
    OpenSession s;
    s.Select({2, 1, 3});

    QVERIFY(s.session.Command(ids::ID_FILE_VIEW));

    QCOMPARE(Dialogs(s.session), QStringList{"140 View|1013=bravo"});
    // The entry is written over its placeholder; the others stay empty.
    QCOMPARE(ToQStringList(s.session.WorkspaceFiles()),
             (QStringList{"a.txt", "b.txt", "c.txt", "d.txt"}));
    QCOMPARE(Files(s.session.Workspace()),
             (QStringList{"a.txt=", "b.txt=bravo", "c.txt=", "d.txt="}));
    QVERIFY(!framework::IsWaitCursorShown());
}

void ViewCommandsTest::waysToView_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("command bar") << "command";
    QTest::newRow("double tap") << "double tap";
    QTest::newRow("Enter key") << "enter";
}

void ViewCommandsTest::waysToView() {
    QFETCH(QString, way);
    OpenSession s;
    s.Select({3});

    if (way == "command") {
        QVERIFY(s.session.Command(ids::ID_FILE_VIEW));
    } else if (way == "double tap") {
        s.List().SendDoubleTap();
    } else {
        s.List().SendChar(13);
    }

    // The row in a folder of the archive is found by its base name.
    QCOMPARE(Dialogs(s.session), QStringList{"140 View|1013=delta"});
}

void ViewCommandsTest::viewWithoutSelectionShowsNothing_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("double tap") << "double tap";
    QTest::newRow("Enter key") << "enter";
    QTest::newRow("another key") << "a";
}

void ViewCommandsTest::viewWithoutSelectionShowsNothing() {
    QFETCH(QString, way);
    OpenSession s;

    if (way == "double tap") {
        s.List().SendDoubleTap();
    } else {
        s.List().SendChar(way == "enter" ? 13u : static_cast<unsigned>('a'));
    }

    QCOMPARE(Dialogs(s.session), QStringList{});
    QCOMPARE(ToQStringList(s.session.MessageBoxes()), QStringList{});
    QCOMPARE(Files(s.session.Workspace()), (QStringList{"a.txt=", "b.txt=", "c.txt=", "d.txt="}));
    // The list still handles the key itself: the session goes on.
    QVERIFY(s.session.HasWindow());
}

void ViewCommandsTest::extractWritesEverySelectedRow() {
    OpenSession s;
    std::filesystem::create_directories(s.Documents() / "Business");
    std::filesystem::create_directories(s.Documents() / "Personal");
    s.Select({0, 2, 3});
    AnswerFolder(s.session, u"Personal");

    QVERIFY(s.session.Command(ids::ID_FILE_EXTRACT));

    QCOMPARE(Files(s.Documents() / "Personal"),
             (QStringList{"a.txt=alpha", "c.txt=charlie", "d.txt=delta"}));
    QCOMPARE(Files(s.Documents() / "Business"), QStringList{});
    QCOMPARE(Dialogs(s.session).size(), 1);
    QVERIFY(Dialogs(s.session).front().startsWith("134 Save"));
    QVERIFY(!framework::IsWaitCursorShown());
}

void ViewCommandsTest::extractShowsTheWaitCursorPerRow() {
    ProgramSession session;
    session.Start();
    // Method 12 cannot be extracted, so every row shows its failure while it is extracted.
    ZipEntry first = File("x.txt", "x");
    first.method = 12;
    ZipEntry second = File("y.txt", "y");
    second.method = 12;
    session.OpenThroughDialog(
        session.DevicePath(session.WriteArchive("m12.zip", ZipArchive{{first, second}})));
    std::filesystem::create_directories(session.Root() / "documents" / "Out");
    framework::CListCtrl& list = session.View()->GetListCtrl();
    list.SetItemState(-1, framework::LVIS_SELECTED, framework::LVIS_SELECTED);

    // Looks at the cursor whenever a box is shown, then lets the session's host answer.
    struct CursorWatch final : framework::testing::ScriptedModalHost::Observer {
        std::vector<bool> shown;
        void OnMessageBox(std::u16string_view, std::u16string_view, unsigned) override {
            shown.push_back(framework::IsWaitCursorShown());
        }
        void OnFileDialog(const framework::FileDialogRequest&) override {}
        void OnDialogInitialised(const framework::CDialog&) override {}
        void OnDialogClosed(const framework::CDialog&, int) override {
            shown.push_back(framework::IsWaitCursorShown());
        }
        void OnPopupMenu(const std::vector<std::u16string>&,
                         const std::optional<std::u16string>&) override {}
    } watch;
    session.Host().SetObserver(&watch);
    session.Host().ClearLog();

    QVERIFY(session.Command(ids::ID_FILE_EXTRACT));
    session.Host().SetObserver(nullptr);

    // No cursor while the dialog runs; then at least one box per row, each under the cursor.
    const std::vector<std::string> boxes = session.MessageBoxes();
    QVERIFY(boxes.size() >= 2);
    QCOMPARE(watch.shown.size(), boxes.size() + 1);
    QCOMPARE(watch.shown.front(), false);
    for (std::size_t i = 1; i < watch.shown.size(); ++i) {
        QVERIFY(watch.shown[i]);
    }
    QVERIFY(!framework::IsWaitCursorShown());
}

void ViewCommandsTest::extractThenViewUsesTheWorkspace() {
    OpenSession s;
    std::filesystem::create_directories(s.Documents() / "Out");
    s.Select({0});
    AnswerFolder(s.session, u"Out");
    QVERIFY(s.session.Command(ids::ID_FILE_EXTRACT));
    s.List().SetItemState(-1, 0, framework::LVIS_SELECTED);
    s.Select({1});

    QVERIFY(s.session.Command(ids::ID_FILE_VIEW));

    QCOMPARE(Files(s.Documents() / "Out"), QStringList{"a.txt=alpha"});
    QCOMPARE(Files(s.session.Workspace()),
             (QStringList{"a.txt=", "b.txt=bravo", "c.txt=", "d.txt="}));
    QCOMPARE(Dialogs(s.session).back(), QString("140 View|1013=bravo"));
}

void ViewCommandsTest::extractAllFlattensEveryFile() {
    OpenSession s;
    std::filesystem::create_directories(s.Documents() / "All");

    QVERIFY(s.session.Command(ids::ID_FILE_EXTRACT_ALL));

    // With no folder chosen the dialog keeps its first one.
    QCOMPARE(Files(s.Documents() / "All"),
             (QStringList{"a.txt=alpha", "b.txt=bravo", "c.txt=charlie", "d.txt=delta"}));
    QVERIFY(!framework::IsWaitCursorShown());
}

void ViewCommandsTest::extractToACard_data() {
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("command");
    QTest::addColumn<QStringList>("files");
    // Rows 0 and 2 are selected.
    QTest::newRow("Extract onto Storage Card") << "Storage Card"
                                               << "Music" << static_cast<int>(ids::ID_FILE_EXTRACT)
                                               << QStringList{"a.txt=alpha", "c.txt=charlie"};
    QTest::newRow("Extract all onto SD")
        << "SD"
        << "Photos" << static_cast<int>(ids::ID_FILE_EXTRACT_ALL)
        << QStringList{"a.txt=alpha", "b.txt=bravo", "c.txt=charlie", "d.txt=delta"};
}

void ViewCommandsTest::extractToACard() {
    QFETCH(QString, card);
    QFETCH(QString, folder);
    QFETCH(int, command);
    QFETCH(QStringList, files);
    OpenSession s;
    std::filesystem::create_directories(s.Documents() / folder.toStdString());
    const std::filesystem::path onCard =
        s.session.InsertCard(card.toStdString()) / "My Documents" / folder.toStdString();
    std::filesystem::create_directories(onCard);
    s.Select({0, 2});
    AnswerLocation(s.session, card.toStdU16String(), folder.toStdU16String());

    QVERIFY(s.session.Command(static_cast<framework::CommandId>(command)));

    QCOMPARE(Files(onCard), files);
    // The folder of the same name in main memory gets nothing.
    QCOMPARE(Files(s.Documents() / folder.toStdString()), QStringList{});
    QCOMPARE(ToQStringList(s.session.MessageBoxes()), QStringList{});
}

void ViewCommandsTest::cardTakenOutBeforeOkWritesNothing() {
    OpenSession s;
    const std::filesystem::path card = s.session.InsertCard("Storage Card");
    std::filesystem::create_directories(card / "My Documents" / "Music");
    s.Select({0, 1});
    AnswerLocation(s.session, u"Storage Card", u"Music",
                   [&s] { s.session.RemoveCard("Storage Card"); });

    QVERIFY(s.session.Command(ids::ID_FILE_EXTRACT));

    // Every row fails on its own output file; no folder is made for it.
    QCOMPARE(
        ToQStringList(s.session.MessageBoxes()),
        (QStringList{"r1ivuva|Error opening output file(s)|10", "Unzip|Request a file error|10",
                     "r1ivuva|Error opening output file(s)|10", "Unzip|Request a file error|10"}));
    QVERIFY(!std::filesystem::exists(card));
    QVERIFY(s.session.HasWindow());
}

void ViewCommandsTest::cancelledExtractWritesNothing_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("Extract") << static_cast<int>(ids::ID_FILE_EXTRACT);
    QTest::newRow("Extract all") << static_cast<int>(ids::ID_FILE_EXTRACT_ALL);
}

void ViewCommandsTest::cancelledExtractWritesNothing() {
    QFETCH(int, command);
    OpenSession s;
    std::filesystem::create_directories(s.Documents() / "Out");
    s.Select({0, 1});
    s.session.Host().QueueDialogAnswer({{}, false});

    QVERIFY(s.session.Command(static_cast<framework::CommandId>(command)));

    QCOMPARE(Files(s.Documents() / "Out"), QStringList{});
    QCOMPARE(Files(s.session.Workspace()), (QStringList{"a.txt=", "b.txt=", "c.txt=", "d.txt="}));
    QCOMPARE(ToQStringList(s.session.MessageBoxes()), QStringList{});
}

void ViewCommandsTest::commentShowsTheConvertedComment() {
    OpenSession s;
    QVERIFY(s.session.Command(ids::ID_FILE_COMMENT));
    QCOMPARE(Dialogs(s.session), QStringList{"137 注解|1010=说明"});
}

void ViewCommandsTest::propertyCommands_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("dialog");
    // Row 2 is the first selected one; the archive's time depends on when it was written.
    QTest::newRow("one file") << static_cast<int>(ids::ID_FILE_PROPERTY)
                              << "136 属性|1002=c.txt|1003=2002/4/15  13:26|1004=1|1005=7|1007=7|"
                                 "1009=0%";
    QTest::newRow("the archive") << static_cast<int>(ids::ID_ARCHIVE_PROPERTY)
                                 << "136 属性|1002=docs.zip|1003=*|1004=4|1005=22|1007=22|1009=0%";
}

void ViewCommandsTest::propertyCommands() {
    QFETCH(int, command);
    QFETCH(QString, dialog);
    OpenSession s;
    s.Select({2, 3});

    QVERIFY(s.session.Command(static_cast<framework::CommandId>(command)));

    const QStringList dialogs = Dialogs(s.session);
    QCOMPARE(dialogs.size(), 1);
    QString shown = dialogs.front();
    if (dialog.contains("1003=*")) {
        const qsizetype at = shown.indexOf("|1003=");
        QVERIFY(at > 0);
        const qsizetype end = shown.indexOf("|1004=");
        QVERIFY(QRegularExpression("^\\|1003=\\d{4}/\\d{1,2}/\\d{1,2}  \\d{1,2}:\\d{1,2}$")
                    .match(shown.mid(at, end - at))
                    .hasMatch());
        shown = shown.left(at) + "|1003=*" + shown.mid(end);
    }
    QCOMPARE(shown, dialog);
}

void ViewCommandsTest::propertyWithoutSelectionShowsNothing() {
    OpenSession s;
    QVERIFY(s.session.Command(ids::ID_ARCHIVE_PROPERTY));
    s.session.Host().ClearLog();

    QVERIFY(s.session.Command(ids::ID_FILE_PROPERTY));

    QCOMPARE(Dialogs(s.session), QStringList{});
    QCOMPARE(ToQStringList(s.session.MessageBoxes()), QStringList{});
}

void ViewCommandsTest::cancelledOpenLeavesAnEmptyPathForDialogs() {
    OpenSession s;
    std::filesystem::create_directories(s.Documents() / "Out");
    s.session.Host().QueueFileDialogAnswer(std::nullopt);
    QVERIFY(s.session.Command(framework::ID_FILE_OPEN));
    s.session.Host().ClearLog();
    s.Select({0});

    // The dialogs get the emptied path and report that no archive opens ...
    s.session.View()->SendCommand(ids::ID_FILE_COMMENT);
    s.session.View()->SendCommand(ids::ID_FILE_PROPERTY);
    s.session.View()->SendCommand(ids::ID_ARCHIVE_PROPERTY);
    QCOMPARE(
        Dialogs(s.session),
        (QStringList{"137 注解", "136 属性|1002=a.txt|1003=0/0/0  0:0|1004=1|1005=0|1007=0|1009=0%",
                     "136 属性"}));
    QCOMPARE(ToQStringList(s.session.MessageBoxes()),
             (QStringList{"Unzip|Error opening ZIP file|10", "Unzip|Error opening ZIP file|10"}));

    // ... while View and Extract still act on the open archive.
    s.session.Host().ClearLog();
    QVERIFY(s.session.Command(ids::ID_FILE_VIEW));
    AnswerFolder(s.session, u"Out");
    QVERIFY(s.session.Command(ids::ID_FILE_EXTRACT));
    QCOMPARE(Dialogs(s.session).front(), QString("140 View|1013=alpha"));
    QCOMPARE(Files(s.Documents() / "Out"), QStringList{"a.txt=alpha"});
    QCOMPARE(ToQStringList(s.session.MessageBoxes()), QStringList{});
}

void ViewCommandsTest::tooLongWorkspacePathViewsNothing() {
    ProgramSession session;
    session.Start();
    // A read-only file that the workspace clearing cannot delete stays and is listed. Its name
    // fits a path alone, but not after the workspace path and a backslash; cut to 259
    // characters, the joined path would name another file.
    const std::size_t room = 259 - session.DevicePath(session.Workspace()).size() - 1;
    const std::string name = std::string(room - 4, 'n') + "x.txt";
    const std::filesystem::path leftover = session.Workspace() / name;
    test_support::WriteBytes(leftover, "left over");
    std::filesystem::permissions(
        leftover, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    session.OpenThroughDialog(
        session.DevicePath(session.WriteArchive("a.zip", ZipArchive{{File("a.txt", "alpha")}})));
    framework::CListCtrl& list = session.View()->GetListCtrl();
    QCOMPARE(list.GetItemCount(), 2);
    QCOMPARE(Q(list.GetItemText(1, 0)), QString::fromStdString(name));
    list.SetItemState(1, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    session.Host().ClearLog();

    QVERIFY(session.Command(ids::ID_FILE_VIEW));

    QCOMPARE(Dialogs(session), QStringList{});
    QCOMPARE(ToQStringList(session.MessageBoxes()), QStringList{});
    std::filesystem::permissions(leftover, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

QTEST_MAIN(ViewCommandsTest)
#include "view_commands_test.moc"
