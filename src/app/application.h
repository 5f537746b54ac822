#pragma once

#include <QApplication>

// The error report: an exception that leaves an event handler is shown in a message box
// with its text, and the program goes on.
class TApplication : public QApplication
{
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

void ShowErrorReport(const QString &text);
