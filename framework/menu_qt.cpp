/*
 * Builds Qt menus from the framework's own. FillQMenu walks the source by position, recursing into
 * popups, and gets each label from MenuTextWithAccessKey, which records used keys in a set shared
 * by the items of one menu level. Command ids travel as action data.
 */
#include "framework/menu_qt.h"

#include <QAction>
#include <QMenu>

#include "framework/menu.h"
#include "framework/text_qt.h"

namespace framework {

QString MenuText(std::u16string_view text) {
    QString shown = ToQString(text);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return shown;
}

QString MenuTextWithAccessKey(std::u16string_view text, std::set<QChar>& taken) {
    const QString plain = ToQString(text);
    // A text that names its key in parentheses, as Chinese menus do ("打开(O)..."), gets that
    // one: a key the keyboard can type.
    qsizetype named = -1;
    // Starts at 1 and stops one short of the end, so both neighbours exist. If the named key is
    // already taken, named stays -1 and the first free letter or digit is marked, which may be a
    // Chinese character.
    for (qsizetype i = 1; i + 1 < plain.size(); ++i) {
        const QChar c = plain[i];
        if (plain[i - 1] == QLatin1Char('(') && plain[i + 1] == QLatin1Char(')') &&
            c.isLetterOrNumber() && c.unicode() < 0x80 && !taken.contains(c.toUpper())) {
            named = i;
            break;
        }
    }
    QString shown;
    bool marked = false;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain[i];
        const bool here = named >= 0 ? i == named : c.isLetterOrNumber();
        // The insert runs last, so only the marked character claims a key. With S taken, "Save &
        // Exit" becomes "S&ave && Exit".
        if (!marked && here && taken.insert(c.toUpper()).second) {
            shown += QLatin1Char('&');
            marked = true;
        }
        shown += c == QLatin1Char('&') ? QStringLiteral("&&") : QString(c);
    }
    return shown;
}

void FillQMenu(QMenu& target, const CMenu& source) {
    target.clear();
    std::set<QChar> taken;
    // An unloaded menu counts -1, so the loop is skipped and target stays empty.
    const int count = source.GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        const auto position = static_cast<unsigned>(i);
        const unsigned state = source.GetMenuState(position, MF_BYPOSITION);
        const QString text =
            MenuTextWithAccessKey(source.GetMenuString(position, MF_BYPOSITION), taken);
        if ((state & MF_SEPARATOR) != 0) {
            target.addSeparator();
        } else if (const CMenu* popup = source.GetSubMenu(i)) {
            QMenu* sub = target.addMenu(text);
            FillQMenu(*sub, *popup);
            sub->setEnabled((state & (MF_GRAYED | MF_DISABLED)) == 0);
        } else {
            QAction* action = target.addAction(text);
            action->setData(static_cast<uint>(source.GetMenuItemID(i)));
            action->setEnabled((state & (MF_GRAYED | MF_DISABLED)) == 0);
        }
    }
}

}  // namespace framework
