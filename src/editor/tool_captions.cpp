#include "editor/tool_captions.h"

#include "editor/capture_window.h"

#include <QPushButton>

namespace {

// A tool button is known by its objectName, which the end-to-end tests use too.
struct TToolCaption
{
    const char *Button;
    const char *Caption;
};

// In toolbar order. The rectangle's design caption "四角" is replaced at the first reset.
constexpr TToolCaption ToolCaptions[] = {
    { "btnPen", "ペン" },
    { "btnRectangle", "四角形" },
    { "btnEllipse", "楕円" },
    { "btnArrow", "矢印" },
    { "btnLine", "直線" },
    { "btnTriangle", "三角形" },
    { "btnText", "文字" },
    { "btnMosaic", "モザイク" },
    { "btnBlur", "ぼかし" },
    { "btnRedact", "塗りつぶし" },
    { "btnCallout", "吹き出し" },
    { "btnStep", "番号" },
    { "btnCrop", "トリミング" },
    { "btnEraser", "消しゴム" },
    { "btnReadText", "文字をコピー" },
};

} // namespace

QString MarkedCaption(const QString &plain, bool marked)
{
    return marked ? QStringLiteral("[ %1 ]").arg(plain) : plain;
}

void MarkActiveTool(TfrmCapture &window, const QPushButton *active)
{
    for (const TToolCaption &tool : ToolCaptions) {
        auto *button = window.findChild<QPushButton *>(QLatin1String(tool.Button));
        button->setText(MarkedCaption(QString::fromUtf8(tool.Caption), button == active));
    }
}

void ShowPlainCaption(QPushButton *button)
{
    for (const TToolCaption &tool : ToolCaptions)
        if (button->objectName() == QLatin1String(tool.Button))
            button->setText(QString::fromUtf8(tool.Caption));
}
