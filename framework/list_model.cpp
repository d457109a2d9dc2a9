#include "framework/list_model.h"

#include <algorithm>

#include "framework/list_order.h"

namespace framework {
namespace {

std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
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
        const auto column = static_cast<std::size_t>(index.column());
        return column < row.cells.size() ? row.cells[column] : QString();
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
    const int at = std::clamp(column, 0, columnCount());
    beginInsertColumns(QModelIndex(), at, at);
    m_headings.insert(m_headings.begin() + at, heading);
    for (Row& row : m_rows) {
        if (static_cast<std::size_t>(at) < row.cells.size()) {
            row.cells.insert(row.cells.begin() + at, QString());
        }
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

int ListModel::SortedPosition(const QString& text) const {
    // Rows usually arrive in order, so the end is tried first; otherwise a binary search.
    if (m_rows.empty() || CompareListText(View(m_rows.back().cells[0]), View(text)) <= 0) {
        return static_cast<int>(m_rows.size());
    }
    const auto it = std::upper_bound(
        m_rows.begin(), m_rows.end(), text, [](const QString& value, const Row& row) {
            return CompareListText(View(value), View(row.cells[0])) < 0;
        });
    return static_cast<int>(it - m_rows.begin());
}

int ListModel::InsertRow(int position, const QString& text, int image, bool sorted) {
    const int at = sorted ? SortedPosition(text) : std::clamp(position, 0, rowCount());
    beginInsertRows(QModelIndex(), at, at);
    Row row;
    row.cells.push_back(text);
    row.image = image;
    m_rows.insert(m_rows.begin() + at, std::move(row));
    endInsertRows();
    return at;
}

bool ListModel::SetText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= std::max(columnCount(), 1)) {
        return false;
    }
    std::vector<QString>& cells = m_rows[static_cast<std::size_t>(row)].cells;
    if (cells.size() <= static_cast<std::size_t>(column)) {
        cells.resize(static_cast<std::size_t>(column) + 1);
    }
    cells[static_cast<std::size_t>(column)] = text;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
    return true;
}

QString ListModel::Text(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0) {
        return {};
    }
    const std::vector<QString>& cells = m_rows[static_cast<std::size_t>(row)].cells;
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                           : QString();
}

int ListModel::Image(int row) const {
    if (row < 0 || row >= rowCount()) {
        return -1;
    }
    return m_rows[static_cast<std::size_t>(row)].image;
}

bool ListModel::RemoveRow(int row) {
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    return true;
}

void ListModel::RemoveAllRows() {
    if (m_rows.empty()) {
        return;
    }
    // Removing the rows (not resetting the model) keeps the header's column widths.
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    m_rows.clear();
    endRemoveRows();
}

void ListModel::SetImages(std::vector<QPixmap> images) {
    m_images = std::move(images);
    if (!m_rows.empty() && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
    }
}

}  // namespace framework
