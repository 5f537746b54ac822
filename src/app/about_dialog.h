/*
 * A dialog whose widgets are built once and filled by FormShow at every show the program makes.
 */
#pragma once

#include "base/on_demand.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The About dialog: name, version and icon.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    void FormShow();

    // Components.
    QLabel *imgIcon = nullptr;
    QLabel *lblAppName = nullptr, *lblAppNameJP = nullptr, *lblVersion = nullptr, *lblCopyright = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

// Set by main before the event loop and null again after it.
extern TOnDemand<TfrmAbout> *frmAbout;
