// The Extract-to dialog over folders and storage cards made for each test: the lists it offers,
// the Location change, and the destination OK composes.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/combo_box.h"
#include "shell/dialogs/extract_to_dlg.h"
#include "tests/shell/dialogs/dialog_environment.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/zip_writer.h"
#include "view/resource_ids.h"

namespace {

using dialogs_test::DialogEnvironment;
using dialogs_test::DialogRun;
using dialogs_test::Utf8;
using test_support::PrintTo;
using Items = std::vector<std::u16string>;

void MakeFolders(const std::filesystem::path& parent, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::filesystem::create_directories(parent / name);
    }
}

std::string Joined(const Items& items) {
    std::string text;
    for (const std::u16string& item : items) {
        text += (text.empty() ? "" : "|") + Utf8(item);
    }
    return text;
}

// The Folder list as the dialog holds it now.
std::string FolderItems(const framework::CDialog& dialog) {
    for (const framework::DialogField& field : dialog.DescribeFields()) {
        if (field.id == ids::IDC_FOLDER) {
            return Joined(field.items);
        }
    }
    return "no folder list";
}

// Two cards besides main memory: "Storage Card" with folders in its "My Documents", and "SD"
// without a "My Documents" at all.
class ExtractToTest : public ::testing::Test {
  protected:
    ExtractToTest()
        : m_env(std::map<std::string, std::filesystem::path>{
              {"Storage Card", m_cards.Path() / "card1"}, {"SD", m_cards.Path() / "sd"}}) {
        MakeFolders(m_env.MyDocuments(), {"Personal", "business"});
        // A plain file among the folders is not offered.
        test_support::WriteBytes(m_env.MyDocuments() / "notes.txt", "n");
        MakeFolders(m_cards.Path() / "card1" / "My Documents", {"Music", "Photos"});
        std::filesystem::create_directories(m_cards.Path() / "sd" / "DCIM");
    }

    test_support::TempDir m_cards;
    DialogEnvironment m_env;
};

TEST_F(ExtractToTest, OffersMainMemoryThenTheCardsWithTheFirstFolderChosen) {
    CExtractToDlg dialog;
    const DialogRun run = m_env.Run(dialog);

    EXPECT_EQ(run.title, u"Save");
    // The folders in the platform's enumeration order: names without regard to letter case.
    EXPECT_EQ(Joined(run.Items(ids::IDC_FOLDER)), "business|Personal");
    EXPECT_EQ(run.Selected(ids::IDC_FOLDER), 0);
    // Cards in root order after main memory, inserted by position; then the archive's folder and
    // any other.
    EXPECT_EQ(Joined(run.Items(ids::IDC_LOCATION)),
              "Main Memory|SD|Storage Card|Archive folder|Other folder...");
    EXPECT_EQ(run.Selected(ids::IDC_LOCATION), 0);
    EXPECT_EQ(run.result, framework::IDOK);
    EXPECT_EQ(Utf8(dialog.GetDestination()), "\\My Documents\\business");
}

struct PickCase {
    const char* name;
    std::vector<std::u16string> locations;  // chosen in this order
    std::u16string folder;                  // then this folder, when not empty
    std::string folders;                    // the Folder list at the end
    std::string destination;
};

std::ostream& operator<<(std::ostream& out, const PickCase& c) {
    return out << c.name;
}

class ExtractToPickTest : public ExtractToTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ExtractToPickTest, ComposesTheDestinationOfTheChosenLocationAndFolder) {
    CExtractToDlg dialog;
    std::string folders;
    m_env.Run(dialog, [&](framework::CDialog& shown) {
        for (const std::u16string& location : GetParam().locations) {
            ASSERT_TRUE(shown.ChooseComboItem(ids::IDC_LOCATION, location));
        }
        if (!GetParam().folder.empty()) {
            ASSERT_TRUE(shown.ChooseComboItem(ids::IDC_FOLDER, GetParam().folder));
        }
        folders = FolderItems(shown);
    });

    EXPECT_EQ(folders, GetParam().folders);
    EXPECT_EQ(Utf8(dialog.GetDestination()), GetParam().destination);
}

