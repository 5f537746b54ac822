#include "platform/layout_slicer.h"

#include <QRectF>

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
    for (TFrozenScreen &screen : AScreens) {
        const QRect &g = screen.Geometry;
        const QRect part = QRectF((g.x() - layout.x()) * sx, (g.y() - layout.y()) * sy, g.width() * sx,
            g.height() * sy)
                               .toAlignedRect()
                               .intersected(ALayout.rect());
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
