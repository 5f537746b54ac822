/*
 * Wraps Qt's message handler to recognise the warning texts that announce a lost display
 * connection. Each message goes to the earlier handler first; on a match, the stored callback then
 * runs.
 */
#include "platform/display_loss.h"

#include <QString>
#include <QtGlobal>

#include <utility>

namespace {
QtMessageHandler Previous = nullptr;
void (*Last)() = nullptr;

bool TellsOfDisplayLoss(const QString &AMessage)
{
    return AMessage.startsWith(QLatin1String("The X11 connection broke"))
        || AMessage.startsWith(QLatin1String("The Wayland connection broke"))
        || AMessage.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

void Handle(QtMsgType AType, const QMessageLogContext &AContext, const QString &AMessage)
{
    if (Previous)
        Previous(AType, AContext, AMessage);
    // The pointer is cleared before the call, so a matching warning raised inside the callback
    // cannot start it again.
    if (AType == QtWarningMsg && Last && TellsOfDisplayLoss(AMessage))
        std::exchange(Last, nullptr)();
}
} // namespace

void CallOnDisplayLoss(void (*ALast)())
{
    Last = ALast;
    Previous = qInstallMessageHandler(Handle);
}
