#include "app/application.h"

#include "app/app_error.h"
#include "app/dialogs.h"

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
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

void ShowErrorReport(const QString &text)
{
    Dialogs().Message(nullptr, text);
}
