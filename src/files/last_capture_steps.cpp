/*
 * Picks the most recently modified readable JSON file of a folder, parses it as an edit record and
 * returns the highest step number among its steps.
 */
#include "files/last_capture_steps.h"

#include "base/app_error.h"
#include "files/edit_record_reader.h"
#include "model/step_numbering.h"

#include <QDir>

std::optional<int> HighestStepOfLastCapture(const QString &AFolder)
{
    const QFileInfoList records
        = QDir(AFolder).entryInfoList({ QStringLiteral("*.json") }, QDir::Files | QDir::Readable, QDir::Time);
    if (records.isEmpty())
        return std::nullopt;
    // QDir::Time sorts newest first. Older records are not tried when this one fails to parse.
    const QString file = records.first().filePath();
    std::optional<TParsedEditRecord> parsed = ParseEditRecord(ReadEditRecordFile(file));
    if (!parsed)
        throw TAppError(QStringLiteral("編集情報（JSON）を読み込めませんでした。\r\n") + QDir::toNativeSeparators(file));
    return HighestStepNumber(std::move(*parsed).Take().Steps);
}
