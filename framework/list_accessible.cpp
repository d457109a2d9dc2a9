/*
 * Presents a tree view's model and selection to Qt's accessibility layer as a table of rows, cells
 * and headings, and picks interfaces for a few other widgets. Qt hands a widget to Factory, which
 * makes the table; the table makes its parts when they are asked for and remembers them by id. A
 * part holds only its table and its numbers, and reads text, place and selection from the view at
 * each call. The parts are dropped together when the model changes or the table goes.
 */
#include "framework/list_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

#include <algorithm>
#include <map>
#include <utility>

#include "framework/list_widget.h"
#include "framework/text_view.h"
#include "framework/text_view_accessible.h"

namespace framework {
namespace {

// Dynamic property names: the Mark functions set them and Factory reads them, so both sides must
// go through these constants.
constexpr const char* kDecorative = "dunmereDecorative";
constexpr const char* kNamedByLabel = "dunmereNamedByLabel";

class ListAccessible;

// One row of the list: its name is its first cell's text, its children its cells.
class RowAccessible final : public QAccessibleInterface {
  public:
    RowAccessible(ListAccessible* table, int row) : m_table(table), m_row(row) {}
    bool isValid() const override;
    // No QObject stands behind a row, so Qt cannot find it through an object or drop it along with
    // one; the table registers and deletes it by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Row; }
    QAccessible::State state() const override;
    int Row() const { return m_row; }

  private:
    // Not owned. The table deletes its parts in its destructor, so none is left pointing at a
    // table that is gone.
    ListAccessible* m_table;
    // A position, not an identity: it names another row once rows above it are inserted or
    // removed.
    int m_row;
};

// A part of the table with no children of its own and no object behind it, read only.
class LeafAccessible : public QAccessibleInterface {
  public:
    explicit LeafAccessible(ListAccessible* table) : m_table(table) {}
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

  protected:
    ListAccessible* m_table;
};

// One cell: its text, its place in the table and its column's heading.
class CellAccessible final : public LeafAccessible, public QAccessibleTableCellInterface {
  public:
    CellAccessible(ListAccessible* table, int row, int column)
        : LeafAccessible(table), m_row(row), m_column(column) {}
    bool isValid() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    // With two base classes, the table cell part sits at an address of its own. The cast yields
    // that address before it becomes a void pointer; returning plain `this` would have callers use
    // the wrong base.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

  private:
    int m_row;
    int m_column;
};

// A column's heading, the header of its cells.
class HeaderAccessible final : public LeafAccessible {
  public:
    HeaderAccessible(ListAccessible* table, int column) : LeafAccessible(table), m_column(column) {}
    bool isValid() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override { return {}; }

  private:
    int m_column;
};

// The interface made for `key` before, while Qt still holds it; else a new one from `make`,
// registered with Qt and remembered in `map`.
template <typename Interface, typename Map, typename Key, typename Make>
Interface* Cached(Map& map, const Key& key, Make make) {
    // The map holds ids and not pointers: when Qt has dropped an interface, its id looks up to
    // null, where a kept pointer would dangle.
    const auto it = map.find(key);
    if (it != map.end()) {
        if (auto* known = static_cast<Interface*>(QAccessible::accessibleInterface(it->second))) {
            return known;
        }
    }
    Interface* made = make();
    // Assigned rather than inserted: the key may still carry the id of a dropped interface, which
    // an insert would leave in place.
    map[key] = QAccessible::registerAccessibleInterface(made);
    return made;
}

// The table itself, and the one place its parts get their data from. Selection goes by whole rows,
// so the calls about selected columns answer with nothing or false.
class ListAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit ListAccessible(QTreeView* view) : QAccessibleWidget(view, QAccessible::Table) {}
    ~ListAccessible() override { Forget(); }

