// Texts: the hit test, selecting and dragging a text, the inline box that places a new text
// or edits one in place, and the text controls of the toolbar.
#include "editor/capture_window.h"

#include "base/guarded_handler.h"
#include "drawing/annotation_painter.h"
#include "drawing/fit_transform.h"
#include "drawing/font_family.h"
#include "editor/color_panel.h"
#include "editor/inline_text_box.h"
#include "editor/paint_box.h"
#include "editor/tool_captions.h"
#include "editor/tool_values.h"
#include "model/blank_text.h"
#include "model/drag_rules.h"
#include "model/text_edits.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// The box is no narrower than this, and wider by a margin than what it shows.
constexpr int TextEditWidth = 300;
constexpr int TextEditHeight = 30;
constexpr int TextEditMarginOpen = 40;
constexpr int TextEditMarginTyping = 80;

// With a margin of 80, a text 200 wide needs 280 and gets the minimum of 300, while one 400 wide
// gets 480.
int WidthFor(const QLineEdit *box, int margin)
{
    return std::max(TextEditWidth, QFontMetrics(box->font()).horizontalAdvance(box->text()) + margin);
}

} // namespace

void TfrmCapture::ConnectTextCommands()
{
    const std::pair<QPushButton *, void (TfrmCapture::*)()> buttons[] = {
        { btnBold, &TfrmCapture::btnBoldClick },
        { btnItalic, &TfrmCapture::btnItalicClick },
        { btnTextSizeUp, &TfrmCapture::btnTextSizeUpClick },
        { btnTextSizeDown, &TfrmCapture::btnTextSizeDownClick },
    };
    for (const auto &[button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, Guarded(this, handler));
    // Typing a listed size into the box chooses it as picking it does.
    cmbSize->setInsertPolicy(QComboBox::NoInsert);
    // The text is watched, not the index, because a typed size need not move the index.
    connect(cmbSize, &QComboBox::currentTextChanged, this, Guarded(this, &TfrmCapture::cmbSizeChange));
    connect(cmbFont, &QComboBox::currentIndexChanged, this, Guarded(this, &TfrmCapture::cmbFontChange));
}

// Reaches the controls that are under pnlToolbar when this runs, so it has to come after the
// toolbar is filled; a control added later would keep the focus.
void TfrmCapture::ConnectTextEditRefocus()
{
    // Left with a toolbar control, Esc and Enter would be the window's: Esc would close it
    // instead of cancelling the text.
    const auto refocus = [this] {
        if (FTextBox.Edit)
            FTextBox.Edit->setFocus();
    };
    for (QAbstractButton *button : pnlToolbar->findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::clicked, this, refocus);
    // activated comes from the user's choice alone, also when the same item is chosen again, so
    // setting a box by code moves no focus.
    for (QComboBox *box : pnlToolbar->findChildren<QComboBox *>())
        connect(box, &QComboBox::activated, this, refocus);
    for (TColorPanel *panel : pnlToolbar->findChildren<TColorPanel *>())
        connect(panel, &TColorPanel::Clicked, this, refocus);
}

// X and Y are device pixels of the canvas. Each text is measured at the scale it is drawn in, and
// its right and bottom edges are exclusive: a left of 50 and a width of 80 hit from 50 to 129.
// Where texts overlap, the first in the list is taken.
TDrawText *TfrmCapture::TextAt(int X, int Y)
{
    const TFitTransform fit = TFitTransform::Fit(FDoc.Picture.size(), Canvas->DeviceSize());
    if (fit.PictureRect().isEmpty())
        return nullptr;
    for (const auto &text : FDoc.Annotations.Texts) {
        const QSize extent = TextExtent(AnnotationFont(*text, fit.Scale), text->Text, Canvas);
        const double left = fit.MapX(text->X), top = fit.MapY(text->Y);
        if (left <= X && X < left + extent.width() && top <= Y && Y < top + extent.height())
            return text.get();
    }
    return nullptr;
}

// Expects FPicked.Text to be set to the pressed text already. Makes it the sole picked object,
// copies its look to the toolbar and, for a press inside the picture, starts moving it.
void TfrmCapture::TextSelectionPress(int, int, QPoint I, bool inside)
{
    // Kept aside because the reset of FPicked below clears it too.
    TDrawText *text = FPicked.Text;
    for (const void *other :
        std::initializer_list<const void *> {
            FPicked.Shape, FPicked.Mosaic, FPicked.Blur, FPicked.Redaction, FPicked.Step, FPicked.Callout })
        FDrag.Forget(other);
    FPicked = TPickedObject();
    FPicked.Text = text;
    EndTextMode();
    ShowTextFont(text->FontName);
    FTools.TextSize = text->Size;
    {
        // Selecting a text must not count as choosing a size. A size that is not listed gives
        // index -1 and leaves the box without a current item, while FTools still holds the size.
        const QSignalBlocker byCode(cmbSize);
        cmbSize->setCurrentIndex(cmbSize->findText(QString::number(FTools.TextSize)));
    }
    FTools.NormalPenColor = text->Color;
    UpdateColorPanels();
    FTools.TextBold = text->Bold;
    FTools.TextItalic = text->Italic;
    ShowTextStyle();
    UpdateTextControls();
    // TextMoveRelease compares with this to tell a move from a mere click.
    FDrag.TextBefore = QPoint(text->X, text->Y);
    if (inside) {
        FDrag.Start(TDrag::TKind::Move, text);
        // The grip within the text is kept, so it does not jump to the pointer: pressed at 110 on
        // a text at 100 the offset is 10, and a pointer at 150 then puts the text at 140. The
        // subtraction is done in 64 bits, as a far-off coordinate could overflow an int.
        FDrag.OffsetX = std::int64_t(I.x()) - text->X;
        FDrag.OffsetY = std::int64_t(I.y()) - text->Y;
    }
    Canvas->update();
}

void TfrmCapture::TextMoveDrag(QPoint I)
{
    FPicked.Text->X = ClampedCoordinate(I.x() - FDrag.OffsetX);
    FPicked.Text->Y = ClampedCoordinate(I.y() - FDrag.OffsetY);
}

// The text already stands where the drag left it, so the release just records the move. A text
// back at its starting point leaves no undo item.
void TfrmCapture::TextMoveRelease()
{
    TDrawText *text = FPicked.Text;
    if (QPoint(text->X, text->Y) != FDrag.TextBefore) {
        AddUndoItem(std::make_unique<TTextMoved>(
            FDoc.Annotations.Texts.IndexOf(text), FDrag.TextBefore, QPoint(text->X, text->Y)));
    }
    FDrag.End();
}

// Two positions are in play: I, in the picture, is where the text will be stored, and X and Y, in
// device pixels of the canvas, are turned into window coordinates for the box.
void TfrmCapture::TextPlacementPress(int X, int Y, QPoint I, bool inside)
{
    if (!inside)
        return;
    FTextBox.X = I.x();
    FTextBox.Y = I.y();
    OpenTextEdit(nullptr, Canvas->mapTo(this, Canvas->ToLogical(QPointF(X, Y))), TextEditWidth);
    Canvas->update();
}

// Opens the picked callout or, failing that, the picked text for editing in place. A picked
// callout goes first.
void TfrmCapture::CanvasDblClick()
{
    if (FEditMode && FPicked.Callout) {
        FDrag.Forget(FPicked.Callout);
        OpenCalloutEdit(FPicked.Callout, false);
        return;
    }
    if (!FEditMode || !FPicked.Text)
        return;
    TDrawText *text = FPicked.Text;
    // The press before the double click may have started a move, which must not go on under the
    // open box.
    FDrag.Forget(text);
    FTextBox.Editing = true;
    FTextBox.X = text->X;
    FTextBox.Y = text->Y;
    // The toolbar state takes the text's look before the box opens, because UpdateTextEditFont
    // reads font and colour from FTools.
    FTools.TextSize = text->Size;
    FTools.TextFontName = text->FontName;
    FTools.TextBold = text->Bold;
    FTools.TextItalic = text->Italic;
    FTools.NormalPenColor = text->Color;
    const TFitTransform fit = TFitTransform::Fit(FDoc.Picture.size(), Canvas->DeviceSize());
    OpenTextEdit(text, Canvas->mapTo(this, Canvas->ToLogical(fit.Map(text->X, text->Y))), TextEditWidth);
    FTextBox.Edit->setText(text->Text);
    FTextBox.Edit->resize(WidthFor(FTextBox.Edit, TextEditMarginOpen), TextEditHeight);
    FTextBox.Edit->end(false);
    // Connected after setText, so that filling the box does not count as typing and the width with
    // the opening margin stands.
    connect(FTextBox.Edit, &QLineEdit::textChanged, this, Guarded(this, &TfrmCapture::TextEditChange));
    Canvas->update();
}

// The box is a child of the window, so the position is in window coordinates. A null edited means
// a new text, and StoreTextEdit later goes by that. An earlier box must be stored or freed first,
// since its pointer is overwritten here.
void TfrmCapture::OpenTextEdit(TDrawText *edited, QPointF at, int width)
{
    FTextBox.Edit = new TInlineTextBox(edited, this);
    connect(
        FTextBox.Edit, &TInlineTextBox::KeyDown, this, [this](int key) { RunGuarded([&] { TextEditKeyDown(key); }); });
    // A text may lie far outside the canvas; the box stays where a widget can be.
    const auto coordinate = [](double v) { return int(std::clamp(v, -1e6, 1e6)); };
    // Clamped before the conversion, because turning a double beyond the range of int into an int
    // is undefined.
    FTextBox.Edit->setGeometry(coordinate(at.x()), coordinate(at.y()), width, TextEditHeight);
    UpdateTextEditFont();
    FTextBox.Edit->show();
    FTextBox.Edit->raise();
    FTextBox.Edit->setFocus();
}

// Has to run again whenever the size, font, style or colour in FTools changes while a box is open;
// without a box it does nothing.
void TfrmCapture::UpdateTextEditFont()
{
    if (!FTextBox.Edit)
        return;
    // A callout's box shows its text in its size at the canvas's scale.
    if (FTextBox.Callout) {
        TDrawText look;
        look.Size = FTextBox.Callout->Size;
        look.FontName = DefaultTextFamily;
        FTextBox.Edit->setFont(AnnotationFont(
            look, TFitTransform::Fit(FDoc.Picture.size(), Canvas->DeviceSize()).Scale / Canvas->devicePixelRatioF()));
        return;
    }
    // A new text's box shows its size in points as given; one opened on a text shows it as
    // the canvas does. Either way in device pixels, as the canvas draws it, in a logical box.
    const double scale
        = (FTextBox.Edit->EditedText() ? TFitTransform::Fit(FDoc.Picture.size(), Canvas->DeviceSize()).Scale : 1.0)
        / Canvas->devicePixelRatioF();
    // With a fit scale of 0.5 and a pixel ratio of 2, the scale is 0.25 for a box on an existing
    // text and 0.5 for a new one.
    TDrawText look;
    look.Size = FTools.TextSize;
    look.FontName = FTools.TextFontName;
    look.Bold = FTools.TextBold;
    look.Italic = FTools.TextItalic;
    FTextBox.Edit->setFont(AnnotationFont(look, scale));
    QPalette palette = FTextBox.Edit->palette();
    palette.setColor(QPalette::Text, ToQColor(FTools.NormalPenColor));
    FTextBox.Edit->setPalette(palette);
}

void TfrmCapture::TextEditChange()
{
    if (FTextBox.Edit)
        FTextBox.Edit->resize(WidthFor(FTextBox.Edit, TextEditMarginTyping), FTextBox.Edit->height());
}

void TfrmCapture::TextEditKeyDown(int Key)
{
    if (!FTextBox.Edit)
        return;
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        CommitTextEdit();
    else if (Key == Qt::Key_Escape)
        CancelTextEdit();
}

// Writes the box back and closes it, but leaves the tool as it is; CommitTextEdit ends the text
// mode as well. A blank new text is dropped without a trace, and an unchanged one makes no undo
// item.
void TfrmCapture::StoreTextEdit()
{
    if (!FTextBox.Edit)
        return;
    if (FTextBox.Callout) {
        StoreCalloutEdit();
        return;
    }
    // Characters still being composed are not part of text() yet, so they are committed before it
    // is read.
    FTextBox.Edit->CommitComposition();
    const QString content = FTextBox.Edit->text();
    TDrawText *edited = FTextBox.Edit->EditedText();
    if (IsBlankText(content)) {
        // An emptied box leaves the text it was opened on as it was.
    } else if (edited) {
        if (edited->Text != content) {
            // Built before the assignment below, while the text still holds its old content.
            auto edit
                = std::make_unique<TTextContentChanged>(FDoc.Annotations.Texts.IndexOf(edited), edited->Text, content);
            edited->Text = content;
            AddUndoItem(std::move(edit));
        }
    } else {
        auto text = std::make_unique<TDrawText>();
        text->X = FTextBox.X;
        text->Y = FTextBox.Y;
        text->Text = content;
        text->Color = FTools.NormalPenColor;
        text->Size = FTools.TextSize;
        text->FontName = FTools.TextFontName;
        text->Bold = FTools.TextBold;
        text->Italic = FTools.TextItalic;
        FDoc.Annotations.Texts.Add(std::move(text));
        // The new text was added at the end, so its index is the count less one.
        AddUndoItem(std::make_unique<TObjectAdded<TDrawText>>(FDoc.Annotations.Texts.Count() - 1));
    }
    FTextBox.Editing = false;
    FreeTextEdit();
    Canvas->update();
}

void TfrmCapture::CommitTextEdit()
{
    if (!FTextBox.Edit)
        return;
    StoreTextEdit();
    EndTextMode();
}

// Tells, without changing anything, whether storing the box would alter the capture. It has to
// follow the rules of StoreTextEdit: on a text "abc", the contents "abc" and an empty box give
// false, and "abd" gives true.
bool TfrmCapture::TextEditPending() const
{
    if (!FTextBox.Edit)
        return false;
    // An unfinished composition counts as a change, since text() does not show it.
    if (FTextBox.Edit->Composing())
        return true;
    const QString content = FTextBox.Edit->text();
    if (FTextBox.Callout)
        return !IsBlankText(content) && (FTextBox.NewCallout || FTextBox.Callout->Text != content);
    const TDrawText *edited = FTextBox.Edit->EditedText();
    return !IsBlankText(content) && (!edited || edited->Text != content);
}

// Typing changes just the box, so an existing text needs no restoring here.
void TfrmCapture::CancelTextEdit()
{
    if (!FTextBox.Edit)
        return;
    FTextBox.Editing = false;
    DropNewCallout();
    EndTextMode();
    Canvas->update();
}

void TfrmCapture::EndTextMode()
{
    LeaveTool(TTool::Text);
    // The caption shows the tool that is on.
    ShowPlainCaption(btnText);
}

void TfrmCapture::FreeTextEdit()
{
    FTextBox.Callout = nullptr;
    FTextBox.NewCallout = false;
    if (!FTextBox.Edit)
        return;
    // The member is null before the box is hidden and loses the focus, so a handler run by either
    // finds no open box.
    TInlineTextBox *box = std::exchange(FTextBox.Edit, nullptr);
    // What the input method still keeps of a composition goes with the box.
    if (box->hasFocus())
        QGuiApplication::inputMethod()->reset();
    box->hide();
    setFocus();
    // The call can come from the box's own KeyDown signal, by Enter or Esc, so the box must
    // outlive the current event.
    box->deleteLater();
}

void TfrmCapture::btnBoldClick()
{
    FTools.TextBold = !FTools.TextBold;
    ShowTextStyle();
    ApplyTextStyle([this](TDrawText &text) { text.Bold = FTools.TextBold; });
}

void TfrmCapture::btnItalicClick()
{
    FTools.TextItalic = !FTools.TextItalic;
    ShowTextStyle();
    ApplyTextStyle([this](TDrawText &text) { text.Italic = FTools.TextItalic; });
}

// Restyles the open box, if there is one, and the picked text, if there is one. AChange should set
// just the attribute its button stands for.
void TfrmCapture::ApplyTextStyle(const std::function<void(TDrawText &)> &AChange)
{
    UpdateTextEditFont();
    if (!FPicked.Text)
        return;
    // Old and new are the text's own: a text selected by another tool's press never had its
    // style copied to the toolbar. Recorded on every click, also when the style stays.
    const TTextStyle before { FPicked.Text->Bold, FPicked.Text->Italic };
    // The other attribute stays the text's own: Bold clicked on an italic text keeps it italic,
    // even when the toolbar shows otherwise.
    AChange(*FPicked.Text);
    AddUndoItem(std::make_unique<TTextStyleChanged>(
        FDoc.Annotations.Texts.IndexOf(FPicked.Text), before, TTextStyle { FPicked.Text->Bold, FPicked.Text->Italic }));
    Canvas->update();
}

void TfrmCapture::btnTextSizeUpClick()
{
    StepTextSize(2);
}

void TfrmCapture::btnTextSizeDownClick()
{
    StepTextSize(-2);
}

// Changes the size by step, adds it to the list if it is new and applies it to the picked text.
// The limits are tested before the step, so 71 still goes up to 73 and 9 down to 7, and there it
// stops.
void TfrmCapture::StepTextSize(int step)
{
    // A selected text steps from its own size, which the toolbar need not show.
    const int old = FPicked.Text ? FPicked.Text->Size : FTools.TextSize;
    FTools.TextSize = old;
    // Steps stop at the first size of at least 72 or at most 8.
    if (step > 0 ? FTools.TextSize < 72 : FTools.TextSize > 8)
        FTools.TextSize += step;
    const QString size = QString::number(FTools.TextSize);
    // An unlisted size is added first, as SortTextSizes can only select what is in the list.
    if (cmbSize->findText(size) < 0) {
        const QSignalBlocker byCode(cmbSize);
        cmbSize->addItem(size);
    }
    SortTextSizes();
    UpdateTextEditFont();
    if (!FPicked.Text)
        return;
    FPicked.Text->Size = FTools.TextSize;
    // At a limit the size stays the same, and such a click leaves no undo item.
    if (old != FTools.TextSize) {
        AddUndoItem(
            std::make_unique<TTextSizeChanged>(FDoc.Annotations.Texts.IndexOf(FPicked.Text), old, FTools.TextSize));
    }
    Canvas->update();
}

void TfrmCapture::SortTextSizes()
{
    QStringList sizes;
    for (int i = 0; i < cmbSize->count(); ++i)
        sizes << cmbSize->itemText(i);
    // Compared as numbers, since as text "10" would come before "8".
    std::stable_sort(
        sizes.begin(), sizes.end(), [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); });
    // Emptying and refilling the box changes its text, which would otherwise run cmbSizeChange and
    // could overwrite the size.
    const QSignalBlocker byCode(cmbSize);
    cmbSize->clear();
    cmbSize->addItems(sizes);
    cmbSize->setCurrentIndex(cmbSize->findText(QString::number(FTools.TextSize)));
}

