#pragma once

#include "base/app_error.h"
#include "base/error_report.h"

#include <exception>

// Runs a handler and shows an error that leaves it in the error report, as the
// application would. Qt's own frames are built without clean-ups, so an exception
// unwinding through them (from a signal or an event override) would leak the event's
// data; caught here, it never reaches them. Returns false when an error was reported.
template <typename F> bool RunGuarded(F &&handler)
{
    try {
        handler();
        return true;
    } catch (const TAppError &e) {
        ShowErrorReport(e.Text());
    } catch (const std::exception &e) {
        ShowErrorReport(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// A slot for a signal that runs the handler through RunGuarded.
template <typename T> auto Guarded(T *object, void (T::*handler)())
{
    return [object, handler] { RunGuarded([&] { (object->*handler)(); }); };
}