INSTANTIATE_TEST_SUITE_P(
    Picks, ExtractToPickTest,
    ::testing::Values(
        PickCase{"card_lists_its_folders",
                 {u"Storage Card"},
                 u"",
                 "Music|Photos",
                 "\\Storage Card\\My Documents\\Music"},
        PickCase{"card_and_second_folder",
                 {u"Storage Card"},
                 u"Photos",
                 "Music|Photos",
                 "\\Storage Card\\My Documents\\Photos"},
        PickCase{"back_to_main_memory",
                 {u"Storage Card", u"Main Memory"},
                 u"",
                 "business|Personal",
                 "\\My Documents\\business"},
        PickCase{"folder_change_only_changes_the_folder",
                 {},
                 u"Personal",
                 "business|Personal",
                 "\\My Documents\\Personal"},
        // No "My Documents" on the card: no folder, and a destination ending in a backslash.
        PickCase{"card_without_my_documents", {u"SD"}, u"", "", "\\SD\\My Documents\\"}),
    test_support::RowName());

TEST_F(ExtractToTest, CardRemovedWhileOpenListsNoFolders) {
    CExtractToDlg dialog;
    std::string folders = "not read";
    m_env.Run(dialog, [&](framework::CDialog& shown) {
        std::filesystem::remove_all(m_cards.Path() / "card1");
        ASSERT_TRUE(shown.ChooseComboItem(ids::IDC_LOCATION, u"Storage Card"));
        folders = FolderItems(shown);
    });
    EXPECT_EQ(folders, "");
    EXPECT_EQ(Utf8(dialog.GetDestination()), "\\Storage Card\\My Documents\\");
}

TEST_F(ExtractToTest, CancelComposesNothing) {
    CExtractToDlg dialog;
    const DialogRun run = m_env.Run(
        dialog,
        [](framework::CDialog& shown) {
            ASSERT_TRUE(shown.ChooseComboItem(ids::IDC_LOCATION, u"Storage Card"));
        },
        false);
    EXPECT_EQ(run.result, framework::IDCANCEL);
    EXPECT_EQ(Utf8(dialog.GetDestination()), "");
}

struct BareCase {
    const char* name;
    bool makeMyDocuments;
    std::map<std::string, std::string> cards;  // name -> folder under the test's root
    std::string locations;
    std::string destination;
};

std::ostream& operator<<(std::ostream& out, const BareCase& c) {
    return out << c.name;
}

class ExtractToBareTest : public ::testing::TestWithParam<BareCase> {};

TEST_P(ExtractToBareTest, OffersWhatExists) {
    test_support::TempDir cards;
    std::map<std::string, std::filesystem::path> setting;
    for (const auto& [name, folder] : GetParam().cards) {
        setting[name] = cards.Path() / folder;
    }
    std::filesystem::create_directories(cards.Path() / "present" / "My Documents" / "Work");
    DialogEnvironment env(setting);
    if (!GetParam().makeMyDocuments) {
        std::filesystem::remove_all(env.MyDocuments());
    }

    CExtractToDlg dialog;
    const DialogRun run = env.Run(dialog);

    EXPECT_EQ(Joined(run.Items(ids::IDC_LOCATION)), GetParam().locations);
    EXPECT_EQ(Joined(run.Items(ids::IDC_FOLDER)), "");
    EXPECT_EQ(run.Selected(ids::IDC_FOLDER), -1);
    EXPECT_EQ(Utf8(dialog.GetDestination()), GetParam().destination);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ExtractToBareTest,
    ::testing::Values(BareCase{"no_card_empty_my_documents",
                               true,
                               {},
                               "Main Memory|Archive folder|Other folder...",
                               "\\My Documents\\"},
                      BareCase{"no_my_documents_in_main_memory",
                               false,
                               {},
                               "Main Memory|Archive folder|Other folder...",
                               "\\My Documents\\"},
                      // A card whose folder is missing is not a card that is present.
                      BareCase{"missing_card",
                               true,
                               {{"Gone", "gone"}, {"Here", "present"}},
                               "Main Memory|Here|Archive folder|Other folder...",
                               "\\My Documents\\"}),
    test_support::RowName());

}  // namespace
