// The toolbar's tools, pen widths, colours and options, "全クリア" and "設定".
#include "editor/capture_window.h"

#include "base/dialogs.h"
#include "base/guarded_handler.h"
#include "editor/color_panel.h"
#include "editor/paint_box.h"
#include "editor/tool_captions.h"
#include "editor/tool_values.h"
#include "model/callout_edits.h"
#include "model/step_edits.h"
#include "model/stroke_edits.h"
#include "model/text_edits.h"
#include "settings/settings_dialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QWindow>

// Connects the toolbar to its handlers and carries out what they do to the tools, the pen and the
// picked annotations. The handlers that choose a tool end the drag in progress first, then set
// FTools.Tool, clear state the new tool must not inherit, move the mark on the toolbar and repaint
// the canvas. Colour and width are held twice, as the user's normal choice and as the pen in use,
// and SetPen writes the latter. Changes to a picked annotation are made directly on the object and
// recorded through AddUndoItem. The toolbar's widgets must exist before the connections are made.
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
        { btnRedact, &TfrmCapture::btnRedactClick },
        { btnCallout, &TfrmCapture::btnCalloutClick },
        { btnCrop, &TfrmCapture::btnCropClick },
        { btnEraser, &TfrmCapture::btnEraserClick },
        { btnReadText, &TfrmCapture::btnReadTextClick },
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
    // The panel is captured by value: the loop variable is gone by the time a click arrives.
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
    // Called while FTools.Tool still names the old tool, so the drag is finished before the state
    // around it changes.
    FinishDrag();
    FTools.Tool = TTool::Pen;
    FTools.Highlighter = false;
    // Clearing Chosen gives up a crop rectangle already chosen; clearing Dragging alone would keep
    // it.
    FCrop.Dragging = FCrop.Chosen = FEraser.Dragging = false;
    FDrag.StopCreating<TDrawShape, TMosaicArea, TBlurArea>();
    FPicked.Blur = nullptr;
    MarkActiveTool(*this, btnPen);
    // The width in use may be HighlighterColorWidth, left by a colour picked while highlighting,
    // so it is taken from the normal width again.
    FTools.PenWidth = FTools.NormalPenWidth;
    SetPen(FTools.NormalPenColor, FTools.PenWidth, FTools.PenStyle);
    UpdateColorPanels();
    Canvas->update();
}

// Shared by the five shape buttons. Choosing the same shape again keeps it, since there is no
// toggle as in btnMosaicClick, and FTools.Highlighter is left as it was.
void TfrmCapture::ChooseShapeTool(TShapeType type, QPushButton *button)
{
    FinishDrag();
    FTools.Tool = TTool::Shape;
    FTools.ShapeType = type;
    FCrop.Dragging = FCrop.Chosen = FEraser.Dragging = false;
    FDrag.StopCreating<TMosaicArea, TBlurArea>();
    FPicked.Blur = nullptr;
    FDrag.StopMoving<TBlurArea>();
    FDrag.StopCreating<TDrawShape>();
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
    FTools.Tool = TTool::Text;
    FTools.Highlighter = false;
    FEraser.Dragging = FCrop.Dragging = FCrop.Chosen = false;
    FDrag.StopCreating<TMosaicArea, TBlurArea, TDrawShape>();
    // Picked shapes, mosaics and blurs are let go together with their moves, but FPicked.Text is
    // not touched here, so the text controls can go on serving a picked text.
    FPicked.Shape = nullptr;
    FPicked.Mosaic = nullptr;
    FPicked.Blur = nullptr;
    FDrag.StopMoving<TDrawShape, TMosaicArea, TBlurArea>();
    MarkActiveTool(*this, btnText);
    setFocus();
    UpdateColorPanels();
    UpdateTextControls();
    Canvas->update();
}

void TfrmCapture::btnMosaicClick()
{
    FinishDrag();
    // A second click switches the tool off: the pen becomes the tool, and a mosaic being created
    // is dropped.
    if (FTools.Tool == TTool::Mosaic) {
        FTools.Tool = TTool::Pen;
        FDrag.StopCreating<TMosaicArea>();
        ShowPlainCaption(btnMosaic);
    } else {
        FTools.Tool = TTool::Mosaic;
        FCrop.Dragging = FCrop.Chosen = FEraser.Dragging = false;
        FDrag.StopCreating<TDrawShape, TMosaicArea>();
        FPicked.Mosaic = nullptr;
        FDrag.StopMoving<TMosaicArea>();
        FDrag.StopCreating<TBlurArea>();
        FPicked.Blur = nullptr;
        MarkActiveTool(*this, btnMosaic);
    }
    Canvas->update();
}

