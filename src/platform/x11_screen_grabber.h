#pragma once

#include "platform/qt_screen_grabber.h"

#include <cstdint>
#include <vector>

struct xcb_connection_t;

// Every monitor copied through shared memory (MIT-SHM), one after the other in root window pixels:
// the X server writes the pixels straight into a segment this process maps, instead of sending 8 MB
// of a 1920 x 1080 monitor down the socket, which Qt's own grab does (and then copies twice). Where
// the extension, the segment or the screen's pixel format does not serve, Qt's grab takes over.
class TX11ScreenGrabber : public TQtScreenGrabber
{
public:
    TX11ScreenGrabber();
    ~TX11ScreenGrabber() override;
    TX11ScreenGrabber(const TX11ScreenGrabber &) = delete;
    TX11ScreenGrabber &operator=(const TX11ScreenGrabber &) = delete;

    std::vector<TFrozenScreen> GrabScreens() override;
    // The spare pictures go and the segment's pages are given back; the segment stays attached.
    void ReleaseIdle() override;

private:
    // Where a monitor's pixels lie on the root window.
    static QRect NativeGeometry(const QScreen *AScreen);
    // The picture the next grab of monitor AScreen writes into.
    QImage &NextPicture(std::size_t AScreen, QSize ASize);
    // A segment of at least ABytes attached to the server, kept for the next grabs.
    bool Segment(std::size_t ABytes);
    void ReleaseSegment();
    QImage ShmGrab(const QRect &AArea, std::size_t AScreen);

    xcb_connection_t *FConnection = nullptr;
    std::uint32_t FRoot = 0;
    bool FUsable = false;
    std::uint32_t FSegment = 0;
    void *FAddress = nullptr;
    std::size_t FBytes = 0;
    // Two pictures per monitor taken in turn: the one of the grab before is still the capture
    // window's, the other nobody holds any more, so its pages are reused instead of faulted in afresh.
    struct TPicturePair
    {
        QImage Pictures[2];
        int Next = 0;
    };
    std::vector<TPicturePair> FPictures;
};
