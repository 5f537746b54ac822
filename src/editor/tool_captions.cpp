#include "editor/tool_captions.h"

#include "editor/capture_window.h"

#include <QPushButton>

namespace {

struct TToolCaption
{
    QPushButton *TfrmCapture::*Button;
    const char *Caption;
};

// In toolbar order. The rectangle's design caption "四角" is replaced at the first reset.
constexpr TToolCaption ToolCaptions[] = {
    { &TfrmCapture::btnPen, "ペン" },
    { &TfrmCapture::btnRectangle, "四角形" },
    { &TfrmCapture::btnEllipse, "楕円" },
    { &TfrmCapture::btnArrow, "矢印" },
    { &TfrmCapture::btnLine, "直線" },
    { &TfrmCapture::btnTriangle, "三角形" },
    { &TfrmCapture::btnText, "文字" },
    { &TfrmCapture::btnMosaic, "モザイク" },
    { &TfrmCapture::btnBlur, "ぼかし" },
    { &TfrmCapture::btnCrop, "トリミング" },
    { &TfrmCapture::btnEraser, "消しゴム" },
};

} // namespace

QString MarkedCaption(const QString &plain, bool marked)
{
    return marked ? QStringLiteral("[ %1 ]").arg(plain) : plain;
}

void MarkActiveTool(TfrmCapture &window, const QPushButton *active)
{
    for (const TToolCaption &tool : ToolCaptions) {
        QPushButton *button = window.*tool.Button;
        button->setText(MarkedCaption(QString::fromUtf8(tool.Caption), button == active));
    }
}

void ShowPlainCaption(TfrmCapture &window, QPushButton *button)
{
    for (const TToolCaption &tool : ToolCaptions)
        if (window.*tool.Button == button)
            button->setText(QString::fromUtf8(tool.Caption));
}
