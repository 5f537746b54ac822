// Life of the capture window: creation, the reset before each grab, show and activation.
#include "editor/capture_window.h"

#include "drawing/canvas_renderer.h"
#include "drawing/font_family.h"
#include "editor/color_panel.h"
#include "editor/paint_box.h"
#include "editor/tool_captions.h"
#include "settings/app_settings.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmCapture *frmCapture = nullptr;

TfrmCapture::TfrmCapture(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , FCanvasCaches(std::make_unique<TCanvasCaches>())
{
    setObjectName(QStringLiteral("frmCapture"));
    setWindowTitle(QStringLiteral("frmCapture"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    CreateToolbar();
    ConnectToolCommands();
    ConnectSaveCommands();
    ConnectOpenCommands();
    ConnectCopyCommands();
    ConnectStepCommands();
    root->addWidget(pnlToolbar);

    auto *canvasArea = new QWidget(this);
    auto *stack = new QGridLayout(canvasArea);
    stack->setContentsMargins(0, 0, 0, 0);
    imgScreen = new QLabel(canvasArea);
    imgScreen->setObjectName(QStringLiteral("imgScreen"));
    imgScreen->setScaledContents(true);
    // A label asks for its picture's size at least, which would keep the canvas as large as
    // the screen once the toolbar takes its rows and push its bottom out of the window.
    imgScreen->setMinimumSize(1, 1);
    Canvas = new TPaintBox(this, canvasArea);
    Canvas->setObjectName(QStringLiteral("Canvas"));
    // Named for screen readers, and for the tests that find where the toolbar ends.
    Canvas->setAccessibleName(QStringLiteral("キャンバス"));
    stack->addWidget(imgScreen, 0, 0);
    stack->addWidget(Canvas, 0, 0);
    Canvas->raise();
    root->addWidget(canvasArea, 1);

    // Items and fonts of the text tool.
    cmbSize->addItems({ QStringLiteral("12"), QStringLiteral("16"), QStringLiteral("20"), QStringLiteral("24"),
        QStringLiteral("28"), QStringLiteral("32"), QStringLiteral("40"), QStringLiteral("48"), QStringLiteral("60") });
    cmbMosaicSize->clear();
    cmbMosaicSize->addItems({ QStringLiteral("細かい"), QStringLiteral("標準"), QStringLiteral("粗い") });
    cmbMosaicSize->setCurrentIndex(1);
    cmbSize->setCurrentIndex(cmbSize->findText(QString::number(FTools.TextSize)));
    pnlToolbar->hide();
    cmbFont->addItems({ DefaultTextFamily, QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ 明朝"),
        QStringLiteral("メイリオ"), QStringLiteral("Yu Gothic UI") });
    FTools.TextFontName = DefaultTextFamily;
    FUpdatingTextControls = true;
    cmbFont->setCurrentIndex(0);
    FUpdatingTextControls = false;
    UpdateTextControls();
    // Only now: filling the boxes is not a choice of the user's.
    ConnectTextCommands();
    ConnectTextEditRefocus();

    // Key preview: the window sees every key before its controls.
    InstallKeyPreview();
}

TfrmCapture::~TfrmCapture()
{
    qApp->removeEventFilter(this);
    // Recorded edits go first: they only refer to objects that the lists own.
    FDoc.UndoList.Clear();
    FDoc.RedoList.Clear();
}

void TfrmCapture::ForgetCapture()
{
    FreeTextEdit();
    FTextBox = TOpenTextBox();
    // Recorded edits go before the objects they refer to, and nothing may point at one.
    FDoc.UndoList.Clear();
    FDoc.RedoList.Clear();
    FPicked = TPickedObject();
    FDrag = TDrag();
    FDoc.Annotations = TAnnotations();
    FCrop = TCropFrame();
    const int eraserRadius = FEraser.Radius;
    FEraser = TEraserState();
    FEraser.Radius = eraserRadius;
    FReadArea = TReadArea();
    // The tools that work on one picture end with it; the pen, a shape, mosaic and blur stay chosen.
    const std::pair<TTool, QPushButton *> ended[] = { { TTool::Crop, btnCrop }, { TTool::Eraser, btnEraser },
        { TTool::ReadText, btnReadText }, { TTool::Text, btnText } };
    for (const auto &[tool, button] : ended) {
        LeaveTool(tool);
        ShowPlainCaption(button);
    }
    UpdateTextControls();
}

void TfrmCapture::StartWithThePen()
{
    FTools.Tool = TTool::Pen;
    FTools.Highlighter = false;
    FEraser.Radius = TEraserState().Radius;
    MarkActiveTool(*this, btnPen);
    UpdateColorPanels();
}

void TfrmCapture::ResetCaptureState()
{
    ForgetCapture();
    StartWithThePen();
    FRegion.Selecting = FRegion.Selected = FRegion.Preselect = FEditMode = false;
    FDoc.Picture = QImage();
    pnlToolbar->hide();

    FTools.TextFontName = DefaultTextFamily;
    FTools.TextBold = FTools.TextItalic = false;
    FTools.TextSize = 20;
    FUpdatingTextControls = true;
    cmbFont->setCurrentIndex(cmbFont->findText(FTools.TextFontName));
    FUpdatingTextControls = false;
    ShowTextStyle();

    FTools.PenColor = FTools.NormalPenColor = clRed;
    FTools.PenWidth = FTools.NormalPenWidth = 3;
    FTools.PenStyle = psSolid;
    UpdateColorPanels();
    // Redactions are black again until a colour is chosen for them.
    FTools.RedactionColor = clBlack;
    UpdatePenWidthButtons();
    setFocus();
    Canvas->update();
}

void TfrmCapture::SetScreenBitmap(const QImage &ABitmap)
{
    FScreenBitmap = ABitmap.convertToFormat(QImage::Format_RGB32);
    imgScreen->setPixmap(QPixmap::fromImage(FScreenBitmap));
}

void TfrmCapture::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show is the window system's, as when the minimised window comes back: the
    // edit goes on. Only the shows of a grab or an opened capture start anew.
    if (!event->spontaneous())
        FormShow();
}

void TfrmCapture::FormShow()
{
    LeaveTool(TTool::Mosaic);
    ShowPlainCaption(btnMosaic);

    // Covers the monitors so that canvas pixels are screen pixels.
    if (FLoadingExternalImage)
        ForgetDesktop();
    PlaceOverDesktop();
    raise();

    pnlToolbar->setFixedHeight(AppSettings->ToolbarHeight() == 0 ? 0 : OpenToolbarHeight());

    if (FLoadingExternalImage) {
        FEditMode = true;
        LeaveTool(TTool::Text);
        FRegion.Selecting = FRegion.Selected = false;
        FDrag.End();
        pnlToolbar->show();
        FLoadingExternalImage = false;
        Canvas->update();
        return;
    }

    FEditMode = false;
    ForgetCapture();
    FTools.PenColor = FTools.NormalPenColor = clRed;
    StartWithThePen();
    FRegion.Preselect = true;
    FRegion.FollowPointer = true;
    FRegion.Selecting = false;
    FRegion.Selected = true;
    // The monitor under the pointer is selected already for the first paint, as activation will
    // select it: not the previous capture's corners, and no second full paint once the window is active.
    SelectArea(PreselectedArea());
    Canvas->update();
    pnlToolbar->raise();
}

bool TfrmCapture::event(QEvent *event)
{
    const bool result = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return result;
}

void TfrmCapture::FormActivate()
{
    if (!FRegion.Preselect)
        return;
    FRegion.Preselect = false;
    SelectArea(PreselectedArea());
    setFocus();
    activateWindow();
    Canvas->update();
}

void TfrmCapture::AddUndoItem(std::unique_ptr<TEdit> AUndoItem)
{
    if (!AUndoItem)
        return;
    if (!FDoc.Redoing)
        FDoc.RedoList.Clear();
    FDoc.UndoList.Add(std::move(AUndoItem));
    FDoc.Modified = true;
}
