#pragma once

#include "base/on_demand.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TRadioGroup;

// The settings dialog: five settings, OK and a close check that asks before discarding.
class TfrmSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSettings(QWidget *parent = nullptr);

    void FormShow();
    void btnBrowseClick();
    void btnOKClick();
    void btnCancelClick();
    void FormCloseQuery(bool &CanClose);

    // Every way of closing but OK comes here: the close check decides.
    void reject() override;

    // Components.
    QLabel *lblSaveFolder = nullptr, *lblPrefix = nullptr, *lblJpegQuality = nullptr;
    QLineEdit *edtSaveFolder = nullptr, *edtPrefix = nullptr;
    QPushButton *btnBrowse = nullptr, *btnOK = nullptr, *btnCancel = nullptr;
    QSpinBox *spnJpegQuality = nullptr;
    TRadioGroup *rgPowerPointLayout = nullptr;
    QCheckBox *chkShowSaveMessage = nullptr;
    // Not a setting of the INI file: the autostart entry itself is the state.
    QCheckBox *chkStartAtLogin = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateComponents();
    int JpegQualityValue();
    // The checks of OK (a folder and a prefix given, the prefix fit for file names): the
    // field's message and the focus on it when one fails.
    bool RequiredFieldsGiven();
    // Stores the five values into the settings and saves the file; writes or removes the
    // autostart entry.
    void StoreSettings();

    QString FOriginalSaveFolder;
    QString FOriginalPrefix;
    int FOriginalJpegQuality = 0;
    int FOriginalPowerPointLayout = 0;
    bool FOriginalShowSaveMessage = false;
    bool FOriginalStartAtLogin = false;
};

extern TOnDemand<TfrmSettings> *frmSettings;