    // Null once the view is destroyed. The unchecked cast holds because the constructor takes
    // nothing but a QTreeView.
    QTreeView* View() const { return static_cast<QTreeView*>(widget()); }
    QAbstractItemModel* Model() const { return View() != nullptr ? View()->model() : nullptr; }
    QModelIndex Index(int row, int column) const {
        QAbstractItemModel* model = Model();
        return model != nullptr ? model->index(row, column) : QModelIndex();
    }
    // The view gives rectangles relative to its viewport, while screen readers want screen
    // coordinates: with the viewport at (100, 50), a rectangle at (0, 20) moves to (100, 70) and
    // keeps its size. Needs a live view.
    QRect GlobalRect(QRect inViewport) const {
        return QRect(View()->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }

    // The const_cast is there because Qt's queries are const, while a part returns its table as a
    // non-const parent. The row is not checked here; child() does that before it calls.
    RowAccessible* RowAt(int row) const {
        return Cached<RowAccessible>(
            m_rows, row, [&] { return new RowAccessible(const_cast<ListAccessible*>(this), row); });
    }
    CellAccessible* CellAt(int row, int column) const {
        return Cached<CellAccessible>(m_cells, std::pair{row, column}, [&] {
            return new CellAccessible(const_cast<ListAccessible*>(this), row, column);
        });
    }
    HeaderAccessible* HeaderAt(int column) const {
        return Cached<HeaderAccessible>(m_headers, column, [&] {
            return new HeaderAccessible(const_cast<ListAccessible*>(this), column);
        });
    }

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }
    // Rows are the only children. Headings are reached through a cell's columnHeaderCells.
    int childCount() const override { return rowCount(); }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < rowCount() ? RowAt(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* row = dynamic_cast<const RowAccessible*>(child);
        return row != nullptr && row->isValid() ? row->Row() : -1;
    }
    // Finds the row alone; for the cell under the point, the caller goes on to ask the row's own
    // childAt.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = View()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = View()->indexAt(local);
        return index.isValid() ? RowAt(index.row()) : nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Null outside the table; RowAccessible::child passes its index on unchecked and relies on
    // this test.
    QAccessibleInterface* cellAt(int row, int column) const override {
        return row >= 0 && row < rowCount() && column >= 0 && column < columnCount()
                   ? CellAt(row, column)
                   : nullptr;
    }
    // Whole rows are selected, so 2 selected rows of 3 columns make 6 cells.
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (const int row : selectedRows()) {
            for (int column = 0; column < columnCount(); ++column) {
                cells << CellAt(row, column);
            }
        }
        return cells;
    }
    QString columnDescription(int column) const override {
        QAbstractItemModel* model = Model();
        return model != nullptr ? model->headerData(column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int row) const override { return Index(row, 0).data().toString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int columnCount() const override { return Model() != nullptr ? Model()->columnCount() : 0; }
    int rowCount() const override { return Model() != nullptr ? Model()->rowCount() : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        QList<int> rows;
        if (View() != nullptr && View()->selectionModel() != nullptr) {
            for (const QModelIndex& index : View()->selectionModel()->selectedRows()) {
                rows << index.row();
            }
        }
        // The selection model promises no order, so the rows are sorted: 7, 2, 4 come out as 2, 4,
        // 7.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override {
        return View() != nullptr && View()->selectionModel() != nullptr &&
               View()->selectionModel()->isRowSelected(row, QModelIndex());
    }
    bool selectRow(int row) override { return ChangeRow(row, QItemSelectionModel::Select); }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override { return ChangeRow(row, QItemSelectionModel::Deselect); }
    bool unselectColumn(int) override { return false; }
    // Rows came or went: the interfaces made for the old ones are let go.
    void modelChange(QAccessibleTableModelChangeEvent*) override { Forget(); }

  private:
    bool ChangeRow(int row, QItemSelectionModel::SelectionFlag how) {
        // The order of the tests matters: rowCount() is 0 without a view or a model, so the range
        // test has already failed before View() is dereferenced.
        if (row < 0 || row >= rowCount() || View()->selectionModel() == nullptr) {
            return false;
        }
        View()->selectionModel()->select(Index(row, 0), how | QItemSelectionModel::Rows);
        return true;
    }
    template <typename Map>
    static void ForgetAll(Map& map) {
        for (const auto& [key, id] : map) {
            QAccessible::deleteAccessibleInterface(id);
        }
        map.clear();
    }
    void Forget() {
        ForgetAll(m_rows);
        ForgetAll(m_cells);
        ForgetAll(m_headers);
    }

    // Ids of the parts made so far: by row, by row and column, and by column. Mutable, since const
    // queries fill them.
    mutable std::map<int, QAccessible::Id> m_rows;
    mutable std::map<std::pair<int, int>, QAccessible::Id> m_cells;
    mutable std::map<int, QAccessible::Id> m_headers;
};

// A row that a reader still holds turns invalid once the list has become shorter: row 5 needs at
// least 6 rows.
bool RowAccessible::isValid() const {
    return m_table->View() != nullptr && m_row < m_table->rowCount();
}
QWindow* RowAccessible::window() const {
    return m_table->window();
}
QAccessibleInterface* RowAccessible::childAt(int x, int y) const {
    for (int column = 0; column < childCount(); ++column) {
        QAccessibleInterface* cell = child(column);
        if (cell->rect().contains(x, y)) {
            return cell;
        }
    }
    return nullptr;
}
QAccessibleInterface* RowAccessible::parent() const {
    return m_table;
}
QAccessibleInterface* RowAccessible::child(int index) const {
    return m_table->cellAt(m_row, index);
}
int RowAccessible::childCount() const {
    return m_table->columnCount();
}
int RowAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const CellAccessible*>(child);
    return cell != nullptr && cell->rowIndex() == m_row ? cell->columnIndex() : -1;
}
QString RowAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? m_table->rowDescription(m_row) : QString();
}
QRect RowAccessible::rect() const {
    QTreeView* view = m_table->View();
    // The first and the last cell are joined: spans of 0 to 100 and 180 to 240 give 0 to 240, the
    // columns between them included. Without columns `last` is -1 and the rectangle is empty.
    const int last = m_table->columnCount() - 1;
    if (view == nullptr || last < 0) {
        return {};
    }
    return m_table->GlobalRect(view->visualRect(m_table->Index(m_row, 0))
                                   .united(view->visualRect(m_table->Index(m_row, last))));
}
QAccessible::State RowAccessible::state() const {
    QAccessible::State state;
    state.selectable = true;
    state.focusable = true;
    state.selected = m_table->isRowSelected(m_row);
    QTreeView* view = m_table->View();
    // With no current item the index's row is -1, which matches no row here. A view without the
    // keyboard focus reports no row as focused, even if it has a current one.
    state.focused = view != nullptr && view->hasFocus() && view->currentIndex().row() == m_row;
    return state;
}

