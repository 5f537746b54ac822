#pragma once

// The heavy model of the rendering benchmarks on a busy 3840 x 2160 picture, shared by the
// benchmarks that repaint the canvas.
#include "support/capture_model.h"

#include <QImage>
#include <QRandomGenerator>

inline const QSize PictureSize(3840, 2160);

// Busy content, so mosaic and blur blocks differ from their neighbours.
inline const QImage &Picture()
{
    static const QImage picture = [] {
        QImage img(PictureSize, QImage::Format_RGB32);
        QRandomGenerator rng(11);
        for (int y = 0; y < img.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = 0xFF000000u | (quint32(x * 7 + y) & 0xFFu) << 16 | (quint32(x ^ y) & 0xFFu) << 8
                    | (rng.generate() & 0x3Fu);
        }
        return img;
    }();
    return picture;
}

// 20 mosaic areas, 20 blur areas, 300 strokes of 100 points (one in five a highlighter),
// 50 shapes of every kind (half of them filled, translucent) and 50 texts.
struct THeavyModel : TCaptureModel
{
    THeavyModel()
    {
        QRandomGenerator rng(2024);
        const auto x = [&] { return rng.bounded(PictureSize.width()); };
        const auto y = [&] { return rng.bounded(PictureSize.height()); };
        const int blocks[] = { 5, 10, 20 }, radii[] = { 4, 8, 16 };
        for (int i = 0; i < 20; ++i) {
            const int l = x(), t = y();
            AddMosaic(l, t, l + 100 + rng.bounded(500), t + 100 + rng.bounded(400), blocks[i % 3]);
        }
        for (int i = 0; i < 20; ++i) {
            const int l = x(), t = y();
            AddBlur(l, t, l + 100 + rng.bounded(500), t + 100 + rng.bounded(400), radii[i % 3]);
        }
        const TColor colours[] = { clRed, clBlue, clGreen, clYellow, clBlack };
        for (int i = 0; i < 300; ++i) {
            std::vector<QPoint> points { QPoint(x(), y()) };
            for (int k = 1; k < 100; ++k)
                points.push_back(points.back() + QPoint(rng.bounded(-12, 13), rng.bounded(-12, 13)));
            const bool highlighter = i % 5 == 0;
            AddLine(std::move(points), colours[i % 5], highlighter ? 20 : 3 + i % 3 * 2, highlighter);
        }
        for (int i = 0; i < 50; ++i) {
            const int l = x(), t = y();
            AddShape(TShapeType(i % 5), l, t, l + rng.bounded(-400, 400), t + rng.bounded(-300, 300), colours[i % 5],
                1 + i % 4 * 2, i % 2 == 0, clWhite, 128);
        }
        const QString fonts[] = { QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐゴシック"),
            QStringLiteral("ＭＳ 明朝"), QStringLiteral("メイリオ") };
        for (int i = 0; i < 50; ++i)
            AddText(x(), y(), QStringLiteral("注釈テキスト %1 annotation").arg(i), colours[i % 5], 12 + i % 7 * 8,
                fonts[i % 4], i % 3 == 0, i % 4 == 0);
    }
};

// The heavy model with the marks of a manual over it: 50 numbered steps in two series, one in
// three with a tail, 20 callouts of a sentence or two and 20 redactions.
struct THeavyManualModel : THeavyModel
{
    THeavyManualModel()
    {
        QRandomGenerator rng(30);
        const auto x = [&] { return rng.bounded(PictureSize.width()); };
        const auto y = [&] { return rng.bounded(PictureSize.height()); };
        const TColor colours[] = { clRed, clBlue, clGreen, clYellow, clBlack };
        for (int i = 0; i < 50; ++i) {
            const int l = x(), t = y();
            const bool tail = i % 3 == 0;
            AddStep(l, t, tail ? l + rng.bounded(-300, 300) : l, tail ? t + rng.bounded(-200, 200) : t, colours[i % 5],
                i % 2, 1, i % 4 == 0 ? ssLetters : ssDigits);
        }
        for (int i = 0; i < 20; ++i) {
            const int l = x(), t = y();
            AddCallout(QRect(l, t, 200 + rng.bounded(300), 60), QPoint(l - 80, t - 60),
                QStringLiteral("手順 %1: この項目を確認し、「次へ」を押します。").repeated(1 + i % 2).arg(i),
                colours[i % 5], 12 + i % 3 * 4);
        }
        for (int i = 0; i < 20; ++i) {
            const int l = x(), t = y();
            AddRedaction(l, t, l + 100 + rng.bounded(400), t + 50 + rng.bounded(150));
        }
    }
};
