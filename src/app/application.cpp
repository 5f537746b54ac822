#include "app/application.h"

#include "base/app_error.h"
#include "base/error_report.h"
#include "files/capture_saver.h"

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Saves still being written end before the program does, also when the session ends.
    connect(this, &QCoreApplication::aboutToQuit, [] { FinishCaptureSaves(); });
    connect(this, &QGuiApplication::commitDataRequest, [] { FinishCaptureSaves(); });
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const TAppError &e) {
        ShowErrorReport(e.Text());
    } catch (const std::exception &e) {
        ShowErrorReport(QString::fromLocal8Bit(e.what()));
    }
    return true;
}