bool CellAccessible::isValid() const {
    return m_table->View() != nullptr && m_row < m_table->rowCount() &&
           m_column < m_table->columnCount();
}
QWindow* LeafAccessible::window() const {
    return m_table->window();
}
QAccessibleInterface* CellAccessible::parent() const {
    return m_table->RowAt(m_row);
}
QString CellAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? m_table->Index(m_row, m_column).data().toString() : QString();
}
QRect CellAccessible::rect() const {
    QTreeView* view = m_table->View();
    return view != nullptr ? m_table->GlobalRect(view->visualRect(m_table->Index(m_row, m_column)))
                           : QRect();
}
QAccessible::State CellAccessible::state() const {
    QAccessible::State state;
    state.selectable = true;
    state.selected = isSelected();
    return state;
}
bool CellAccessible::isSelected() const {
    return m_table->isRowSelected(m_row);
}
QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const {
    return {m_table->HeaderAt(m_column)};
}
QAccessibleInterface* CellAccessible::table() const {
    return m_table;
}

bool HeaderAccessible::isValid() const {
    return m_table->View() != nullptr && m_column < m_table->columnCount();
}
QAccessibleInterface* HeaderAccessible::parent() const {
    return m_table;
}
QString HeaderAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? m_table->columnDescription(m_column) : QString();
}
QRect HeaderAccessible::rect() const {
    QTreeView* view = m_table->View();
    if (view == nullptr) {
        return {};
    }
    QHeaderView* header = view->header();
    // The position in the header's viewport follows horizontal scrolling, so the rectangle stays
    // on the heading as it is seen. The header is a widget apart from the list's viewport, hence
    // its own mapping.
    const QPoint topLeft =
        header->mapToGlobal(QPoint(header->sectionViewportPosition(m_column), 0));
    return QRect(topLeft, QSize(header->sectionSize(m_column), header->height()));
}

// A drop-down list named after its label rather than after the item it shows (Qt names it by
// its item on Linux, where the label is meant to come through a relation that not every reader
// follows); the item is its value.
class ComboAccessible final : public QAccessibleWidget {
  public:
    explicit ComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override {
        auto* combo = static_cast<QComboBox*>(widget());
        if (t == QAccessible::Value) {
            return combo->currentText();
        }
        // An empty accessible name falls through to Qt's own naming.
        if (t == QAccessible::Name && !combo->accessibleName().isEmpty()) {
            return combo->accessibleName();
        }
        return QAccessibleWidget::text(t);
    }
};

// Qt calls this with an object's class name and then with those of its base classes, until an
// interface comes back; null passes the object on. That is why the keys name Qt's base classes
// while dynamic_cast tests for the framework's own type.
QAccessibleInterface* Factory(const QString& key, QObject* object) {
    if (key == QLatin1String("QAbstractScrollArea")) {
        if (auto* text = dynamic_cast<TextView*>(object)) {
            return NewTextViewAccessible(text);
        }
    }
    if (key == QLatin1String("QTreeView")) {
        if (auto* list = dynamic_cast<ListWidget*>(object)) {
            return new ListAccessible(list);
        }
    }
    if (key == QLatin1String("QComboBox") && object->property(kNamedByLabel).toBool()) {
        return new ComboAccessible(static_cast<QComboBox*>(object));
    }
    // No key is tested, so a marked widget is caught at the first class name tried, before Qt
    // turns to the interface it would give that class.
    if (object != nullptr && object->isWidgetType() && object->property(kDecorative).toBool()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Separator);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    // The static's initialiser runs on the first call alone, even when several threads call.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
}

// Factory reads the mark when Qt asks for the widget's interface, and Qt keeps the interface it
// gets, so the mark must be set before that. Null is ignored.
void MarkDecorative(QWidget* widget) {
    if (widget != nullptr) {
        widget->setProperty(kDecorative, true);
    }
}

// Factory looks for this mark on a QComboBox only. The label's text must also be set as the
// widget's accessible name, or Qt's own naming is used.
void MarkNamedByLabel(QWidget* widget) {
    if (widget != nullptr) {
        widget->setProperty(kNamedByLabel, true);
    }
}

}  // namespace framework