void TfrmCapture::btnBlurClick()
{
    FinishDrag();
    if (FTools.Tool == TTool::Blur) {
        FTools.Tool = TTool::Pen;
        FDrag.StopCreating<TBlurArea>();
        ShowPlainCaption(btnBlur);
    } else {
        // Coming from the mosaic tool also ends here, since only TTool::Blur itself counts as a
        // second click.
        FTools.Tool = TTool::Blur;
        FCrop.Dragging = FCrop.Chosen = FEraser.Dragging = false;
        FDrag.StopCreating<TDrawShape, TMosaicArea>();
        FPicked.Mosaic = nullptr;
        FDrag.StopCreating<TBlurArea>();
        FPicked.Blur = nullptr;
        MarkActiveTool(*this, btnBlur);
    }
    Canvas->update();
}

void TfrmCapture::btnRedactClick()
{
    FinishDrag();
    // Off again, the pen is the tool, and marked as such.
    if (FTools.Tool == TTool::Redact) {
        FTools.Tool = TTool::Pen;
        MarkActiveTool(*this, btnPen);
    } else {
        FTools.Tool = TTool::Redact;
        FTools.Highlighter = false;
        FCrop.Dragging = FCrop.Chosen = FEraser.Dragging = false;
        MarkActiveTool(*this, btnRedact);
        UpdateColorPanels();
    }
    Canvas->update();
}

void TfrmCapture::btnCropClick()
{
    FinishDrag();
    if (FTools.Tool == TTool::Crop) {
        FTools.Tool = TTool::Pen;
        FCrop.Dragging = false;
        ShowPlainCaption(btnCrop);
    } else {
        FTools.Tool = TTool::Crop;
        FTools.Highlighter = false;
        // A rectangle chosen earlier stays, so switching crop off and on shows it again.
        FDrag.StopCreating<TDrawShape>();
        FEraser.Dragging = FCrop.Dragging = false;
        MarkActiveTool(*this, btnCrop);
    }
    setFocus();
    // Needed on the way in, where the highlighter was turned off and its button must lose the
    // mark.
    UpdateColorPanels();
    Canvas->update();
}

