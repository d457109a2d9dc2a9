// What a screen reader finds, walked through the accessibility tree: in the main window the
// command bar's buttons named by their tooltips and the list a table of rows, each row named by
// its file and holding Name, Time and Size cells under their headings; in each dialog every text
// box, list and button named (text boxes and lists after their labels) and the rules of
// underscores read as nameless separators.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDialog>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include "framework/list_ctrl.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/main_frame.h"
#include "tests/support/program/program_session.h"
#include "tests/support/program/zip_entries.h"
#include "tests/support/qt/qt_text.h"
#include "tests/support/row_name.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

using test_support::File;
using test_support::ProgramSession;
using test_support::ZipArchive;

namespace {

using test_support::PrintTo;

// The roles the checks speak of; others are walked through but not listed.
QString RoleName(QAccessible::Role role) {
    switch (role) {
        case QAccessible::PushButton:
            return "button";
        case QAccessible::ButtonMenu:
            return "menu button";
        case QAccessible::ComboBox:
            return "combo";
        case QAccessible::CheckBox:
            return "check";
        case QAccessible::EditableText:
            return "text";
        case QAccessible::Separator:
            return "separator";
        case QAccessible::Table:
            return "table";
        case QAccessible::Row:
            return "row";
        case QAccessible::Cell:
            return "cell";
        default:
            return {};
    }
}

// Every interface under `root`, depth first.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit) {
    if (root == nullptr || !root->isValid()) {
        return;
    }
    visit(root);
    for (int i = 0; i < root->childCount(); ++i) {
        Walk(root->child(i), visit);
    }
}

// "ROLE NAME" for each control of a role the checks speak of, cells and rows left out. A
// dialog's control that is a box of its own making (a text view) is a "box".
QStringList Controls(QAccessibleInterface* root) {
    QStringList controls;
    Walk(root, [&](QAccessibleInterface* node) {
        const bool dialogControl =
            node->object() != nullptr && node->object()->property("dialogControlId").isValid();
        const QString role =
            dialogControl && node->role() == QAccessible::Client ? "box" : RoleName(node->role());
        if (!role.isEmpty() && role != "row" && role != "cell") {
            controls << (role + " " + node->text(QAccessible::Name)).trimmed();
        }
    });
    return controls;
}

// Names read out that are only underscores.
bool ReadsARule(QAccessibleInterface* root) {
    bool rule = false;
    Walk(root, [&](QAccessibleInterface* node) {
        const QString name = node->text(QAccessible::Name);
        rule = rule || (!name.isEmpty() && name.count('_') == name.size());
    });
    return rule;
}

QAccessibleInterface* FindRole(QAccessibleInterface* root, QAccessible::Role role) {
    QAccessibleInterface* found = nullptr;
    Walk(root, [&](QAccessibleInterface* node) {
        if (found == nullptr && node->role() == role) {
            found = node;
        }
    });
    return found;
}

TEST(Accessibility, MainWindowReadsNoRule) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    session.OpenThroughDialog(session.DevicePath(
        session.WriteArchive("a.zip", ZipArchive{{File("two.txt", "22"), File("one.txt", "1")}})));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(session.Frame()->Widget());
    ASSERT_NE(window, nullptr);

    ASSERT_FALSE(ReadsARule(window));
    ASSERT_EQ(Controls(window),
              (QStringList{"check More commands", "menu button File", "button Open file",
                           "button Close file", "button View selected file",
                           "button Extract selected files", "button Extract all files",
                           "button Close", "table Files"}));

    QAccessibleInterface* list = FindRole(window, QAccessible::Table);
    ASSERT_NE(list, nullptr);
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    ASSERT_EQ(table->columnCount(), 3);
    ASSERT_EQ((QStringList{table->columnDescription(0), table->columnDescription(1),
                           table->columnDescription(2)}),
              (QStringList{"Name", "Time", "Size"}));
    // The table's children are its rows; a row's children are its cells.
    ASSERT_EQ(list->childCount(), 2);
    QStringList rows;
    for (int r = 0; r < list->childCount(); ++r) {
        QAccessibleInterface* row = list->child(r);
        ASSERT_EQ(row->role(), QAccessible::Row);
        ASSERT_EQ(row->parent(), list);
        ASSERT_EQ(list->indexOfChild(row), r);
        QStringList cells;
        for (int c = 0; c < row->childCount(); ++c) {
            QAccessibleInterface* cell = row->child(c);
            ASSERT_EQ(cell->role(), QAccessible::Cell);
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            ASSERT_NE(place, nullptr);
            ASSERT_EQ(place->rowIndex(), r);
            ASSERT_EQ(place->columnIndex(), c);
            ASSERT_EQ(place->columnHeaderCells().size(), 1);
            cells << place->columnHeaderCells().front()->text(QAccessible::Name) + "=" +
                         cell->text(QAccessible::Name);
        }
        rows << row->text(QAccessible::Name) + ": " + cells.join(" ");
    }
    ASSERT_EQ(rows, (QStringList{"one.txt: Name=one.txt Time=02/04/15 Size=1b",
                                 "two.txt: Name=two.txt Time=02/04/15 Size=2b"}));

    // A selected row says so, and the table lists it.
    session.View()->GetListCtrl().SetItemState(1, framework::LVIS_SELECTED,
                                               framework::LVIS_SELECTED);
    ASSERT_TRUE(list->child(1)->state().selected);
    ASSERT_TRUE(!list->child(0)->state().selected);
    ASSERT_EQ(table->selectedRows(), QList<int>{1});
}

