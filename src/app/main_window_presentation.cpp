// The main window's presentation command.
#include "app/main_window.h"

#include "export/automation_factory.h"
#include "export/presentation_builder.h"
#include "settings/app_settings.h"

void TMainWindow::btnCreatePowerPointClick()
{
    // What the user sees: while a search is on, only the entries it found.
    CreatePresentation(this, ShownNames(), FImageFolder, AppSettings->PowerPointLayout(), CreateAutomationObject);
}
