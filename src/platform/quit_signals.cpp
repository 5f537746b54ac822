/*
 * Turns process signals into Qt signals through a socket pair. The handler writes the signal
 * number as one byte to Pipe[1]; the notifier on Pipe[0] wakes the event loop, where Read emits
 * Arrived. Pipe is global because a signal handler is given no object pointer.
 */
#include "platform/quit_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int Handled[] = { SIGTERM, SIGINT, SIGHUP };
// Written by the handler, read by the event loop: the only thing a handler may safely do.
int Pipe[2] = { -1, -1 };

void OnSignal(int ASignal)
{
    // The write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char number = char(ASignal);
    [[maybe_unused]] const ssize_t n = ::write(Pipe[1], &number, 1);
    errno = saved;
}
} // namespace

TQuitSignals::TQuitSignals(QObject *AParent)
    : QObject(AParent)
{
    // Non-blocking on both ends: the handler cannot hang on a full buffer, and the loop in Read
    // ends once the buffer is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, Pipe) != 0)
        return;
    FNotifier = new QSocketNotifier(Pipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TQuitSignals::Read);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : Handled)
        sigaction(s, &action, nullptr);
}

TQuitSignals::~TQuitSignals()
{
    if (!FNotifier)
        return;
    // The default actions come back before the descriptors close, so that a late signal does not
    // write to a closed one.
    for (int s : Handled)
        std::signal(s, SIG_DFL);
    ::close(Pipe[0]);
    ::close(Pipe[1]);
    Pipe[0] = Pipe[1] = -1;
}

void TQuitSignals::Read()
{
    char number;
    while (::read(Pipe[0], &number, 1) == 1)
        Q_EMIT Arrived(int(number));
}
