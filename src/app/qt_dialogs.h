/*
 * Implements the TDialogs interface with Qt widgets; each call blocks until the user has answered.
 */
#pragma once

#include "base/dialogs.h"

// The real boxes and choosers, on Qt's standard dialogs.
class TQtDialogs : public TDialogs
{
public:
    void Message(QWidget *parent, const QString &text) override;
    void Information(const QString &caption, const QString &text) override;
    // True when the user ticked the box asking not to be shown this again.
    bool Notice(QWidget *parent, const QString &text) override;
    TConfirmAnswer Confirm(QWidget *parent, const QString &text) override;
    std::optional<QString> ChooseFolder(QWidget *parent, const QString &prompt, const QString &startFolder) override;
    // Empty when cancelled; a returned path need not exist.
    std::optional<QString> OpenFile(
        QWidget *parent, const QString &filter, const QString &startFolder, const QString &fileName) override;
    std::optional<TColor> ChooseColor(QWidget *parent, TColor initial) override;
};
