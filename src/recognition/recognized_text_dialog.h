#pragma once

#include "recognition/ocr_engine.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QTimer>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TRecognitionService;

// The text read from an area of a capture, editable before コピー puts it on the clipboard. It
// shows itself once the text is read, or after BusyDelay with a working indicator and
// キャンセル; closing it stops the recognition. It deletes itself when closed.
class TfrmRecognizedText : public QDialog
{
    Q_OBJECT
public:
    static constexpr int BusyDelay = 500; // ms

    TfrmRecognizedText(TRecognitionService &AService, const QImage &AArea, double ADisplayScale, QWidget *parent);
    ~TfrmRecognizedText() override;

    void btnCopyClick();
    void btnCancelClick();

    QPlainTextEdit *memText = nullptr;
    QLabel *lblStatus = nullptr;
    QProgressBar *prgWorking = nullptr;
    QPushButton *btnCopy = nullptr, *btnClose = nullptr, *btnCancel = nullptr;

Q_SIGNALS:
    // The recognition has ended and its outcome is shown.
    void Finished();

protected:
    void done(int r) override;

private:
    void ShowWorking();
    void ShowOutcome();

    QFutureWatcher<TRecognition> FWatcher;
    QTimer FBusyDelay;
};
