#include "app/image_list_box.h"

#include "base/guarded_handler.h"
#include "app/main_window.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QStyledItemDelegate>

namespace {
// A private format, so that no other program takes a dragged entry for text.
const QString EntryMimeType = QStringLiteral("application/x-quillmark-library-entry");

class TFixedHeightDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return { QStyledItemDelegate::sizeHint(option, index).width(), 15 };
    }
};
} // namespace

TImageListBox::TImageListBox(TForm1 *owner, QWidget *parent)
    : QListWidget(parent)
    , FOwner(owner)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // The drop target is the entry under the pointer, not a gap between entries.
    setDropIndicatorShown(false);
    setUniformItemSizes(true);
    setItemDelegate(new TFixedHeightDelegate(this));
}

void TImageListBox::startDrag(Qt::DropActions)
{
    FOwner->lstImageFilesStartDrag();
    auto *data = new QMimeData;
    data->setData(EntryMimeType, currentItem() ? currentItem()->text().toUtf8() : QByteArray());
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // The drop handler reorders the list itself; the result of the drag is not needed.
    drag->exec(Qt::MoveAction);
}

void TImageListBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (FOwner->lstImageFilesDragOver(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TImageListBox::dragMoveEvent(QDragMoveEvent *event)
{
    // The base class scrolls the list near its edges; acceptance is ours.
    QListWidget::dragMoveEvent(event);
    if (FOwner->lstImageFilesDragOver(event->source())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TImageListBox::dropEvent(QDropEvent *event)
{
    // The view leaves its drag state before the entries move.
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const QPoint p = event->position().toPoint();
    RunGuarded([&] { FOwner->lstImageFilesDragDrop(event->source(), p.x(), p.y()); });
}

void TImageListBox::keyPressEvent(QKeyEvent *event)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // The preview follows the current entry also when the keys move it.
    if (currentRow() != before)
        RunGuarded([this] { FOwner->lstImageFilesClick(); });
}
