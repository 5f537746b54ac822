/*
 * Asks the X server for the root window's children and turns those that can show pixels into
 * rectangles, walking from the top of the stack down. The requests for attributes, geometry and
 * frame extents go out in one batch, and the replies are matched to the windows by index. Without
 * an X11 connection or a window tree the list is empty.
 */
#include "platform/window_frames.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

// xcb allocates its replies with malloc, so they must be released with free, not delete.
struct TFree
{
    void operator()(void *p) const { std::free(p); }
};
template <class T> using TReply = std::unique_ptr<T, TFree>;

xcb_atom_t Atom(xcb_connection_t *c, const char *AName)
{
    // The 1 asks for an existing atom only, so the server does not create a name that nobody uses.
    const TReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(AName)), AName), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

std::vector<QRect> TopLevelWindowFrames()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return {};
    xcb_connection_t *c = x11->connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const TReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr));
    if (!tree)
        return {};
    // Points into the reply, so tree must outlive the loop that sends the requests.
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // A window manager that draws no frames of its own says how far its decorations reach.
    const xcb_atom_t extentsAtom = Atom(c, "_NET_FRAME_EXTENTS");

    // Every question is sent before the first answer is awaited: one round trip, not three per window.
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    std::vector<xcb_get_geometry_cookie_t> geometries;
    std::vector<xcb_get_property_cookie_t> extents;
    for (int i = 0; i < count; ++i) {
        attributes.push_back(xcb_get_window_attributes(c, children[i]));
        geometries.push_back(xcb_get_geometry(c, children[i]));
        extents.push_back(xcb_get_property(c, 0, children[i], extentsAtom, XCB_ATOM_CARDINAL, 0, 4));
    }
    std::vector<QRect> frames;
    // The tree lists the children bottom first.
    for (int i = count - 1; i >= 0; --i) {
        // All three replies are taken before a window is skipped; one left unread would stay
        // queued in the connection.
        const TReply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c, attributes[std::size_t(i)], nullptr));
        const TReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, geometries[std::size_t(i)], nullptr));
        const TReply<xcb_get_property_reply_t> e(xcb_get_property_reply(c, extents[std::size_t(i)], nullptr));
        if (!a || !g || a->map_state != XCB_MAP_STATE_VIEWABLE || a->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        const int border = g->border_width;
        // The position is the border's outer corner, but the size leaves the border out: a width
        // of 300 with a border of 2 gives 304.
        QRect frame(g->x, g->y, g->width + 2 * border, g->height + 2 * border);
        if (e && e->format == 32 && xcb_get_property_value_length(e.get()) == 16) {
            const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(e.get()));
            // The order is left, right, top, bottom: extents of 4, 4, 28, 4 turn an 800 x 600
            // window at (100, 100) into 808 x 632 at (96, 72).
            frame.adjust(-int(v[0]), -int(v[2]), int(v[1]), int(v[3]));
        }
        if (frame.width() > 1 && frame.height() > 1)
            frames.push_back(frame);
    }
    return frames;
}
