#pragma once

#include <QApplication>

// The error report: an exception that leaves an event handler is shown in a message box
// with its text, and the program goes on. Handlers are guarded where they are connected
// (guarded_handler.h), since Qt's own frames do not clean up after an exception; this is
// the last resort for anything that still escapes, such as a queued call.
class TApplication : public QApplication
{
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