struct DialogsRow {
    std::string name;
    uint command;
    QStringList controls;
    bool encrypted = false;  // the one entry asks for its password
};

std::vector<DialogsRow> DialogsRows() {
    std::vector<DialogsRow> rows;
    rows.push_back({"View", uint{ids::ID_FILE_VIEW}, QStringList{"text View", "separator"}});
    rows.push_back(
        {"Comment", uint{ids::ID_FILE_COMMENT}, QStringList{"separator", "text Comment"}});
    rows.push_back(
        {"Extract_to", uint{ids::ID_FILE_EXTRACT},
         QStringList{"button OK", "button Cancel", "combo Folder", "combo Location",
                     "check Keep folders", "check Open the folder when done", "separator"}});
    rows.push_back({"Property_of_a_file", uint{ids::ID_FILE_PROPERTY}, QStringList{"separator"}});
    rows.push_back(
        {"Property_of_the_archive", uint{ids::ID_ARCHIVE_PROPERTY}, QStringList{"separator"}});
    rows.push_back({"About", uint{ids::ID_FILE_ABOUT}, QStringList{"separator", "button OK"}});
    rows.push_back({"Password", uint{ids::ID_FILE_VIEW},
                    QStringList{"text one.txt is encrypted. Enter its password:", "button OK",
                                "button Cancel"},
                    true});
    return rows;
}

class DialogAccessibilityTest : public testing::TestWithParam<DialogsRow> {};

TEST_P(DialogAccessibilityTest, ReadsTheControlsOfTheDialog) {
    const DialogsRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    ZipArchive zip{{File("one.txt", "1")}};
    zip.comment = "a note";
    if (row.encrypted) {
        zip.entries[0].password = "secret";
    }
    session.OpenThroughDialog(session.DevicePath(session.WriteArchive("a.zip", zip)));
    session.View()->GetListCtrl().SetItemState(0, framework::LVIS_SELECTED,
                                               framework::LVIS_SELECTED);
    QStringList shown;
    bool rule = true;
    session.Host().QueueDialogAnswer(
        {[&](framework::CDialog& dialog) {
             QAccessibleInterface* root = QAccessible::queryAccessibleInterface(dialog.Widget());
             shown = Controls(root);
             rule = ReadsARule(root);
         },
         false});

    ASSERT_TRUE(session.Command(row.command));

    ASSERT_EQ(shown, row.controls);
    // Every listed control but the separators has a name.
    for (const QString& control : shown) {
        ASSERT_TRUE(control == "separator" || control.contains(' ')) << qPrintable(control);
    }
    ASSERT_FALSE(rule);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogAccessibilityTest, testing::ValuesIn(DialogsRows()),
                         test_support::RowName());

// The View dialog's text, read aloud through the text interface: its characters, the line
// around an offset and those before and after it, and the selection, which the reader may set.
TEST(Accessibility, ViewTextReadsThroughTheTextInterface) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const std::string text = "first line\n\xE4\xBC\x9A\xE8\xAE\xAE second\nthird\n";
    session.OpenThroughDialog(
        session.DevicePath(session.WriteArchive("t.zip", ZipArchive{{File("notes.txt", text)}})));
    session.View()->GetListCtrl().SetItemState(0, framework::LVIS_SELECTED,
                                               framework::LVIS_SELECTED);
    QStringList read;
    session.Host().QueueDialogAnswer(
        {[&](framework::CDialog& dialog) {
             QAccessibleInterface* box = FindRole(
                 QAccessible::queryAccessibleInterface(dialog.Widget()), QAccessible::EditableText);
             ASSERT_NE(box, nullptr);
             ASSERT_TRUE(box->state().readOnly);
             ASSERT_TRUE(box->state().multiLine);
             QAccessibleTextInterface* t = box->textInterface();
             ASSERT_NE(t, nullptr);
             read << QString::number(t->characterCount()) << t->text(0, t->characterCount());
             int start = 0;
             int end = 0;
             // An offset inside the second line: the line, the one before and the one after.
             read << t->textAtOffset(13, QAccessible::LineBoundary, &start, &end)
                  << QString("%1-%2").arg(start).arg(end);
             read << t->textBeforeOffset(13, QAccessible::LineBoundary, &start, &end);
             read << t->textAfterOffset(13, QAccessible::LineBoundary, &start, &end);
             read << t->textAtOffset(16, QAccessible::WordBoundary, &start, &end);
             read << t->textAtOffset(11, QAccessible::CharBoundary, &start, &end);
             // Nothing is selected, then the reader selects "line".
             read << QString::number(t->selectionCount());
             t->setSelection(0, 6, 10);
             t->selection(0, &start, &end);
             read << QString::number(t->selectionCount()) << QString("%1-%2").arg(start).arg(end)
                  << t->text(start, end);
         },
         true});

    ASSERT_TRUE(session.Command(ids::ID_FILE_VIEW));

    ASSERT_EQ(read, (QStringList{"27", QString::fromUtf8(text.c_str()),
                                 QString::fromUtf8("\u4F1A\u8BAE second\n"), "11-21",
                                 "first line\n", "third\n", "second", QString::fromUtf8("\u4F1A"),
                                 "0", "1", "6-10", "line"}));
}

}  // namespace
