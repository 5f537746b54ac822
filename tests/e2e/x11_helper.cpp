// X11 requests the end-to-end tests need and xdotool does not offer.
//
//   qm_x11_helper grab-key ctrl+shift+F12   holds a passive grab of the key on the root window, as another
//                                           program's hot key would; prints "ready" once the server granted
//                                           it and keeps it until killed; exit 1 when the key is taken
//   qm_x11_helper close-window WID          asks a window to close (WM_DELETE_WINDOW), as a window
//                                           manager's close button does
//   qm_x11_helper tray-owner                exit 0 when a system tray owns _NET_SYSTEM_TRAY_S<screen>
//   qm_x11_helper time-to-pixel X Y RRGGBB CMD...
//                                           runs CMD and prints the milliseconds until a window was first
//                                           mapped and until the screen shows RRGGBB at X, Y, polled every
//                                           half millisecond (for the benchmarks); exit 1 after 10 s
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct TKey
{
    std::uint16_t Modifiers = 0;
    xcb_keysym_t Keysym = 0;
};

bool ParseKey(const std::string &text, TKey &key)
{
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = text.find('+', start);
        const std::string part = text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (plus == std::string::npos) {
            // Function keys are contiguous keysyms from XK_F1 (0xffbe).
            if (part.size() < 2 || part[0] != 'F')
                return false;
            const int n = std::atoi(part.c_str() + 1);
            if (n < 1 || n > 24)
                return false;
            key.Keysym = xcb_keysym_t(0xffbe + n - 1);
            return true;
        }
        if (part == "ctrl")
            key.Modifiers |= XCB_MOD_MASK_CONTROL;
        else if (part == "shift")
            key.Modifiers |= XCB_MOD_MASK_SHIFT;
        else if (part == "alt")
            key.Modifiers |= XCB_MOD_MASK_1;
        else if (part == "super")
            key.Modifiers |= XCB_MOD_MASK_4;
        else
            return false;
        start = plus + 1;
    }
}

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

int GrabKey(xcb_connection_t *c, xcb_window_t root, const char *keyName)
{
    TKey key;
    if (!ParseKey(keyName, key)) {
        std::fprintf(stderr, "unknown key %s\n", keyName);
        return 2;
    }
    xcb_key_symbols_t *syms = xcb_key_symbols_alloc(c);
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(syms, key.Keysym);
    xcb_key_symbols_free(syms);
    if (!codes || *codes == XCB_NO_SYMBOL) {
        std::free(codes);
        std::fprintf(stderr, "no keycode for %s\n", keyName);
        return 2;
    }
    const xcb_keycode_t keycode = *codes;
    std::free(codes);
    // With and without CapsLock, as hot-key programs do.
    for (std::uint16_t lock : { std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK) }) {
        xcb_generic_error_t *e = xcb_request_check(c,
            xcb_grab_key_checked(
                c, 1, root, std::uint16_t(key.Modifiers | lock), keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (e) {
            std::free(e);
            std::fprintf(stderr, "%s is taken\n", keyName);
            return 1;
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // Events are never read: the grab alone is what matters. Wait for a signal.
    for (;;)
        pause();
}

int CloseWindow(xcb_connection_t *c, const char *wid)
{
    const xcb_window_t window = xcb_window_t(std::strtoul(wid, nullptr, 0));
    xcb_client_message_event_t ev {};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = Atom(c, "WM_PROTOCOLS");
    ev.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_generic_error_t *e = xcb_request_check(
        c, xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ev)));
    if (e) {
        std::free(e);
        return 1;
    }
    return 0;
}

int TrayOwner(xcb_connection_t *c, int screen)
{
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    xcb_get_selection_owner_reply_t *r
        = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, Atom(c, name.c_str())), nullptr);
    const bool owned = r && r->owner != XCB_NONE;
    std::free(r);
    return owned ? 0 : 1;
}

// The colour the screen shows at x, y as 0xRRGGBB (24-bit TrueColor, as Xvfb's screens are).
std::uint32_t ScreenPixel(xcb_connection_t *c, xcb_window_t root, int x, int y)
{
    xcb_get_image_reply_t *r = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, std::int16_t(x), std::int16_t(y), 1, 1, ~0u), nullptr);
    std::uint32_t pixel = 0xFFFFFFFF;
    if (r && xcb_get_image_data_length(r) >= 4) {
        const std::uint8_t *d = xcb_get_image_data(r);
        pixel = std::uint32_t(d[0]) | std::uint32_t(d[1]) << 8 | std::uint32_t(d[2]) << 16;
    }
    std::free(r);
    return pixel;
}

int TimeToPixel(xcb_connection_t *c, xcb_window_t root, char **argv)
{
    const int x = std::atoi(argv[0]), y = std::atoi(argv[1]);
    const std::uint32_t colour = std::uint32_t(std::strtoul(argv[2], nullptr, 16));
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    using TClock = std::chrono::steady_clock;
    const TClock::time_point start = TClock::now();
    const auto elapsed = [&] { return std::chrono::duration<double, std::milli>(TClock::now() - start).count(); };
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    double mapped = -1;
    for (;;) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY && mapped < 0)
                mapped = elapsed();
            std::free(e);
        }
        if (ScreenPixel(c, root, x, y) == colour)
            break;
        if (elapsed() > 10000) {
            std::fprintf(stderr, "the screen never showed %s at %d,%d\n", argv[2], x, y);
            return 1;
        }
        usleep(500);
    }
    const double painted = elapsed();
    int status = 0;
    waitpid(child, &status, 0);
    std::printf("%.1f %.1f\n", mapped, painted);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr,
            "usage: %s grab-key KEY | close-window WID | tray-owner | time-to-pixel X Y RRGGBB CMD...\n", argv[0]);
        return 2;
    }
    int screen = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;

    const std::string command = argv[1];
    int rc = 2;
    if (command == "grab-key" && argc == 3)
        rc = GrabKey(c, root, argv[2]);
    else if (command == "close-window" && argc == 3)
        rc = CloseWindow(c, argv[2]);
    else if (command == "tray-owner")
        rc = TrayOwner(c, screen);
    else if (command == "time-to-pixel" && argc >= 6)
        rc = TimeToPixel(c, root, argv + 2);
    else
        std::fprintf(stderr, "unknown command %s\n", command.c_str());
    xcb_disconnect(c);
    return rc;
}
