#include "app/qt_dialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {
const QString AppCaption = QStringLiteral("Quillmark");

// The boxes accept Windows line breaks in their texts; Qt wants plain ones.
QString Plain(const QString &text)
{
    QString t = text;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
} // namespace

void TQtDialogs::Message(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, AppCaption, Plain(text), QMessageBox::Ok, parent);
    box.exec();
}

void TQtDialogs::Information(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Information, caption, Plain(text), QMessageBox::Ok);
    box.exec();
}

bool TQtDialogs::Notice(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, AppCaption, Plain(text), QMessageBox::Ok, parent);
    auto *off = new QCheckBox(QStringLiteral("次回から表示しない"), &box);
    box.setCheckBox(off);
    box.exec();
    return off->isChecked();
}

TConfirmAnswer TQtDialogs::Confirm(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, AppCaption, Plain(text),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return TConfirmAnswer::Yes;
    case QMessageBox::No:
        return TConfirmAnswer::No;
    default:
        return TConfirmAnswer::Cancel;
    }
}

std::optional<QString> TQtDialogs::ChooseFolder(QWidget *parent, const QString &prompt, const QString &startFolder)
{
    const QString dir = QFileDialog::getExistingDirectory(parent, prompt, startFolder, QFileDialog::ShowDirsOnly);
    if (dir.isEmpty())
        return std::nullopt;
    return dir;
}

std::optional<QString> TQtDialogs::OpenFile(
    QWidget *parent, const QString &filter, const QString &startFolder, const QString &fileName)
{
    QFileDialog dialog(parent, QString(), startFolder, filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<TColor> TQtDialogs::ChooseColor(QWidget *parent, TColor initial)
{
    const QColor c = QColorDialog::getColor(ToQColor(initial), parent);
    if (!c.isValid())
        return std::nullopt;
    return FromQColor(c);
}
