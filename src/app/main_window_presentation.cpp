// The main window's presentation command.
#include "app/main_window.h"

#include "export/automation_factory.h"
#include "export/presentation_builder.h"
#include "settings/app_settings.h"

#include <QListWidget>

void TMainWindow::btnCreatePowerPointClick()
{
    QStringList fileNames;
    for (int i = 0; i < lstImageFiles->count(); ++i)
        fileNames << lstImageFiles->item(i)->text();
    CreatePresentation(this, fileNames, FImageFolder, AppSettings->PowerPointLayout(), CreateAutomationObject);
}
