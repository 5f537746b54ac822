#include "export/automation_factory.h"

#include "base/app_error.h"
#include "export/desktop_opener.h"
#include "export/pptx_automation.h"

#include <QDir>
#include <QTemporaryDir>

namespace {
TAutomationFactory &InstalledFactory()
{
    static TAutomationFactory factory;
    return factory;
}

// The presentations handed to the desktop's program are of this run only: their folder goes when
// the program quits (the program opens each as a new, untitled presentation, so nothing refers to it).
QString PresentationFolder()
{
    static QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("Quillmark-XXXXXX")));
    if (!folder.isValid())
        throw TAppError(QStringLiteral("プレゼンテーションのファイルを作成できませんでした：") + QDir::tempPath()
            + QStringLiteral("\r\n") + folder.errorString());
    return folder.path();
}
} // namespace

std::unique_ptr<TPptApplication> CreateAutomationObject(const QString &ProgId)
{
    if (InstalledFactory())
        return InstalledFactory()(ProgId);
    if (ProgId != QLatin1String("PowerPoint.Application"))
        throw TAppError(QStringLiteral("クラス文字列が無効です: ") + ProgId);
    return CreatePptxApplication(std::make_shared<TXdgOpener>(), PresentationFolder());
}

void SetAutomationFactory(TAutomationFactory factory)
{
    InstalledFactory() = std::move(factory);
}
