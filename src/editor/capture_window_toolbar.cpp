// The toolbar's components and the routines that mark the active pen on it.
#include "editor/capture_window.h"

#include "editor/color_panel.h"
#include "editor/tool_captions.h"
#include "editor/toolbar_row.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Wide enough for the caption marked as the active choice, "[ caption ]", too, with the frame's
// margins (the style's own size hint would ask 80 pixels of every button).
int ButtonWidth(const QPushButton *b, int designWidth, const QString &widest)
{
    constexpr int Margin = 6;
    // The design width is only a minimum: a marked caption of 50 pixels needs 50 + 2 * 6 = 62, so
    // a design width of 54 gives way to 62.
    return std::max(designWidth, b->fontMetrics().horizontalAdvance(MarkedCaption(widest, true)) + 2 * Margin);
}

// Builds a button as a child of the row, which therefore owns it, and hands it to Place. Pass
// widest when a later caption is longer than the first one; when it is null the width is measured
// from caption.
QPushButton *Button(TToolbarRow &row, const char *name, int left, int width, int height, const char *caption,
    const char *hint, bool tabStop = true, bool hidden = false, const char *widest = nullptr)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), &row);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(hint));
    if (!tabStop)
        b->setFocusPolicy(Qt::ClickFocus);
    b->setHidden(hidden);
    row.Place(b, left, 5, ButtonWidth(b, width, QString::fromUtf8(widest ? widest : caption)),
        std::max(height, b->sizeHint().height()), height);
    return b;
}

// Wide enough for the longest of texts, the items it will hold.
QComboBox *Combo(TToolbarRow &row, const char *name, int left, int width, bool editable, const char *hint,
    const QStringList &texts)
{
    // Only the measuring uses texts: the box is returned empty, and the caller adds the items.
    auto *c = new QComboBox(&row);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    c->setToolTip(QString::fromUtf8(hint));
    int textWidth = 0;
    for (const QString &text : texts)
        textWidth = std::max(textWidth, c->fontMetrics().horizontalAdvance(text));
    // With no items yet, the box's own size hint would say nothing about the texts, so the style
    // is asked what frame and arrow add to them. Content 40 pixels wide plus 30 for the style's
    // parts makes 70, which wins over a design width of 60.
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.editable = editable;
    const QSize size = c->style()->sizeFromContents(
        QStyle::CT_ComboBox, &option, QSize(textWidth, c->fontMetrics().height()), c);
    row.Place(c, left, 8, std::max(width, size.width()), std::max(23, size.height()), 23);
    return c;
}

QLabel *Label(TToolbarRow &row, const char *name, int left, const char *caption)
{
    auto *l = new QLabel(QString::fromUtf8(caption), &row);
    l->setObjectName(QString::fromLatin1(name));
    const QSize size = l->sizeHint();
    row.Place(l, left, 12, size.width(), size.height(), 16);
    return l;
}

TColorPanel *Panel(TToolbarRow &row, const char *name, int left, TColor color, const char *hint)
{
    auto *p = new TColorPanel(color, &row);
    p->setObjectName(QString::fromLatin1(name));
    p->setToolTip(QString::fromUtf8(hint));
    row.Place(p, left, 8, 24, 24, 24);
    return p;
}

} // namespace

