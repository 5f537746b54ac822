#pragma once

#include <QImage>

class QWidget;
class TfrmRecognizedText;

// The 文字をコピー tool: reads the text of AArea (device pixels of a picture shown at ADisplayScale)
// on a worker thread and shows it in a dialog over AParent. Returns at once; the dialog deletes itself.
TfrmRecognizedText *CopyTextOfArea(const QImage &AArea, double ADisplayScale, QWidget *AParent);
