// Texts: the hit test, selecting and dragging a text, the inline box that places a new text
// or edits one in place, and the text controls of the toolbar.
#include "editor/capture_window.h"

#include "base/guarded_handler.h"
#include "drawing/annotation_painter.h"
#include "drawing/fit_transform.h"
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
    connect(cmbSize, &QComboBox::currentTextChanged, this, Guarded(this, &TfrmCapture::cmbSizeChange));
    connect(cmbFont, &QComboBox::currentIndexChanged, this, Guarded(this, &TfrmCapture::cmbFontChange));
}

void TfrmCapture::ConnectTextEditRefocus()
{
    // Left with a toolbar control, Esc and Enter would be the window's: Esc would close it
    // instead of cancelling the text.
    const auto refocus = [this] {
        if (FTextEdit)
            FTextEdit->setFocus();
    };
    for (QAbstractButton *button : pnlToolbar->findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::clicked, this, refocus);
    for (QComboBox *box : pnlToolbar->findChildren<QComboBox *>())
        connect(box, &QComboBox::activated, this, refocus);
    for (TColorPanel *panel : pnlToolbar->findChildren<TColorPanel *>())
        connect(panel, &TColorPanel::Clicked, this, refocus);
}

TDrawText *TfrmCapture::TextAt(int X, int Y)
{
    const TFitTransform fit = TFitTransform::Fit(FCapturedBitmap.size(), Canvas->DeviceSize());
    if (fit.PictureRect().isEmpty())
        return nullptr;
    for (const auto &text : FAnnotations.Texts) {
        const QSize extent = TextExtent(AnnotationFont(*text, fit.Scale), text->Text, Canvas);
        const double left = fit.MapX(text->X), top = fit.MapY(text->Y);
        if (left <= X && X < left + extent.width() && top <= Y && Y < top + extent.height())
            return text.get();
    }
    return nullptr;
}

void TfrmCapture::TextSelectionPress(int, int, QPoint I, bool inside)
{
    TDrawText *text = FSelectedText;
    FSelectedShape = nullptr;
    FSelectedMosaic = nullptr;
    FSelectedBlur = nullptr;
    FMovingShape = FResizingShape = FMovingMosaic = FResizingMosaic = FMovingBlur = FResizingBlur = false;
    EndTextMode();
    ShowTextFont(text->FontName);
    FTextSize = text->Size;
    {
        const QSignalBlocker byCode(cmbSize);
        cmbSize->setCurrentIndex(cmbSize->findText(QString::number(FTextSize)));
    }
    FNormalPenColor = text->Color;
    UpdateColorPanels();
    FTextBold = text->Bold;
    FTextItalic = text->Italic;
    ShowTextStyle();
    UpdateTextControls();
    FTextMoveStartX = text->X;
    FTextMoveStartY = text->Y;
    if (inside) {
        FMovingText = true;
        FTextMoveOffsetX = std::int64_t(I.x()) - text->X;
        FTextMoveOffsetY = std::int64_t(I.y()) - text->Y;
    }
    Canvas->update();
}

void TfrmCapture::TextMoveDrag(QPoint I)
{
    FSelectedText->X = ClampedCoordinate(I.x() - FTextMoveOffsetX);
    FSelectedText->Y = ClampedCoordinate(I.y() - FTextMoveOffsetY);
}

void TfrmCapture::TextMoveRelease()
{
    TDrawText *text = FSelectedText;
    if (text->X != FTextMoveStartX || text->Y != FTextMoveStartY) {
        AddUndoItem(std::make_unique<TTextMoved>(
            FAnnotations.Texts.IndexOf(text), QPoint(FTextMoveStartX, FTextMoveStartY), QPoint(text->X, text->Y)));
    }
    FMovingText = false;
}

void TfrmCapture::TextPlacementPress(int X, int Y, QPoint I, bool inside)
{
    if (!inside)
        return;
    FTextX = I.x();
    FTextY = I.y();
    OpenTextEdit(nullptr, Canvas->mapTo(this, Canvas->ToLogical(QPointF(X, Y))), TextEditWidth);
    Canvas->update();
}

