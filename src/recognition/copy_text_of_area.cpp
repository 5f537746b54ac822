#include "recognition/copy_text_of_area.h"

#include "recognition/recognition_service.h"
#include "recognition/recognized_text_dialog.h"

#include <QCoreApplication>

namespace {
// One for the program's life, so that a second area read within a minute finds the models loaded.
TRecognitionService &InteractiveRecognition()
{
    static auto *service = new TRecognitionService(TRecognitionPriority::Interactive, QCoreApplication::instance());
    return *service;
}
} // namespace

TfrmRecognizedText *CopyTextOfArea(const QImage &AArea, double ADisplayScale, QWidget *AParent)
{
    return new TfrmRecognizedText(InteractiveRecognition(), AArea, ADisplayScale, AParent);
}