// Must run before ConnectToolCommands, ArrangeToolbar and the Update methods, which use the
// pointers set here. The widgets hang below pnlToolbar, a child of the window, so Qt destroys them
// with it.
void TfrmCapture::CreateToolbar()
{
    pnlToolbar = new QFrame(this);
    pnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
    pnlToolbar->setAutoFillBackground(true);
    // Only the canvas is black: the toolbar has the normal window colours. Every role is marked
    // as set, since a palette equal to the application's resolves nothing and the window's black
    // would show through.
    QPalette normal = QApplication::palette();
    normal.setResolveMask(~QPalette::ResolveMask(0));
    pnlToolbar->setPalette(normal);
    auto *rows = new QVBoxLayout(pnlToolbar);
    // Without margins or spacing the toolbar's content is exactly as high as its two rows, which
    // is what OpenToolbarHeight adds up.
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    pnlToolRow = new TToolbarRow(pnlToolbar, "pnlToolRow");
    pnlOptionRow = new TToolbarRow(pnlToolbar, "pnlOptionRow");
    rows->addWidget(pnlToolRow);
    rows->addWidget(pnlOptionRow);
    // The stretch takes up the 5 to 12 extra pixels of OpenToolbarHeight, so the rows stay at the
    // top and are not pulled apart.
    rows->addStretch(1);

    TToolbarRow &t = *pnlToolRow;
    btnPen = Button(t, "btnPen", 0, 54, 30, "ペン", "ペン（P）");
    // The design caption gives way to "四角形" at the first reset.
    btnRectangle = Button(t, "btnRectangle", 60, 61, 29, "四角", "四角形（Q）", true, false, "四角形");
    btnEllipse = Button(t, "btnEllipse", 128, 54, 29, "楕円", "楕円（E）");
    btnArrow = Button(t, "btnArrow", 188, 45, 30, "矢印", "矢印（A）");
    btnLine = Button(t, "btnLine", 239, 45, 30, "直線", "直線（I）");
    btnTriangle = Button(t, "btnTriangle", 288, 57, 30, "三角形", "三角形", true, true);
    btnMosaic = Button(t, "btnMosaic", 349, 57, 30, "モザイク", "モザイク（M）");
    btnBlur = Button(t, "btnBlur", 412, 57, 30, "ぼかし", "ぼかし（L）");
    btnRedact = Button(t, "btnRedact", 475, 75, 30, "塗りつぶし", "塗りつぶし（X）");
    btnCallout = Button(t, "btnCallout", 475, 70, 30, "吹き出し", "吹き出し（F）");
    btnStep = Button(t, "btnStep", 475, 45, 30, "番号", "番号（N）　Shift+クリックで別の連番");
    cmbStepStyle = Combo(t, "cmbStepStyle", 475, 60, false, "番号の書式", { QStringLiteral("A B C") });
    // Adding to an empty list selects the first item, so the style starts as "1 2 3".
    cmbStepStyle->addItems({ QStringLiteral("1 2 3"), QStringLiteral("A B C") });
    cmbStepStyle->setFocusPolicy(Qt::ClickFocus);
    spnStepStart = new QSpinBox(&t);
    spnStepStart->setObjectName(QStringLiteral("spnStepStart"));
    spnStepStart->setToolTip(QStringLiteral("番号の開始値"));
    spnStepStart->setRange(1, 999);
    // One change when the number is typed, not one per digit.
    spnStepStart->setKeyboardTracking(false);
    t.Place(spnStepStart, 475, 8, std::max(55, spnStepStart->sizeHint().width()),
        std::max(23, spnStepStart->sizeHint().height()), 23);
    btnStepContinue = Button(t, "btnStepContinue", 475, 70, 30, "前の続き", "前回保存したキャプチャーの番号の続きから");
    btnText = Button(t, "btnText", 547, 55, 30, "文字", "文字（T）", false);
    cmbFont = Combo(t, "cmbFont", 608, 150, false, "フォント",
        { QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("Yu Gothic UI") });
    cmbFont->setFocusPolicy(Qt::ClickFocus);
    cmbSize = Combo(t, "cmbSize", 720, 53, true, "文字の大きさ", { QStringLiteral("888") });
    btnBold = Button(t, "btnBold", 779, 40, 30, "B", "太字", false);
    QFont bold = btnBold->font();
    bold.setBold(true);
    btnBold->setFont(bold);
    btnItalic = Button(t, "btnItalic", 825, 40, 30, "I", "斜体", false);
    QFont italic = btnItalic->font();
    italic.setItalic(true);
    btnItalic->setFont(italic);
    btnSettings = Button(t, "btnSettings", 876, 75, 31, "設定", "設定");
    btnClearAll = Button(t, "btnClearAll", 964, 75, 30, "全クリア", "全クリア");
    btnSave = Button(t, "btnSave", 1045, 75, 31, "保存", "保存（Ctrl+S）");
    btnCopy = Button(t, "btnCopy", 1126, 75, 31, "コピー", "コピー（Ctrl+C）");
    btnLoadJson = Button(t, "btnLoadJson", 1126, 75, 31, "開く", "開く");
    btnTextSizeUp = Button(t, "btnTextSizeUp", 1213, 45, 30, "A+", "文字を大きく", false);
    btnTextSizeDown = Button(t, "btnTextSizeDown", 1264, 45, 30, "A-", "文字を小さく", false);

    TToolbarRow &o = *pnlOptionRow;
    // The colour passed to each of these five panels is its value as well as its look:
    // pnlColorClick applies it and UpdateColorPanels compares it with NormalPenColor.
    pnlColorBlack = Panel(o, "pnlColorBlack", 0, clBlack, "黒（K）");
    pnlColorRed = Panel(o, "pnlColorRed", 30, clRed, "赤（R）");
    pnlColorBlue = Panel(o, "pnlColorBlue", 60, clBlue, "青（B）");
    pnlColorGreen = Panel(o, "pnlColorGreen", 90, clGreen, "緑（G）");
    pnlColorYellow = Panel(o, "pnlColorYellow", 120, clYellow, "黄（Y）");
    btnHighlighter = Button(o, "btnHighlighter", 150, 53, 30, "蛍光", "蛍光ペン（H）", false);
    btnPenThin = Button(o, "btnPenThin", 221, 45, 30, "細", "細", false);
    btnPenMedium = Button(o, "btnPenMedium", 272, 45, 30, "中", "中（3）", false);
    btnPenThick = Button(o, "btnPenThick", 323, 45, 30, "太", "太（5）", false);
    btnPenExtraThick = Button(o, "btnPenExtraThick", 374, 45, 30, "極太", "極太（8）");
    chkShapeFill = new QCheckBox(QStringLiteral("塗り"), &o);
    chkShapeFill->setObjectName(QStringLiteral("chkShapeFill"));
    chkShapeFill->setToolTip(QStringLiteral("図形を塗りつぶす"));
    o.Place(chkShapeFill, 450, 10, chkShapeFill->sizeHint().width(), chkShapeFill->sizeHint().height(), 20);
    lblFillColor = Label(o, "lblFillColor", 504, "塗色");
    pnlShapeFillColor = Panel(o, "pnlShapeFillColor", 536, clWhite, "塗りつぶしの色");
    lblFillAlpha = Label(o, "lblFillAlpha", 577, "透明度");
    // cmbShapeAlphaChange uses the position in this list as an index into ShapeFillAlphas, so both
    // must keep the same order and length.
    const QStringList alphas { QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"),
        QStringLiteral("25%") };
    cmbShapeAlpha = Combo(o, "cmbShapeAlpha", 622, 70, false, "塗りつぶしの透明度", alphas);
    cmbShapeAlpha->addItems(alphas);
    lblMosaicSize = Label(o, "lblMosaicSize", 727, "モザイクサイズ");
    cmbMosaicSize = Combo(o, "cmbMosaicSize", 807, 65, true, "モザイクの粗さ", { QStringLiteral("細かい") });
    lblBlurStrength = Label(o, "lblBlurStrength", 904, "ぼかし");
    const QStringList strengths { QStringLiteral("弱い"), QStringLiteral("標準"), QStringLiteral("強い") };
    cmbBlurStrength = Combo(o, "cmbBlurStrength", 941, 60, true, "ぼかしの強さ", strengths);
    cmbBlurStrength->addItems(strengths);
    // Index 1 is "標準". ConnectToolCommands can only run once the box exists, so this first choice
    // calls no handler.
    cmbBlurStrength->setCurrentIndex(1);
    btnCrop = Button(o, "btnCrop", 1016, 75, 30, "トリミング", "トリミング（C）", false);
    btnEraser = Button(o, "btnEraser", 1097, 72, 30, "消しゴム", "消しゴム（D）");
    btnReadText = Button(o, "btnReadText", 1175, 90, 30, "文字をコピー", "文字をコピー（O）", false, false, "文字をコピー");

    // Buttons never keep the focus, so keys reach the window's handler.
    for (QPushButton *b : pnlToolbar->findChildren<QPushButton *>())
        b->setAutoDefault(false);
}

