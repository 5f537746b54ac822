#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A picture ready to embed: the file with its bytes, their media extension, and the
// picture's own size in points.
struct TPptxMedia
{
    QString File;
    QString Extension;
    double Width = 0;
    double Height = 0;
};

// Takes a copy of each inserted picture into a private folder, so the presentation keeps
// the picture as it was when inserted, whatever becomes of the file; the folder goes with
// the store. JPEG and PNG files are copied as they are, without decoding; a picture in
// another format is converted to PNG.
class TPptxMediaStore
{
public:
    // Raises TAppError naming the file when it is missing or not a picture.
    TPptxMedia Add(const QString &file);

private:
    std::unique_ptr<QTemporaryDir> FFolder;
    int FCount = 0;
};
