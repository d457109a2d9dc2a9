/*
 * Stores a list's rows, headings and images and presents them to Qt views as a flat table. Rows
 * hold handles into one shared text store, so replaced or removed texts leave unused units there
 * until Forget rebuilds it. A row is in m_rows as soon as it is inserted, but during a hold
 * InsertRow only counts appended rows in m_unannounced, and rowCount() leaves them out until
 * Announce reports them as one range. Adding a column, removing or sorting rows and replacing
 * images call Announce first, so the indices given to views agree with m_rows.
 */
#include "framework/list_model.h"

#include <algorithm>

#include "framework/list_order.h"
#include "framework/text_qt.h"

namespace framework {

std::size_t ListModel::CellCount(const Row& row) const {
    return Row::kInPlace + (row.more == 0 ? 0 : m_more[row.more - 1].size());
}

// A cell that was never stored reads as empty, so rows need not be as long as the heading list.
// Column 4, for example, is looked up at place 1 of the row's vector in m_more.
ListModel::Cell ListModel::CellAt(const Row& row, std::size_t column) const {
    if (column < Row::kInPlace) {
        return row.first[column];
    }
    if (row.more == 0 || column - Row::kInPlace >= m_more[row.more - 1].size()) {
        return {};
    }
    return m_more[row.more - 1][column - Row::kInPlace];
}

// Makes the cell exist before returning it, reusing an emptied place in m_more before adding one.
// The reference may point into a vector that a later call enlarges, so it must be used before the
// next CellSlot.
ListModel::Cell& ListModel::CellSlot(Row& row, std::size_t column) {
    if (column < Row::kInPlace) {
        return row.first[column];
    }
    if (row.more == 0) {
        if (m_freeMore.empty()) {
            m_more.emplace_back();
            row.more = static_cast<std::uint32_t>(m_more.size());
        } else {
            row.more = m_freeMore.back();
            m_freeMore.pop_back();
        }
    }
    std::vector<Cell>& more = m_more[row.more - 1];
    if (column - Row::kInPlace >= more.size()) {
        more.resize(column - Row::kInPlace + 1);
    }
    return more[column - Row::kInPlace];
}

void ListModel::InsertEmptyCell(Row& row, std::size_t column) {
    // The cells from `column` on move one place on; an empty last cell needs no room.
    const std::size_t count = CellCount(row);
    // Nothing is stored at or after this column, and CellAt already reads it as empty.
    if (column >= count) {
        return;
    }
    if (const Cell last = CellAt(row, count - 1); last.length != 0) {
        CellSlot(row, count) = last;
    }
    // Runs from the end down so that no cell is overwritten before it is copied. Inserting at
    // column 1 into a, b, c first puts c in column 3, then b in column 2, and clears column 1.
    for (std::size_t i = count - 1; i > column; --i) {
        CellSlot(row, i) = CellAt(row, i - 1);
    }
    CellSlot(row, column) = Cell{};
}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size() - m_unannounced);
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        return ToQString(TextOf(CellAt(row, static_cast<std::size_t>(index.column()))));
    }
    if (role == Qt::DecorationRole && index.column() == 0 && row.image >= 0 &&
        static_cast<std::size_t>(row.image) < m_images.size()) {
        return m_images[static_cast<std::size_t>(row.image)];
    }
    return {};
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columnCount()) {
        return m_headings[static_cast<std::size_t>(section)];
    }
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

int ListModel::InsertColumn(int column, const QString& heading) {
    Announce();
    const int at = std::clamp(column, 0, columnCount());
    beginInsertColumns(QModelIndex(), at, at);
    m_headings.insert(m_headings.begin() + at, heading);
    for (Row& row : m_rows) {
        InsertEmptyCell(row, static_cast<std::size_t>(at));
    }
    endInsertColumns();
    return at;
}

QString ListModel::Heading(int column) const {
    if (column < 0 || column >= columnCount()) {
        return {};
    }
    return m_headings[static_cast<std::size_t>(column)];
}

int ListModel::SortedPosition(std::u16string_view text) const {
    // Rows usually arrive in order, so the end is tried first; otherwise a binary search.
    if (m_rows.empty() || CompareListText(TextOf(m_rows.back().first[0]), text) <= 0) {
        return static_cast<int>(m_rows.size());
    }
    // upper_bound finds the first row that sorts after the text, so a new row lands behind its
    // equals. This relies on m_rows being in CompareListText order already.
    const auto it = std::upper_bound(m_rows.begin(), m_rows.end(), text,
                                     [this](std::u16string_view value, const Row& row) {
                                         return CompareListText(value, TextOf(row.first[0])) < 0;
                                     });
    return static_cast<int>(it - m_rows.begin());
}

void ListModel::ReleaseAppends() {
    // Holds nest: only the release that brings the count to zero announces, and a release without
    // a hold does nothing.
    if (m_holds > 0 && --m_holds == 0) {
        Announce();
    }
}

void ListModel::Announce() {
    if (m_unannounced == 0) {
        return;
    }
    // The rows are in place already; views see them appear only now, as rowCount() grows.
    const int first = rowCount();
    // Qt needs the range while rowCount() still gives the old count, so the counter is cleared
    // between the begin and end calls. With 10 rows, 4 of them unannounced, the range is 6 to 9.
    beginInsertRows(QModelIndex(), first, Rows() - 1);
    m_unannounced = 0;
    endInsertRows();
}