void TfrmCapture::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ArrangeToolbar(width());
}

// The rows are arranged before the height is asked for, because OpenToolbarHeight reads the
// heights this leaves them. A maximum height of 0 is the sign of a closed toolbar; setFixedHeight
// sets the maximum as well, so an open one keeps a value other than 0.
void TfrmCapture::ArrangeToolbar(int AWidth)
{
    pnlToolRow->Arrange(AWidth);
    pnlOptionRow->Arrange(AWidth);
    // An open toolbar takes the lines its rows now need; a closed one stays closed.
    if (pnlToolbar->maximumHeight() != 0)
        pnlToolbar->setFixedHeight(OpenToolbarHeight());
}

int TfrmCapture::OpenToolbarHeight() const
{
    // A small gap below the rows, and as much more as puts the canvas on a whole device pixel:
    // at a fractional scale a canvas between two pixel rows shows a repaint shifted from the last.
    const int rows = pnlToolRow->height() + pnlOptionRow->height() + 5;
    const qreal ratio = devicePixelRatioF();
    // Tries eight heights in turn. At a scale of 1.25 with rows at 70, 70 gives 87.5 and 71 gives
    // 88.75, but 72 gives exactly 90 and is returned; at a scale of 1 the first one fits. The
    // fuzzy comparison absorbs rounding errors in the product.
    for (int h = rows; h < rows + 8; ++h)
        if (qFuzzyCompare(h * ratio, std::round(h * ratio)))
            return h;
    // No height fitted, as at a scale of 1.1 with rows at 71: only multiples of 10 come out whole
    // there, and 71 to 78 holds none. The plain height is used.
    return rows;
}