void TfrmCapture::cmbSizeChange()
{
    const int item = ShownItem(cmbSize);
    // Text that stands for no listed size, such as one half typed, leaves the size as it was.
    if (item < 0)
        return;
    FTools.TextSize = cmbSize->itemText(item).toInt();
    UpdateTextEditFont();
    if (!FPicked.Text)
        return;
    if (FPicked.Text->Size != FTools.TextSize) {
        // Takes the old size from the text, so it is built before the size is overwritten.
        auto edit = std::make_unique<TTextSizeChanged>(
            FDoc.Annotations.Texts.IndexOf(FPicked.Text), FPicked.Text->Size, FTools.TextSize);
        FPicked.Text->Size = FTools.TextSize;
        AddUndoItem(std::move(edit));
    }
    Canvas->update();
}

void TfrmCapture::cmbFontChange()
{
    // Changes made by a redo or by code that updates the controls are not the user's and must not
    // make undo items of their own.
    if (FDoc.Redoing || FUpdatingTextControls || cmbFont->currentIndex() < 0)
        return;
    const QString font = cmbFont->currentText();
    if (FPicked.Text) {
        if (FPicked.Text->FontName == font)
            return;
        auto edit = std::make_unique<TTextFontChanged>(
            FDoc.Annotations.Texts.IndexOf(FPicked.Text), FPicked.Text->FontName, font);
        FPicked.Text->FontName = font;
        FTools.TextFontName = font;
        AddUndoItem(std::move(edit));
        Canvas->update();
    } else if (FTools.TextFontName != font) {
        // With no text picked, the font for new texts is what changes, and that can be undone too.
        // The old name is read before the line below replaces it.
        AddUndoItem(std::make_unique<TFontForNewTextsChanged>(FTools.TextFontName, font));
        FTools.TextFontName = font;
    }
    UpdateTextEditFont();
}
