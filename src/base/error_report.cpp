/*
 * Shows an error's text through the shared dialogs object, without a parent window.
 */
#include "base/error_report.h"

#include "base/dialogs.h"

void ShowErrorReport(const QString &text)
{
    Dialogs().Message(nullptr, text);
}
