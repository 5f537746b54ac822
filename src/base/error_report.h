#pragma once

#include <QString>

// The application's error report: a message box with the error's text, after which the
// program goes on.
void ShowErrorReport(const QString &text);
