#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

// A desktop of windows full of text and a photo, laid out for 3840 × 2160 and scaled to
// the size asked for: it compresses like a real screen grab.
inline QImage ScreenLikePicture(QSize size, quint32 seed)
{
    const double s = size.width() / 3840.0;
    const auto at = [s](int v) { return int(v * s); };
    QImage img(size, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(30, 60, 110));
    sky.setColorAt(1, QColor(150, 180, 210));
    p.fillRect(img.rect(), sky);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(std::max(8, at(16)));
    p.setFont(font);
    for (int w = 0; w < 6; ++w) {
        const QRect win(at(100 + w * 580), at(80 + (w % 3) * 620), at(1300), at(1000));
        p.fillRect(win, QColor(245, 245, 245));
        p.fillRect(win.x(), win.y(), win.width(), at(36), QColor(60, 90, 160 + w * 10));
        p.setPen(Qt::black);
        for (int line = 0; line < 50; ++line) {
            QString text;
            for (int word = 0; word < 12; ++word)
                text += QString::number(rng.bounded(100000), 36)
                    + (word % 4 ? QStringLiteral(" ") : QStringLiteral(" 画面の説明 "));
            p.drawText(win.x() + at(20), win.y() + at(60 + line * 19), text);
        }
    }
    // A photo: smooth shapes with sensor noise, which compresses badly.
    const QRect photo(at(2500), at(1300), at(1100), at(700));
    for (int y = photo.top(); y <= photo.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = photo.left(); x <= photo.right(); ++x) {
            const int n = int(rng.bounded(24));
            row[x] = qRgb((x / 7 + n) & 0xFF, (y / 5 + n) & 0xFF, ((x + y) / 9 + n) & 0xFF);
        }
    }
    return img;
}
