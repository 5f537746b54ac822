#pragma once

#include <QListWidget>

class TMainWindow;

// The library's list: bare file names, a multiple selection and a current entry of its
// own. Drags start by themselves: inside the list they reorder it, and other programs
// receive the capture's JPEG. The drag events, like the keys that move the current
// entry, go to the window.
class TImageListBox : public QListWidget
{
public:
    TImageListBox(TMainWindow *owner, QWidget *parent);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TMainWindow *FOwner;
};
