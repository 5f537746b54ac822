/*
 * Starts the recognition in its constructor and stays hidden until there is something to show. Two
 * events compete: the watcher's finished signal leads to ShowOutcome, the busy timer to
 * ShowWorking. Whichever comes first opens the dialog; the outcome stops the timer, so the working
 * indicator never appears after the text. Every way of closing ends in done, which cancels the
 * future, and ShowOutcome ignores a cancelled one.
 */
#include "recognition/recognized_text_dialog.h"

#include "base/guarded_handler.h"
#include "recognition/recognition_service.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton *MakeButton(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

TfrmRecognizedText::TfrmRecognizedText(
    TRecognitionService &AService, const QImage &AArea, double ADisplayScale, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRecognizedText"));
    setWindowTitle(QStringLiteral("文字をコピー"));
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setAttribute(Qt::WA_DeleteOnClose);

    memText = new QPlainTextEdit(this);
    memText->setObjectName(QStringLiteral("memText"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    prgWorking = new QProgressBar(this);
    prgWorking->setObjectName(QStringLiteral("prgWorking"));
    // An equal minimum and maximum make the bar show activity without a percentage.
    prgWorking->setRange(0, 0);
    btnCancel = MakeButton(this, "btnCancel", "キャンセル");
    btnCopy = MakeButton(this, "btnCopy", "コピー");
    btnClose = MakeButton(this, "btnClose", "閉じる");
    btnCopy->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memText, 1);
    layout->addWidget(lblStatus);
    auto *working = new QHBoxLayout;
    working->addWidget(prgWorking, 1);
    working->addWidget(btnCancel);
    layout->addLayout(working);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    resize(480, 320);

    // The text and コピー stay disabled until there is an outcome, and also when language packages
    // are missing.
    memText->setEnabled(false);
    btnCopy->setEnabled(false);
    lblStatus->hide();
    prgWorking->hide();
    btnCancel->hide();
    connect(btnCopy, &QPushButton::clicked, this, Guarded(this, &TfrmRecognizedText::btnCopyClick));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancel, &QPushButton::clicked, this, Guarded(this, &TfrmRecognizedText::btnCancelClick));

    connect(&FWatcher, &QFutureWatcher<TRecognition>::finished, this, Guarded(this, &TfrmRecognizedText::ShowOutcome));
    FBusyDelay.setSingleShot(true);
    FBusyDelay.setInterval(BusyDelay);
    connect(&FBusyDelay, &QTimer::timeout, this, Guarded(this, &TfrmRecognizedText::ShowWorking));
    // The signals are connected before the future is set, so even a recognition that ends at once
    // reaches ShowOutcome, through the event loop and thus after this constructor.
    FWatcher.setFuture(AService.Recognize(AArea, ADisplayScale));
    FBusyDelay.start();
}

TfrmRecognizedText::~TfrmRecognizedText()
{
    // Disconnected first: the watcher is a member, and its finished signal must not call into a
    // dialog being destroyed.
    FWatcher.disconnect(this);
    FWatcher.cancel();
}

void TfrmRecognizedText::ShowWorking()
{
    lblStatus->setText(QStringLiteral("文字を認識しています…"));
    lblStatus->show();
    prgWorking->show();
    btnCancel->show();
    // open() returns at once, unlike exec(), so the event loop goes on to deliver the outcome.
    open();
}

void TfrmRecognizedText::ShowOutcome()
{
    FBusyDelay.stop();
    prgWorking->hide();
    btnCancel->hide();
    // A cancelled future may hold no result to read, and the dialog is closing: going on could
    // open it again.
    if (FWatcher.isCanceled())
        return;
    const TRecognition result = FWatcher.result();
    if (!result.MissingPackages.isEmpty()) {
        lblStatus->setText(QStringLiteral("文字認識のデータがありません。次のパッケージをインストールしてください：")
            + result.MissingPackages.join(QStringLiteral(" ")));
        lblStatus->show();
    } else {
        // With no text found the editor is still enabled, empty, below which the label says so.
        lblStatus->setVisible(result.Text.isEmpty());
        lblStatus->setText(QStringLiteral("文字が見つかりませんでした。"));
        memText->setPlainText(result.Text);
        memText->setEnabled(true);
        btnCopy->setEnabled(true);
        memText->setFocus();
    }
    // Still hidden when the recognition took less than BusyDelay: a reading of 300 ms opens here,
    // one of 800 ms was opened by ShowWorking.
    if (!isVisible())
        open();
    Q_EMIT Finished();
}

void TfrmRecognizedText::btnCopyClick()
{
    QGuiApplication::clipboard()->setText(memText->toPlainText());
}

void TfrmRecognizedText::btnCancelClick()
{
    reject();
}

void TfrmRecognizedText::done(int r)
{
    // Without this, a dialog closed before the delay ran out could be opened again by ShowWorking.
    FBusyDelay.stop();
    FWatcher.cancel();
    QDialog::done(r);
}
