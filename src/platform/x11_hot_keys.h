/*
 * Implements THotKeys on X11 by keeping one grab record per registered id and picking the key
 * events out of Qt's native event stream.
 */
#pragma once

#include "platform/hot_keys.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <map>

struct xcb_connection_t;

// Hot keys as passive key grabs on the X root window.
class TX11HotKeys : public THotKeys, public QAbstractNativeEventFilter
{
public:
    TX11HotKeys();
    ~TX11HotKeys() override;

    bool Register(int id, Qt::KeyboardModifiers modifiers, Qt::Key key) override;
    void Unregister(int id) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct TGrab
    {
        std::uint8_t Keycode;
        // Without the CapsLock and NumLock bits, which are added for each single grab.
        std::uint16_t Modifiers;
        bool Held = false;
        // Server time of the last release; a press with the same stamp counts as auto-repeat.
        std::uint32_t LastRelease = 0;
    };

    // Releases the first so many lock-key variants, as variants says.
    void Ungrab(std::uint8_t keycode, std::uint16_t modifiers, int variants);
    std::uint16_t NumLockMask() const;

    xcb_connection_t *FConnection = nullptr;
    std::uint32_t FRoot = 0;
    std::map<int, TGrab> FGrabs;
};
