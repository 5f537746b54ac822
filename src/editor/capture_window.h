#pragma once

#include "editor/capture_document.h"
#include "editor/crop_frame.h"
#include "editor/drag.h"
#include "editor/eraser_state.h"
#include "editor/read_area.h"
#include "editor/open_text_box.h"
#include "editor/picked_object.h"
#include "editor/region_selection.h"
#include "editor/tool_settings.h"
#include "platform/frozen_desktop.h"

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class TToolbarRow;
class QLabel;
class QPushButton;
class QSpinBox;
class TColorPanel;
class TInlineTextBox;
class TPaintBox;
struct TCanvasCaches;

// The capture window: region selection over a frozen screen, then the editor of the
// working picture. The program keeps one for its whole run, and a capture on several Wayland
// outputs adds one per output (app/output_captures.h). Its handlers are spread over
// capture_window_*.cpp by concern; the saver and the drawing take its annotation lists,
// never its fields, and the tests read its state through tests/support/capture_probe.h.
class TfrmCapture : public QDialog, private TEditTarget
{
    Q_OBJECT
public:
    explicit TfrmCapture(QWidget *parent = nullptr);
    ~TfrmCapture() override;

    // Life of a grab.
    void ResetCaptureState();
    void SetScreenBitmap(const QImage &ABitmap);
    // Every monitor's frozen picture, shown each over its monitor (capture_window_monitors.cpp).
    void SetFrozenScreens(const std::vector<TFrozenScreen> &AScreens);
    // The frames of the windows on the frozen screens (root window pixels, the top-most first):
    // during region selection the one under the pointer is outlined and a click selects it.
    void SetWindowFrames(const std::vector<QRect> &AFrames);
    // Opened pictures belong to no monitor: the window covers the screen it was put on.
    void ForgetDesktop();
    // Once closed, the capture's pictures, the canvas's caches and the full-screen backing store
    // go; the next capture or reopening sets the window up again (capture_window_close.cpp).
    void ReleaseClosedCapture();
    // Whether the window starts with its whole monitor selected: of several windows, one per
    // output, only the one the user is at does. A region being dragged or confirmed stays.
    void SetPreselected(bool AOn);
    void CaptureSelectedArea();
    void GetCapturedBitmap(QImage &ABitmap) const;
    void FormShow();
    void FormActivate();
    void ConfirmSelection();

