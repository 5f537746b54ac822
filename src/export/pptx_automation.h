#pragma once

#include "export/desktop_opener.h"
#include "export/presentation_automation.h"

#include <memory>

// A presentation program in this process that writes Office Open XML: new presentations
// are 960 × 540 points, pictures are embedded at their own size (96 pixels per inch unless
// the file says otherwise). It has no window; whenever the visible application gets
// control (made visible, activated, released), each presentation changed since it was
// last shown is written to a new template file (.potx) in folder and handed to opener, which
// so starts a new, untitled presentation. A failure then is raised, except at release, which
// reports it through Dialogs().
std::unique_ptr<TPptApplication> CreatePptxApplication(std::shared_ptr<TDesktopOpener> opener, const QString &folder);
