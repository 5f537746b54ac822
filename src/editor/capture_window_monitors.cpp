// The capture window over every monitor: the frozen desktop, the preselected monitor and the
// monitor the editor opens on.
#include "editor/capture_window.h"

#include "editor/paint_box.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {
QScreen *ScreenNamed(const QString &AName)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == AName)
            return screen;
    return QGuiApplication::primaryScreen();
}
} // namespace

void TfrmCapture::SetFrozenScreens(const std::vector<TFrozenScreen> &AScreens)
{
    // On X11 Qt keeps a screen's top-left in root window pixels, the grid the monitors were grabbed in.
    FDesktop = ComposeDesktop(AScreens, QGuiApplication::platformName() == QLatin1String("xcb"));
    SetScreenBitmap(FDesktop.Picture);
}

void TfrmCapture::SetWindowFrames(const std::vector<QRect> &AFrames)
{
    FDesktop.Windows.clear();
    if (FDesktop.Monitors.empty())
        return;
    // Root window pixels are the picture's grid, moved by where the desktop starts.
    const TFrozenDesktop::TMonitor &m = FDesktop.Monitors.front();
    const QPoint shift = m.Area.topLeft() - m.Geometry.topLeft();
    const QRect picture = FDesktop.Picture.rect();
    for (const QRect &frame : AFrames)
        if (const QRect shown = frame.translated(shift) & picture; !shown.isEmpty())
            FDesktop.Windows.push_back(shown);
}

QRect TfrmCapture::OutlineAt(QPoint APoint) const
{
    for (const QRect &frame : FDesktop.Windows)
        if (frame.contains(APoint))
            return frame;
    QRect area;
    for (const TFrozenDesktop::TMonitor &m : FDesktop.Monitors)
        if (m.Area.contains(APoint) && (area.isNull() || qint64(m.Area.width()) * m.Area.height() < qint64(area.width()) * area.height()))
            area = m.Area;
    return area.isNull() ? FDesktop.Picture.rect() : area;
}

void TfrmCapture::ForgetDesktop()
{
    FDesktop = TFrozenDesktop();
}

void TfrmCapture::SetPreselected(bool AOn)
{
    if (FEditMode || FRegion.Selecting)
        return;
    FRegion.Preselect = false;
    FRegion.Selected = AOn;
    SelectArea(AOn ? PreselectedArea() : QRect());
    if (AOn) {
        setFocus();
        activateWindow();
    }
    Canvas->update();
}

void TfrmCapture::ShowOnScreen(QScreen *AScreen)
{
    if (!AScreen)
        return;
    setScreen(AScreen);
    // Without a window manager the full-screen state is ignored: the geometry is set first.
    setGeometry(AScreen->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);
}

void TfrmCapture::PlaceOverDesktop()
{
    if (FDesktop.Monitors.size() <= 1) {
        // An opened picture belongs to no monitor: it stays on the one the window was put on.
        ShowOnScreen(FDesktop.Monitors.empty() ? screen() : ScreenNamed(FDesktop.Monitors.front().Name));
        return;
    }
    // One window across all monitors, so that a drag may cross from one to the next. Not full
    // screen: a window manager holds a full-screen window to one monitor. Its geometry is given
    // relative to the monitor at the desktop's top-left, in that monitor's logical pixels, which
    // Qt turns back into the device pixels of the whole desktop.
    const TFrozenDesktop::TMonitor *origin = &FDesktop.Monitors.front();
    for (const TFrozenDesktop::TMonitor &monitor : FDesktop.Monitors)
        if (monitor.Area.contains(0, 0))
            origin = &monitor;
    const qreal ratio = origin->DevicePixelRatio;
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    setScreen(ScreenNamed(origin->Name));
    setGeometry(QRect(origin->Geometry.topLeft() - (QPointF(origin->Area.topLeft()) / ratio).toPoint(),
        (QSizeF(FDesktop.Picture.size()) / ratio).toSize()));
}

QRect TfrmCapture::PreselectedArea() const
{
    if (FDesktop.Monitors.size() > 1) {
        // Of the monitors under the pointer the smallest: an X server may also list the output
        // that holds them all.
        const QPoint pointer = QCursor::pos();
        QRect area;
        for (const QScreen *screen : QGuiApplication::screens())
            if (const int i = FDesktop.MonitorNamed(screen->name()); i >= 0 && screen->geometry().contains(pointer))
                if (const QRect a = FDesktop.Monitors[std::size_t(i)].Area;
                    area.isNull() || qint64(a.width()) * a.height() < qint64(area.width()) * area.height())
                    area = a;
        if (!area.isNull())
            return area;
    }
    return QRect(QPoint(0, 0), (QSizeF(size()) * devicePixelRatioF()).toSize());
}

void TfrmCapture::MoveToSelectionMonitor(const QRect &ASelection)
{
    if (FDesktop.Monitors.size() <= 1)
        return;
    const int i = FDesktop.MonitorOf(ASelection);
    ShowOnScreen(ScreenNamed(FDesktop.Monitors[std::size_t(i < 0 ? 0 : i)].Name));
}
