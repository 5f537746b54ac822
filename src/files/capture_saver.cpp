#include "files/capture_saver.h"

#include "files/edit_record_writer.h"
#include "files/exif_writer.h"
#include "files/flatten.h"
#include "files/image_file.h"
#include "settings/app_settings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <climits>

QByteArray CaptureSoftwareName()
{
    return QByteArrayLiteral("Quillmark Ver." QM_VERSION);
}

int EncodingJpegQuality(int ASetting)
{
    return std::clamp(ASetting, 1, 100);
}

namespace {
bool Taken(const QString &AFileName)
{
    const QFileInfo file(AFileName);
    return file.exists() || file.isSymLink();
}
} // namespace

int FollowingNumber(int ANumber)
{
    return ANumber == INT_MAX ? 1 : ANumber + 1;
}

TCaptureFileSet NextCaptureFileSet(const TAppSettings &ASettings)
{
    const QString folder = IncludeTrailingPathDelimiter(ASettings.SaveFolder());
    // A folder that cannot be made shows up as the failure to write the first file.
    QDir().mkpath(folder);

    TCaptureFileSet files;
    files.Prefix = ASettings.FilePrefix();
    // Whatever the stored number says (a deleted or hand-edited INI file), an existing capture is
    // never replaced: the first number whose three files are all free is taken.
    for (int n = ASettings.GetNextNumber(files.Prefix);; n = FollowingNumber(n)) {
        const QString base = folder + files.Prefix + QString::asprintf("%.3d", n);
        files.Number = n;
        files.JpegFileName = base + QStringLiteral(".jpg");
        files.JsonFileName = base + QStringLiteral(".json");
        files.PngFileName = base + QStringLiteral(".png");
        if (!Taken(files.JpegFileName) && !Taken(files.JsonFileName) && !Taken(files.PngFileName))
            return files;
    }
}

void SaveCaptureFileSet(const TCaptureFileSet &AFiles, const QImage &APicture, const TAnnotationLists &ALists,
    const TDrawText *ASkippedText, TAppSettings &ASettings)
{
    WriteJpegFile(AFiles.JpegFileName, FlattenCapture(APicture, ALists, ASkippedText),
        EncodingJpegQuality(ASettings.JpegQuality()));
    AddExifToJPEG(AFiles.JpegFileName, CaptureSoftwareName());
    WriteEditRecord(AFiles.JsonFileName, ALists, APicture.size());
    WritePngFile(AFiles.PngFileName, APicture);
    ASettings.SetNextNumber(AFiles.Prefix, FollowingNumber(AFiles.Number));
}

QString SavedMessageText(const TCaptureFileSet &AFiles)
{
    // The PNG is listed before the edit record although the record is written first.
    return QStringLiteral("保存しました。\r\n\r\n") + AFiles.JpegFileName + QStringLiteral("\r\n") + AFiles.PngFileName
        + QStringLiteral("\r\n") + AFiles.JsonFileName;
}
