// What a screen reader finds, walked through the accessibility tree: in the main window the
// command bar's buttons named by their tooltips and the list a table of rows, each row named by
// its file and holding Name, Time and Size cells under their headings; in each dialog every text
// box, list and button named (text boxes and lists after their labels) and the rules of
// underscores read as nameless separators.

#include <QAccessible>
#include <QDialog>
#include <QMainWindow>
#include <QStringList>
#include <QtTest>

#include <functional>

#include "framework/list_ctrl.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/main_frame.h"
#include "tests/view/support/program_session.h"
#include "tests/view/support/qt_compare.h"
#include "tests/view/support/zip_entries.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

using test_support::ZipArchive;
using test_view::File;
using test_view::ProgramSession;

namespace {

// The roles the checks speak of; others are walked through but not listed.
QString RoleName(QAccessible::Role role) {
    switch (role) {
        case QAccessible::PushButton:
            return "button";
        case QAccessible::ButtonMenu:
            return "menu button";
        case QAccessible::ComboBox:
            return "combo";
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

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void mainWindow();
    void dialogs_data();
    void dialogs();
};

void AccessibilityTest::mainWindow() {
    ProgramSession session;
    QVERIFY(session.Start());
    session.OpenThroughDialog(session.DevicePath(
        session.WriteArchive("a.zip", ZipArchive{{File("two.txt", "22"), File("one.txt", "1")}})));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(session.Frame()->Widget());
    QVERIFY(window != nullptr);

    QVERIFY(!ReadsARule(window));
    QCOMPARE(Controls(window),
             (QStringList{"menu button File", "button Open file", "button Close file",
                          "button View selected file", "button Extract selected files",
                          "button Extract all files", "button Close", "table Files"}));

    QAccessibleInterface* list = FindRole(window, QAccessible::Table);
    QVERIFY(list != nullptr);
    QAccessibleTableInterface* table = list->tableInterface();
    QVERIFY(table != nullptr);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE((QStringList{table->columnDescription(0), table->columnDescription(1),
                          table->columnDescription(2)}),
             (QStringList{"Name", "Time", "Size"}));
    // The table's children are its rows; a row's children are its cells.
    QCOMPARE(list->childCount(), 2);
    QStringList rows;
    for (int r = 0; r < list->childCount(); ++r) {
        QAccessibleInterface* row = list->child(r);
        QCOMPARE(row->role(), QAccessible::Row);
        QCOMPARE(row->parent(), list);
        QCOMPARE(list->indexOfChild(row), r);
        QStringList cells;
        for (int c = 0; c < row->childCount(); ++c) {
            QAccessibleInterface* cell = row->child(c);
            QCOMPARE(cell->role(), QAccessible::Cell);
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            QVERIFY(place != nullptr);
            QCOMPARE(place->rowIndex(), r);
            QCOMPARE(place->columnIndex(), c);
            QCOMPARE(place->columnHeaderCells().size(), 1);
            cells << place->columnHeaderCells().front()->text(QAccessible::Name) + "=" +
                         cell->text(QAccessible::Name);
        }
        rows << row->text(QAccessible::Name) + ": " + cells.join(" ");
    }
    QCOMPARE(rows, (QStringList{"one.txt: Name=one.txt Time=02/04/15 Size=1b",
                                "two.txt: Name=two.txt Time=02/04/15 Size=2b"}));

    // A selected row says so, and the table lists it.
    session.View()->GetListCtrl().SetItemState(1, framework::LVIS_SELECTED,
                                               framework::LVIS_SELECTED);
    QVERIFY(list->child(1)->state().selected);
    QVERIFY(!list->child(0)->state().selected);
    QCOMPARE(table->selectedRows(), QList<int>{1});
}

void AccessibilityTest::dialogs_data() {
    QTest::addColumn<uint>("command");
    QTest::addColumn<QStringList>("controls");
    QTest::newRow("View") << uint{ids::ID_FILE_VIEW} << QStringList{"box View", "separator"};
    QTest::newRow("Comment") << uint{ids::ID_FILE_COMMENT}
                             << QStringList{"separator", "box Comment"};
    QTest::newRow("Extract to") << uint{ids::ID_FILE_EXTRACT}
                                << QStringList{"button OK", "button Cancel", "combo Folder",
                                               "combo Location", "separator"};
    QTest::newRow("Property of a file") << uint{ids::ID_FILE_PROPERTY} << QStringList{"separator"};
    QTest::newRow("Property of the archive")
        << uint{ids::ID_ARCHIVE_PROPERTY} << QStringList{"separator"};
    QTest::newRow("About") << uint{ids::ID_FILE_ABOUT} << QStringList{"separator", "button OK"};
}

void AccessibilityTest::dialogs() {
    QFETCH(uint, command);
    QFETCH(QStringList, controls);
    ProgramSession session;
    QVERIFY(session.Start());
    ZipArchive zip{{File("one.txt", "1")}};
    zip.comment = "a note";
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

    QVERIFY(session.Command(command));

    QCOMPARE(shown, controls);
    // Every listed control but the separators has a name.
    for (const QString& control : shown) {
        QVERIFY2(control == "separator" || control.contains(' '), qPrintable(control));
    }
    QVERIFY(!rule);
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
