#pragma once

#include "drawing/fit_transform.h"
#include "model/annotations.h"

#include <QFont>

#include <functional>
#include <QRectF>
#include <QStringList>

#include <map>
#include <tuple>

class QPainter;
class QPaintDevice;

// Where a callout's parts go on the target: the box, grown downwards to hold the lines of its
// text, the font and the lines.
struct TCalloutLayout
{
    QRectF Box;
    QFont Font;
    QStringList Lines;
    double LineHeight = 0;
    double Padding = 0;
};

// Callouts' texts broken into lines, kept between repaints: breaking measures every
// character, and a repaint asks for the same few again.
class TCalloutLineCache
{
public:
    const QStringList &Lines(const QString &text, const QFont &font, double width,
        const std::function<QStringList()> &breakLines);

private:
    using TKey = std::tuple<QString, QString, int, bool, qint64>;
    std::map<TKey, QStringList> FLines;
};

// The text's look as a text of its size in the default family: its font is AnnotationFont of it,
// maybe kept from an earlier repaint.
TDrawText CalloutLook(const TCallout &callout);

TCalloutLayout LayOutCallout(const TFitTransform &fit, const TCallout &callout, const QPaintDevice *device,
    const QFont &font, TCalloutLineCache *lines = nullptr);
TCalloutLayout LayOutCallout(const TFitTransform &fit, const TCallout &callout, const QPaintDevice *device);

// The tail to the point, the rounded box over it in the callout's colour and, unless the text
// is being typed in its place, the text in black or white, whichever stands out on the box.
void PaintCallout(QPainter &painter, const TFitTransform &fit, const TCallout &callout, bool withText,
    const QFont &font, TCalloutLineCache *lines = nullptr);
void PaintCallout(QPainter &painter, const TFitTransform &fit, const TCallout &callout, bool withText = true);

// The callout's box as stored, grown to hold its text at the picture's own scale.
void GrowToFitText(TCallout &callout);