    // Canvas.
    void CanvasPaint(QPainter &painter);
    void CanvasMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void CanvasMouseMove(Qt::KeyboardModifiers shift, int X, int Y);
    void CanvasMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);

    // Region selection: the mouse before edit mode.
    void SelectionMouseDown(int X, int Y);
    void SelectionMouseMove(int X, int Y);
    void SelectionMouseUp(int X, int Y);
    // The corners of AArea, the far one just outside it, as a drag leaves them.
    void SelectArea(const QRect &AArea);
    // The dragged region, in canvas pixels.
    QRect SelectedArea() const;

    // Pointer editing (capture_window_pointer.cpp).
    // Canvas pixels to picture pixels; false outside the displayed picture.
    bool PaintBoxToImage(int X, int Y, QPoint &I) const;
    TDrawShape *ShapeAt(QPoint I) const;
    TMosaicArea *MosaicAreaAt(QPoint I) const;
    TBlurArea *BlurAreaAt(QPoint I) const;
    // Ends the drag in progress, if any, exactly as its release would.
    void FinishDrag();
    // Clears every reference and drag flag that points at an object leaving its list.
    void ForgetObject(const void *obj);

    // Tools, pen and options (capture_window_tools.cpp).
    void btnPenClick();
    void btnRectangleClick();
    void btnEllipseClick();
    void btnArrowClick();
    void btnLineClick();
    void btnTriangleClick();
    void btnTextClick();
    void btnMosaicClick();
    void btnBlurClick();
    void btnRedactClick();
    // Callouts (capture_window_callouts.cpp).
    void btnCalloutClick();
    // Numbered steps (capture_window_steps.cpp).
    void btnStepClick();
    void spnStepStartChange();
    void cmbStepStyleChange();
    void btnStepContinueClick();
    void btnCropClick();
    void btnEraserClick();
    void btnReadTextClick();
    void btnHighlighterClick();
    void btnPenThinClick();
    void btnPenMediumClick();
    void btnPenThickClick();
    void btnPenExtraThickClick();
    void pnlColorClick(QObject *Sender);
    void pnlShapeFillColorClick();
    void cmbShapeAlphaChange();
    void cmbMosaicSizeChange();
    void cmbBlurStrengthChange();
    void btnClearAllClick();
    void btnSettingsClick();

    // Text (capture_window_text.cpp).
    // The text whose cell holds the canvas point; of overlapping ones the earliest.
    TDrawText *TextAt(int X, int Y);
    void TextSelectionPress(int X, int Y, QPoint I, bool inside);
    void TextPlacementPress(int X, int Y, QPoint I, bool inside);
    void TextMoveDrag(QPoint I);
    void TextMoveRelease();
    void CanvasDblClick();
    // Enter in the box: its content onto its text, and text mode ends.
    void CommitTextEdit();
    // Esc in the box: no text changes.
    void CancelTextEdit();
    // The open box holds something its commit would store.
    bool TextEditPending() const;
    void TextEditKeyDown(int Key);
    void TextEditChange();
    void btnBoldClick();
    void btnItalicClick();
    void btnTextSizeUpClick();
    void btnTextSizeDownClick();
    void cmbSizeChange();
    void cmbFontChange();
    void SortTextSizes();

    // Eraser (capture_window_eraser.cpp).
    void EraserMouseDown(QPoint I, bool inside);
    void EraserCursorMove(QPoint I, bool inside);
    void EraserMouseMove(QPoint I);
    void EraserMouseUp();
    void EraseAt(QPoint I);

    // Keys. Key is set to 0 when consumed; returns true then.
    bool FormKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void cmbFontKeyDown(int &Key, Qt::KeyboardModifiers Shift);

    // Tool state shown on the toolbar.
    void SetPen(TColor AColor, int AWidth, TPenStyle AStyle);
    void UpdateColorPanels();
    void UpdatePenWidthButtons();
    void UpdateTextControls();
    // B and I marked while the style of the next or picked text is bold or italic.
    void ShowTextStyle();

    // Crop: I is the press's picture point, inside when it lies on the picture; a move
    // reaches CropMouseMove only inside the picture.
    void CropMouseDown(QPoint I, bool inside);
    void CropMouseMove(QPoint I);
    void CropMouseUp();
    // The text-reading tool's drag (capture_window_read_text.cpp); its release reads the text.
    void ReadAreaMouseDown(QPoint I, bool inside);
    void ReadAreaMouseMove(QPoint I);
    void ReadAreaMouseUp();
    void ApplyCrop();
    // The picture cut to r, or given back as it was before that cut; every object, also
    // those the histories keep, moves with it, and a crop frame drawn on the old one goes.
    void CropPictureTo(const QRect &r) override;
    void UncropPicture(const QImage &APicture, const QRect &r) override;

    // Closing: a modified capture asks whether to save it, however the close was asked for.
    void FormCloseQuery(bool &CanClose);
    void reject() override;

    void AddUndoItem(std::unique_ptr<TEdit> AUndoItem);
    // Closes the inline box, if any; the widget itself is freed once control is back in
    // the event loop, never inside its own event.
    void FreeTextEdit();

    // Undo and redo.
    void UndoLastAction();
    void RedoLastAction();

    // Saving. Whatever would replace or let go of the capture finishes the saves in flight
    // first (FinishCaptureSaves): one that fails brings a closed capture back on screen.
    void SaveAsJPEG();
    void btnSaveClick();
    void SaveToJson(const QString &AFileName);
    // The picture as it would be saved onto the clipboard; nothing is written and the capture
    // stays as modified as it was (capture_window_copy.cpp).
    void btnCopyClick();

    // Opening a saved capture. Each open returns true when it replaced the window's
    // capture; on every failure the window keeps what it had.
    void btnLoadJsonClick();
    bool LoadFromJson(const QString &AFileName);
    bool LoadImageForEdit(const QString &AFileName);
    // A picture that did not come from this program (a PNG, JPEG, BMP or WebP file, or the
    // clipboard's), opened as a new capture that is not saved yet.
    bool LoadForeignPicture(const QString &AFileName);
    bool OpenPicture(QImage APicture);
    // Runs AOpen where it would replace unsaved work only after asking to save it first;
    // false when the user cancels or AOpen opened nothing.
    bool ReplaceCapture(const std::function<bool()> &AOpen);
    // Before the capture is closed or replaced: asks whether to save unsaved work, the text
    // being typed included, and saves it on Yes. False on Cancel, which leaves everything as
    // it was; ADeclined on No. On Yes and No a text being typed is committed.
    bool AskToSaveChanges(bool &ADeclined);

    TAnnotationLists Annotations() const { return FDoc.Annotations.Lists(); }

