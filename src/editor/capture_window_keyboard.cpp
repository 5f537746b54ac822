// The capture window's keys: it sees every key before its controls, and a key it does not
// consume goes on to the focused control.
#include "editor/capture_window.h"

#include "base/guarded_handler.h"
#include "editor/color_panel.h"
#include "editor/inline_text_box.h"
#include "editor/paint_box.h"
#include "editor/tool_captions.h"
#include "model/object_edits.h"
#include "settings/app_settings.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

void TfrmCapture::InstallKeyPreview()
{
    qApp->installEventFilter(this);
    // A dialog's Enter would click the focused or first button; Enter has its own meaning here.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
}

bool TfrmCapture::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease)
        FPreviewedKey = nullptr;
    if (event->type() != QEvent::KeyPress || !isVisible())
        return QDialog::eventFilter(watched, event);
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != this)
        return QDialog::eventFilter(watched, event);
    // A key no control takes travels up the parents, each seen here again: the window acts
    // on it once, at the control it was sent to.
    if (event == FPreviewedKey && FPreviewedReceiver && w != FPreviewedReceiver && w->isAncestorOf(FPreviewedReceiver))
        return QDialog::eventFilter(watched, event);
    FPreviewedKey = event;
    FPreviewedReceiver = w;

    auto *key = static_cast<QKeyEvent *>(event);
    int k = key->key();
    RunGuarded([&] {
        if (!FormKeyDown(k, key->modifiers()) && w == cmbFont)
            cmbFontKeyDown(k, key->modifiers());
    });
    if (k == 0) {
        FPreviewedKey = nullptr;
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmCapture::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    const bool typing = FTextBox.Edit && FTextBox.Edit->isVisible();
    // Ctrl+C copies the picture, the text being typed committed first; only a selection in that
    // text is copied as text instead.
    if (FEditMode && ctrl && Key == Qt::Key_C && !(typing && FTextBox.Edit->hasSelectedText())) {
        Key = 0;
        btnCopyClick();
        return true;
    }
    // Every other key belongs to the text being typed.
    if (typing)
        return false;

    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (FEditMode && FTools.Tool == TTool::Crop && FCrop.Chosen) {
            Key = 0;
            ApplyCrop();
            return true;
        }
        if (FRegion.Selected && !FEditMode)
            ConfirmSelection();
        return false;
    }
    if (FEditMode && ctrl && Key == Qt::Key_M) {
        Key = 0;
        ToggleToolbar();
        return true;
    }
    if (Key == Qt::Key_Escape) {
        Key = 0;
        close();
        return true;
    }
    if (!FEditMode)
        return false;
    if (ToolKey(Key, Shift))
        return true;
    return CommandKey(Key, Shift);
}

