#pragma once

#include "platform/hot_keys.h"
#include "platform/screen_grabber.h"

#include <QSet>

// Hot keys that always register unless refused; Press() stands for the key on the keyboard.
class TFakeHotKeys : public THotKeys
{
public:
    // Ids whose registration fails, as when another program holds the key.
    QSet<int> Refused;
    QSet<int> Registered;

    bool Register(int id, Qt::KeyboardModifiers, Qt::Key) override
    {
        if (Refused.contains(id))
            return false;
        Registered.insert(id);
        return true;
    }
    void Unregister(int id) override { Registered.remove(id); }
    void Press(int id) { Q_EMIT Pressed(id); }
};

// A fixed picture as the screen.
class TFakeScreenGrabber : public TScreenGrabber
{
public:
    QImage Screen;
    int Grabs = 0;

    QImage GrabPrimaryScreen() override
    {
        ++Grabs;
        return Screen;
    }
};
