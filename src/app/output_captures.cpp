/*
 * Runs one capture spread over several windows and blocks until it ends. Run gives each screen its
 * own window, shows them and waits in a local event loop, while eventFilter and Confirmed report
 * what happens to them. Settle decides whether the remaining windows must close and ends the loop
 * once none is visible. FOpen and FLoop describe the current run; FOthers outlives it, so its
 * windows are reused.
 */
#include "app/output_captures.h"

#include "editor/capture_window.h"

#include <QCursor>
#include <QEvent>
#include <QEventLoop>

#include <algorithm>

namespace {
// The output Qt last saw the pointer on, or the first.
std::size_t IndexUnderPointer(const std::vector<TFrozenScreen> &AScreens)
{
    const QPoint pointer = QCursor::pos();
    for (std::size_t i = 0; i < AScreens.size(); ++i)
        if (AScreens[i].Geometry.contains(pointer))
            return i;
    return 0;
}
} // namespace

TOutputCaptures::TOutputCaptures(std::function<void(TfrmCapture *)> AFollow, QObject *parent)
    : QObject(parent)
    , FFollow(std::move(AFollow))
{
}

// Defaulted here because the header only forward-declares TfrmCapture, and unique_ptr needs the
// complete type to delete it.
TOutputCaptures::~TOutputCaptures() = default;

void TOutputCaptures::Run(TfrmCapture &AMain, std::vector<TFrozenScreen> AScreens)
{
    const std::size_t at = IndexUnderPointer(AScreens);
    // Three screens need two further windows. The set never shrinks, so a later run with fewer
    // screens leaves the surplus out of FOpen.
    while (FOthers.size() + 1 < AScreens.size()) {
        FOthers.push_back(std::make_unique<TfrmCapture>());
        FFollow(FOthers.back().get());
    }
    FOpen.clear();
    // With at = 1 of three screens, FOpen becomes first other, AMain, second other; the rotate
    // below turns that into second other, first other, AMain.
    for (std::size_t i = 0, other = 0; i < AScreens.size(); ++i) {
        TfrmCapture *window = i == at ? &AMain : FOthers[other++].get();
        window->ResetCaptureState();
        window->SetFrozenScreens({ AScreens[i] });
        FOpen.push_back(window);
    }
    AScreens.clear();
    // The window the user is at is shown last: a compositor gives the keys to the newest window.
    std::rotate(FOpen.begin(), FOpen.begin() + std::ptrdiff_t(at) + 1, FOpen.end());
    FPreselected = &AMain;
    FConfirmed = nullptr;
    FPointerKnown = false;

    // Kept so they can be undone after the run: the windows are reused, and a leftover connection
    // would call Confirmed twice next time.
    std::vector<QMetaObject::Connection> connections;
    for (TfrmCapture *window : FOpen) {
        window->installEventFilter(this);
        connections.push_back(
            connect(window, &TfrmCapture::SelectionConfirmed, this, [this, window] { Confirmed(window); }));
        window->show();
        if (window != FPreselected)
            window->SetPreselected(false);
    }
    QEventLoop loop;
    FLoop = &loop;
    // A window may have gone already, inside its own show.
    Settle();
    // If Settle found every window gone it has cleared FLoop; a quit() before exec() has no
    // effect, so the loop must not start.
    if (FLoop)
        loop.exec();
    // The loop can also end without Settle, when the application exits; a Settle still queued must
    // then find no loop.
    FLoop = nullptr;
    for (TfrmCapture *window : FOpen)
        window->removeEventFilter(this);
    for (const QMetaObject::Connection &c : connections)
        disconnect(c);
    FOpen.clear();
    FPreselected = FConfirmed = nullptr;
}

bool TOutputCaptures::CloseAll()
{
    for (TfrmCapture *window : FOpen)
        if (window->isVisible()) {
            window->close();
            if (window->isVisible())
                return false;
        }
    return true;
}

bool TOutputCaptures::AnyVisible() const
{
    return std::any_of(FOthers.begin(), FOthers.end(), [](const auto &w) { return w->isVisible(); });
}

void TOutputCaptures::ReleaseClosed()
{
    for (const std::unique_ptr<TfrmCapture> &window : FOthers)
        window->ReleaseClosedCapture();
}

bool TOutputCaptures::eventFilter(QObject *watched, QEvent *event)
{
    auto *window = static_cast<TfrmCapture *>(watched);
    // Queued, so Settle looks only after the hide has run its course. Spontaneous hides come from
    // the window system and do not count as closing.
    if (event->type() == QEvent::Hide && !event->spontaneous())
        QMetaObject::invokeMethod(this, &TOutputCaptures::Settle, Qt::QueuedConnection);
    else if (event->type() == QEvent::Enter)
        PointerEntered(window);
    return QObject::eventFilter(watched, event);
}

void TOutputCaptures::Confirmed(TfrmCapture *AWindow)
{
    FConfirmed = AWindow;
    for (TfrmCapture *window : FOpen)
        if (window != AWindow && window->isVisible())
            window->close();
}

void TOutputCaptures::Settle()
{
    if (!FLoop)
        return;
    const auto visible = [](const TfrmCapture *w) { return w->isVisible(); };
    const bool editing = FConfirmed && FConfirmed->isVisible();
    // Before a confirmation, one closed window of three takes the other two along. A window that
    // refuses to close keeps the loop running.
    if (!editing && !std::all_of(FOpen.begin(), FOpen.end(), visible))
        for (TfrmCapture *window : FOpen)
            if (window->isVisible())
                window->close();
    if (std::none_of(FOpen.begin(), FOpen.end(), visible)) {
        FLoop->quit();
        FLoop = nullptr;
    }
}

void TOutputCaptures::PointerEntered(TfrmCapture *AWindow)
{
    if (FPointerKnown)
        return;
    // Set even when the pointer is already on the preselected window, so later moves between
    // outputs change nothing.
    FPointerKnown = true;
    if (AWindow == FPreselected)
        return;
    FPreselected->SetPreselected(false);
    AWindow->SetPreselected(true);
    FPreselected = AWindow;
}