Q_SIGNALS:
    // A capture file set was written; the library shows it.
    void CaptureSaved(const QString &AJPEGFileName);
    // The window was closed (hidden, kept for the next capture).
    void CaptureClosed();
    // The selected region became the picture being edited.
    void SelectionConfirmed();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Every way of closing or hiding the window ends a drag in progress first.
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The tests read the state through their probe and set it up through their fixture;
    // the benchmarks set up a window the same way.
    friend class TCaptureProbe;
    friend class TCaptureEditor;
    friend class TBenchWindow;

    // Components.
    QLabel *imgScreen = nullptr;
    TPaintBox *Canvas = nullptr;
    QFrame *pnlToolbar = nullptr;
    TToolbarRow *pnlToolRow = nullptr;
    TToolbarRow *pnlOptionRow = nullptr;
    QPushButton *btnPen = nullptr, *btnRectangle = nullptr, *btnEllipse = nullptr, *btnArrow = nullptr,
                *btnLine = nullptr, *btnTriangle = nullptr, *btnMosaic = nullptr, *btnBlur = nullptr,
                *btnText = nullptr, *btnBold = nullptr, *btnItalic = nullptr, *btnSettings = nullptr,
                *btnClearAll = nullptr, *btnSave = nullptr, *btnCopy = nullptr, *btnLoadJson = nullptr, *btnTextSizeUp = nullptr,
                *btnTextSizeDown = nullptr, *btnRedact = nullptr, *btnStep = nullptr, *btnStepContinue = nullptr,
                *btnCallout = nullptr;
    QComboBox *cmbStepStyle = nullptr;
    QSpinBox *spnStepStart = nullptr;
    QComboBox *cmbFont = nullptr, *cmbSize = nullptr;
    TColorPanel *pnlColorBlack = nullptr, *pnlColorRed = nullptr, *pnlColorBlue = nullptr, *pnlColorGreen = nullptr,
                *pnlColorYellow = nullptr, *pnlShapeFillColor = nullptr;
    QPushButton *btnHighlighter = nullptr, *btnPenThin = nullptr, *btnPenMedium = nullptr, *btnPenThick = nullptr,
                *btnPenExtraThick = nullptr, *btnCrop = nullptr, *btnEraser = nullptr, *btnReadText = nullptr;
    QCheckBox *chkShapeFill = nullptr;
    QLabel *lblFillColor = nullptr, *lblFillAlpha = nullptr, *lblMosaicSize = nullptr, *lblBlurStrength = nullptr;
    QComboBox *cmbShapeAlpha = nullptr, *cmbMosaicSize = nullptr, *cmbBlurStrength = nullptr;

    // State, by concern.
    TRegionSelection FRegion;
    bool FEditMode = false;
    TToolSettings FTools;
    TDrag FDrag;
    TPickedObject FPicked;
    TCropFrame FCrop;
    TReadArea FReadArea;
    TEraserState FEraser;
    TOpenTextBox FTextBox;
    TCaptureDocument FDoc;
    QImage FScreenBitmap;
    // The monitors FScreenBitmap is made of; none for a picture given as the whole screen.
    TFrozenDesktop FDesktop;
    bool FUpdatingTextControls = false;
    bool FLoadingExternalImage = false;

    // The steps of the pointer's handlers (capture_window_pointer.cpp).
    struct TMouse;

    // Keys.
    void InstallKeyPreview();
    // The tool, colour and width keys, and the commands of edit mode.
    bool ToolKey(int &Key, Qt::KeyboardModifiers Shift);
    bool CommandKey(int &Key, Qt::KeyboardModifiers Shift);
    void MosaicToolOff();
    // Back to the pen when ATool is the one in use.
    void LeaveTool(TTool ATool);
    void WidthKey(int AWidth);
    // The width buttons; thin, medium and thick are locked while the highlighter is on.
    void ChooseWidth(int width, bool evenWithHighlighter);
    // Delete: the selected redaction, else step marker, callout, mosaic, blur, shape or text,
    // recorded; false with none.
    bool DeleteSelectedObject();
    // Collapses the open toolbar or opens the collapsed one, and remembers which.
    void ToggleToolbar();
    // The key press being acted on, and the control it was sent to.
    const QEvent *FPreviewedKey = nullptr;
    QPointer<QWidget> FPreviewedReceiver;

    void CreateToolbar();
    void ConnectToolCommands();
    void ConnectTextCommands();
    // After every choice on the toolbar an open box has the keys again; connected after the
    // handlers of the choices.
    void ConnectTextEditRefocus();
    // The box's content onto the text it edits, or onto a new one; closes the box.
    void StoreTextEdit();
    void OpenTextEdit(TDrawText *edited, QPointF at, int width);
    // The box shows what the text will look like: the current font, style, size and colour.
    void UpdateTextEditFont();
    void StepTextSize(int step);
    // Text mode ends without a tool being chosen: after a commit or cancel, or a selection.
    void EndTextMode();
    // B and I: AChange puts the toolbar's style onto the selected text, recorded.
    void ApplyTextStyle(const std::function<void(TDrawText &)> &AChange);
    // The series the step controls show and set: the picked marker's, else the newest
    // marker's. The toolbar shows its first number and style, and a change of either is
    // recorded on all of its markers.
    void ShowStepSeries();
    // The inline box over a callout's box: a new callout is kept only once its text is stored.
    void OpenCalloutEdit(TCallout *ACallout, bool ANew);
    void StoreCalloutEdit();
    // The box closes; a callout drawn for it goes without a trace.
    void DropNewCallout();
    void ApplyStepSeriesLook();
    void ConnectStepCommands();
    // The five shape tools differ only in the type they draw.
    void ChooseShapeTool(TShapeType type, QPushButton *button);
    // What undo and redo change, and how the window follows (capture_window_undo.cpp).
    TAnnotations &Objects() override { return FDoc.Annotations; }
    void Forget(const void *object) override { ForgetObject(object); }
    void EndBlurSelection() override;
    void TextSizeChanged(const TDrawText &text) override;
    void TextFontChanged(const TDrawText &text) override;
    void TextStyleChanged(const TDrawText &text) override;
    void TextColourChanged(const TDrawText &text) override;
    void FontForNewTextsChanged(const QString &font) override;
    void ShowTextSize(int ASize);
    void ShowTextFont(const QString &AFontName);
    // What the canvas keeps between repaints; it never changes a pixel, only the cost.
    std::unique_ptr<TCanvasCaches> FCanvasCaches;
    void ConnectSaveCommands();
    void ConnectOpenCommands();
    void ConnectCopyCommands();
    // Puts an opened picture in place of the capture, with empty histories and nothing
    // selected, cropped, erased or being created.
    void TakeOpenedPicture(QImage APicture);
    // What belongs to one capture goes, however the next one comes (a grab, an opened record or
    // picture): its objects and histories, the drag, the pick, the crop frame, the eraser's and
    // the text reader's state, the open text box, and the tools that work on one picture.
    void ForgetCapture();
    // The plain pen, with the eraser's first size: a new grab's tool, and a reopened record's.
    void StartWithThePen();
    // Every object moves by d: those on the picture and those the histories keep.
    void ShiftEverything(TShift d);
    // Monitors.
    void ShowOnScreen(QScreen *AScreen);
    // Covers every frozen monitor; a single one exactly as full screen.
    void PlaceOverDesktop();
    // The whole monitor under the pointer, in canvas pixels; the whole canvas with one monitor.
    QRect PreselectedArea() const;
    // The top-most window frame under a canvas point, else the monitor under it.
    QRect OutlineAt(QPoint APoint) const;
    // After the selection is confirmed, the editor takes the monitor holding most of it.
    void MoveToSelectionMonitor(const QRect &ASelection);
    // The toolbar's open height: both rows, in as many lines as the window's width needs, and a
    // small gap, which ends on a whole device pixel.
    int OpenToolbarHeight() const;
    // Lines the toolbar's rows up within AWidth logical pixels.
    void ArrangeToolbar(int AWidth);
    // A closed capture whose save failed, shown again to be saved.
    void ShowUnsavedAgain();
};

// The capture window the program keeps for its whole run.
extern TfrmCapture *frmCapture;
