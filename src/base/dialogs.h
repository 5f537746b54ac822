#pragma once

#include "base/color.h"

#include <QString>
#include <optional>

class QWidget;

enum class TConfirmAnswer { Yes, No, Cancel };

// Every message box, question and chooser of the program goes through one object, so
// tests can script the answers and read the exact texts.
class TDialogs
{
public:
    virtual ~TDialogs() = default;

    // A plain box with an OK button.
    virtual void Message(QWidget *parent, const QString &text) = 0;
    // An information box with its own caption and no owner (the second-start notice).
    virtual void Information(const QString &caption, const QString &text) = 0;
    // A message that can be turned off: true when its "次回から表示しない" box was checked.
    virtual bool Notice(QWidget *parent, const QString &text) = 0;
    // A question with Yes, No and Cancel; dismissing the box counts as Cancel.
    virtual TConfirmAnswer Confirm(QWidget *parent, const QString &text) = 0;
    virtual std::optional<QString> ChooseFolder(QWidget *parent, const QString &prompt, const QString &startFolder) = 0;
    virtual std::optional<QString> OpenFile(
        QWidget *parent, const QString &filter, const QString &startFolder, const QString &fileName)
        = 0;
    virtual std::optional<TColor> ChooseColor(QWidget *parent, TColor initial) = 0;
};

// The program's dialogs object; the application installs the real one at start.
TDialogs &Dialogs();
void SetDialogs(TDialogs *dialogs);
