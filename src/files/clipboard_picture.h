#pragma once

#include "model/annotation_lists.h"

#include <QImage>
#include <QMimeData>

#include <future>

// A capture as it would be saved, offered on the clipboard as PNG and JPEG. It copies the objects it is given, so the capture may change or close at once:
// the flattening and both encodings run on other threads from the moment it is made, and a paste
// asked for before they end waits for them.
class TClipboardPicture : public QMimeData
{
public:
    TClipboardPicture(const QImage &APicture, const TAnnotationLists &AObjects, int AJpegQuality);
    QStringList formats() const override;
    bool hasFormat(const QString &AMimeType) const override;
    // Once this returns, every format is answered at once.
    void WaitUntilReady() const;

protected:
    QVariant retrieveData(const QString &AMimeType, QMetaType AType) const override;

private:
    std::shared_future<QByteArray> FPng;
    std::shared_future<QByteArray> FJpeg;
};

// The picture another program (or this one) put on the clipboard, read within the limits of
// any opened picture; a null image when the clipboard holds none. Refused bytes raise TAppError.
QImage PictureOnClipboard();
