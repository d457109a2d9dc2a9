#pragma once

// The rows and columns of a list control as a Qt table model. Row texts are kept per cell; the
// images are the list's own copy of its image list.

#include <QAbstractTableModel>
#include <QPixmap>
#include <QString>
#include <vector>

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

    // Inserts a row: at `position` (clamped), or where the sort order puts it when `sorted`,
    // after rows that compare equal. Returns the row's index.
    int InsertRow(int position, const QString& text, int image, bool sorted);
    bool SetText(int row, int column, const QString& text);
    QString Text(int row, int column) const;
    int Image(int row) const;
    bool RemoveRow(int row);
    void RemoveAllRows();

    void SetImages(std::vector<QPixmap> images);

  private:
    struct Row {
        std::vector<QString> cells;  // may be shorter than the column count
        int image = -1;
    };
    int SortedPosition(const QString& text) const;

    std::vector<QString> m_headings;
    std::vector<Row> m_rows;
    std::vector<QPixmap> m_images;
};

}  // namespace framework
