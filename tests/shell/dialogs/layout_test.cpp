// The five dialogs as desktop windows: the ones that show text can be made larger and their text
// box takes the size gained, whatever widget stands behind the box; the others keep their size.
// Tab walks every dialog's controls by their place on the screen, from the top left, starting
// where the focus starts.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPlainTextEdit>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/about_dlg.h"
#include "shell/dialogs/comment_dlg.h"
#include "shell/dialogs/extract_to_dlg.h"
#include "shell/dialogs/property_dlg.h"
#include "shell/dialogs/view_file_dlg.h"
#include "tests/shell/dialogs/dialog_environment.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/zip_writer.h"
#include "view/resource_ids.h"

namespace {

using dialogs_test::DialogEnvironment;
using test_support::PrintTo;

struct LayoutCase {
    const char* name;
    std::function<std::unique_ptr<framework::CDialog>(DialogEnvironment&)> make;
    // The text box that grows; 0 for a dialog of fixed size.
    int textBox = 0;
    // The controls Tab walks, in order, from the one that has the focus at the start.
    std::vector<int> tabOrder;
};

std::ostream& operator<<(std::ostream& out, const LayoutCase& c) {
    return out << c.name;
}

std::unique_ptr<framework::CDialog> ViewDialog(DialogEnvironment& env) {
    const std::filesystem::path file = env.Root() / "shown.txt";
    test_support::WriteBytes(file, "some text\n");
    return std::make_unique<CViewFileDlg>(env.DevicePath(file).c_str());
}

std::unique_ptr<framework::CDialog> CommentDialog(DialogEnvironment& env) {
    static const std::u16string none;
    (void)env;
    return std::make_unique<CCommentDlg>(none.c_str());
}

const LayoutCase kLayoutCases[] = {
    {"View", ViewDialog, ids::IDC_VIEW_TEXT, {ids::IDC_VIEW_TEXT}},
    {"Comment", CommentDialog, ids::IDC_COMMENT_TEXT, {ids::IDC_COMMENT_TEXT}},
    // The template lists OK and Cancel first; on the screen they sit below the two lists and the
    // two check boxes.
    {"ExtractTo",
     [](DialogEnvironment&) { return std::make_unique<CExtractToDlg>(); },
     0,
     {ids::IDC_FOLDER, ids::IDC_LOCATION, ids::IDC_KEEP_FOLDERS, ids::IDC_OPEN_FOLDER,
      framework::IDOK, framework::IDCANCEL}},
    {"Property",
     [](DialogEnvironment&) { return std::make_unique<CPropertyDlg>(1, u"", nullptr); },
     0,
     {}},
    {"About", [](DialogEnvironment&) { return std::make_unique<CAboutDlg>(); }, 0, {}},
};

// The template controls Tab stops at, from `start` round the focus chain.
std::vector<int> TabWalk(QWidget* start) {
    std::vector<int> ids;
    QWidget* widget = start;
    do {
        const QVariant id = widget->property("dialogControlId");
        if (id.isValid() && (widget->focusPolicy() & Qt::TabFocus) != 0) {
            ids.push_back(id.toInt());
        }
        widget = widget->nextInFocusChain();
    } while (widget != nullptr && widget != start);
    return ids;
}

class DialogLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DialogLayoutTest, OnlyTextBoxesTakeTheSizeADialogGains) {
    DialogEnvironment env;
    const std::unique_ptr<framework::CDialog> dialog = GetParam().make(env);
    const int textBox = GetParam().textBox;
    env.Run(*dialog, [&](framework::CDialog& d) {
        QDialog* window = d.Widget();
        ASSERT_NE(window, nullptr);
        // Resizing reaches the controls of a window that is shown.
        window->show();
        const QSize templateSize = window->size();
        if (textBox == 0) {
            EXPECT_EQ(window->minimumSize(), templateSize);
            EXPECT_EQ(window->maximumSize(), templateSize);
            window->hide();
            return;
        }
        EXPECT_EQ(window->minimumSize(), templateSize);
        EXPECT_GT(window->maximumSize().width(), templateSize.width());
        QWidget* box = d.GetDlgItem(textBox)->GetSafeHwnd();
        ASSERT_NE(box, nullptr);
        const QRect boxAtTemplateSize = box->geometry();

        window->resize(templateSize + QSize(200, 150));
        EXPECT_EQ(box->geometry(), boxAtTemplateSize.adjusted(0, 0, 200, 150));
        // Another widget behind the same control grows just the same.
        auto* replacement = new QPlainTextEdit(window);
        replacement->setGeometry(boxAtTemplateSize);
        d.GetDlgItem(textBox)->Attach(replacement);
        window->resize(templateSize + QSize(40, 400));
        EXPECT_EQ(replacement->geometry(), boxAtTemplateSize.adjusted(0, 0, 40, 400));
        // Never smaller than the template.
        window->resize(templateSize - QSize(30, 30));
        EXPECT_EQ(window->size(), templateSize);
        EXPECT_EQ(replacement->geometry(), boxAtTemplateSize);
        d.GetDlgItem(textBox)->Attach(box);
        delete replacement;
        window->hide();
    });
}

TEST_P(DialogLayoutTest, TabFollowsTheScreenFromTheTopLeft) {
    DialogEnvironment env;
    const std::unique_ptr<framework::CDialog> dialog = GetParam().make(env);
    std::vector<int> walked;
    env.Run(*dialog, [&](framework::CDialog& d) {
        QWidget* start = d.Widget()->focusWidget();
        if (GetParam().tabOrder.empty()) {
            EXPECT_TRUE(start == nullptr || !start->property("dialogControlId").isValid());
            return;
        }
        ASSERT_NE(start, nullptr);
        walked = TabWalk(start);
    });
    EXPECT_EQ(walked, GetParam().tabOrder);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         test_support::RowName());

}  // namespace
