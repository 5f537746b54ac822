/*
 * Shows the settings in a dialog, checks what was entered and stores it in AppSettings. When the
 * program shows the dialog, FormShow fills the controls and remembers what they then hold. OK
 * checks the fields, stores and closes; cancelling goes through reject and FormCloseQuery, which
 * compares the controls with the remembered values and asks whether to save if they differ. Both
 * ways of saving pass RequiredFieldsGiven before StoreSettings. Starting at login is kept apart
 * from AppSettings, through StartsAtLogin and SetStartAtLogin.
 */
#include "settings/settings_dialog.h"

#include "base/dialogs.h"
#include "base/guarded_handler.h"
#include "platform/autostart.h"
#include "settings/app_settings.h"
#include "settings/radio_group.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

TOnDemand<TfrmSettings> *frmSettings = nullptr;

namespace {
// Returns the widget with its own type, so that creating, naming and assigning it fit one
// expression.
template <typename T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = Named(new QPushButton(caption, parent), name);
    // Enter presses no button of this dialog.
    b->setAutoDefault(false);
    return b;
}
} // namespace

TfrmSettings::TfrmSettings(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("設定"));
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    CreateComponents();
    resize(624, 441);
}

void TfrmSettings::CreateComponents()
{
    // The dialog is the parent of these widgets, so Qt deletes them with it.
    lblSaveFolder = Named(new QLabel(QStringLiteral("保存フォルダー"), this), "lblSaveFolder");
    edtSaveFolder = Named(new QLineEdit(this), "edtSaveFolder");
    btnBrowse = MakeButton(this, "btnBrowse", QStringLiteral("参照..."));
    lblPrefix = Named(new QLabel(QStringLiteral("ファイル接頭辞"), this), "lblPrefix");
    edtPrefix = Named(new QLineEdit(this), "edtPrefix");
    lblJpegQuality = Named(new QLabel(QStringLiteral("JPEG品質"), this), "lblJpegQuality");
    spnJpegQuality = Named(new QSpinBox(this), "spnJpegQuality");
    spnJpegQuality->setRange(50, 100);
    // Typed text outside the range goes to the nearer bound when it is read.
    spnJpegQuality->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // The order of the items matters to saved settings: the first is stored as layout 0, the
    // second as layout 1. Reordering them would change what a stored number selects.
    rgPowerPointLayout = Named(new TRadioGroup(QStringLiteral("PowerPointレイアウト"),
                                   { QStringLiteral("全画面"), QStringLiteral("画像2/3＋右側コメント") }, this),
        "rgPowerPointLayout");
    chkShowSaveMessage
        = Named(new QCheckBox(QStringLiteral("キャプチャ保存時にメッセージを表示する"), this), "chkShowSaveMessage");
    chkStartAtLogin = Named(new QCheckBox(QStringLiteral("ログイン時に起動する"), this), "chkStartAtLogin");
    btnOK = MakeButton(this, "btnOK", QStringLiteral("OK"));
    btnCancel = MakeButton(this, "btnCancel", QStringLiteral("キャンセル"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setVerticalSpacing(6);
    grid->addWidget(lblSaveFolder, 0, 0, 1, 2);
    grid->addWidget(edtSaveFolder, 1, 0);
    grid->addWidget(btnBrowse, 1, 1);
    grid->addWidget(lblPrefix, 2, 0, 1, 2);
    grid->addWidget(edtPrefix, 3, 0);
    grid->addWidget(lblJpegQuality, 4, 0, 1, 2);
    grid->addWidget(spnJpegQuality, 5, 0, Qt::AlignLeft);
    grid->addWidget(rgPowerPointLayout, 6, 0);
    grid->addWidget(chkShowSaveMessage, 7, 0, 1, 2);
    grid->addWidget(chkStartAtLogin, 8, 0, 1, 2);
    // The empty row 9 takes the spare height, which keeps the controls together at the top and the
    // buttons at the bottom.
    grid->setRowStretch(9, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 10, 0, 1, 2);

    connect(btnBrowse, &QPushButton::clicked, this, Guarded(this, &TfrmSettings::btnBrowseClick));
    connect(btnOK, &QPushButton::clicked, this, Guarded(this, &TfrmSettings::btnOKClick));
    connect(btnCancel, &QPushButton::clicked, this, Guarded(this, &TfrmSettings::btnCancelClick));
}

void TfrmSettings::showEvent(QShowEvent *event)
{
    // A spontaneous event comes from the window system, for instance when a minimised window
    // returns; reloading then would discard what the user has typed.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TfrmSettings::keyPressEvent(QKeyEvent *event)
{
    // No cancel button: Esc closes nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog would call reject() for Esc; accepting the event also keeps it from travelling
        // on to a parent widget.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

int TfrmSettings::JpegQualityValue()
{
    // Text still being typed counts as the value it will become when the box is left.
    spnJpegQuality->interpretText();
    return spnJpegQuality->value();
}

void TfrmSettings::FormShow()
{
    edtSaveFolder->setText(AppSettings->SaveFolder());
    edtPrefix->setText(AppSettings->FilePrefix());
    spnJpegQuality->setValue(AppSettings->JpegQuality());
    // Taken from the controls, not from AppSettings, because the controls may adjust a value: a
    // stored quality of 30 shows as 50, a layout of 5 as 1. Otherwise an untouched dialog would
    // count as changed.
    FOriginalSaveFolder = edtSaveFolder->text();
    FOriginalPrefix = edtPrefix->text();
    FOriginalJpegQuality = spnJpegQuality->value();
    rgPowerPointLayout->SetItemIndex(AppSettings->PowerPointLayout());
    chkShowSaveMessage->setChecked(AppSettings->ShowSaveMessage());
    FOriginalPowerPointLayout = rgPowerPointLayout->ItemIndex();
    FOriginalShowSaveMessage = chkShowSaveMessage->isChecked();
    chkStartAtLogin->setChecked(StartsAtLogin());
    FOriginalStartAtLogin = chkStartAtLogin->isChecked();
}

void TfrmSettings::btnBrowseClick()
{
    const std::optional<QString> folder
        = Dialogs().ChooseFolder(this, QStringLiteral("保存フォルダを選択してください"), edtSaveFolder->text());
    if (!folder)
        return;
    // Shown without a trailing separator.
    edtSaveFolder->setText(QDir::cleanPath(*folder));
}

// Stops at the first check that fails, shows its message, puts the focus in that field and returns
// false. It stores nothing, so the callers can simply stay open.
bool TfrmSettings::RequiredFieldsGiven()
{
    if (edtSaveFolder->text().trimmed().isEmpty()) {
        Dialogs().Message(this, QStringLiteral("保存フォルダを指定してください。"));
        edtSaveFolder->setFocus();
        return false;
    }
    if (edtPrefix->text().trimmed().isEmpty()) {
        Dialogs().Message(this, QStringLiteral("ファイル名の接頭辞を指定してください。"));
        edtPrefix->setFocus();
        return false;
    }
    // The prefix begins file names in the save folder: a separator would lead elsewhere, and the
    // files travel by mail and to Windows shares, which refuse the other characters.
    const QString prefix = edtPrefix->text();
    // Control characters include line breaks, which TIniFile would refuse with an exception when
    // the prefix is saved.
    if (std::any_of(prefix.begin(), prefix.end(), [](QChar c) {
            return QStringView(u"/\\*?:|\"<>").contains(c) || c.category() == QChar::Other_Control;
        })) {
        Dialogs().Message(this, QStringLiteral("ファイル名の接頭辞に / \\ * ? : | \" < > や制御文字は使えません。"));
        edtPrefix->setFocus();
        return false;
    }
    // Those shares drop a blank at the end of a name, and one at the start is easily overlooked.
    if (prefix.front().isSpace() || prefix.back().isSpace()) {
        Dialogs().Message(this, QStringLiteral("ファイル名の接頭辞の前後に空白は使えません。"));
        edtPrefix->setFocus();
        return false;
    }
    return true;
}

// The file is written before the login setting is changed, so when Save throws, SetStartAtLogin is
// not reached.
void TfrmSettings::StoreSettings()
{
    AppSettings->SetSaveFolder(edtSaveFolder->text());
    AppSettings->SetFilePrefix(edtPrefix->text());
    AppSettings->SetJpegQuality(JpegQualityValue());
    AppSettings->SetPowerPointLayout(rgPowerPointLayout->ItemIndex());
    AppSettings->SetShowSaveMessage(chkShowSaveMessage->isChecked());
    AppSettings->Save();
    // Compared with the present state rather than the remembered one, so SetStartAtLogin is called
    // only when there is something to change.
    if (chkStartAtLogin->isChecked() != StartsAtLogin())
        SetStartAtLogin(chkStartAtLogin->isChecked());
}

void TfrmSettings::btnOKClick()
{
    if (!RequiredFieldsGiven())
        return;
    // An exception here skips accept(), so the dialog stays open with its entries.
    StoreSettings();
    // Not through the close check: what the controls show has just been saved.
    accept();
}

void TfrmSettings::btnCancelClick()
{
    // Leads to the override below, so this button runs the same close check as the window's close
    // button.
    reject();
}

void TfrmSettings::reject()
{
    // Also reached from the window's close button, inside Qt's event handling; a
    // failed save keeps the dialog open.
    bool canClose = true;
    // Both tests matter: FormCloseQuery sets canClose before it calls StoreSettings, so it may
    // already be true when saving throws.
    if (RunGuarded([&] { FormCloseQuery(canClose); }) && canClose)
        QDialog::reject();
}

void TfrmSettings::FormCloseQuery(bool &CanClose)
{
    // JpegQualityValue() rather than value() lets a number still being typed count as a change.
    if (edtSaveFolder->text() == FOriginalSaveFolder && edtPrefix->text() == FOriginalPrefix
        && JpegQualityValue() == FOriginalJpegQuality && rgPowerPointLayout->ItemIndex() == FOriginalPowerPointLayout
        && chkShowSaveMessage->isChecked() == FOriginalShowSaveMessage
        && chkStartAtLogin->isChecked() == FOriginalStartAtLogin) {
        CanClose = true;
        return;
    }
    switch (Dialogs().Confirm(this, QStringLiteral("変更内容を保存しますか？"))) {
    case TConfirmAnswer::Yes:
        // An empty folder or prefix would break every later save; Yes checks like OK.
        CanClose = RequiredFieldsGiven();
        if (CanClose)
            StoreSettings();
        break;
    case TConfirmAnswer::No:
        // Only the controls go back, to what FormShow had left in them; AppSettings is not written
        // here.
        edtSaveFolder->setText(FOriginalSaveFolder);
        edtPrefix->setText(FOriginalPrefix);
        spnJpegQuality->setValue(FOriginalJpegQuality);
        rgPowerPointLayout->SetItemIndex(FOriginalPowerPointLayout);
        chkShowSaveMessage->setChecked(FOriginalShowSaveMessage);
        chkStartAtLogin->setChecked(FOriginalStartAtLogin);
        CanClose = true;
        break;
    case TConfirmAnswer::Cancel:
        CanClose = false;
        break;
    }
}
