#include "files/capture_saver.h"

#include "files/edit_record_writer.h"
#include "files/exif_writer.h"
#include "files/flatten.h"
#include "files/image_file.h"
#include "files/staged_file.h"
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

// The first number from ANumber on whose three files are all free.
TCaptureFileSet FreeFileSet(const QString &AFolder, const QString &APrefix, int ANumber)
{
    TCaptureFileSet files;
    files.Prefix = APrefix;
    for (int n = ANumber;; n = FollowingNumber(n)) {
        const QString base = AFolder + APrefix + QString::asprintf("%.3d", n);
        files.Number = n;
        files.JpegFileName = base + QStringLiteral(".jpg");
        files.JsonFileName = base + QStringLiteral(".json");
        files.PngFileName = base + QStringLiteral(".png");
        if (!Taken(files.JpegFileName) && !Taken(files.JsonFileName) && !Taken(files.PngFileName))
            return files;
    }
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
    // Whatever the stored number says (a deleted or hand-edited INI file), an existing capture is
    // never replaced: the first number whose three files are all free is taken.
    const QString prefix = ASettings.FilePrefix();
    return FreeFileSet(folder, prefix, ASettings.GetNextNumber(prefix));
}

TCaptureFileSet SaveCaptureFileSet(const TCaptureFileSet &AFiles, const QImage &APicture,
    const TAnnotationLists &ALists, const TDrawText *ASkippedText, TAppSettings &ASettings)
{
    // Everything is written before any file gets its name, so a failure leaves nothing behind.
    const QByteArray jpeg = JpegFileContent(AFiles.JpegFileName, FlattenCapture(APicture, ALists, ASkippedText),
        EncodingJpegQuality(ASettings.JpegQuality()));
    TStagedFile jpegFile(AFiles.JpegFileName, WithExifSegment(jpeg, CaptureSoftwareName()));
    TStagedFile recordFile(AFiles.JsonFileName, FormatEditRecord(ALists, APicture.size()));
    TStagedFile pngFile(AFiles.PngFileName, PngFileContent(AFiles.PngFileName, APicture));
    // The names were free when the set was named; whatever took one of them since stays, and
    // the set moves on to the next free number.
    const QString folder = QFileInfo(AFiles.JpegFileName).path() + QLatin1Char('/');
    TCaptureFileSet files = AFiles;
    for (;;) {
        if (jpegFile.Commit(files.JpegFileName)) {
            if (recordFile.Commit(files.JsonFileName)) {
                if (pngFile.Commit(files.PngFileName))
                    break;
                recordFile.Withdraw();
            }
            jpegFile.Withdraw();
        }
        files = FreeFileSet(folder, files.Prefix, FollowingNumber(files.Number));
    }
    ASettings.SetNextNumber(files.Prefix, FollowingNumber(files.Number));
    return files;
}

QString SavedMessageText(const TCaptureFileSet &AFiles)
{
    // The PNG is listed before the edit record although the record is written first.
    return QStringLiteral("保存しました。\r\n\r\n") + AFiles.JpegFileName + QStringLiteral("\r\n") + AFiles.PngFileName
        + QStringLiteral("\r\n") + AFiles.JsonFileName;
}
