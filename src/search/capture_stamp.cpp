/*
 * Looks at a capture's two files, the JPEG and the .json edit record of the same base name. One
 * function takes their sizes and times as a stamp to compare later, the other collects the texts
 * typed into the record.
 */
#include "search/capture_stamp.h"

#include "base/app_error.h"
#include "files/capture_file_names.h"
#include "files/edit_record_reader.h"

#include <QFileInfo>

namespace {
QString RecordFileName(const QString &AJpegFileName)
{
    return ChangeFileExt(AJpegFileName, QStringLiteral(".json"));
}
} // namespace

TCaptureStamp CaptureStamp(const QString &AJpegFileName)
{
    TCaptureStamp stamp;
    const QFileInfo jpeg(AJpegFileName);
    if (jpeg.isFile()) {
        stamp.Size = jpeg.size();
        stamp.Modified = jpeg.lastModified().toMSecsSinceEpoch();
    }
    // Stamped apart from the JPEG, so editing the typed texts alone changes the stamp; deleting
    // the record turns both its fields back to -1, which differs as well.
    const QFileInfo record(RecordFileName(AJpegFileName));
    if (record.isFile()) {
        stamp.RecordSize = record.size();
        stamp.RecordModified = record.lastModified().toMSecsSinceEpoch();
    }
    return stamp;
}

QString TypedTexts(const QString &AJpegFileName)
{
    const QString record = RecordFileName(AJpegFileName);
    if (!QFileInfo(record).isFile())
        return {};
    try {
        std::optional<TParsedEditRecord> parsed = ParseEditRecord(ReadEditRecordFile(record));
        if (!parsed)
            return {};
        QStringList texts;
        // A reference into parsed, which has to outlive the loop.
        const TOwningList<TDrawText> &marks = parsed->Record.Texts;
        for (int i = 0; i < marks.Count(); ++i)
            texts << marks[i]->Text;
        return texts.join(u'\n');
    } catch (const TAppError &) {
        // A record that cannot be read has no words; the picture's still count.
        return {};
    }
}
