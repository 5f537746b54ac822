#pragma once

#include <QString>

// Hands a file to the program the desktop opens files of its type with.
class TDesktopOpener
{
public:
    virtual ~TDesktopOpener() = default;
    // Raises TAppError naming the file when no program can open it.
    virtual void Open(const QString &path) = 0;
};

// The freedesktop.org way: xdg-mime finds the handler, xdg-open starts it. xdg-open alone
// cannot tell us that nothing handles the type (it falls back to a web browser, and it
// waits for the program in some desktops), hence the query first and a detached start.
class TXdgOpener : public TDesktopOpener
{
public:
    void Open(const QString &path) override;
};
