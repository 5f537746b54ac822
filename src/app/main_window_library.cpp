// The library half of the main window: the list of saved captures and its commands.
#include "app/main_window.h"

#include "settings/app_settings.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>

void TForm1::RefreshImageList()
{
    lstImageFiles->clear();
    if (FImageFolder.isEmpty()) {
        lblCurrentFolder->setText(QStringLiteral("フォルダー：未選択"));
        return;
    }
    lblCurrentFolder->setText(QStringLiteral("フォルダー：") + FImageFolder);
    QDir dir(FImageFolder);
    const QStringList names = dir.entryList({QStringLiteral("*.jpg")}, QDir::Files | QDir::Hidden | QDir::System,
                                            QDir::Name | QDir::IgnoreCase);
    lstImageFiles->addItems(names);
    if (lstImageFiles->count() > 0)
        lstImageFiles->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void TForm1::SelectImageFile(const QString &) {}
