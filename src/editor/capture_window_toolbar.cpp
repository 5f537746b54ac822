// The toolbar's components and the routines that mark the active pen on it.
#include "editor/capture_window.h"

#include "editor/color_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton *Button(QWidget *row, const char *name, int left, int width, int height, const char *caption,
    const char *hint = nullptr, bool tabStop = true)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), row);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, 5, width, height);
    if (hint)
        b->setToolTip(QString::fromUtf8(hint));
    if (!tabStop)
        b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

QComboBox *Combo(QWidget *row, const char *name, int left, int width, bool editable)
{
    auto *c = new QComboBox(row);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(left, 8, width, 23);
    c->setEditable(editable);
    return c;
}

QLabel *Label(QWidget *row, const char *name, int left, const char *caption)
{
    auto *l = new QLabel(QString::fromUtf8(caption), row);
    l->setObjectName(QString::fromLatin1(name));
    l->move(left, 12);
    l->adjustSize();
    return l;
}

TColorPanel *Panel(QWidget *row, const char *name, int left, TColor color)
{
    auto *p = new TColorPanel(color, row);
    p->setObjectName(QString::fromLatin1(name));
    p->setGeometry(left, 8, 24, 24);
    return p;
}

QFrame *Row(QWidget *parent, const char *name)
{
    auto *r = new QFrame(parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setFixedHeight(40);
    return r;
}
} // namespace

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
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    pnlToolRow = Row(pnlToolbar, "pnlToolRow");
    pnlOptionRow = Row(pnlToolbar, "pnlOptionRow");
    rows->addWidget(pnlToolRow);
    rows->addWidget(pnlOptionRow);
    rows->addStretch(1);

    QWidget *t = pnlToolRow;
    btnPen = Button(t, "btnPen", 0, 54, 30, "ペン", "ペン（P）");
    btnRectangle = Button(t, "btnRectangle", 60, 61, 29, "四角", "四角形（Q）");
    btnEllipse = Button(t, "btnEllipse", 128, 54, 29, "楕円", "楕円（E）");
    btnArrow = Button(t, "btnArrow", 188, 45, 30, "矢印", "矢印（A）");
    btnLine = Button(t, "btnLine", 239, 45, 30, "直線", "直線（I）");
    btnTriangle = Button(t, "btnTriangle", 288, 57, 30, "三角形", "三角形（Shift+T）");
    btnTriangle->setVisible(false);
    btnMosaic = Button(t, "btnMosaic", 349, 57, 30, "モザイク", "モザイク（M）");
    btnBlur = Button(t, "btnBlur", 412, 57, 30, "ぼかし", "ぼかし（L）");
    btnText = Button(t, "btnText", 547, 55, 30, "文字", "文字（T）", false);
    cmbFont = Combo(t, "cmbFont", 608, 150, false);
    cmbFont->setFocusPolicy(Qt::ClickFocus);
    cmbSize = Combo(t, "cmbSize", 720, 53, true);
    btnBold = Button(t, "btnBold", 779, 40, 30, "B", nullptr, false);
    QFont bold = btnBold->font();
    bold.setBold(true);
    btnBold->setFont(bold);
    btnItalic = Button(t, "btnItalic", 825, 40, 30, "I", nullptr, false);
    QFont italic = btnItalic->font();
    italic.setItalic(true);
    btnItalic->setFont(italic);
    btnSettings = Button(t, "btnSettings", 876, 75, 31, "設定");
    btnClearAll = Button(t, "btnClearAll", 964, 75, 30, "全クリア");
    btnSave = Button(t, "btnSave", 1045, 75, 31, "保存");
    btnLoadJson = Button(t, "btnLoadJson", 1126, 75, 31, "開く");
    btnTextSizeUp = Button(t, "btnTextSizeUp", 1213, 45, 30, "A+", nullptr, false);
    btnTextSizeDown = Button(t, "btnTextSizeDown", 1264, 45, 30, "A-", nullptr, false);

    QWidget *o = pnlOptionRow;
    pnlColorBlack = Panel(o, "pnlColorBlack", 0, clBlack);
    pnlColorRed = Panel(o, "pnlColorRed", 30, clRed);
    pnlColorBlue = Panel(o, "pnlColorBlue", 60, clBlue);
    pnlColorGreen = Panel(o, "pnlColorGreen", 90, clGreen);
    pnlColorYellow = Panel(o, "pnlColorYellow", 120, clYellow);
    btnHighlighter = Button(o, "btnHighlighter", 150, 53, 30, "蛍光", "蛍光ペン（H）", false);
    btnPenThin = Button(o, "btnPenThin", 221, 45, 30, "細", nullptr, false);
    btnPenMedium = Button(o, "btnPenMedium", 272, 45, 30, "中", nullptr, false);
    btnPenThick = Button(o, "btnPenThick", 323, 45, 30, "太", nullptr, false);
    btnPenExtraThick = Button(o, "btnPenExtraThick", 374, 45, 30, "極太");
    chkShapeFill = new QCheckBox(QStringLiteral("塗り"), o);
    chkShapeFill->setObjectName(QStringLiteral("chkShapeFill"));
    chkShapeFill->move(450, 10);
    Label1 = Label(o, "Label1", 504, "塗色");
    pnlShapeFillColor = Panel(o, "pnlShapeFillColor", 536, clWhite);
    Label2 = Label(o, "Label2", 577, "透明度");
    cmbShapeAlpha = Combo(o, "cmbShapeAlpha", 622, 70, false);
    cmbShapeAlpha->addItems(
        { QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("25%") });
    Label3 = Label(o, "Label3", 727, "モザイクサイズ");
    cmbMosaicSize = Combo(o, "cmbMosaicSize", 807, 65, true);
    Label4 = Label(o, "Label4", 904, "ぼかし");
    cmbBlurStrength = Combo(o, "cmbBlurStrength", 941, 60, true);
    cmbBlurStrength->addItems({ QStringLiteral("弱い"), QStringLiteral("標準"), QStringLiteral("強い") });
    cmbBlurStrength->setCurrentIndex(1);
    btnCrop = Button(o, "btnCrop", 1016, 75, 30, "トリミング", "トリミング（C）", false);
    btnEraser = Button(o, "btnEraser", 1097, 72, 30, "消しゴム", "消しゴム（D）");

    // Buttons never keep the focus, so keys reach the window's handler.
    for (QPushButton *b : pnlToolbar->findChildren<QPushButton *>())
        b->setAutoDefault(false);
}

