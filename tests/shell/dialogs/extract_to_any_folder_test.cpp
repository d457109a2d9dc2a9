// The Extract-to dialog's ways to any folder: the archive's own folder, a folder from the
// desktop's chooser, the last three chosen offered first the next time (from the registry), the
// chooser cancelled, and the two check boxes.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/dialogs/extract_to_dlg.h"
#include "shell/dialogs/recent_folders.h"
#include "tests/shell/dialogs/dialog_environment.h"
#include "tests/support/row_name.h"
#include "view/resource_ids.h"

namespace {

using dialogs_test::DialogEnvironment;
using dialogs_test::DialogRun;
using dialogs_test::Utf8;
using test_support::PrintTo;

constexpr std::u16string_view kArchiveFolder = u"Archive folder";
constexpr std::u16string_view kOtherFolder = u"Other folder...";

class ExtractToAnyFolderTest : public ::testing::Test {
  protected:
    ExtractToAnyFolderTest() {
        for (const char* name : {"one", "two", "three", "four", "archives"}) {
            std::filesystem::create_directories(m_env.Root() / name);
        }
        std::filesystem::create_directories(m_env.MyDocuments() / "Personal");
    }
    std::u16string Device(const char* name) { return m_env.DevicePath(m_env.Root() / name); }
    // Runs the dialog; when `folder` is given the chooser answers it (cancel: nothing) after
    // "Other folder..." is picked.
    std::u16string ChooseThroughTheChooser(std::optional<std::u16string> folder,
                                           std::vector<std::u16string>* shown = nullptr) {
        m_env.Host().QueueFolderAnswer(std::move(folder));
        CExtractToDlg dialog(nullptr, Device("archives") + u"\\a.zip");
        m_env.Run(dialog, [&](framework::CDialog& d) {
            ASSERT_TRUE(d.ChooseComboItem(ids::IDC_LOCATION, kOtherFolder));
            if (shown != nullptr) {
                for (const framework::DialogField& field : d.DescribeFields()) {
                    if (field.id == ids::IDC_FOLDER) {
                        *shown = field.items;
                    }
                }
            }
        });
        return dialog.GetDestination();
    }

    DialogEnvironment m_env;
};

TEST_F(ExtractToAnyFolderTest, ArchiveFolderIsTheArchivesOwnFolder) {
    CExtractToDlg dialog(nullptr, Device("archives") + u"\\a.zip");
    m_env.Run(dialog, [](framework::CDialog& d) {
        ASSERT_TRUE(d.ChooseComboItem(ids::IDC_LOCATION, kArchiveFolder));
    });
    EXPECT_EQ(Utf8(dialog.GetDestination()), Utf8(Device("archives")));
    EXPECT_FALSE(dialog.GetKeepFolders());
    EXPECT_FALSE(dialog.GetOpenFolderWhenDone());
}

TEST_F(ExtractToAnyFolderTest, ChosenFolderIsTheDestinationAndIsRemembered) {
    EXPECT_EQ(Utf8(ChooseThroughTheChooser(Device("one"))), Utf8(Device("one")));
    EXPECT_EQ(shell::LoadRecentFolders(), std::vector<std::u16string>{Device("one")});
}

TEST_F(ExtractToAnyFolderTest, TheLastThreeChosenComeFirstNewestFirst) {
    for (const char* name : {"one", "two", "three", "four", "two"}) {
        ChooseThroughTheChooser(Device(name));
    }
    EXPECT_EQ(shell::LoadRecentFolders(),
              (std::vector<std::u16string>{Device("two"), Device("four"), Device("three")}));

    // The next dialog opens on them: OK at once extracts into the newest.
    CExtractToDlg dialog(nullptr, Device("archives") + u"\\a.zip");
    const DialogRun run = m_env.Run(dialog);
    EXPECT_EQ(run.Selected(ids::IDC_LOCATION),
              static_cast<int>(run.Items(ids::IDC_LOCATION).size()) - 1);
    EXPECT_EQ(run.Items(ids::IDC_FOLDER).size(), 3u);
    EXPECT_EQ(Utf8(dialog.GetDestination()), Utf8(Device("two")));
}

TEST_F(ExtractToAnyFolderTest, ChooserCancelledWithNothingChosenBeforeKeepsTheLocation) {
    std::vector<std::u16string> shown;
    EXPECT_EQ(Utf8(ChooseThroughTheChooser(std::nullopt, &shown)), "\\My Documents\\Personal");
    EXPECT_EQ(shown, std::vector<std::u16string>{u"Personal"});
    EXPECT_TRUE(shell::LoadRecentFolders().empty());
}

TEST_F(ExtractToAnyFolderTest, ChooserCancelledOffersTheFoldersChosenBefore) {
    ChooseThroughTheChooser(Device("one"));
    std::vector<std::u16string> shown;
    EXPECT_EQ(Utf8(ChooseThroughTheChooser(std::nullopt, &shown)), Utf8(Device("one")));
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ExtractToAnyFolderTest, CheckBoxesSayWhatWasTicked) {
    CExtractToDlg dialog(nullptr, Device("archives") + u"\\a.zip");
    m_env.Run(dialog, [](framework::CDialog& d) {
        ASSERT_TRUE(d.SetCheckBox(ids::IDC_KEEP_FOLDERS, true));
        ASSERT_TRUE(d.SetCheckBox(ids::IDC_OPEN_FOLDER, true));
    });
    EXPECT_TRUE(dialog.GetKeepFolders());
    EXPECT_TRUE(dialog.GetOpenFolderWhenDone());
    EXPECT_EQ(Utf8(dialog.GetDestination()), "\\My Documents\\Personal");
}

}  // namespace
