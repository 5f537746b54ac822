#pragma once

#include "base/app_error.h"
#include "platform/hot_keys.h"
#include "platform/screen_grabber.h"

#include <QGuiApplication>
#include <QMap>
#include <QScreen>
#include <QSet>

// Hot keys that always register unless refused; Press() stands for the key on the keyboard.
class TFakeHotKeys : public THotKeys
{
public:
    // Ids whose registration fails, as when another program holds the key.
    QSet<int> Refused;
    QSet<int> Registered;
    // Every key asked for, refused or not.
    QMap<int, QKeyCombination> Keys;

    bool Register(int id, Qt::KeyboardModifiers modifiers, Qt::Key key) override
    {
        Keys.insert(id, QKeyCombination(modifiers, key));
        if (Refused.contains(id))
            return false;
        Registered.insert(id);
        return true;
    }
    void Unregister(int id) override { Registered.remove(id); }
    void Press(int id) { Q_EMIT Pressed(id); }
};

// A fixed picture as the primary screen, or fixed monitors.
class TFakeScreenGrabber : public TScreenGrabber
{
public:
    QImage Screen;
    // When not empty, these monitors instead of Screen.
    std::vector<TFrozenScreen> Screens;
    int Grabs = 0;
    int IdleReleases = 0;
    // When set, a grab fails with this error.
    QString Error;
    // When set, the grab is refused as a portal refuses it: nothing comes back (the grabber has said why).
    bool Refused = false;

    void ReleaseIdle() override { ++IdleReleases; }
    std::vector<TFrozenScreen> GrabScreens() override
    {
        ++Grabs;
        if (!Error.isEmpty())
            throw TAppError(Error);
        if (Refused)
            return {};
        if (!Screens.empty())
            return Screens;
        const QScreen *primary = QGuiApplication::primaryScreen();
        return { TFrozenScreen { primary->name(), primary->geometry(), primary->devicePixelRatio(), Screen } };
    }
};