void TfrmCapture::CanvasDblClick()
{
    if (!FEditMode || !FSelectedText)
        return;
    TDrawText *text = FSelectedText;
    FMovingText = false;
    FEditingText = true;
    FTextX = text->X;
    FTextY = text->Y;
    FTextSize = text->Size;
    FTextFontName = text->FontName;
    FTextBold = text->Bold;
    FTextItalic = text->Italic;
    FNormalPenColor = text->Color;
    const TFitTransform fit = TFitTransform::Fit(FCapturedBitmap.size(), Canvas->DeviceSize());
    OpenTextEdit(text, Canvas->mapTo(this, Canvas->ToLogical(fit.Map(text->X, text->Y))), TextEditWidth);
    FTextEdit->setText(text->Text);
    FTextEdit->resize(WidthFor(FTextEdit, TextEditMarginOpen), TextEditHeight);
    FTextEdit->end(false);
    connect(FTextEdit, &QLineEdit::textChanged, this, Guarded(this, &TfrmCapture::TextEditChange));
    Canvas->update();
}

void TfrmCapture::OpenTextEdit(TDrawText *edited, QPointF at, int width)
{
    FTextEdit = new TInlineTextBox(edited, this);
    connect(FTextEdit, &TInlineTextBox::KeyDown, this, [this](int key) { RunGuarded([&] { TextEditKeyDown(key); }); });
    // A text may lie far outside the canvas; the box stays where a widget can be.
    const auto coordinate = [](double v) { return int(std::clamp(v, -1e6, 1e6)); };
    FTextEdit->setGeometry(coordinate(at.x()), coordinate(at.y()), width, TextEditHeight);
    UpdateTextEditFont();
    FTextEdit->show();
    FTextEdit->raise();
    FTextEdit->setFocus();
}

void TfrmCapture::UpdateTextEditFont()
{
    if (!FTextEdit)
        return;
    // A new text's box shows its size in points as given; one opened on a text shows it as
    // the canvas does. Either way in device pixels, as the canvas draws it, in a logical box.
    const double scale
        = (FTextEdit->EditedText() ? TFitTransform::Fit(FCapturedBitmap.size(), Canvas->DeviceSize()).Scale : 1.0)
        / Canvas->devicePixelRatioF();
    TDrawText look;
    look.Size = FTextSize;
    look.FontName = FTextFontName;
    look.Bold = FTextBold;
    look.Italic = FTextItalic;
    FTextEdit->setFont(AnnotationFont(look, scale));
    QPalette palette = FTextEdit->palette();
    palette.setColor(QPalette::Text, ToQColor(FNormalPenColor));
    FTextEdit->setPalette(palette);
}

void TfrmCapture::TextEditChange()
{
    if (FTextEdit)
        FTextEdit->resize(WidthFor(FTextEdit, TextEditMarginTyping), FTextEdit->height());
}

void TfrmCapture::TextEditKeyDown(int Key)
{
    if (!FTextEdit)
        return;
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        CommitTextEdit();
    else if (Key == Qt::Key_Escape)
        CancelTextEdit();
}

void TfrmCapture::StoreTextEdit()
{
    if (!FTextEdit)
        return;
    FTextEdit->CommitComposition();
    const QString content = FTextEdit->text();
    TDrawText *edited = FTextEdit->EditedText();
    if (IsBlankText(content)) {
        // An emptied box leaves the text it was opened on as it was.
    } else if (edited) {
        if (edited->Text != content) {
            auto edit
                = std::make_unique<TTextContentChanged>(FAnnotations.Texts.IndexOf(edited), edited->Text, content);
            edited->Text = content;
            AddUndoItem(std::move(edit));
        }
    } else {
        auto text = std::make_unique<TDrawText>();
        text->X = FTextX;
        text->Y = FTextY;
        text->Text = content;
        text->Color = FNormalPenColor;
        text->Size = FTextSize;
        text->FontName = FTextFontName;
        text->Bold = FTextBold;
        text->Italic = FTextItalic;
        FAnnotations.Texts.Add(std::move(text));
        AddUndoItem(std::make_unique<TObjectAdded<TDrawText>>(FAnnotations.Texts.Count() - 1));
    }
    FEditingText = false;
    FreeTextEdit();
    Canvas->update();
}

void TfrmCapture::CommitTextEdit()
{
    if (!FTextEdit)
        return;
    StoreTextEdit();
    EndTextMode();
}

bool TfrmCapture::TextEditPending() const
{
    if (!FTextEdit)
        return false;
    if (FTextEdit->Composing())
        return true;
    const QString content = FTextEdit->text();
    const TDrawText *edited = FTextEdit->EditedText();
    return !IsBlankText(content) && (!edited || edited->Text != content);
}

void TfrmCapture::CancelTextEdit()
{
    if (!FTextEdit)
        return;
    FEditingText = false;
    FreeTextEdit();
    EndTextMode();
    Canvas->update();
}

