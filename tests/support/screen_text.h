#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <algorithm>

// Lines of interface text as a screen shows them: drawn antialiased in the given font and point
// size at 96 dpi, on a light or dark ground, in the device pixels of ADisplayScale.
inline QImage ScreenText(const QStringList &ALines, const QString &AFamily, int APointSize, double ADisplayScale,
    bool ADark)
{
    QFont font(AFamily);
    font.setPixelSize(APointSize * 96 / 72);
    const QFontMetrics metrics(font);
    constexpr int margin = 12;
    int width = 0;
    for (const QString &line : ALines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const int lineHeight = metrics.height() + metrics.height() / 2;
    const QSize logical(width + 2 * margin, int(ALines.size()) * lineHeight + 2 * margin);
    QImage picture((QSizeF(logical) * ADisplayScale).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ADisplayScale);
    picture.fill(ADark ? QColor(0x2b, 0x2b, 0x2b) : QColor(0xf5, 0xf5, 0xf5));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(ADark ? QColor(0xe8, 0xe8, 0xe8) : QColor(0x20, 0x20, 0x20));
    for (int i = 0; i < ALines.size(); ++i)
        painter.drawText(margin, margin + i * lineHeight + metrics.ascent(), ALines[i]);
    painter.end();
    picture.setDevicePixelRatio(1);
    return picture;
}
