#include "app/image_list_box.h"

#include "base/guarded_handler.h"
#include "app/main_window.h"

#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QUrl>

namespace {
// A private format, so that no other program takes a dragged entry for text.
const QString EntryMimeType = QStringLiteral("application/x-quillmark-library-entry");
// A file listed as a JPEG may be anything; past this it goes by its name alone.
constexpr qint64 MaxDraggedPictureBytes = 64 * 1024 * 1024;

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

TImageListBox::TImageListBox(TMainWindow *owner, QWidget *parent)
    : QListWidget(parent)
    , FOwner(owner)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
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
    // Other programs get the capture itself: its file, and its picture for those that take no files.
    const QString file = FOwner->DraggedImageFile();
    if (!file.isEmpty()) {
        data->setUrls({ QUrl::fromLocalFile(file) });
        QFile jpeg(file);
        if (jpeg.size() <= MaxDraggedPictureBytes && jpeg.open(QIODevice::ReadOnly))
            data->setData(QStringLiteral("image/jpeg"), jpeg.readAll());
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // A copy only: offered a move, a file manager would take the capture out of the save folder.
    // The drop handler reorders the list itself; the result of the drag is not needed.
    drag->exec(Qt::CopyAction);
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
        event->setDropAction(Qt::CopyAction);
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
    event->setDropAction(Qt::CopyAction);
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