bool TfrmCapture::ToolKey(int &Key, Qt::KeyboardModifiers Shift)
{
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    // Only the digits of the main row; Qt marks the keypad's.
    const bool keypad = Shift.testFlag(Qt::KeypadModifier);
    const bool noModifier = !(Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const auto consume = [&](void (TfrmCapture::*handler)()) {
        Key = 0;
        (this->*handler)();
        return true;
    };

    switch (Key) {
    case Qt::Key_1:
        if (keypad)
            break;
        FinishDrag();
        MosaicToolOff();
        FTools.Tool = FTools.Tool == TTool::Text ? TTool::Pen : TTool::Text;
        MarkActiveTool(*this, FTools.Tool == TTool::Text ? btnText : btnPen);
        FTools.Highlighter = false;
        UpdateTextControls();
        break;
    case Qt::Key_3:
    case Qt::Key_5:
    case Qt::Key_8:
        if (!keypad)
            WidthKey(Key == Qt::Key_3 ? 3 : Key == Qt::Key_5 ? 5 : 8);
        break;
    case Qt::Key_A:
        btnArrowClick();
        break;
    case Qt::Key_B:
        pnlColorClick(pnlColorBlue);
        break;
    case Qt::Key_C:
        if (!ctrl)
            return consume(&TfrmCapture::btnCropClick);
        break;
    case Qt::Key_D:
        if (!ctrl)
            return consume(&TfrmCapture::btnEraserClick);
        break;
    case Qt::Key_E:
        btnEllipseClick();
        break;
    case Qt::Key_F:
        if (noModifier)
            return consume(&TfrmCapture::btnCalloutClick);
        break;
    case Qt::Key_G:
        pnlColorClick(pnlColorGreen);
        break;
    case Qt::Key_H:
        FinishDrag();
        MosaicToolOff();
        // The pen is marked, so the pen is the tool: no area or eraser tool stays on unmarked.
        FTools.Tool = TTool::Pen;
        FEraser.Dragging = false;
        FDrag.StopCreating<TDrawShape, TBlurArea>();
        MarkActiveTool(*this, btnPen);
        btnHighlighterClick();
        break;
    case Qt::Key_I:
        if (!ctrl)
            return consume(&TfrmCapture::btnLineClick);
        break;
    case Qt::Key_K:
        pnlColorClick(pnlColorBlack);
        break;
    case Qt::Key_L:
        if (!ctrl)
            return consume(&TfrmCapture::btnBlurClick);
        break;
    case Qt::Key_M:
        if (!ctrl)
            return consume(&TfrmCapture::btnMosaicClick);
        break;
    case Qt::Key_N:
        if (noModifier)
            return consume(&TfrmCapture::btnStepClick);
        break;
    case Qt::Key_O:
        if (!ctrl)
            return consume(&TfrmCapture::btnReadTextClick);
        break;
    case Qt::Key_P:
        btnPenClick();
        break;
    case Qt::Key_Q:
        btnRectangleClick();
        break;
    case Qt::Key_R:
        pnlColorClick(pnlColorRed);
        break;
    case Qt::Key_T:
        // Shift+T would be the hidden triangle tool's key: it does nothing.
        if (noModifier)
            return consume(&TfrmCapture::btnTextClick);
        break;
    case Qt::Key_X:
        if (!ctrl)
            return consume(&TfrmCapture::btnRedactClick);
        break;
    case Qt::Key_Y:
        if (!ctrl) {
            pnlColorClick(pnlColorYellow);
            // Yellow keeps the chosen width even for the highlighter.
            FTools.PenWidth = FTools.NormalPenWidth;
            SetPen(FTools.NormalPenColor, FTools.PenWidth, FTools.PenStyle);
        }
        break;
    default:
        break;
    }
    return false;
}

bool TfrmCapture::CommandKey(int &Key, Qt::KeyboardModifiers Shift)
{
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    if (ctrl && Key == Qt::Key_S) {
        Key = 0;
        btnSaveClick();
        return true;
    }
    if (ctrl && Key == Qt::Key_Z) {
        Key = 0;
        UndoLastAction();
        return true;
    }
    if (ctrl && Key == Qt::Key_Y) {
        Key = 0;
        RedoLastAction();
        return true;
    }
    if (Key == Qt::Key_Delete && DeleteSelectedObject()) {
        Key = 0;
        return true;
    }
    return false;
}

void TfrmCapture::LeaveTool(TTool ATool)
{
    if (FTools.Tool == ATool)
        FTools.Tool = TTool::Pen;
}

void TfrmCapture::MosaicToolOff()
{
    LeaveTool(TTool::Mosaic);
    FDrag.StopCreating<TMosaicArea>();
    ShowPlainCaption(btnMosaic);
}

void TfrmCapture::WidthKey(int AWidth)
{
    FTools.NormalPenWidth = FTools.PenWidth = AWidth;
    SetPen(FTools.NormalPenColor, AWidth, FTools.PenStyle);
    UpdatePenWidthButtons();
}

void TfrmCapture::ToggleToolbar()
{
    const int height = pnlToolbar->maximumHeight() == 0 ? OpenToolbarHeight() : 0;
    pnlToolbar->setFixedHeight(height);
    AppSettings->SetToolbarHeight(height);
    AppSettings->Save();
    Canvas->update();
}

void TfrmCapture::cmbFontKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // The window leaves every key to an open text box; this one redoes even then.
    if (Shift.testFlag(Qt::ControlModifier) && Key == Qt::Key_Y) {
        Key = 0;
        RedoLastAction();
    }
}

bool TfrmCapture::DeleteSelectedObject()
{
    // A move or resize in progress ends first, so that it is undone after the deletion.
    FinishDrag();
    // A selection whose object is in no list shows nothing: it is dropped, and the next
    // kind is looked at.
    const auto take = [&]<class T>(T *selected) {
        if (!selected)
            return false;
        TOwningList<T> &list = FDoc.Annotations.Of<T>();
        const int index = list.IndexOf(selected);
        ForgetObject(selected);
        if (index < 0)
            return false;
        AddUndoItem(std::make_unique<TObjectDeleted<T>>(index, list.ExtractAt(index)));
        return true;
    };
    if (!take(FPicked.Redaction) && !take(FPicked.Step) && !take(FPicked.Callout) && !take(FPicked.Mosaic) && !take(FPicked.Blur) && !take(FPicked.Shape)
        && !take(FPicked.Text))
        return false;
    ShowStepSeries();
    Canvas->update();
    return true;
}
