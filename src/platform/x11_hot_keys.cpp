/*
 * Takes key combinations from the X server as grabs on the root window and reports their presses
 * through Pressed. Register turns a Qt key into a keycode and a modifier mask, grabs it once per
 * lock-key variant and records it in FGrabs, where the native event filter looks up incoming key
 * events. Ungrab must list the variants in the same order as Register, because a failed
 * registration passes it the number already taken. Without an X11 connection FConnection stays
 * null and Register returns false.
 */
#include "platform/x11_hot_keys.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <array>
#include <memory>

namespace {
constexpr xcb_keysym_t KeysymF11 = 0xffc8;
constexpr xcb_keysym_t KeysymF12 = 0xffc9;
constexpr xcb_keysym_t KeysymEscape = 0xff1b;
constexpr xcb_keysym_t KeysymNumLock = 0xff7f;
// CapsLock and NumLock are left out, so their state does not count when a press is compared with a
// grab.
constexpr std::uint16_t RelevantMods = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

xcb_keysym_t KeysymOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_F11:
        return KeysymF11;
    case Qt::Key_F12:
        return KeysymF12;
    case Qt::Key_Escape:
        return KeysymEscape;
    default:
        return 0;
    }
}

std::uint16_t XModifiers(Qt::KeyboardModifiers m)
{
    std::uint16_t x = 0;
    if (m & Qt::ShiftModifier)
        x |= XCB_MOD_MASK_SHIFT;
    if (m & Qt::ControlModifier)
        x |= XCB_MOD_MASK_CONTROL;
    if (m & Qt::AltModifier)
        x |= XCB_MOD_MASK_1;
    if (m & Qt::MetaModifier)
        x |= XCB_MOD_MASK_4;
    return x;
}

struct TFree
{
    void operator()(void *p) const { free(p); }
};
} // namespace

TX11HotKeys::TX11HotKeys()
{
    // Qt's offscreen platform offers the interface with no connection behind it.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) {
        FConnection = x11->connection();
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        qGuiApp->installNativeEventFilter(this);
    }
}

TX11HotKeys::~TX11HotKeys()
{
    // Unregister erases the entry it is given, which is what ends this loop.
    while (!FGrabs.empty())
        Unregister(FGrabs.begin()->first);
    if (FConnection)
        qGuiApp->removeNativeEventFilter(this);
}

// NumLock has no fixed modifier bit, so it is looked up in the server's mapping: eight rows of
// keycodes, one row per modifier. A NumLock key found in row 4 gives 1 << 4 = 0x10, which is Mod2.
// The result is 0 when no modifier carries NumLock.
std::uint16_t TX11HotKeys::NumLockMask() const
{
    std::unique_ptr<xcb_key_symbols_t, void (*)(xcb_key_symbols_t *)> syms(
        xcb_key_symbols_alloc(FConnection), xcb_key_symbols_free);
    std::unique_ptr<xcb_keycode_t, TFree> numLock(xcb_key_symbols_get_keycode(syms.get(), KeysymNumLock));
    std::unique_ptr<xcb_get_modifier_mapping_reply_t, TFree> map(
        xcb_get_modifier_mapping_reply(FConnection, xcb_get_modifier_mapping(FConnection), nullptr));
    if (!numLock || !map)
        return 0;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(map.get());
    const int perMod = map->keycodes_per_modifier;
    for (int mod = 0; mod < 8; ++mod)
        for (int i = 0; i < perMod; ++i)
            for (const xcb_keycode_t *k = numLock.get(); *k != XCB_NO_SYMBOL; ++k)
                if (codes[mod * perMod + i] == *k)
                    return std::uint16_t(1 << mod);
    return 0;
}

