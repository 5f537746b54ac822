#include "platform/layout_slicer.h"

#include <cmath>

std::vector<TFrozenScreen> SliceLayoutPicture(const QImage &ALayout, std::vector<TFrozenScreen> AScreens)
{
    QRect layout;
    for (const TFrozenScreen &screen : AScreens)
        layout |= screen.Geometry;
    if (ALayout.isNull() || layout.isEmpty())
        return {};
    const qreal sx = qreal(ALayout.width()) / layout.width();
    const qreal sy = qreal(ALayout.height()) / layout.height();
    // Each edge at its nearest pixel: neighbours meet on one edge, so no monitor takes a column of
    // another, and none reaches past the picture, whatever the scale.
    const auto at = [](int ALogical, qreal AScale) { return int(std::lround(ALogical * AScale)); };
    for (TFrozenScreen &screen : AScreens) {
        const QRect g = screen.Geometry.translated(-layout.topLeft());
        const QRect part(QPoint(at(g.left(), sx), at(g.top(), sy)),
            QPoint(at(g.left() + g.width(), sx) - 1, at(g.top() + g.height(), sy) - 1));
        const QSize physical(std::lround(g.width() * screen.DevicePixelRatio),
            std::lround(g.height() * screen.DevicePixelRatio));
        // A single output's part is the whole picture: a copy of it would cost more than the rest of the
        // capture's own work. Parts of several are copies, so that none keeps the whole layout alive.
        QImage picture = (part == ALayout.rect() ? ALayout : ALayout.copy(part)).convertToFormat(QImage::Format_RGB32);
        // A monitor of a lower scale than the layout's highest is in the picture at that higher scale.
        if (picture.size() != physical)
            picture = picture.scaled(physical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        screen.Picture = std::move(picture);
    }
    return AScreens;
}
