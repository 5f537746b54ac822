#pragma once

class QCoreApplication;

// The platform's standard buttons and dialogs speak Japanese, as the rest of the program does,
// whatever the system's locale. Returns false when Qt's Japanese translations are not installed.
bool LoadQtTranslations(QCoreApplication &app);
