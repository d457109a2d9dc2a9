/*
 * Drives a Qt combo box through list-style calls that report failure as CB_ERR. Each call looks
 * the widget up again and keeps no state here; even the sorted style lives on the widget, as a
 * property that AddString reads to choose a position before handing over to InsertString.
 */
#include "framework/combo_box.h"

#include <QComboBox>

#include "framework/list_order.h"
#include "framework/text_qt.h"

namespace framework {
namespace {

// Set on combo boxes whose template has the sorted style.
constexpr const char* kSortedProperty = "dunmereSorted";

}  // namespace

// Null when there is no window or it is not a QComboBox, so callers test the result first.
QComboBox* CComboBox::Combo() const {
    return qobject_cast<QComboBox*>(GetSafeHwnd());
}

int CComboBox::GetCount() const {
    QComboBox* combo = Combo();
    return combo != nullptr ? combo->count() : CB_ERR;
}

void CComboBox::ResetContent() {
    if (QComboBox* combo = Combo()) {
        combo->clear();
    }
}

// An index of -1 appends. The sorted style is ignored here, so a caller can break the order
// AddString relies on.
int CComboBox::InsertString(int index, std::u16string_view text) {
    QComboBox* combo = Combo();
    if (combo == nullptr || index < -1 || index > combo->count()) {
        return CB_ERR;
    }
    const int at = index == -1 ? combo->count() : index;
    // An insertion into an empty list would otherwise make the new item the selection.
    const int selected = combo->currentIndex();
    combo->insertItem(at, ToQString(text));
    if (selected < 0) {
        combo->setCurrentIndex(-1);
    }
    return at;
}

int CComboBox::AddString(std::u16string_view text) {
    QComboBox* combo = Combo();
    if (combo == nullptr) {
        return CB_ERR;
    }
    int at = combo->count();
    if (combo->property(kSortedProperty).toBool()) {
        at = 0;
        // Stops at the first item that sorts after the text, so equal texts keep their order of
        // arrival: with b added to a, b, c, it lands at 2.
        while (at < combo->count()) {
            const std::u16string item = combo->itemText(at).toStdU16String();
            if (CompareListText(text, item) < 0) {
                break;
            }
            ++at;
        }
    }
    return InsertString(at, text);
}

int CComboBox::SetCurSel(int index) {
    QComboBox* combo = Combo();
    if (combo == nullptr) {
        return CB_ERR;
    }
    // An index out of range clears the selection and still returns CB_ERR, so that result is
    // normal when clearing with -1.
    if (index < 0 || index >= combo->count()) {
        combo->setCurrentIndex(-1);
        return CB_ERR;
    }
    combo->setCurrentIndex(index);
    return index;
}

int CComboBox::GetCurSel() const {
    QComboBox* combo = Combo();
    return combo != nullptr ? combo->currentIndex() : CB_ERR;
}

int CComboBox::GetLBText(int index, std::u16string& text) const {
    QComboBox* combo = Combo();
    if (combo == nullptr || index < 0 || index >= combo->count()) {
        return CB_ERR;
    }
    text = combo->itemText(index).toStdU16String();
    return static_cast<int>(text.size());
}

// A failed lookup leaves the text empty, the same result as an item without text.
std::u16string CComboBox::GetLBText(int index) const {
    std::u16string text;
    GetLBText(index, text);
    return text;
}

void CComboBox::SetSortedStyle(QComboBox* combo, bool sorted) {
    if (combo != nullptr) {
        combo->setProperty(kSortedProperty, sorted);
    }
}

}  // namespace framework
