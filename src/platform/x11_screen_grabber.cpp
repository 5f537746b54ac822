#include "platform/x11_screen_grabber.h"

#include "platform/huge_page_picture.h"
#include "platform/local_socket.h"
#include "platform/prefault.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

namespace {
// Whether the root window's pixels are 32-bit words of 0xXXRRGGBB, which is Qt's RGB32.
bool RootIsRgb32(xcb_connection_t *c, const xcb_screen_t *screen)
{
    if (screen->root_depth != 24)
        return false;
    bool wordPerPixel = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(xcb_get_setup(c)); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24)
            wordPerPixel = f.data->bits_per_pixel == 32;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual)
                return wordPerPixel && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000
                    && v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
    return false;
}
} // namespace

TX11ScreenGrabber::TX11ScreenGrabber()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return;
    FConnection = x11->connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
    FRoot = screen->root;
    xcb_shm_query_version_reply_t *version
        = xcb_shm_query_version_reply(FConnection, xcb_shm_query_version(FConnection), nullptr);
    FUsable = version && RootIsRgb32(FConnection, screen) && IsLocalSocket(xcb_get_file_descriptor(FConnection));
    std::free(version);
    // The segment is attached now, but neither it nor the pictures are touched before the first
    // grab: pages faulted in then cost a few milliseconds, held idle in the tray they cost
    // three screens of resident memory.
    std::size_t largest = 0;
    for (const QScreen *monitor : QGuiApplication::screens()) {
        const QSize size = NativeGeometry(monitor).size();
        largest = std::max(largest, std::size_t(size.width()) * std::size_t(size.height()) * 4);
    }
    if (FUsable && largest > 0)
        Segment(largest);
}

TX11ScreenGrabber::~TX11ScreenGrabber()
{
    ReleaseSegment();
}

std::vector<TFrozenScreen> TX11ScreenGrabber::GrabScreens()
{
    // The layout is read afresh each time: monitors come and go and change their modes.
    const QList<QScreen *> screens = QGuiApplication::screens();
    std::vector<TFrozenScreen> frozen;
    for (int i = 0; i < screens.size(); ++i) {
        TFrozenScreen one = Describe(screens[i]);
        if (FUsable)
            one.Picture = ShmGrab(NativeGeometry(screens[i]), std::size_t(i));
        if (one.Picture.isNull())
            one.Picture = GrabScreen(screens[i]);
        if (one.Picture.isNull())
            return {};
        frozen.push_back(std::move(one));
    }
    return frozen;
}

void TX11ScreenGrabber::ReleaseIdle()
{
    FPictures.clear();
    // The next grab faults them in again, as the first grab after start-up does.
    if (FAddress)
        madvise(FAddress, FBytes, MADV_REMOVE);
}

QRect TX11ScreenGrabber::NativeGeometry(const QScreen *AScreen)
{
    // Qt keeps an X11 screen's top-left in root window pixels and divides only its size.
    const QRect logical = AScreen->geometry();
    const qreal ratio = AScreen->devicePixelRatio();
    return QRect(logical.topLeft(), QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
}

QImage &TX11ScreenGrabber::NextPicture(std::size_t AScreen, QSize ASize)
{
    if (FPictures.size() <= AScreen)
        FPictures.resize(AScreen + 1);
    TPicturePair &pair = FPictures[AScreen];
    QImage &image = pair.Pictures[pair.Next];
    pair.Next = 1 - pair.Next;
    if (image.size() != ASize || !image.isDetached())
        image = NewHugePagePicture(ASize, QImage::Format_RGB32);
    return image;
}

bool TX11ScreenGrabber::Segment(std::size_t ABytes)
{
    if (FAddress && FBytes >= ABytes)
        return true;
    ReleaseSegment();
    const int id = shmget(IPC_PRIVATE, ABytes, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void *address = shmat(id, nullptr, 0);
    const std::uint32_t segment = xcb_generate_id(FConnection);
    xcb_generic_error_t *error = address == reinterpret_cast<void *>(-1)
        ? nullptr
        : xcb_request_check(FConnection, xcb_shm_attach_checked(FConnection, segment, std::uint32_t(id), 0));
    // Marked for removal at once: it goes when both sides have detached, also if this process dies.
    shmctl(id, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void *>(-1))
        return false;
    if (error) {
        std::free(error);
        shmdt(address);
        return false;
    }
    FSegment = segment;
    FAddress = address;
    FBytes = ABytes;
    return true;
}

void TX11ScreenGrabber::ReleaseSegment()
{
    if (!FAddress)
        return;
    xcb_shm_detach(FConnection, FSegment);
    xcb_flush(FConnection);
    shmdt(FAddress);
    FAddress = nullptr;
    FBytes = 0;
}

QImage TX11ScreenGrabber::ShmGrab(const QRect &AArea, std::size_t AScreen)
{
    const std::size_t bytes = std::size_t(AArea.width()) * std::size_t(AArea.height()) * 4;
    if (AArea.isEmpty() || !Segment(bytes))
        return {};
    xcb_shm_get_image_reply_t *reply = xcb_shm_get_image_reply(FConnection,
        xcb_shm_get_image(FConnection, FRoot, std::int16_t(AArea.x()), std::int16_t(AArea.y()),
            std::uint16_t(AArea.width()), std::uint16_t(AArea.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, FSegment, 0),
        nullptr);
    if (!reply)
        return {};
    std::free(reply);
    QImage &image = NextPicture(AScreen, AArea.size());
    // The server's pixels are in pages this process has not mapped yet (after a rest they are new).
    PrefaultForReading(FAddress, bytes);
    // The unused top byte comes as the server leaves it; RGB32 wants it 0xFF.
    // The sizes are read once: a call per pixel would keep the loop from being vectorised.
    const auto *from = static_cast<const std::uint32_t *>(FAddress);
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y, from += width) {
        auto *to = reinterpret_cast<std::uint32_t *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            to[x] = from[x] | 0xFF000000u;
    }
    return image;
}