bool TX11HotKeys::Register(int id, Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    // An id already in FGrabs is refused, since overwriting its entry would lose the keycode
    // needed to release the old grab.
    if (!FConnection || FGrabs.count(id))
        return false;
    std::unique_ptr<xcb_key_symbols_t, void (*)(xcb_key_symbols_t *)> syms(
        xcb_key_symbols_alloc(FConnection), xcb_key_symbols_free);
    std::unique_ptr<xcb_keycode_t, TFree> codes(xcb_key_symbols_get_keycode(syms.get(), KeysymOf(key)));
    if (!codes || *codes == XCB_NO_SYMBOL)
        return false;
    // A keysym can sit on several keycodes; the first one listed is grabbed.
    const std::uint8_t keycode = *codes;
    const std::uint16_t mods = XModifiers(modifiers);

    // The grab must hold whatever CapsLock and NumLock are, so all four variants are taken.
    const std::uint16_t numLock = NumLockMask();
    const std::array<std::uint16_t, 4> variants { 0, XCB_MOD_MASK_LOCK, numLock,
        std::uint16_t(XCB_MOD_MASK_LOCK | numLock) };
    // Without a NumLock bit the last two variants would only repeat the first two.
    const int count = numLock ? 4 : 2;
    for (int i = 0; i < count; ++i) {
        // owner_events off: with it on, a press or release while one of our own windows has the focus
        // would go to that window instead of the root, and the hot key would be lost or seem held.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(FConnection, 0, FRoot,
            std::uint16_t(mods | variants[std::size_t(i)]), keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // The check waits for the server's answer, which is an error when another client already
        // holds the combination. If that happens at i = 2, variants 0 and 1 are held, and passing
        // i releases just those two.
        if (std::unique_ptr<xcb_generic_error_t, TFree> error(xcb_request_check(FConnection, cookie)); error) {
            Ungrab(keycode, mods, i);
            return false;
        }
    }
    FGrabs[id] = TGrab { keycode, mods };
    return true;
}

void TX11HotKeys::Ungrab(std::uint8_t keycode, std::uint16_t modifiers, int variants)
{
    const std::uint16_t numLock = NumLockMask();
    const std::array<std::uint16_t, 4> masks { 0, XCB_MOD_MASK_LOCK, numLock,
        std::uint16_t(XCB_MOD_MASK_LOCK | numLock) };
    for (int i = 0; i < variants; ++i)
        xcb_ungrab_key(FConnection, keycode, FRoot, std::uint16_t(modifiers | masks[std::size_t(i)]));
    // xcb buffers requests, so without the flush the release could wait until something else is
    // sent.
    xcb_flush(FConnection);
}

void TX11HotKeys::Unregister(int id)
{
    const auto it = FGrabs.find(id);
    if (it == FGrabs.end())
        return;
    Ungrab(it->second.Keycode, it->second.Modifiers, NumLockMask() ? 4 : 2);
    FGrabs.erase(it);
}

bool TX11HotKeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    // The top bit only marks an event that a client sent; the type is in the lower seven.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
    if (key->event != FRoot)
        return false;
    for (auto &[id, grab] : FGrabs) {
        if (grab.Keycode != key->detail)
            continue;
        if (type == XCB_KEY_RELEASE) {
            grab.Held = false;
            grab.LastRelease = key->time;
            return true;
        }
        // With NumLock on as Mod2, Ctrl+F12 arrives with state 0x14; masking with 0x4D leaves
        // 0x04, which is Control alone.
        if ((key->state & RelevantMods) != grab.Modifiers)
            continue;
        // Auto-repeat comes as presses without releases, or as release/press pairs
        // sharing one server time; either way only the first press acts.
        const bool repeat = grab.Held || key->time == grab.LastRelease;
        // Set on a repeat too, since the release in a release/press pair may have just cleared it.
        grab.Held = true;
        // After a release stamped 5000, a press also stamped 5000 is a repeat, while one stamped
        // 5180 emits Pressed.
        if (!repeat)
            Q_EMIT Pressed(id);
        // True keeps the event from Qt, for repeats as well.
        return true;
    }
    return false;
}
