#pragma once

// The rows and columns of a list control as a Qt table model. Cell texts are kept together in
// large blocks (list_cell_texts.h) and a row holds small handles to its first cells, so a row
// costs no allocation of its own; the images are the list's own copy of its image list.

#include <QAbstractTableModel>
#include <QPixmap>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/list_cell_texts.h"

namespace framework {

class ListModel final : public QAbstractTableModel {
  public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int InsertColumn(int column, const QString& heading);
    QString Heading(int column) const;

    // The rows the list holds; rowCount() is the part of them that views have been told of.
    int Rows() const { return static_cast<int>(m_rows.size()); }

    // From HoldAppends until as many ReleaseAppends, rows inserted after every row views know
    // of, and texts set on such rows, are kept from views; the first release, or any other
    // change, or Announce, tells views of them all at once. A list filled row by row so costs
    // one notice instead of a notice per row and per cell.
    void HoldAppends() { ++m_holds; }
    void ReleaseAppends();
    // Tells views of the rows kept from them.
    void Announce();

    // Inserts a row: at `position` (clamped), or where the sort order puts it when `sorted`,
    // after rows that compare equal. Returns the row's index.
    int InsertRow(int position, std::u16string_view text, int image, bool sorted);
    bool SetText(int row, int column, std::u16string_view text);
    // Valid until the next change of the list.
    std::u16string_view Text(int row, int column) const;
    int Image(int row) const;
    // A number the list's owner keeps with each row (0 until set).
    bool SetData(int row, std::uint64_t data);
    std::uint64_t Data(int row) const;
    // Puts the rows in the order `before` gives (a strict weak order of row indices), keeping
    // rows that compare equal in their order; views keep their selection and current row.
    void SortRows(const std::function<bool(int, int)>& before);
    bool RemoveRow(int row);
    void RemoveAllRows();

    void SetImages(std::vector<QPixmap> images);

  private:
    using Cell = ListCellTexts::Cell;
    // A row's first few cells in place, any further ones in m_more; forty bytes, so that a
    // hundred thousand rows cost four megabytes.
    struct Row {
        static constexpr std::size_t kInPlace = 3;
        std::array<Cell, kInPlace> first{};
        std::uint64_t data = 0;
        int image = -1;
        // 1 + the place in m_more of the cells after the first few; 0 when there are none.
        std::uint32_t more = 0;
    };
    static_assert(sizeof(Row) <= 40);
    // The cells a row holds: those in place and those beside.
    std::size_t CellCount(const Row& row) const;
    Cell CellAt(const Row& row, std::size_t column) const;
    Cell& CellSlot(Row& row, std::size_t column);
    void InsertEmptyCell(Row& row, std::size_t column);
    int SortedPosition(std::u16string_view text) const;
    std::u16string_view TextOf(Cell cell) const { return m_texts.View(cell); }
    // Texts replaced or removed are dropped once they outweigh the ones in use.
    void Forget(std::size_t units);

    std::vector<QString> m_headings;
    // A deque, so that a growing list never holds its rows twice while they move.
    std::deque<Row> m_rows;
    // The cells of the rows that have more than the first few, by Row::more; the places of
    // removed rows, emptied, serve the next rows that need one.
    std::vector<std::vector<Cell>> m_more;
    std::vector<std::uint32_t> m_freeMore;
    ListCellTexts m_texts;
    std::size_t m_unusedUnits = 0;
    std::vector<QPixmap> m_images;
    int m_holds = 0;
    // The last rows, which views have not been told of yet.
    std::size_t m_unannounced = 0;
};

}  // namespace framework
