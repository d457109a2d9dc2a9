#pragma once

// Shows a CMenu as a QMenu: one action per command (its data the command id, grayed items
// disabled), separators, and sub-menus for popups. The menu's texts name no access keys, so each
// item shows one of its own: its first letter or digit that no earlier item of the same menu
// took (none when every one is taken).

#include <QString>
#include <set>
#include <string_view>

class QMenu;

namespace framework {

class CMenu;

// Replaces `target`'s actions by those of `source`.
void FillQMenu(QMenu& target, const CMenu& source);
// A menu text as Qt shows it literally ('&' is not a mnemonic here).
QString MenuText(std::u16string_view text);
// `text` shown with an access key: its first letter or digit not in `taken` (compared without
// case), which is then added to `taken`. A text with none free shows no access key.
QString MenuTextWithAccessKey(std::u16string_view text, std::set<QChar>& taken);

}  // namespace framework
