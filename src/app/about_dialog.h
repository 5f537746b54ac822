#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About dialog: name, version and icon.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);
};

extern TfrmAbout *frmAbout;
