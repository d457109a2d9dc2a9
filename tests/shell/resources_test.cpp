// The program's resources as the framework loads them: the pictures, the menus and the frame's
// string copies; and that they hold together: every command of a menu or key reaches a handler,
// every string id has a text, every control a template names exists in its dialog.

#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/cmd_target.h"
#include "framework/dialog.h"
#include "framework/image_list.h"
#include "framework/menu.h"
#include "framework/modal_host.h"
#include "framework/resource_module.h"
#include "framework/testing/scripted_modal_host.h"
#include "shell/main_frame.h"
#include "shell/resources/program_resources.h"
#include "tests/shell/declared_ids.h"
#include "tests/support/program/program_session.h"
#include "tests/support/qt/qt_text.h"
#include "tests/support/row_name.h"
#include "view/command_bar_tooltips.h"
#include "view/resource_ids.h"

using test_support::ProgramSession;
using test_support::Q;

namespace {

using test_support::PrintTo;

// Checks the program's resource tables both as raw data and through the framework's loaders. Tests
// that load by id first install the tables as the current module, through a scoped object that
// lives as long as the test. The command tests instead gather ids from the menus, the accelerators
// or the declared ids and ask the frame of a running session about them. Several tests also
// require a non-empty table or count, since a loop over nothing would pass without checking
// anything.
struct BitmapsCutIntoImagesRow {
    std::string name;
    uint bitmap;
    int width;
    int images;
};

std::vector<BitmapsCutIntoImagesRow> BitmapsCutIntoImagesRows() {
    std::vector<BitmapsCutIntoImagesRow> rows;
    // A strip of 80 pixels cut every 16 gives 80 / 16 = 5 images.
    rows.push_back({"command_bar_strip", uint{ids::IDB_COMMAND_BAR}, 80, 5});
    rows.push_back({"row_image", uint{ids::IDB_ROW_IMAGE}, 16, 1});
    return rows;
}

class BitmapTest : public testing::TestWithParam<BitmapsCutIntoImagesRow> {};

TEST_P(BitmapTest, CutsIntoImages) {
    const BitmapsCutIntoImagesRow& row = GetParam();
    // The lookup and the image list below get only an id, so the module has to be installed before
    // them and stay so until the test ends.
    framework::ScopedResourceModule installed(shell::ProgramResources());
    const framework::BitmapResource* resource = framework::FindBitmapResource(row.bitmap);
    ASSERT_NE(resource, nullptr);

    // The raw data is decoded apart from the image list, so a strip of the wrong size is told from
    // a wrong cut.
    QImage strip;
    ASSERT_TRUE(strip.loadFromData(reinterpret_cast<const uchar*>(resource->data.data()),
                                   static_cast<int>(resource->data.size())));
    ASSERT_EQ(strip.size(), QSize(row.width, 16));
    framework::CImageList list;
    ASSERT_TRUE(list.Create(row.bitmap, 16, 1, framework::kWhite));
    ASSERT_EQ(list.GetImageCount(), row.images);
    for (int i = 0; i < row.images; ++i) {
        ASSERT_EQ(list.Image(i).size(), QSize(16, 16));
        // Every picture draws something: not all of it is transparent.
        const QImage image = list.Image(i).toImage();
        bool drawn = false;
        for (int y = 0; y < 16 && !drawn; ++y) {
            for (int x = 0; x < 16 && !drawn; ++x) {
                drawn = qAlpha(image.pixel(x, y)) != 0;
            }
        }
        ASSERT_TRUE(drawn) << qPrintable(QString("image %1 is empty").arg(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, BitmapTest, testing::ValuesIn(BitmapsCutIntoImagesRows()),
                         test_support::RowName());

// The order counts as well as the sizes: the 16 pixel image has to come before the 32 pixel one.
TEST(Resources, IconComesInTwoSizes) {
    framework::ScopedResourceModule installed(shell::ProgramResources());
    const framework::IconResource* icon = framework::FindIconResource(ids::IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);

    QList<QSize> sizes;
    for (const std::string& data : icon->images) {
        QImage image;
        ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(data.data()),
                                       static_cast<int>(data.size())));
        sizes << image.size();
    }
    ASSERT_EQ(sizes, (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
}

// Every command the program's menus and keys send, and every command it declares.
void AddMenuCommands(const std::vector<framework::MenuItemResource>& items,
                     std::vector<framework::CommandId>& commands) {
    // Walks the tree depth first. Popups and separators add no id of their own, but the items
    // below a popup are reached by the recursion, which ends at an item with an empty list.
    for (const framework::MenuItemResource& item : items) {
        if (item.kind == framework::MenuItemResource::Kind::Command) {
            commands.push_back(item.id);
        }
        AddMenuCommands(item.items, commands);
    }
}

std::vector<framework::CommandId> EveryMenusCommands() {
    std::vector<framework::CommandId> commands;
    for (const auto& [id, menu] : shell::ProgramResources().menus) {
        AddMenuCommands(menu.items, commands);
    }
    return commands;
}

std::vector<framework::CommandId> AcceleratorCommands() {
    std::vector<framework::CommandId> commands;
    for (const auto& [id, table] : shell::ProgramResources().accelerators) {
        for (const framework::AcceleratorEntry& entry : table.entries) {
            commands.push_back(entry.cmd);
        }
    }
    return commands;
}

std::vector<framework::CommandId> DeclaredCommands() {
    std::vector<framework::CommandId> commands;
    for (const resources_test::DeclaredId& declared : resources_test::kDeclaredIds) {
        // The underscore matters: "ID_" leaves out names such as those starting with "IDS_" or
        // "IDC_", which differ at the third character.
        if (declared.name.starts_with("ID_")) {
            commands.push_back(declared.value);
        }
    }
    return commands;
}

// Holds a function, not its result, so the commands are gathered when the test runs and not when
// the rows are built.
struct CommandsReachAHandlerRow {
    std::string name;
    std::vector<framework::CommandId> (*commands)();
};

std::vector<CommandsReachAHandlerRow> CommandsReachAHandlerRows() {
    std::vector<CommandsReachAHandlerRow> rows;
    rows.push_back({"menu_items", EveryMenusCommands});
    rows.push_back({"keys", AcceleratorCommands});
    rows.push_back({"declared_commands", DeclaredCommands});
    return rows;
}

class CommandTest : public testing::TestWithParam<CommandsReachAHandlerRow> {};

// Through the frame's routing: the view, its document, the frame, then the application.
TEST_P(CommandTest, ReachesAHandler) {
    const std::vector<framework::CommandId> commands = GetParam().commands();
    // A source that yields no command would let the loop below pass unnoticed.
    ASSERT_FALSE(commands.empty());
    ProgramSession session;
    ASSERT_TRUE(session.Start());

    for (const framework::CommandId command : commands) {
        // The message asks for a handler and does not send the command. EXPECT keeps the loop
        // going, so one run names every command without a handler.
        EXPECT_TRUE(session.Frame()->OnCmdMsg(command, framework::CmdMsg::QueryHandler, nullptr))
            << "command " << command;
    }
}

INSTANTIATE_TEST_SUITE_P(Resources, CommandTest, testing::ValuesIn(CommandsReachAHandlerRows()),
                         test_support::RowName());

// The framework's menus show each item of the resource they are loaded from.
TEST(Resources, LoadedMenusShowTheirResourceItems) {
    framework::ScopedResourceModule installed(shell::ProgramResources());
    ASSERT_FALSE(shell::ProgramResources().menus.empty());
    for (const auto& [id, resource] : shell::ProgramResources().menus) {
        framework::CMenu loaded;
        ASSERT_TRUE(loaded.LoadMenu(id)) << "menu " << id;
        ASSERT_EQ(loaded.GetMenuItemCount(), static_cast<int>(resource.items.size()));
        for (std::size_t p = 0; p < resource.items.size(); ++p) {
            // Each top-level item has to be a popup, so a plain command at the top of a menu
            // resource fails here.
            framework::CMenu* popup = loaded.GetSubMenu(static_cast<int>(p));
            ASSERT_NE(popup, nullptr) << "menu " << id;
            const std::vector<framework::MenuItemResource>& items = resource.items[p].items;
            ASSERT_EQ(popup->GetMenuItemCount(), static_cast<int>(items.size())) << "menu " << id;
            for (std::size_t i = 0; i < items.size(); ++i) {
                // Items are addressed by position because separators take a place too: the index
                // in the resource is then the position in the loaded popup.
                const auto position = static_cast<unsigned>(i);
                const unsigned state = popup->GetMenuState(position, framework::MF_BYPOSITION);
                if (items[i].kind == framework::MenuItemResource::Kind::Separator) {
                    EXPECT_NE(state & framework::MF_SEPARATOR, 0u)
                        << "menu " << id << " item " << i;
                    // A separator has no text, command or grayed state to compare.
                    continue;
                }
                EXPECT_EQ(Q(popup->GetMenuString(position, framework::MF_BYPOSITION)),
                          Q(items[i].text));
                EXPECT_EQ(popup->GetMenuItemID(static_cast<int>(i)), items[i].id);
                EXPECT_EQ((state & framework::MF_GRAYED) != 0, items[i].grayed)
                    << "menu " << id << " item " << i;
            }
        }
    }
}

// Every string the program loads: the declared ids, the command bar's tooltips that follow the
// first, and the document template's string.
TEST(Resources, EveryStringIdHasAText) {
    framework::ScopedResourceModule installed(shell::ProgramResources());
    std::vector<std::pair<std::string, std::uint32_t>> strings;
    for (const resources_test::DeclaredId& declared : resources_test::kDeclaredIds) {
        if (declared.name.starts_with("IDS_")) {
            strings.emplace_back(declared.name, declared.value);
        }
    }
    ASSERT_FALSE(strings.empty());
    // Tooltip ids are computed, so they need no declared name: index 2 stands for the first id
    // plus 2. Raising the count without adding texts fails below.
    for (std::size_t i = 0; i < kToolTipCount; ++i) {
        strings.emplace_back("tooltip " + std::to_string(i),
                             ids::IDS_TOOLTIP_FIRST + static_cast<std::uint32_t>(i));
    }
    strings.emplace_back("IDR_MAINFRAME", ids::IDR_MAINFRAME);

    for (const auto& [name, id] : strings) {
        const std::optional<std::u16string> text = framework::LoadString(id);
        // A missing string stops the test here, before the optional is read; an empty one is only
        // noted, and the loop goes on.
        ASSERT_TRUE(text.has_value()) << name;
        EXPECT_FALSE(text->empty()) << name;
    }
    // Goes the other way, from the table, so it also covers strings that the list above does not
    // name.
    for (const auto& [id, text] : shell::ProgramResources().strings) {
        EXPECT_FALSE(text.empty()) << "string " << id;
    }
}

// Each dialog made from its template has a control for every control the template names.
TEST(Resources, EveryDialogControlOfATemplateExists) {
    framework::ScopedResourceModule installed(shell::ProgramResources());
    framework::testing::ScriptedModalHost host;
    framework::ScopedModalHost hostInstalled(host);
    ASSERT_FALSE(shell::ProgramResources().dialogs.empty());
    for (const auto& [id, dialogTemplate] : shell::ProgramResources().dialogs) {
        bool shown = false;
        // The answer is queued before DoModal, which runs it on the dialog while that is up. The
        // captures by reference hold because both live in the same pass of the loop.
        host.QueueDialogAnswer(
            {[&, id = id](framework::CDialog& dialog) {
                 shown = true;
                 for (const framework::DialogControl& control : dialogTemplate.controls) {
                     EXPECT_NE(dialog.GetDlgItem(control.id), nullptr)
                         << "dialog " << id << " control " << control.id;
                 }
                 // The lookups above show that no control is missing; the equal count shows that
                 // the dialog describes no extra ones.
                 EXPECT_EQ(dialog.DescribeFields().size(), dialogTemplate.controls.size())
                     << "dialog " << id;
             },
             false});
        framework::CDialog dialog(id);
        EXPECT_EQ(dialog.DoModal(), framework::IDCANCEL) << "dialog " << id;
        // Had the answer not run, none of the checks inside it would have either, and the test
        // would pass without them.
        EXPECT_TRUE(shown) << "dialog " << id;
    }
}

// The code names no control that no template has.
TEST(Resources, EveryDeclaredControlIsInATemplate) {
    int controls = 0;
    for (const resources_test::DeclaredId& declared : resources_test::kDeclaredIds) {
        if (!declared.name.starts_with("IDC_")) {
            continue;
        }
        ++controls;
        bool found = false;
        for (const auto& [id, dialogTemplate] : shell::ProgramResources().dialogs) {
            for (const framework::DialogControl& control : dialogTemplate.controls) {
                // The cast brings both ids to the same unsigned type before they are compared.
                found = found || static_cast<std::uint32_t>(control.id) == declared.value;
            }
        }
        EXPECT_TRUE(found) << declared.name;
    }
    ASSERT_GT(controls, 0);
}

struct StringCopiesRow {
    std::string name;
    uint id;
    QString text;
};

std::vector<StringCopiesRow> StringCopiesRows() {
    std::vector<StringCopiesRow> rows;
    rows.push_back({"a_missing_string", 1u, ""});
    // The test stores 300 characters under id 7, and the copy is expected to keep the first 255.
    rows.push_back({"a_string_longer_than_the_buffer", 7u, QString(255, 'w')});
    return rows;
}

class StringCopyTest : public testing::TestWithParam<StringCopiesRow> {};

TEST_P(StringCopyTest, HoldsTheTextCutToTheBuffer) {
    const StringCopiesRow& row = GetParam();
    // A copy of the module is changed, so the long string stays out of the program's own table.
    framework::ResourceModule module = shell::ProgramResources();
    module.strings[7] = std::u16string(300, u'w');
    framework::ScopedResourceModule installed(module);

    const std::unique_ptr<char16_t[]> copy = CMainFrame::LoadStringCopy(row.id);

    // A missing string still has to give a buffer: an empty text, not a null pointer.
    ASSERT_NE(copy, nullptr);
    // No length is passed, so the text is read up to its terminating zero, which a cut copy needs
    // as well.
    ASSERT_EQ(QString::fromUtf16(copy.get()), row.text);
}

INSTANTIATE_TEST_SUITE_P(Strings, StringCopyTest, testing::ValuesIn(StringCopiesRows()),
                         test_support::RowName());

// With the cut at 255 characters shown above, a longer text added to the table would come back
// shortened and fail here.
TEST(StringCopy, EveryStringOfTheTableIsCopiedWhole) {
    framework::ScopedResourceModule installed(shell::ProgramResources());
    ASSERT_FALSE(shell::ProgramResources().strings.empty());
    for (const auto& [id, text] : shell::ProgramResources().strings) {
        const std::unique_ptr<char16_t[]> copy = CMainFrame::LoadStringCopy(id);
        ASSERT_NE(copy, nullptr) << "string " << id;
        EXPECT_EQ(QString::fromUtf16(copy.get()), Q(text)) << "string " << id;
    }
}

}  // namespace
