#include "platform/layout_slicer.h"

#include "drawing/image_part.h"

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
        // Each part shares the layout's pixels: a copy of a whole output costs more than the rest of the
        // capture's own work.
        QImage picture = ImagePart(ALayout, part).convertToFormat(QImage::Format_RGB32);
        // A monitor of a lower scale than the layout's highest is in the picture at that higher scale.
        if (picture.size() != physical)
            picture = picture.scaled(physical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        screen.Picture = std::move(picture);
    }
    return AScreens;
}