int ListModel::InsertRow(int position, std::u16string_view text, int image, bool sorted) {
    const int at = sorted ? SortedPosition(text) : std::clamp(position, 0, Rows());
    Row row;
    row.first[0] = m_texts.Add(text);
    row.image = image;
    // Only a row placed after all those views know can be held back, because the unannounced rows
    // must stay one block at the end. It may still land between other unannounced rows.
    if (m_holds > 0 && at >= rowCount()) {
        m_rows.insert(m_rows.begin() + at, std::move(row));
        ++m_unannounced;
        return at;
    }
    // Announcing moves no row, so the position computed above stays right.
    Announce();
    beginInsertRows(QModelIndex(), at, at);
    m_rows.insert(m_rows.begin() + at, std::move(row));
    endInsertRows();
    return at;
}

bool ListModel::SetText(int row, int column, std::u16string_view text) {
    // Column 0 accepts a text even before any column has been inserted.
    if (row < 0 || row >= Rows() || column < 0 || column >= std::max(columnCount(), 1)) {
        return false;
    }
    Cell& slot = CellSlot(m_rows[static_cast<std::size_t>(row)], static_cast<std::size_t>(column));
    const std::size_t replaced = slot.length;
    slot = m_texts.Add(text);
    // The slot must hold its new handle by now, since Forget may rebuild the store from the
    // handles the rows hold.
    Forget(replaced);
    // Views learn a kept row's texts when they are told of the row.
    if (row < rowCount()) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }
    return true;
}

std::u16string_view ListModel::Text(int row, int column) const {
    if (row < 0 || row >= Rows() || column < 0) {
        return {};
    }
    return TextOf(CellAt(m_rows[static_cast<std::size_t>(row)], static_cast<std::size_t>(column)));
}

void ListModel::Forget(std::size_t units) {
    m_unusedUnits += units;
    // Rebuilding waits for more than 65,536 unused units that also exceed half the store, so its
    // cost is spread over many changes. With 70,000 unused, a store of 150,000 is left alone and
    // one of 130,000 is rebuilt.
    if (m_unusedUnits <= 64 * 1024 || 2 * m_unusedUnits <= m_texts.Units()) {
        return;
    }
    ListCellTexts kept;
    // Every handle refers to the old store, so each one is replaced by its copy's handle before
    // the stores are swapped. Emptied places in m_more belong to no row and are not visited.
    for (Row& row : m_rows) {
        for (Cell& cell : row.first) {
            cell = kept.Add(m_texts.View(cell));
        }
        if (row.more != 0) {
            for (Cell& cell : m_more[row.more - 1]) {
                cell = kept.Add(m_texts.View(cell));
            }
        }
    }
    m_texts = std::move(kept);
    m_unusedUnits = 0;
}

int ListModel::Image(int row) const {
    if (row < 0 || row >= Rows()) {
        return -1;
    }
    return m_rows[static_cast<std::size_t>(row)].image;
}

bool ListModel::RemoveRow(int row) {
    if (row < 0 || row >= Rows()) {
        return false;
    }
    Announce();
    beginRemoveRows(QModelIndex(), row, row);
    const Row& removed = m_rows[static_cast<std::size_t>(row)];
    std::size_t units = 0;
    for (std::size_t i = 0; i < CellCount(removed); ++i) {
        units += CellAt(removed, i).length;
    }
    if (removed.more != 0) {
        // The place is emptied but not erased, because other rows refer to m_more by position.
        m_more[removed.more - 1] = {};
        m_freeMore.push_back(removed.more);
    }
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    // Called after the row is gone, or a rebuild would copy the removed texts into the new store
    // and then count them as dropped.
    Forget(units);
    return true;
}

bool ListModel::SetData(int row, std::uint64_t data) {
    if (row < 0 || row >= Rows()) {
        return false;
    }
    m_rows[static_cast<std::size_t>(row)].data = data;
    return true;
}

std::uint64_t ListModel::Data(int row) const {
    return row >= 0 && row < Rows() ? m_rows[static_cast<std::size_t>(row)].data : 0;
}

void ListModel::SortRows(const std::function<bool(int, int)>& before) {
    Announce();
    std::vector<int> order(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    // Sorts indices while the rows stay put, so `before` can look up either row by its old index
    // throughout.
    std::stable_sort(order.begin(), order.end(), before);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where each old row goes, for the views' persistent indexes (selection, current row).
    std::vector<int> newRow(order.size());
    std::deque<Row> sorted;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // newRow is the inverse of order: if order is 2, 0, 1, old row 2 moves to place 0 and
        // newRow becomes 1, 2, 0.
        newRow[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
        sorted.push_back(std::move(m_rows[static_cast<std::size_t>(order[i])]));
    }
    m_rows = std::move(sorted);
    // Read after layoutAboutToBeChanged, since views may create persistent indexes in answer to
    // that signal.
    const QModelIndexList before_ = persistentIndexList();
    QModelIndexList after;
    after.reserve(before_.size());
    for (const QModelIndex& index : before_) {
        after << (index.isValid() && index.row() < static_cast<int>(newRow.size())
                      ? this->index(newRow[static_cast<std::size_t>(index.row())], index.column())
                      : QModelIndex());
    }
    changePersistentIndexList(before_, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListModel::RemoveAllRows() {
    if (m_rows.empty()) {
        return;
    }
    // Without this, a list whose rows are all unannounced would give the removal below a last row
    // of -1.
    Announce();
    // Removing the rows (not resetting the model) keeps the header's column widths.
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    m_rows.clear();
    m_more.clear();
    m_freeMore.clear();
    m_texts.Clear();
    m_unusedUnits = 0;
    endRemoveRows();
}

void ListModel::SetImages(std::vector<QPixmap> images) {
    Announce();
    m_images = std::move(images);
    if (!m_rows.empty() && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
    }
}

}  // namespace framework
