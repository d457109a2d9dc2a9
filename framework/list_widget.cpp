#include "framework/list_widget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QUrl>

#include "framework/accelerator_resource.h"
#include "framework/geometry_qt.h"
#include "framework/list_accessible.h"
#include "framework/list_ctrl.h"

namespace framework {
namespace {

// A press held this long opens the tap-and-hold menu, as on a stylus device.
constexpr int kDefaultHoldMilliseconds = 700;

// Gives access to the delegate's own layout of a cell.
class CellDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void Prepare(QStyleOptionViewItem* option, const QModelIndex& index) const {
        initStyleOption(option, index);
    }
};

}  // namespace

ListWidget::ListWidget(QWidget* parent) : QTreeView(parent) {
    InstallAccessibility();
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setIconSize(QSize(16, 16));
    setItemDelegate(new CellDelegate(this));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_events != nullptr) {
            m_events->OnListColumnClick(column);
        }
    });
    // A column the user widens or narrows takes its width from the fill column. The fill
    // column's own edge, dragged by hand, moves the column after it instead, as it follows the
    // pointer: the fill column still takes what the others leave.
    header()->viewport()->installEventFilter(this);
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int column, int oldSize, int newSize) {
                if (column == m_fillColumn && !m_fitting && m_headerPressed) {
                    GiveToNextColumn(oldSize - std::max(newSize, m_fillMinimum));
                }
                if (column != m_fillColumn || !m_fitting) {
                    FitFillColumn();
                }
            });
    // Rows go out as files, never in: nothing is dropped onto the list's rows.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(kDefaultHoldMilliseconds);
    connect(&m_holdTimer, &QTimer::timeout, this, [this] { OnHoldTimeout(); });
}

QStyleOptionViewItem ListWidget::CellOption(int row) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    if (model() == nullptr || model()->columnCount() == 0) {
        return option;
    }
    const QModelIndex index = model()->index(row, 0);
    option.rect = visualRect(index);
    static_cast<const CellDelegate*>(itemDelegate())->Prepare(&option, index);
    return option;
}

QRect ListWidget::RowRect(int row) const {
    if (model() == nullptr || row < 0 || row >= model()->rowCount() ||
        model()->columnCount() == 0) {
        return {};
    }
    const int last = model()->columnCount() - 1;
    QRect rect = visualRect(model()->index(row, 0)).united(visualRect(model()->index(row, last)));
    return rect.translated(viewport()->pos());
}

QRect ListWidget::IconRect(int row) const {
    if (RowRect(row).isEmpty()) {
        return {};
    }
    const QStyleOptionViewItem option = CellOption(row);
    if (!option.features.testFlag(QStyleOptionViewItem::HasDecoration)) {
        return {};
    }
    const QRect rect = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    return rect.translated(viewport()->pos());
}

QRect ListWidget::LabelRect(int row) const {
    if (RowRect(row).isEmpty()) {
        return {};
    }
    const QStyleOptionViewItem option = CellOption(row);
    const QRect area = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    // The label is the text itself, not the rest of the cell: its width plus the style's margins.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this) + 1;
    const int width = option.fontMetrics.horizontalAdvance(option.text) + 2 * margin;
    QRect label = area;
    label.setWidth(std::min(area.width(), width));
    return label.translated(viewport()->pos());
}

int ListWidget::RowAtHeight(QPoint point) const {
    if (model() == nullptr || model()->columnCount() == 0) {
        return -1;
    }
    const QPoint inViewport = point - viewport()->pos();
    if (!viewport()->rect().contains(inViewport)) {
        return -1;
    }
    const int x = header()->sectionViewportPosition(0);
    const QModelIndex index = indexAt(QPoint(std::max(x, 0), inViewport.y()));
    return index.isValid() ? index.row() : -1;
}

void ListWidget::DeliverCharacter(unsigned character, QKeyEvent* event) {
    QPointer<ListWidget> self(this);
    const bool defaultHandling = m_events == nullptr || m_events->OnListChar(character);
    if (self && defaultHandling) {
        QTreeView::keyPressEvent(event);
    }
}

void ListWidget::DeliverTapAndHold(QPoint screen) {
    if (m_events != nullptr) {
        m_events->OnListTapAndHold(FromQPoint(screen));
    }
}

void ListWidget::DeliverRightClick(QPoint screen) {
    if (m_events != nullptr) {
        m_events->OnListRightClick(FromQPoint(screen));
    }
}

void ListWidget::DeliverContextKey() {
    if (m_events == nullptr) {
        return;
    }
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    QPoint local = viewport()->pos();
    if (row >= 0) {
        scrollTo(current);
        local = QPoint(LabelRect(row).left(), RowRect(row).bottom() + 1);
    }
    m_events->OnListContextKey(row, FromQPoint(mapToGlobal(local)));
}

