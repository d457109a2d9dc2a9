#pragma once

// Shows a CMenu as a QMenu: one action per command (its data the command id, grayed items
// disabled), separators, and sub-menus for popups.

#include <QString>
#include <string_view>

class QMenu;

namespace framework {

class CMenu;

// Replaces `target`'s actions by those of `source`.
void FillQMenu(QMenu& target, const CMenu& source);
// A menu text as Qt shows it literally ('&' is not a mnemonic here).
QString MenuText(std::u16string_view text);

}  // namespace framework
