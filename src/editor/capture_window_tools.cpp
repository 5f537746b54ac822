// The toolbar's tools, pen widths, colours and options, "全クリア" and "設定".
#include "editor/capture_window.h"

#include "base/dialogs.h"
#include "base/guarded_handler.h"
#include "editor/color_panel.h"
#include "editor/paint_box.h"
#include "editor/tool_captions.h"
#include "editor/tool_values.h"
#include "model/stroke_edits.h"
#include "model/text_edits.h"
#include "settings/settings_dialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QWindow>

void TfrmCapture::ConnectToolCommands()
{
    const std::pair<QPushButton *, void (TfrmCapture::*)()> buttons[] = {
        { btnPen, &TfrmCapture::btnPenClick },
        { btnRectangle, &TfrmCapture::btnRectangleClick },
        { btnEllipse, &TfrmCapture::btnEllipseClick },
        { btnArrow, &TfrmCapture::btnArrowClick },
        { btnLine, &TfrmCapture::btnLineClick },
        { btnTriangle, &TfrmCapture::btnTriangleClick },
        { btnText, &TfrmCapture::btnTextClick },
        { btnMosaic, &TfrmCapture::btnMosaicClick },
        { btnBlur, &TfrmCapture::btnBlurClick },
        { btnCrop, &TfrmCapture::btnCropClick },
        { btnEraser, &TfrmCapture::btnEraserClick },
        { btnHighlighter, &TfrmCapture::btnHighlighterClick },
        { btnPenThin, &TfrmCapture::btnPenThinClick },
        { btnPenMedium, &TfrmCapture::btnPenMediumClick },
        { btnPenThick, &TfrmCapture::btnPenThickClick },
        { btnPenExtraThick, &TfrmCapture::btnPenExtraThickClick },
        { btnClearAll, &TfrmCapture::btnClearAllClick },
        { btnSettings, &TfrmCapture::btnSettingsClick },
    };
    for (const auto &[button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, Guarded(this, handler));
    for (TColorPanel *panel : { pnlColorBlack, pnlColorRed, pnlColorBlue, pnlColorGreen, pnlColorYellow })
        connect(panel, &TColorPanel::Clicked, this, [this, panel] { RunGuarded([&] { pnlColorClick(panel); }); });
    connect(pnlShapeFillColor, &TColorPanel::Clicked, this, Guarded(this, &TfrmCapture::pnlShapeFillColorClick));
    connect(cmbShapeAlpha, &QComboBox::currentIndexChanged, this, Guarded(this, &TfrmCapture::cmbShapeAlphaChange));
    // Typing into these boxes changes their value as choosing an item does.
    connect(cmbMosaicSize, &QComboBox::currentTextChanged, this, Guarded(this, &TfrmCapture::cmbMosaicSizeChange));
    connect(cmbBlurStrength, &QComboBox::currentTextChanged, this, Guarded(this, &TfrmCapture::cmbBlurStrengthChange));
}

void TfrmCapture::btnPenClick()
{
    FinishDrag();
    FTool = TTool::Pen;
    FHighlighter = false;
    FCrop.Dragging = FCrop.Chosen = FEraser.Dragging = false;
    FCurrentShape = nullptr;
    FCurrentMosaic = nullptr;
    FCurrentBlur = FSelectedBlur = nullptr;
    MarkActiveTool(*this, btnPen);
    FPenWidth = FNormalPenWidth;
    SetPen(FNormalPenColor, FPenWidth, FPenStyle);
    UpdateColorPanels();
    Canvas->update();
}

void TfrmCapture::ChooseShapeTool(TShapeType type, QPushButton *button)
{
    FinishDrag();
    FTool = TTool::Shape;
    FCurrentShapeType = type;
    FCrop.Dragging = FCrop.Chosen = FEraser.Dragging = false;
    FCurrentMosaic = nullptr;
    FCurrentBlur = FSelectedBlur = nullptr;
    FMovingBlur = FResizingBlur = false;
    FCurrentShape = nullptr;
    MarkActiveTool(*this, button);
    Canvas->update();
}

void TfrmCapture::btnRectangleClick()
{
    ChooseShapeTool(stRectangle, btnRectangle);
}

void TfrmCapture::btnEllipseClick()
{
    ChooseShapeTool(stEllipse, btnEllipse);
}

void TfrmCapture::btnArrowClick()
{
    ChooseShapeTool(stArrow, btnArrow);
}

void TfrmCapture::btnLineClick()
{
    ChooseShapeTool(stLine, btnLine);
    setFocus();
}

void TfrmCapture::btnTriangleClick()
{
    ChooseShapeTool(stTriangle, btnTriangle);
    setFocus();
}

void TfrmCapture::btnTextClick()
{
    FinishDrag();
    FTool = TTool::Text;
    FHighlighter = false;
    FEraser.Dragging = FCrop.Dragging = FCrop.Chosen = false;
    FCurrentMosaic = nullptr;
    FCurrentBlur = nullptr;
    FCurrentShape = nullptr;
    FSelectedShape = nullptr;
    FSelectedMosaic = nullptr;
    FSelectedBlur = nullptr;
    FMovingShape = FResizingShape = FMovingMosaic = FResizingMosaic = FMovingBlur = FResizingBlur = false;
    MarkActiveTool(*this, btnText);
    setFocus();
    UpdateColorPanels();
    UpdateTextControls();
    Canvas->update();
}

void TfrmCapture::btnMosaicClick()
{
    FinishDrag();
    if (FTool == TTool::Mosaic) {
        FTool = TTool::Pen;
        FCurrentMosaic = nullptr;
        ShowPlainCaption(*this, btnMosaic);
    } else {
        FTool = TTool::Mosaic;
        FCrop.Dragging = FCrop.Chosen = FEraser.Dragging = false;
        FCurrentShape = nullptr;
        FCurrentMosaic = FSelectedMosaic = nullptr;
        FMovingMosaic = FResizingMosaic = false;
        FCurrentBlur = FSelectedBlur = nullptr;
        MarkActiveTool(*this, btnMosaic);
    }
    Canvas->update();
}

void TfrmCapture::btnBlurClick()
{
    FinishDrag();
    if (FTool == TTool::Blur) {
        FTool = TTool::Pen;
        FCurrentBlur = nullptr;
        ShowPlainCaption(*this, btnBlur);
    } else {
        FTool = TTool::Blur;
        FCrop.Dragging = FCrop.Chosen = FEraser.Dragging = false;
        FCurrentShape = nullptr;
        FCurrentMosaic = FSelectedMosaic = nullptr;
        FCurrentBlur = FSelectedBlur = nullptr;
        MarkActiveTool(*this, btnBlur);
    }
    Canvas->update();
}

void TfrmCapture::btnCropClick()
{
    FinishDrag();
    if (FTool == TTool::Crop) {
        FTool = TTool::Pen;
        FCrop.Dragging = false;
        ShowPlainCaption(*this, btnCrop);
    } else {
        FTool = TTool::Crop;
        FHighlighter = false;
        // A rectangle chosen earlier stays, so switching crop off and on shows it again.
        FCurrentShape = nullptr;
        FEraser.Dragging = FCrop.Dragging = false;
        MarkActiveTool(*this, btnCrop);
    }
    setFocus();
    UpdateColorPanels();
    Canvas->update();
}

void TfrmCapture::btnEraserClick()
{
    FinishDrag();
    if (FTool == TTool::Eraser) {
        FTool = TTool::Pen;
        ShowPlainCaption(*this, btnEraser);
    } else {
        FTool = TTool::Eraser;
        FHighlighter = false;
        FEraser.CursorVisible = false;
        FCurrentShape = nullptr;
        FCurrentMosaic = nullptr;
        FCurrentBlur = nullptr;
        FCrop.Dragging = FCrop.Chosen = false;
        MarkActiveTool(*this, btnEraser);
        UpdateColorPanels();
    }
    setFocus();
    Canvas->update();
}

void TfrmCapture::btnHighlighterClick()
{
    FinishDrag();
    LeaveTool(TTool::Text);
    LeaveTool(TTool::Crop);
    FCrop.Dragging = FCrop.Chosen = false;
    // The shape, mosaic, blur and eraser tools stay, and so do their marks.
    ShowPlainCaption(*this, btnText);
    ShowPlainCaption(*this, btnCrop);
    FHighlighter = !FHighlighter;
    FPenWidth = FNormalPenWidth;
    FPenStyle = psSolid;
    SetPen(FNormalPenColor, FPenWidth, psSolid);
    UpdateTextControls();
    UpdateColorPanels();
    Canvas->update();
}

namespace {

// The width buttons; thin, medium and thick are locked while the highlighter is on.
void ChooseWidth(TfrmCapture &w, int width, bool evenWithHighlighter)
{
    if (w.FHighlighter && !evenWithHighlighter)
        return;
    w.FNormalPenWidth = width;
    w.FPenWidth = width;
    w.SetPen(w.FNormalPenColor, width, w.FPenStyle);
    w.UpdatePenWidthButtons();
    w.UpdateTextControls();
}

} // namespace

void TfrmCapture::btnPenThinClick()
{
    ChooseWidth(*this, 1, false);
}

void TfrmCapture::btnPenMediumClick()
{
    ChooseWidth(*this, 3, false);
}

void TfrmCapture::btnPenThickClick()
{
    ChooseWidth(*this, 5, false);
}

void TfrmCapture::btnPenExtraThickClick()
{
    ChooseWidth(*this, 8, true);
}

void TfrmCapture::pnlColorClick(QObject *Sender)
{
    const auto *panel = qobject_cast<const TColorPanel *>(Sender);
    if (!panel)
        return;
    const TColor c = panel->Color();
    if (FSelectedText && FSelectedText->Color != c) {
        auto edit
            = std::make_unique<TTextColourChanged>(FAnnotations.Texts.IndexOf(FSelectedText), FSelectedText->Color, c);
        FSelectedText->Color = c;
        AddUndoItem(std::move(edit));
    }
    FNormalPenColor = c;
    FPenWidth = FHighlighter ? HighlighterColorWidth : FNormalPenWidth;
    SetPen(FNormalPenColor, FPenWidth, FPenStyle);
    UpdateColorPanels();
    UpdateTextEditFont();
    Canvas->update();
}

void TfrmCapture::pnlShapeFillColorClick()
{
    if (const std::optional<TColor> chosen = Dialogs().ChooseColor(this, FShapeFillColor)) {
        FShapeFillColor = *chosen;
        pnlShapeFillColor->SetColor(*chosen);
    }
}

void TfrmCapture::cmbShapeAlphaChange()
{
    const int i = cmbShapeAlpha->currentIndex();
    if (i >= 0 && i < int(std::size(ShapeFillAlphas)))
        FShapeFillAlpha = ShapeFillAlphas[i];
}

void TfrmCapture::cmbMosaicSizeChange()
{
    const int size = MosaicBlockSizeOf(ShownItem(cmbMosaicSize));
    if (!FSelectedMosaic || FSelectedMosaic->BlockSize == size)
        return;
    auto edit = std::make_unique<TMosaicBlockSizeChanged>(
        FAnnotations.Mosaics.IndexOf(FSelectedMosaic), FSelectedMosaic->BlockSize, size);
    FSelectedMosaic->BlockSize = size;
    AddUndoItem(std::move(edit));
    Canvas->update();
}

void TfrmCapture::cmbBlurStrengthChange()
{
    if (!FSelectedBlur)
        return;
    const int radius = BlurRadiusOf(ShownItem(cmbBlurStrength));
    if (FSelectedBlur->Radius == radius)
        return;
    auto edit = std::make_unique<TBlurStrengthChanged>(
        FAnnotations.BlurAreas.IndexOf(FSelectedBlur), FSelectedBlur->Radius, radius);
    FSelectedBlur->Radius = radius;
    AddUndoItem(std::move(edit));
    Canvas->update();
}

void TfrmCapture::btnClearAllClick()
{
    FinishDrag();
    // A text being typed is cleared with the others, and comes back with them on undo.
    CommitTextEdit();
    // One edit, so that the items recorded before it still find their objects.
    auto edit = std::make_unique<TStrokesAndTextsCleared>();
    if (!edit->TakeOut(*this))
        return;
    AddUndoItem(std::move(edit));
    Canvas->update();
}

void TfrmCapture::btnSettingsClick()
{
    if (!frmSettings)
        return;
    TfrmSettings &settings = **frmSettings;
    // Kept above this stay-on-top window by the window manager while it is open.
    settings.winId();
    settings.windowHandle()->setTransientParent(windowHandle());
    settings.exec();
    settings.windowHandle()->setTransientParent(nullptr);
}
