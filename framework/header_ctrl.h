#pragma once

// The header of a report list: one item per column.

namespace framework {

class CListCtrl;

class CHeaderCtrl {
  public:
    explicit CHeaderCtrl(const CListCtrl& list) : m_list(list) {}
    int GetItemCount() const;

  private:
    const CListCtrl& m_list;
};

}  // namespace framework