int TfrmCapture::OpenToolbarHeight() const
{
    return pnlToolRow->height() + pnlOptionRow->height() + 5;
}

void TfrmCapture::SetPen(TColor AColor, int AWidth, TPenStyle AStyle)
{
    FPenColor = AColor;
    FPenWidth = AWidth;
    FPenStyle = AStyle;
}

void TfrmCapture::UpdateColorPanels()
{
    for (TColorPanel *p : { pnlColorBlack, pnlColorRed, pnlColorBlue, pnlColorGreen, pnlColorYellow })
        p->SetRaised(false);
    for (TColorPanel *p : { pnlColorBlack, pnlColorRed, pnlColorBlue, pnlColorGreen, pnlColorYellow })
        if (p->Color() == FNormalPenColor) {
            p->SetRaised(true);
            break;
        }
    btnHighlighter->setText(FHighlighter ? QStringLiteral("[ 蛍光 ]") : QStringLiteral("蛍光"));
}

void TfrmCapture::UpdatePenWidthButtons()
{
    const struct
    {
        QPushButton *Button;
        int Width;
        const char *Caption;
    } buttons[] = { { btnPenThin, 1, "細" }, { btnPenMedium, 3, "中" }, { btnPenThick, 5, "太" },
        { btnPenExtraThick, 8, "極太" } };
    for (const auto &b : buttons) {
        const QString caption = QString::fromUtf8(b.Caption);
        b.Button->setText(b.Width == FNormalPenWidth ? QStringLiteral("[ %1 ]").arg(caption) : caption);
    }
}

void TfrmCapture::UpdateTextControls()
{
    const bool enabled = FTextMode || FSelectedText != nullptr;
    cmbFont->setEnabled(enabled);
    btnBold->setEnabled(enabled);
    btnItalic->setEnabled(enabled);
}
