#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a logout, systemctl, Ctrl+C in a terminal) reach the event loop
// as a signal of this object instead of ending the process where it stands, so the program can
// quit the way its menu does, after the saves in flight. Only one may exist.
class TQuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit TQuitSignals(QObject *AParent = nullptr);
    ~TQuitSignals() override;

Q_SIGNALS:
    void Arrived(int ASignal);

private:
    void Read();

    QSocketNotifier *FNotifier = nullptr;
};