void TfrmCapture::EndTextMode()
{
    LeaveTool(TTool::Text);
    // The caption shows the tool that is on.
    ShowPlainCaption(*this, btnText);
}

void TfrmCapture::FreeTextEdit()
{
    if (!FTextEdit)
        return;
    TInlineTextBox *box = std::exchange(FTextEdit, nullptr);
    // What the input method still keeps of a composition goes with the box.
    if (box->hasFocus())
        QGuiApplication::inputMethod()->reset();
    box->hide();
    setFocus();
    box->deleteLater();
}

void TfrmCapture::btnBoldClick()
{
    FTextBold = !FTextBold;
    ShowTextStyle();
    ApplyTextStyle([this](TDrawText &text) { text.Bold = FTextBold; });
}

void TfrmCapture::btnItalicClick()
{
    FTextItalic = !FTextItalic;
    ShowTextStyle();
    ApplyTextStyle([this](TDrawText &text) { text.Italic = FTextItalic; });
}

void TfrmCapture::ApplyTextStyle(const std::function<void(TDrawText &)> &AChange)
{
    UpdateTextEditFont();
    if (!FSelectedText)
        return;
    // Old and new are the text's own: a text selected by another tool's press never had its
    // style copied to the toolbar. Recorded on every click, also when the style stays.
    const TTextStyle before { FSelectedText->Bold, FSelectedText->Italic };
    AChange(*FSelectedText);
    AddUndoItem(std::make_unique<TTextStyleChanged>(
        FAnnotations.Texts.IndexOf(FSelectedText), before, TTextStyle { FSelectedText->Bold, FSelectedText->Italic }));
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

void TfrmCapture::StepTextSize(int step)
{
    // A selected text steps from its own size, which the toolbar need not show.
    const int old = FSelectedText ? FSelectedText->Size : FTextSize;
    FTextSize = old;
    // Steps stop at the first size of at least 72 or at most 8.
    if (step > 0 ? FTextSize < 72 : FTextSize > 8)
        FTextSize += step;
    const QString size = QString::number(FTextSize);
    if (cmbSize->findText(size) < 0) {
        const QSignalBlocker byCode(cmbSize);
        cmbSize->addItem(size);
    }
    SortTextSizes();
    UpdateTextEditFont();
    if (!FSelectedText)
        return;
    FSelectedText->Size = FTextSize;
    if (old != FTextSize) {
        AddUndoItem(std::make_unique<TTextSizeChanged>(FAnnotations.Texts.IndexOf(FSelectedText), old, FTextSize));
    }
    Canvas->update();
}

void TfrmCapture::SortTextSizes()
{
    QStringList sizes;
    for (int i = 0; i < cmbSize->count(); ++i)
        sizes << cmbSize->itemText(i);
    std::stable_sort(
        sizes.begin(), sizes.end(), [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); });
    const QSignalBlocker byCode(cmbSize);
    cmbSize->clear();
    cmbSize->addItems(sizes);
    cmbSize->setCurrentIndex(cmbSize->findText(QString::number(FTextSize)));
}

void TfrmCapture::cmbSizeChange()
{
    const int item = ShownItem(cmbSize);
    if (item < 0)
        return;
    FTextSize = cmbSize->itemText(item).toInt();
    UpdateTextEditFont();
    if (!FSelectedText)
        return;
    if (FSelectedText->Size != FTextSize) {
        auto edit = std::make_unique<TTextSizeChanged>(
            FAnnotations.Texts.IndexOf(FSelectedText), FSelectedText->Size, FTextSize);
        FSelectedText->Size = FTextSize;
        AddUndoItem(std::move(edit));
    }
    Canvas->update();
}

void TfrmCapture::cmbFontChange()
{
    if (FRedoing || FUpdatingTextControls || cmbFont->currentIndex() < 0)
        return;
    const QString font = cmbFont->currentText();
    if (FSelectedText) {
        if (FSelectedText->FontName == font)
            return;
        auto edit = std::make_unique<TTextFontChanged>(
            FAnnotations.Texts.IndexOf(FSelectedText), FSelectedText->FontName, font);
        FSelectedText->FontName = font;
        FTextFontName = font;
        AddUndoItem(std::move(edit));
        Canvas->update();
    } else if (FTextFontName != font) {
        AddUndoItem(std::make_unique<TFontForNewTextsChanged>(FTextFontName, font));
        FTextFontName = font;
    }
    UpdateTextEditFont();
}
