// The program in the user's language: every text it shows has a Simplified and a Traditional
// Chinese translation that reads as Chinese and keeps what is put into it, and a program started
// under a Chinese locale shows its menus, tooltips, dialogs and message boxes, and Qt's own
// texts, in that language; under any other locale it shows the English source.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include "framework/command_bar.h"
#include "framework/translation.h"
#include "shell/main_frame.h"
#include "shell/translatable_texts.h"
#include "tests/support/program/program_session.h"
#include "tests/support/qt/qt_text.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "view/resource_ids.h"

using framework::testing::ModalEvent;
using test_support::ProgramSession;
using test_support::Q;

namespace {

using test_support::PrintTo;

// Names that stay as they are in every language.
const QStringList kNames{"r1ivuva"};

bool HoldsHan(const QString& text) {
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

// "%1", "%2", "%d", "%s" and the line breaks of a text: what a translation must keep.
QStringList Fixed(const QString& text) {
    static const QRegularExpression fixed(QStringLiteral("%[0-9ds]|\\n"));
    QStringList found;
    for (auto it = fixed.globalMatch(text); it.hasNext();) {
        found << it.next().captured();
    }
    found.sort();
    return found;
}

struct CatalogueRow {
    std::string name;
    std::string locale;
    std::string catalogue;
};

std::vector<CatalogueRow> CatalogueRows() {
    return {{"simplified", "zh_CN.UTF-8", "zh_CN"}, {"traditional", "zh_TW.UTF-8", "zh_TW"}};
}

class CatalogueTest : public testing::TestWithParam<CatalogueRow> {};

TEST_P(CatalogueTest, TranslatesEveryText) {
    const framework::Translations translations(std::vector<std::string>{GetParam().locale});
    ASSERT_EQ(translations.Catalogue(), GetParam().catalogue);
    QStringList faults;
    for (const std::u16string& english : shell::TranslatableTexts()) {
        const QString source = Q(english);
        const QByteArray key = source.toUtf8();
        const QString shown = QCoreApplication::translate(framework::kTextContext, key.constData());
        // An empty entry is one the catalogue does not have: Qt shows the source instead.
        const bool listed = !QCoreApplication::instance()
                                 ->translate(framework::kTextContext, key.constData())
                                 .isEmpty() &&
                            shown != source;
        if (kNames.contains(source) || HoldsHan(source)) {
            // Chinese already, or a name: the entry may keep it, but it must hold Chinese.
            if (!kNames.contains(source) && !HoldsHan(shown)) {
                faults << "no Chinese in the translation of " + source;
            }
            continue;
        }
        if (!listed) {
            faults << "no translation of \"" + source + "\"";
        } else if (!HoldsHan(shown)) {
            faults << "no Chinese in \"" + shown + "\" for \"" + source + "\"";
        } else if (Fixed(shown) != Fixed(source)) {
            faults << "\"" + shown + "\" does not keep the %N and line breaks of \"" + source +
                          "\"";
        }
    }
    ASSERT_EQ(faults, QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Catalogues, CatalogueTest, testing::ValuesIn(CatalogueRows()),
                         test_support::RowName());

// The texts the program shows once started under `locale`.
struct Shown {
    QStringList fileMenu;
    QStringList tooltips;
    QString aboutTitle;
    QStringList aboutFields;
    QStringList boxes;
    QString qtCancel;
};

Shown StartUnder(const std::optional<std::string>& locale) {
    test_support::ScopedEnv env;
    env.Set("LC_MESSAGES", locale);
    env.Set("LANGUAGE", std::nullopt);
    ProgramSession session;
    Shown shown;
    EXPECT_TRUE(session.Start());
    for (const std::string& item : session.FileMenu()) {
        shown.fileMenu << QString::fromStdString(item);
    }
    for (const auto& item : session.Frame()->GetCommandBar()->Items()) {
        if (!item.tooltip.empty()) {
            shown.tooltips << Q(item.tooltip);
        }
    }
    session.Command(ids::ID_FILE_ABOUT);
    // A failed open: the archive layer's boxes and the view's.
    session.OpenThroughDialog(session.DevicePath(session.Root() / "absent.zip"));
    for (const ModalEvent& event : session.Host().Log()) {
        if (event.kind == ModalEvent::Kind::Dialog && event.dialogId == ids::IDD_ABOUTBOX) {
            shown.aboutTitle = Q(event.text);
            for (const auto& field : event.fields) {
                shown.aboutFields << Q(field.text);
            }
        }
    }
    for (const std::string& box : session.MessageBoxes()) {
        shown.boxes << QString::fromStdString(box);
    }
    shown.qtCancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    return shown;
}

TEST(Translations, SimplifiedChineseWindow) {
    const Shown shown = StartUnder("zh_CN.UTF-8");
    EXPECT_EQ(
        shown.fileMenu,
        (QStringList{"打开(O)... 57601", "关闭(C) 57602 (grayed)", "-",
                     "用默认应用程序打开(D) 32778 (grayed)", "测试 32777 (grayed)",
                     "注释(M)... 32771 (grayed)", "属性(P)... 32772 (grayed)", "-",
                     "最近的文件(R) 57616 (grayed)", "-", "关于(A)... 32773", "退出(X) 57665"}));
    EXPECT_EQ(shown.tooltips, (QStringList{"文件", "打开文件", "关闭文件", "查看所选文件",
                                           "解压所选文件", "解压全部文件"}));
    EXPECT_EQ(shown.aboutTitle, "关于 Dunmere 解压缩");
    EXPECT_TRUE(shown.aboutFields.contains("Dunmere 解压缩\n简体中文版 v1.0(.101)"))
        << qPrintable(shown.aboutFields.join("|"));
    EXPECT_EQ(shown.boxes, (QStringList{"r1ivuva|打开 ZIP 文件时出错|10", "解压缩|解压缩错误|10",
                                        "解压缩|文件打开失败！|30"}));
    EXPECT_EQ(shown.qtCancel, "取消");
}

TEST(Translations, TraditionalChineseWindow) {
    const Shown shown = StartUnder("zh_TW.UTF-8");
    EXPECT_EQ(
        shown.fileMenu,
        (QStringList{"開啟(O)... 57601", "關閉(C) 57602 (grayed)", "-",
                     "以預設應用程式開啟(D) 32778 (grayed)", "測試 32777 (grayed)",
                     "註解(M)... 32771 (grayed)", "內容(P)... 32772 (grayed)", "-",
                     "最近的檔案(R) 57616 (grayed)", "-", "關於(A)... 32773", "結束(X) 57665"}));
    EXPECT_EQ(shown.tooltips, (QStringList{"檔案", "開啟檔案", "關閉檔案", "檢視選取的檔案",
                                           "解壓縮選取的檔案", "解壓縮全部檔案"}));
    EXPECT_EQ(shown.aboutTitle, "關於 Dunmere 解壓縮");
    EXPECT_TRUE(shown.aboutFields.contains("Dunmere 解壓縮\n繁體中文版 v1.0(.101)"))
        << qPrintable(shown.aboutFields.join("|"));
    EXPECT_EQ(shown.boxes, (QStringList{"r1ivuva|開啟 ZIP 檔案時發生錯誤|10",
                                        "解壓縮|解壓縮錯誤|10", "解壓縮|檔案開啟失敗！|30"}));
}

TEST(Translations, EnglishEverywhereElse) {
    for (const char* locale : {"C", "en_US.UTF-8", "de_DE.UTF-8"}) {
        const Shown shown = StartUnder(std::string(locale));
        EXPECT_EQ(shown.fileMenu.front(), "Open... 57601") << locale;
        EXPECT_EQ(shown.aboutTitle, "About Dunmere Unzip") << locale;
        EXPECT_EQ(shown.boxes.back(), "Unzip|File open failure!|30") << locale;
    }
}

}  // namespace
