#include "export/automation_factory.h"

#include "base/app_error.h"
#include "export/desktop_opener.h"
#include "export/pptx_automation.h"

#include <QDir>

namespace {
TAutomationFactory &InstalledFactory()
{
    static TAutomationFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<TPptApplication> CreateAutomationObject(const QString &ProgId)
{
    if (InstalledFactory())
        return InstalledFactory()(ProgId);
    if (ProgId != QLatin1String("PowerPoint.Application"))
        throw TAppError(QStringLiteral("クラス文字列が無効です: ") + ProgId);
    return CreatePptxApplication(std::make_shared<TXdgOpener>(), QDir::tempPath());
}

void SetAutomationFactory(TAutomationFactory factory)
{
    InstalledFactory() = std::move(factory);
}
