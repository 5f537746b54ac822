#pragma once

#include "base/app_error.h"

#include <functional>

// The text of the error a call raises; empty when it raises none.
inline QString ErrorText(const std::function<void()> &call)
{
    try {
        call();
    } catch (const TAppError &e) {
        return e.Text();
    }
    return QString();
}