// Sets the pen in use and nothing else: NormalPenColor and NormalPenWidth are separate and keep
// the user's choice, so callers can return to it from them.
void TfrmCapture::SetPen(TColor AColor, int AWidth, TPenStyle AStyle)
{
    FTools.PenColor = AColor;
    FTools.PenWidth = AWidth;
    FTools.PenStyle = AStyle;
}

void TfrmCapture::UpdateColorPanels()
{
    // All five are lowered first, so at most one ends up raised, and none when NormalPenColor is a
    // colour no panel has.
    for (TColorPanel *p : { pnlColorBlack, pnlColorRed, pnlColorBlue, pnlColorGreen, pnlColorYellow })
        p->SetRaised(false);
    for (TColorPanel *p : { pnlColorBlack, pnlColorRed, pnlColorBlue, pnlColorGreen, pnlColorYellow })
        if (p->Color() == FTools.NormalPenColor) {
            p->SetRaised(true);
            break;
        }
    // The highlighter's mark is refreshed here as well, so a method that changes
    // FTools.Highlighter calls this afterwards.
    btnHighlighter->setText(MarkedCaption(QStringLiteral("蛍光"), FTools.Highlighter));
}

void TfrmCapture::UpdatePenWidthButtons()
{
    // These widths must equal the ones the width buttons' click handlers pass to ChooseWidth, or a
    // click would leave its button unmarked.
    const struct
    {
        QPushButton *Button;
        int Width;
        const char *Caption;
    } buttons[] = { { btnPenThin, 1, "細" }, { btnPenMedium, 3, "中" }, { btnPenThick, 5, "太" },
        { btnPenExtraThick, 8, "極太" } };
    // Compared with NormalPenWidth and not PenWidth, which pnlColorClick can set to
    // HighlighterColorWidth. A width of 3 marks "中" and gives the other three their plain
    // captions.
    for (const auto &b : buttons)
        b.Button->setText(MarkedCaption(QString::fromUtf8(b.Caption), b.Width == FTools.NormalPenWidth));
}

void TfrmCapture::ShowTextStyle()
{
    btnBold->setText(MarkedCaption(QStringLiteral("B"), FTools.TextBold));
    btnItalic->setText(MarkedCaption(QStringLiteral("I"), FTools.TextItalic));
}

void TfrmCapture::UpdateTextControls()
{
    // A picked text keeps these controls enabled even when another tool is chosen. The size box is
    // left as it is.
    const bool enabled = FTools.Tool == TTool::Text || FPicked.Text != nullptr;
    cmbFont->setEnabled(enabled);
    btnBold->setEnabled(enabled);
    btnItalic->setEnabled(enabled);
}
