#pragma once

#include "platform/screen_grabber.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QEventLoop;
class TfrmCapture;

// A Wayland client cannot place one window across outputs: there the capture opens one window per
// output, each over that output's frozen picture. The region is dragged on any of them; the window
// where it is confirmed becomes the editor and the others close. Closing any window before that
// closes them all.
class TOutputCaptures : public QObject
{
    Q_OBJECT
public:
    // AFollow is given every window this set makes, once, as the program's own capture window was.
    explicit TOutputCaptures(std::function<void(TfrmCapture *)> AFollow, QObject *parent = nullptr);
    ~TOutputCaptures() override;

    // AMain takes the output under the pointer, further windows the others. Returns once every
    // window is closed.
    void Run(TfrmCapture &AMain, std::vector<TFrozenScreen> AScreens);
    // Closes every window of the capture running, each asking about unsaved work as its close does;
    // false when one stays open.
    bool CloseAll();
    // The further windows let go of their closed captures, as the program's own does.
    void ReleaseClosed();
    // One of the further windows is on screen: a capture whose save failed came back there.
    bool AnyVisible() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Confirmed(TfrmCapture *AWindow);
    // After a window has gone: the others go too unless one is the editor; the run ends with the last.
    void Settle();
    // The compositor tells where the pointer is only by entering a window: the first window entered
    // takes the output's preselection.
    void PointerEntered(TfrmCapture *AWindow);

    std::function<void(TfrmCapture *)> FFollow;
    std::vector<std::unique_ptr<TfrmCapture>> FOthers;
    std::vector<TfrmCapture *> FOpen;
    TfrmCapture *FPreselected = nullptr;
    TfrmCapture *FConfirmed = nullptr;
    bool FPointerKnown = false;
    QEventLoop *FLoop = nullptr;
};
