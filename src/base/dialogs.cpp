#include "base/dialogs.h"

#include <QtGlobal>

namespace {
TDialogs *GDialogs = nullptr;
}

TDialogs &Dialogs()
{
    // The entry routine installs the real dialogs before any window exists, tests their
    // scripted ones; a box without either would have nowhere to go.
    if (!GDialogs)
        qFatal("no dialogs installed");
    return *GDialogs;
}

void SetDialogs(TDialogs *dialogs)
{
    GDialogs = dialogs;
}
