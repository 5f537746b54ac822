/*
 * Copies annotation lists into plain vectors that compare by value and print as text. Snapshot()
 * goes through each owning list and stores copies of the objects, not pointers, so a test can take
 * one snapshot before an operation and one after it. When such a comparison fails, QtTest finds
 * toString() by the argument's namespace, so the function must stay in the same namespace as the
 * struct.
 */
#pragma once

#include "model/annotation_lists.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

// The values of the annotation lists at one moment, so that a test compares whole
// states in one line; a failed comparison prints both states.
struct TModelSnapshot
{
    // Order counts: the same objects in another order make a different snapshot.
    std::vector<TDrawLine> Lines;
    std::vector<TDrawText> Texts;
    std::vector<TDrawShape> Shapes;
    std::vector<TMosaicArea> Mosaics;
    std::vector<TBlurArea> BlurAreas;
    std::vector<TRedaction> Redactions;
    std::vector<TStepMarker> Steps;
    std::vector<TCallout> Callouts;

    // Compares each vector with its elements' own ==. A field that == covers but toString() leaves
    // out can make two snapshots differ while their printed texts are the same.
    bool operator==(const TModelSnapshot &) const = default;
};

namespace snapshot_detail {
// Entries are dereferenced without a check, so the list must hold no null ones.
template <class T> std::vector<T> Values(const TOwningList<T> &list)
{
    std::vector<T> values;
    for (const auto &o : list)
        values.push_back(*o);
    return values;
}
} // namespace snapshot_detail

inline TModelSnapshot Snapshot(const TAnnotationLists &lists)
{
    using snapshot_detail::Values;
    // Filled by position, in the order of the struct's fields. A vector added at the end of the
    // struct but not here would stay empty in each snapshot and so compare equal.
    return TModelSnapshot { Values(lists.Lines), Values(lists.Texts), Values(lists.Shapes), Values(lists.Mosaics),
        Values(lists.BlurAreas), Values(lists.Redactions),
        Values(lists.Steps), Values(lists.Callouts) };
}

inline char *toString(const TModelSnapshot &s)
{
    QStringList parts;
    for (const TDrawLine &l : s.Lines) {
        QStringList pts;
        for (const QPoint &p : l.Points)
            pts << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
        // Colours print as at least six hex digits, so 255 gives "0000ff". The int() casts make
        // the style, flag and alpha print as plain numbers.
        parts << QStringLiteral("line(%1 w%2 s%3 h%4 a%5: %6)")
                     .arg(l.Color, 6, 16, QLatin1Char('0'))
                     .arg(l.Width)
                     .arg(int(l.Style))
                     .arg(int(l.IsHighlighter))
                     .arg(int(l.Alpha))
                     .arg(pts.join(QLatin1Char(' ')));
    }
    for (const TDrawText &t : s.Texts)
        parts << QStringLiteral("text(%1,%2 \"%3\" %4 %5pt %6 b%7 i%8)")
                     .arg(t.X)
                     .arg(t.Y)
                     .arg(t.Text)
                     .arg(t.Color, 6, 16, QLatin1Char('0'))
                     .arg(t.Size)
                     .arg(t.FontName)
                     .arg(int(t.Bold))
                     .arg(int(t.Italic));
    // QString reads up to two digits after the percent sign, so %10 is the tenth place, not %1
    // followed by a zero.
    for (const TDrawShape &o : s.Shapes)
        parts << QStringLiteral("shape(t%1 %2,%3,%4,%5 %6 w%7 f%8 %9 a%10)")
                     .arg(int(o.ShapeType))
                     .arg(o.Left)
                     .arg(o.Top)
                     .arg(o.Right)
                     .arg(o.Bottom)
                     .arg(o.BorderColor, 6, 16, QLatin1Char('0'))
                     .arg(o.BorderWidth)
                     .arg(int(o.FillEnabled))
                     .arg(o.FillColor, 6, 16, QLatin1Char('0'))
                     .arg(int(o.FillAlpha));
    for (const TMosaicArea &o : s.Mosaics)
        parts << QStringLiteral("mosaic(%1,%2,%3,%4 b%5)")
                     .arg(o.Left)
                     .arg(o.Top)
                     .arg(o.Right)
                     .arg(o.Bottom)
                     .arg(o.BlockSize);
    for (const TBlurArea &o : s.BlurAreas)
        parts
            << QStringLiteral("blur(%1,%2,%3,%4 r%5)").arg(o.Left).arg(o.Top).arg(o.Right).arg(o.Bottom).arg(o.Radius);
    for (const TRedaction &o : s.Redactions)
        parts << QStringLiteral("redaction(%1,%2,%3,%4 %5)")
                     .arg(o.Left)
                     .arg(o.Top)
                     .arg(o.Right)
                     .arg(o.Bottom)
                     .arg(o.Color, 6, 16, QLatin1Char('0'));
    for (const TStepMarker &o : s.Steps)
        parts << QStringLiteral("step(%1,%2,%3,%4 %5 s%6 f%7 y%8)")
                     .arg(o.Left)
                     .arg(o.Top)
                     .arg(o.Right)
                     .arg(o.Bottom)
                     .arg(o.Color, 6, 16, QLatin1Char('0'))
                     .arg(o.Series)
                     .arg(o.First)
                     .arg(int(o.Style));
    for (const TCallout &o : s.Callouts)
        parts << QStringLiteral("callout(%1,%2,%3,%4 at %5,%6 \"%7\" %8 %9pt)")
                     .arg(o.Left)
                     .arg(o.Top)
                     .arg(o.Right)
                     .arg(o.Bottom)
                     .arg(o.PointX)
                     .arg(o.PointY)
                     .arg(o.Text)
                     .arg(o.Color, 6, 16, QLatin1Char('0'))
                     .arg(o.Size);
    // The UTF-8 bytes are a temporary that ends with this statement, hence the copy. The caller
    // owns it and frees it with delete[], as QtTest does.
    return qstrdup(parts.join(QLatin1Char(' ')).toUtf8().constData());
}