void ListWidget::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 is the desktop's other context-menu key; the Menu key itself arrives as a
    // keyboard context-menu event.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        event->accept();
        DeliverContextKey();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::AltModifier) != 0) {
        // Alt+Enter types no character: it is a key of its own.
        event->accept();
        if (m_events != nullptr) {
            m_events->OnListSysKey(VK_RETURN);
        }
        return;
    }
    unsigned character = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        character = 13;
    } else if (!event->text().isEmpty()) {
        character = event->text().at(0).unicode();
    }
    if (character == 0) {
        // Keys that type nothing (arrows, paging) only get the default handling.
        QTreeView::keyPressEvent(event);
        return;
    }
    DeliverCharacter(character, event);
}

void ListWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QPointer<ListWidget> self(this);
    QTreeView::mouseDoubleClickEvent(event);
    if (self && m_events != nullptr && event->button() == Qt::LeftButton) {
        m_events->OnListDoubleTap();
    }
}

void ListWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // A right click leaves the selection to the menu's handler, so the press selects
        // nothing. The context-menu event follows.
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_selectionBeforePress =
            selectionModel() ? selectionModel()->selection() : QItemSelection();
        m_currentBeforePress = currentIndex();
        m_pressScreen = event->globalPosition().toPoint();
        m_pressLocal = event->position().toPoint();
        m_holdFired = false;
        m_holdTimer.start();
    }
    QTreeView::mousePressEvent(event);
}

void ListWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_holdTimer.isActive() && (event->position().toPoint() - m_pressLocal).manhattanLength() >
                                      QApplication::startDragDistance()) {
        m_holdTimer.stop();
    }
    if (!m_holdFired) {
        QTreeView::mouseMoveEvent(event);
    }
}

std::unique_ptr<QMimeData> ListWidget::DragData() {
    if (m_events == nullptr) {
        return nullptr;
    }
    QList<QUrl> urls;
    for (const std::string& url : m_events->OnListBeginDrag()) {
        urls << QUrl::fromEncoded(QByteArray::fromStdString(url));
    }
    if (urls.isEmpty()) {
        return nullptr;
    }
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

void ListWidget::startDrag(Qt::DropActions /*supportedActions*/) {
    m_holdTimer.stop();
    std::unique_ptr<QMimeData> data = DragData();
    if (!data) {
        return;
    }
    QDrag drag(this);
    drag.setMimeData(data.release());
    drag.exec(Qt::CopyAction, Qt::CopyAction);
}

void ListWidget::mouseReleaseEvent(QMouseEvent* event) {
    m_holdTimer.stop();
    if (m_holdFired) {
        // The held press was a gesture, not a tap: its release does nothing more.
        m_holdFired = false;
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void ListWidget::OnHoldTimeout() {
    m_holdFired = true;
    // The press selected its row as a tap would; a hold is not a tap, so the selection goes back
    // to what it was and the menu's handler decides.
    if (selectionModel() != nullptr) {
        selectionModel()->select(m_selectionBeforePress, QItemSelectionModel::ClearAndSelect);
        selectionModel()->setCurrentIndex(m_currentBeforePress, QItemSelectionModel::NoUpdate);
    }
    DeliverTapAndHold(m_pressScreen);
}

void ListWidget::SetFillColumn(int column) {
    m_fillColumn = column;
    FitFillColumn();
}

void ListWidget::SetFillMinimum(int minimum) {
    m_fillMinimum = std::max(minimum, 0);
    FitFillColumn();
}

void ListWidget::FitFillColumn() {
    if (m_fitting || m_fillColumn < 0 || model() == nullptr ||
        m_fillColumn >= model()->columnCount()) {
        return;
    }
    int others = 0;
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (column != m_fillColumn && !header()->isSectionHidden(column)) {
            others += header()->sectionSize(column);
        }
    }
    m_fitting = true;
    setColumnWidth(m_fillColumn, std::max(m_fillMinimum, viewport()->width() - others));
    m_fitting = false;
}

void ListWidget::GiveToNextColumn(int width) {
    if (model() == nullptr) {
        return;
    }
    for (int visual = header()->visualIndex(m_fillColumn) + 1; visual < header()->count();
         ++visual) {
        const int column = header()->logicalIndex(visual);
        if (header()->isSectionHidden(column)) {
            continue;
        }
        const int wanted = header()->sectionSize(column) + width;
        m_fitting = true;
        setColumnWidth(column, std::max(wanted, header()->minimumSectionSize()));
        m_fitting = false;
        return;
    }
}

bool ListWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header()->viewport()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                m_headerPressed = true;
                break;
            case QEvent::MouseButtonRelease:
                m_headerPressed = false;
                break;
            default:
                break;
        }
    }
    return QTreeView::eventFilter(watched, event);
}

void ListWidget::updateGeometries() {
    QTreeView::updateGeometries();
    FitFillColumn();
}

void ListWidget::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // Where the pointer happens to be says nothing about the row the keyboard is on.
        DeliverContextKey();
        return;
    }
    // A mouse's request: the desktop's rule for the selection, not the stylus's.
    DeliverRightClick(event->globalPos());
}

}  // namespace framework
