#pragma once

// A combo box control of a dialog.

#include <string>
#include <string_view>

#include "framework/wnd.h"

class QComboBox;

namespace framework {

inline constexpr int CB_ERR = -1;

class CComboBox : public CWnd {
  public:
    int GetCount() const;
    void ResetContent();
    // Inserts at `index` (-1: at the end) whatever the control's sorted style; returns the index
    // or CB_ERR.
    int InsertString(int index, std::u16string_view text);
    // Adds in the ordinary way: in order when the control is sorted, else at the end.
    int AddString(std::u16string_view text);
    // Selects item `index` (-1: none); returns it, or CB_ERR when out of range.
    int SetCurSel(int index);
    int GetCurSel() const;
    // Item `index`'s text; returns its length or CB_ERR.
    int GetLBText(int index, std::u16string& text) const;
    std::u16string GetLBText(int index) const;

    // Marks `combo` as having the sorted style (what AddString honours).
    static void SetSortedStyle(QComboBox* combo, bool sorted);

  private:
    QComboBox* Combo() const;
};

}  // namespace framework
