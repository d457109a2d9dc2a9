/*
 * Runs dialogs made from the test templates through DoModal, with a scripted host in the place of
 * the user. A queued answer is a function that acts on the open dialog and a flag for how the host
 * ends it, true for OK and false for cancel, unless the function has already ended it. Afterwards
 * the tests read the dialog's members, which outlive its window, and the host's log of what was
 * shown. The chooser dialog serves most of the cases because its two lists depend on each other.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "framework/combo_box.h"
#include "framework/command_ids.h"
#include "framework/data_exchange.h"
#include "framework/dialog.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/row_name.h"

namespace {

using namespace framework;
using framework::testing::ScriptedModalHost;
using framework_test::FrameworkTest;
using framework_test::Utf8;

// A destination chooser in the manner of an extract-to dialog: a location list whose change
// refills the folder list, and OK composing "\location\folder".
class ChooserDlg final : public CDialog {
  public:
    ChooserDlg() : CDialog(framework_test::kChooserDialog) {
        // The handler is tied to the control id, so it can be registered before the window and its
        // controls exist.
        OnSelChange(1001, [this] { OnSelChangeLocation(); });
    }

    // One list serves both directions: the window is filled from the members at the start and the
    // members from the window on OK. The DDX_Control lines tie the combo members to their
    // controls.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, 1001, m_cbLocation);
        DDX_Control(pDX, 1000, m_cbFolder);
        DDX_CBString(pDX, 1000, m_strFolder);
        DDX_CBString(pDX, 1001, m_strLocation);
    }
    bool OnInitDialog() override {
        // Comes first because the lines below fill the combo members, which are of use only once
        // the exchange has tied them to controls.
        CDialog::OnInitDialog();
        FillFolders(u"Main Memory");
        // Index 0 is taken by the template's own "Main Memory", so the cards go in from 1. An
        // index beyond the end would be refused.
        int n = 1;
        for (const std::u16string& card : cards) {
            m_cbLocation.InsertString(n++, card);
        }
        // Selecting from code does not run the change handler, which is why the folders are filled
        // by hand above.
        m_cbLocation.SetCurSel(0);
        return true;
    }
    void OnOK() override {
        // Brings the present selections into the strings before they are joined: "Storage Card"
        // and "Music" give "\Storage Card\Music".
        UpdateData(true);
        m_strDestination = u"\\" + m_strLocation + u"\\" + m_strFolder;
        // Last, since it ends the dialog and the destination has to be composed by then.
        CDialog::OnOK();
    }

    std::map<std::u16string, std::vector<std::u16string>> folders;
    std::vector<std::u16string> cards;
    CComboBox m_cbLocation;
    CComboBox m_cbFolder;
    std::u16string m_strFolder;
    std::u16string m_strLocation;
    std::u16string m_strDestination;
    int locationChanges = 0;

  private:
    void OnSelChangeLocation() {
        ++locationChanges;
        std::u16string text;
        // Reads the new location from the list itself, as m_strLocation is only brought up to date
        // by the exchange below.
        m_cbLocation.GetLBText(m_cbLocation.GetCurSel(), text);
        UpdateData(true);
        // The refill follows the exchange, so m_strFolder holds a folder of the old list until OK
        // exchanges again.
        FillFolders(text);
    }
    void FillFolders(const std::u16string& location) {
        if (m_cbFolder.GetCount() > 0) {
            m_cbFolder.ResetContent();
        }
        int n = 0;
        // The lookup adds an empty list for an unknown location, so the folder combo then ends up
        // empty. Inserting at a rising index keeps the given order, where AddString would sort.
        for (const std::u16string& folder : folders[location]) {
            m_cbFolder.InsertString(n++, folder);
        }
        m_cbFolder.SetCurSel(0);
    }
};

class DialogTest : public FrameworkTest {
  protected:
    // The two locations have no folder in common, so a test can tell from the folder alone which
    // list was shown.
    DialogTest() {
        m_chooser.folders[u"Main Memory"] = {u"Personal", u"Business"};
        m_chooser.folders[u"Storage Card"] = {u"Music"};
        m_chooser.cards = {u"Storage Card"};
    }
    ChooserDlg m_chooser;
};

TEST_F(DialogTest, InitialisationShowsTheFieldsInTemplateOrder) {
    // No answer is queued here, and the host then ends the dialog with OK.
    EXPECT_EQ(m_chooser.DoModal(), IDOK);
    ASSERT_EQ(m_host.Log().size(), 1u);
    const auto& event = m_host.Log()[0];
    EXPECT_EQ(event.dialogId, framework_test::kChooserDialog);
    EXPECT_EQ(Utf8(event.text), "Save");
    // Positions follow the template: 0 OK, 1 Cancel, 2 and 4 the labels, 3 the folder list, 5 the
    // location list. The labels share one id, so only the position tells them apart.
    ASSERT_EQ(event.fields.size(), 6u);
    EXPECT_EQ(event.fields[0].id, 1);
    EXPECT_EQ(Utf8(event.fields[0].text), "OK");
    EXPECT_EQ(Utf8(event.fields[2].text), "Folder:");
    EXPECT_EQ(event.fields[2].id, IDC_STATIC);
    // The folders keep their insertion order although the list has the sorted style.
    EXPECT_EQ(event.fields[3].items, (std::vector<std::u16string>{u"Personal", u"Business"}));
    EXPECT_EQ(event.fields[3].selected, 0);
    EXPECT_EQ(Utf8(event.fields[3].text), "Personal");
    // The template's initial item comes first, the cards after it.
    EXPECT_EQ(event.fields[5].items,
              (std::vector<std::u16string>{u"Main Memory", u"Storage Card"}));
    EXPECT_EQ(event.fields[5].selected, 0);
    EXPECT_EQ(Utf8(m_chooser.m_strDestination), "\\Main Memory\\Personal");
}

TEST_F(DialogTest, PickingALocationRunsItsChangeHandler) {
    // The location has to be picked first: "Music" enters the folder list only when the change
    // handler refills it.
    m_host.QueueDialogAnswer({[](CDialog& dialog) {
                                  ASSERT_TRUE(dialog.ChooseComboItem(1001, u"Storage Card"));
                                  ASSERT_TRUE(dialog.ChooseComboItem(1000, u"Music"));
                              },
                              true});
    EXPECT_EQ(m_chooser.DoModal(), IDOK);
    // Picking the folder adds nothing, as only the location list has a change handler.
    EXPECT_EQ(m_chooser.locationChanges, 1);
    EXPECT_EQ(Utf8(m_chooser.m_strDestination), "\\Storage Card\\Music");
    EXPECT_EQ(Utf8(m_chooser.m_strFolder), "Music");
}

TEST_F(DialogTest, ProgrammaticSelectionIsNotAUserChange) {
    m_host.QueueDialogAnswer({[](CDialog& dialog) {
                                  auto* location = static_cast<CComboBox*>(dialog.GetDlgItem(1001));
                                  location->SetCurSel(1);
                                  // Refused picks, an unknown text and index 7 in a list of two,
                                  // must not count as changes either.
                                  EXPECT_FALSE(dialog.ChooseComboItem(1001, u"No Such Card"));
                                  EXPECT_FALSE(dialog.ChooseComboItem(1001, 7));
                              },
                              true});
    EXPECT_EQ(m_chooser.DoModal(), IDOK);
    EXPECT_EQ(m_chooser.locationChanges, 0);
    // OK saw the card selected but the folders of main memory.
    EXPECT_EQ(Utf8(m_chooser.m_strDestination), "\\Storage Card\\Personal");
}

TEST_F(DialogTest, CancelEndsWithoutComposing) {
    m_host.QueueDialogAnswer(
        {[](CDialog& dialog) { dialog.ChooseComboItem(1001, u"Storage Card"); }, false});
    EXPECT_EQ(m_chooser.DoModal(), IDCANCEL);
    // The pick did run the change handler and its exchange, but the destination is composed only
    // in OnOK, which cancel does not reach.
    EXPECT_TRUE(m_chooser.m_strDestination.empty());
    EXPECT_EQ(m_host.Log()[0].result, IDCANCEL);
}

struct KeyRow {
    const char* name;
    Qt::Key key;
    int result;
};

using test_support::PrintTo;

class DialogKeyTest : public DialogTest, public ::testing::WithParamInterface<KeyRow> {};

// Real key presses on the dialog's window: Escape cancels, Enter presses the default button.
TEST_P(DialogKeyTest, KeyEndsTheDialog) {
    const Qt::Key key = GetParam().key;
    // The key is captured by value, and the press goes to the dialog's window rather than to one
    // of its controls.
    m_host.QueueDialogAnswer({[key](CDialog& dialog) { QTest::keyClick(dialog.Widget(), key); },
                              GetParam().result == IDOK});
    EXPECT_EQ(m_chooser.DoModal(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Rows, DialogKeyTest,
                         ::testing::Values(KeyRow{"EscapeCancels", Qt::Key_Escape, IDCANCEL},
                                           KeyRow{"EnterPressesDefault", Qt::Key_Return, IDOK}),
                         test_support::RowName());

TEST_F(DialogTest, CancelButtonOfTheTemplateCancels) {
    // The answer's flag is true and would give IDOK, so IDCANCEL proves that the click had already
    // ended the dialog.
    m_host.QueueDialogAnswer({[](CDialog& dialog) {
                                  auto* button = qobject_cast<QPushButton*>(
                                      dialog.GetDlgItem(2)->GetSafeHwnd());
                                  ASSERT_NE(button, nullptr);
                                  QTest::mouseClick(button, Qt::LeftButton);
                              },
                              true});
    EXPECT_EQ(m_chooser.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, TheWindowGoesWithDoModalAndTheMembersStay) {
    m_host.QueueDialogAnswer({[](CDialog& dialog) { dialog.ChooseComboItem(1000, 1); }, true});
    ASSERT_EQ(m_chooser.DoModal(), IDOK);
    // With the window gone the combo is detached and answers CB_ERR, not a count of 0. The string
    // stays because OK had copied it out: index 1 is "Business".
    EXPECT_EQ(m_chooser.Widget(), nullptr);
    EXPECT_EQ(m_chooser.m_cbFolder.GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_chooser.m_cbFolder.GetCount(), CB_ERR);
    EXPECT_EQ(Utf8(m_chooser.m_strFolder), "Business");
}

TEST_F(DialogTest, ComboOperationsFollowTheListRules) {
    m_host.QueueDialogAnswer({[](CDialog& dialog) {
                                  auto& folder = *static_cast<CComboBox*>(dialog.GetDlgItem(1000));
                                  folder.ResetContent();
                                  EXPECT_EQ(folder.GetCount(), 0);
                                  EXPECT_EQ(folder.GetCurSel(), CB_ERR);
                                  EXPECT_EQ(folder.InsertString(0, u"zulu"), 0);
                                  // Inserting into an empty list selects nothing.
                                  EXPECT_EQ(folder.GetCurSel(), CB_ERR);
                                  // Index -1 appends, giving zulu, alpha. Index 5 is beyond the
                                  // end of these two items and is refused without changing the
                                  // list.
                                  EXPECT_EQ(folder.InsertString(-1, u"alpha"), 1);
                                  EXPECT_EQ(folder.InsertString(5, u"x"), CB_ERR);
                                  // AddString honours the sorted style, InsertString does not.
                                  EXPECT_EQ(folder.AddString(u"mike"), 0);
                                  // "mike" sorts before "zulu", so it goes to the front and the
                                  // list is now mike, zulu, alpha. The later indices rest on this
                                  // order.
                                  EXPECT_EQ(folder.GetLBText(0), u"mike");
                                  EXPECT_EQ(folder.SetCurSel(2), 2);
                                  EXPECT_EQ(folder.GetCurSel(), 2);
                                  // Three items end at index 2, so 3 is refused, and the refusal
                                  // also clears the selection that was there.
                                  EXPECT_EQ(folder.SetCurSel(3), CB_ERR);
                                  EXPECT_EQ(folder.GetCurSel(), CB_ERR);
                                  std::u16string text = u"kept";
                                  // A failed read leaves the caller's string alone; a good one
                                  // returns the length, 4 for "zulu".
                                  EXPECT_EQ(folder.GetLBText(9, text), CB_ERR);
                                  EXPECT_EQ(text, u"kept");
                                  EXPECT_EQ(folder.GetLBText(1, text), 4);
                                  EXPECT_EQ(text, u"zulu");
                              },
                              false});
    // The checks are all inside the answer, so the result is not looked at.
    m_chooser.DoModal();
}

// A text viewer: an edit filled by data exchange and a line whose edit comes back.
class TextDlg final : public CDialog {
  public:
    TextDlg() : CDialog(framework_test::kTextDialog) {}
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 1013, m_strText);
        DDX_Text(pDX, 1020, m_strDraft);
        // The template has no control 9999, so with the flag set the exchange fails. The flag lets
        // one dialog serve the good and the failing case.
        if (exchangeMissing) {
            DDX_Text(pDX, 9999, m_strDraft);
        }
    }
    std::u16string m_strText = u"line one\nline two";
    std::u16string m_strDraft;
    bool exchangeMissing = false;
};

TEST_F(DialogTest, TextExchangeGoesBothWays) {
    TextDlg dialog;
    m_host.QueueDialogAnswer({[](CDialog& d) {
                                  EXPECT_EQ(Utf8(d.GetDlgItemText(1013)), "line one\nline two");
                                  // The template's text was replaced by the empty member.
                                  EXPECT_EQ(d.GetDlgItemText(1020), u"");
                                  // Changes only the control; the member gets the text when OK
                                  // runs the exchange.
                                  d.GetDlgItem(1020)->SetWindowText(u"edited");
                              },
                              true});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Utf8(dialog.m_strDraft), "edited");
    EXPECT_EQ(m_host.Log()[0].fields[0].kind, ControlKind::MultiLineReadOnlyEdit);
}

TEST_F(DialogTest, ExchangeWithAMissingControlKeepsTheDialogOpen) {
    TextDlg dialog;
    // Set before DoModal, so the opening meets the missing control too. The result is IDCANCEL and
    // not the -1 of a missing template, so the dialog did open.
    dialog.exchangeMissing = true;
    // OK cannot save the members, so the dialog stays; with no one to try again it is cancelled.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, MissingTemplateRunsNothing) {
    // The test resources hold no template 4242. DoModal reports -1, and the empty log shows that
    // the host was never asked.
    CDialog dialog(4242);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(m_host.Log().empty());
}

// A box with no buttons of its own, closed through the OK of its caption; it centres itself.
class CaptionDlg final : public CDialog {
  public:
    CaptionDlg() : CDialog(framework_test::kCaptionOkDialog) {}
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        CenterWindow();
        return true;
    }
};

TEST_F(DialogTest, CaptionOkClosesAButtonlessBox) {
    CaptionDlg dialog;
    m_host.QueueDialogAnswer(
        {[](CDialog& d) {
             const QRect frame = d.Widget()->frameGeometry();
             const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
             // One pixel of slack covers the rounding when an odd difference in size is halved.
             EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
             EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
             // Icon and text share the id IDC_STATIC. The lookup must give the first in template
             // order, the icon, or the pixmap check fails.
             auto* icon = qobject_cast<QLabel*>(d.GetDlgItem(IDC_STATIC)->GetSafeHwnd());
             ASSERT_NE(icon, nullptr);
             EXPECT_FALSE(icon->pixmap().isNull());
             // Found by object name, because this button belongs to the caption and has no
             // template entry or id.
             auto* ok = d.Widget()->findChild<QPushButton*>(QStringLiteral("CaptionOk"));
             ASSERT_NE(ok, nullptr);
             QTest::mouseClick(ok, Qt::LeftButton);
             // The dialog must have ended before the answer returns; its flag is false and would
             // otherwise give IDCANCEL.
             EXPECT_TRUE(d.IsEnded());
         },
         false});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Utf8(m_host.Log()[0].fields[1].text), "Test\nVersion 1");
}

}  // namespace