void TfrmCapture::btnEraserClick()
{
    FinishDrag();
    if (FTools.Tool == TTool::Eraser) {
        FTools.Tool = TTool::Pen;
        ShowPlainCaption(btnEraser);
    } else {
        FTools.Tool = TTool::Eraser;
        FTools.Highlighter = false;
        FEraser.CursorVisible = false;
        FDrag.StopCreating<TDrawShape, TMosaicArea, TBlurArea>();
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
    // The highlighter is a flag kept beside the tool, so FTools.Tool is not set here; just text
    // and crop are given up for it.
    LeaveTool(TTool::Text);
    LeaveTool(TTool::Crop);
    FCrop.Dragging = FCrop.Chosen = false;
    // The shape, mosaic, blur and eraser tools stay, and so do their marks.
    ShowPlainCaption(btnText);
    ShowPlainCaption(btnCrop);
    // Each click reverses the flag, and both ways the pen returns to its normal width and a solid
    // line.
    FTools.Highlighter = !FTools.Highlighter;
    FTools.PenWidth = FTools.NormalPenWidth;
    FTools.PenStyle = psSolid;
    SetPen(FTools.NormalPenColor, FTools.PenWidth, psSolid);
    UpdateTextControls();
    UpdateColorPanels();
    Canvas->update();
}

void TfrmCapture::ChooseWidth(int width, bool evenWithHighlighter)
{
    // With the highlighter on, the widths 1, 3 and 5 are refused before anything is stored, so the
    // marks do not move either; 8 gets through because btnPenExtraThickClick passes true.
    if (FTools.Highlighter && !evenWithHighlighter)
        return;
    FTools.NormalPenWidth = width;
    FTools.PenWidth = width;
    SetPen(FTools.NormalPenColor, width, FTools.PenStyle);
    UpdatePenWidthButtons();
    UpdateTextControls();
}

void TfrmCapture::btnPenThinClick()
{
    ChooseWidth(1, false);
}

void TfrmCapture::btnPenMediumClick()
{
    ChooseWidth(3, false);
}

void TfrmCapture::btnPenThickClick()
{
    ChooseWidth(5, false);
}

void TfrmCapture::btnPenExtraThickClick()
{
    ChooseWidth(8, true);
}

void TfrmCapture::pnlColorClick(QObject *Sender)
{
    const auto *panel = qobject_cast<const TColorPanel *>(Sender);
    if (!panel)
        return;
    const TColor c = panel->Color();
    // The comparison keeps a click on the colour the object already has from adding an undo step
    // that changes nothing. The same holds for the callout, step and text below, each with an item
    // of its own.
    if (FPicked.Redaction && FPicked.Redaction->Color != c) {
        // The edit is built before the object is changed, since it takes the old colour from it.
        // It is given the position in the list, not the pointer.
        auto edit = std::make_unique<TRedactionColourChanged>(
            FDoc.Annotations.Redactions.IndexOf(FPicked.Redaction), FPicked.Redaction->Color, c);
        FPicked.Redaction->Color = c;
        AddUndoItem(std::move(edit));
    }
    if (FTools.Tool == TTool::Redact || FPicked.Redaction)
        FTools.RedactionColor = c;
    if (FPicked.Callout && FPicked.Callout->Color != c) {
        auto edit = std::make_unique<TCalloutColourChanged>(
            FDoc.Annotations.Callouts.IndexOf(FPicked.Callout), FPicked.Callout->Color, c);
        FPicked.Callout->Color = c;
        AddUndoItem(std::move(edit));
    }
    if (FPicked.Step && FPicked.Step->Color != c) {
        auto edit = std::make_unique<TStepColourChanged>(
            FDoc.Annotations.Steps.IndexOf(FPicked.Step), FPicked.Step->Color, c);
        FPicked.Step->Color = c;
        AddUndoItem(std::move(edit));
    }
    if (FPicked.Text && FPicked.Text->Color != c) {
        auto edit = std::make_unique<TTextColourChanged>(
            FDoc.Annotations.Texts.IndexOf(FPicked.Text), FPicked.Text->Color, c);
        FPicked.Text->Color = c;
        AddUndoItem(std::move(edit));
    }
    FTools.NormalPenColor = c;
    // NormalPenWidth is left alone here, so with a normal width of 3 the highlighter gets
    // HighlighterColorWidth and btnPenClick later brings back the 3.
    FTools.PenWidth = FTools.Highlighter ? HighlighterColorWidth : FTools.NormalPenWidth;
    SetPen(FTools.NormalPenColor, FTools.PenWidth, FTools.PenStyle);
    UpdateColorPanels();
    UpdateTextEditFont();
    Canvas->update();
}

void TfrmCapture::pnlShapeFillColorClick()
{
    // An empty result leaves the colour as it is. The setting and the panel are changed together,
    // so that the panel shows the colour in use.
    if (const std::optional<TColor> chosen = Dialogs().ChooseColor(this, FTools.ShapeFillColor)) {
        FTools.ShapeFillColor = *chosen;
        pnlShapeFillColor->SetColor(*chosen);
    }
}

void TfrmCapture::cmbShapeAlphaChange()
{
    const int i = cmbShapeAlpha->currentIndex();
    // The index is -1 when nothing is selected, and then the old alpha stays. Index 3, "25%",
    // takes ShapeFillAlphas[3].
    if (i >= 0 && i < int(std::size(ShapeFillAlphas)))
        FTools.ShapeFillAlpha = ShapeFillAlphas[i];
}

void TfrmCapture::cmbMosaicSizeChange()
{
    // The signal comes with every change of the text, so typing can record several undo items, one
    // for each text that yields a different size.
    const int size = MosaicBlockSizeOf(ShownItem(cmbMosaicSize));
    if (!FPicked.Mosaic || FPicked.Mosaic->BlockSize == size)
        return;
    auto edit = std::make_unique<TMosaicBlockSizeChanged>(
        FDoc.Annotations.Mosaics.IndexOf(FPicked.Mosaic), FPicked.Mosaic->BlockSize, size);
    FPicked.Mosaic->BlockSize = size;
    AddUndoItem(std::move(edit));
    Canvas->update();
}

void TfrmCapture::cmbBlurStrengthChange()
{
    if (!FPicked.Blur)
        return;
    const int radius = BlurRadiusOf(ShownItem(cmbBlurStrength));
    // A text that stands for the radius already set records nothing; otherwise the old and new
    // radius go into the edit before the area is changed.
    if (FPicked.Blur->Radius == radius)
        return;
    auto edit = std::make_unique<TBlurStrengthChanged>(
        FDoc.Annotations.BlurAreas.IndexOf(FPicked.Blur), FPicked.Blur->Radius, radius);
    FPicked.Blur->Radius = radius;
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
    // TakeOut does the clearing itself, so the edit is recorded only afterwards. If it returns
    // false, nothing is recorded and the edit is destroyed on return.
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
    // The handle exists because winId() made Qt create the native window; for a dialog not yet
    // shown it would otherwise be null.
    settings.windowHandle()->setTransientParent(windowHandle());
    settings.exec();
    // exec() returns when the dialog is closed. The dialog is not owned here and can be opened
    // again, so its tie to this window is undone.
    settings.windowHandle()->setTransientParent(nullptr);
}
