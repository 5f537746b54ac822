#include "files/capture_saver.h"

#include "base/app_error.h"
#include "files/atomic_file.h"
#include "files/edit_record_writer.h"
#include "files/exif_writer.h"
#include "files/flatten.h"
#include "files/image_file.h"
#include "files/pending_saves.h"
#include "files/staged_file.h"
#include "settings/app_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>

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
    return file.exists() || file.isSymLink() || TPendingSaves::Instance().Reserves(AFileName);
}

QString FailureText(const std::function<void()> &AWork)
{
    try {
        AWork();
        return {};
    } catch (const TAppError &e) {
        return e.Text();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
}

// The end of writes running side by side: the first failure, or an empty text once all ended well.
class TFileSetWrite
{
public:
    explicit TFileSetWrite(int AParts)
        : FState(std::make_shared<TState>())
    {
        FState->Left = AParts;
        FState->Promise.start();
    }
    QFuture<QString> Future() const { return FState->Promise.future(); }
    void Ended(const QString &AError) const
    {
        const std::lock_guard lock(FState->Mutex);
        if (FState->Error.isEmpty())
            FState->Error = AError;
        if (--FState->Left > 0)
            return;
        FState->Promise.addResult(FState->Error);
        FState->Promise.finish();
    }

private:
    struct TState
    {
        std::mutex Mutex;
        int Left = 0;
        QString Error;
        QPromise<QString> Promise;
    };
    std::shared_ptr<TState> FState;
};

template <typename F> void RunOnPool(F AWork)
{
    QThreadPool::globalInstance()->start(std::function<void()>(std::move(AWork)));
}

// Saves end in any order; the number never goes back below a later set already saved.
void AdvanceNumber(TAppSettings &ASettings, const TCaptureFileSet &AFiles)
{
    if (ASettings.GetNextNumber(AFiles.Prefix) <= AFiles.Number)
        ASettings.SetNextNumber(AFiles.Prefix, FollowingNumber(AFiles.Number));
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

// Gives the staged files the set's names. Whatever took one of the names since the set was
// named stays, and the set moves on to the next free number; a failure takes back the names
// already given.
TCaptureFileSet CommitFileSet(TCaptureFileSet AFiles, TStagedFile &AJpeg, TStagedFile &ARecord, TStagedFile &APng)
{
    const QString folder = QFileInfo(AFiles.JpegFileName).path() + QLatin1Char('/');
    try {
        for (;;) {
            if (AJpeg.Commit(AFiles.JpegFileName)) {
                if (ARecord.Commit(AFiles.JsonFileName)) {
                    if (APng.Commit(AFiles.PngFileName)) {
                        for (TStagedFile *f : { &AJpeg, &ARecord, &APng })
                            f->Settle();
                        return AFiles;
                    }
                    ARecord.Withdraw();
                }
                AJpeg.Withdraw();
            }
            AFiles = FreeFileSet(folder, AFiles.Prefix, FollowingNumber(AFiles.Number));
        }
    } catch (...) {
        ARecord.Withdraw();
        AJpeg.Withdraw();
        throw;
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

void StartCaptureSave(const TCaptureFileSet &AFiles, const QImage &APicture, const TAnnotationLists &ALists,
    TAppSettings &ASettings,
    std::function<void(const TCaptureFileSet &AFiles, const QString &AError)> ADone)
{
    const auto record = std::make_shared<TStagedFile>(AFiles.JsonFileName, FormatEditRecord(ALists, APicture.size()));
    const QImage flat = FlattenCapture(APicture, ALists);
    const int quality = EncodingJpegQuality(ASettings.JpegQuality());
    const auto jpeg = std::make_shared<std::unique_ptr<TStagedFile>>();
    const auto png = std::make_shared<std::unique_ptr<TStagedFile>>();

    // The PNG takes longest: it gets a thread of its own while another does the JPEG. Neither
    // waits for the other, so saves in progress never hold the pool's threads idle.
    TFileSetWrite write(2);
    RunOnPool([write, png, APicture, name = AFiles.PngFileName] {
        write.Ended(FailureText([&] { *png = std::make_unique<TStagedFile>(name, PngFileContent(name, APicture)); }));
    });
    RunOnPool([write, jpeg, flat, quality, name = AFiles.JpegFileName] {
        write.Ended(FailureText([&] {
            *jpeg = std::make_unique<TStagedFile>(
                name, WithExifSegment(JpegFileContent(name, flat, quality), CaptureSoftwareName()));
        }));
    });
    TPendingSaves::Instance().Add({ AFiles.JpegFileName, AFiles.JsonFileName, AFiles.PngFileName }, write.Future(),
        [&ASettings, AFiles, record, jpeg, png, ADone = std::move(ADone)](const QString &AError, bool ATell) {
            TCaptureFileSet files = AFiles;
            const QString error
                = !AError.isEmpty() ? AError : FailureText([&] { files = CommitFileSet(AFiles, **jpeg, *record, **png); });
            if (error.isEmpty())
                AdvanceNumber(ASettings, files);
            if (ATell)
                ADone(files, error);
        });
}

void FinishCaptureSaves(bool ATell)
{
    TPendingSaves::Instance().Finish(ATell);
}

QString SavedMessageText(const TCaptureFileSet &AFiles)
{
    // The PNG is listed before the edit record although the record is written first.
    return QStringLiteral("保存しました。\r\n\r\n") + AFiles.JpegFileName + QStringLiteral("\r\n") + AFiles.PngFileName
        + QStringLiteral("\r\n") + AFiles.JsonFileName;
}
