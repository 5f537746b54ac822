#pragma once

#include "base/dialogs.h"

#include <QQueue>
#include <QStringList>

// Records every text shown and answers from queues; an empty queue answers Cancel.
class TScriptedDialogs : public TDialogs
{
public:
    QStringList Messages;
    QStringList Questions;
    QQueue<TConfirmAnswer> Answers;
    QQueue<std::optional<QString>> Folders;
    QQueue<std::optional<QString>> Files;
    QQueue<std::optional<TColor>> Colors;
    // Whether each notice's "次回から表示しない" gets checked; unchecked when empty.
    QQueue<bool> NoticesTurnedOff;
    // The prompt and start folder of every folder chooser opened.
    QStringList FolderPrompts;
    QStringList FolderStarts;
    // The filter, start folder and preset name of every file chooser opened.
    QStringList FileFilters;
    QStringList FileStarts;
    QStringList FileNames;

    void Message(QWidget *, const QString &text) override { Messages << text; }
    void Information(const QString &, const QString &text) override { Messages << text; }
    // Recorded as a message, through Message, so a test that watches messages sees notices too.
    bool Notice(QWidget *parent, const QString &text) override
    {
        Message(parent, text);
        return !NoticesTurnedOff.isEmpty() && NoticesTurnedOff.dequeue();
    }
    TConfirmAnswer Confirm(QWidget *, const QString &text) override
    {
        Questions << text;
        return Answers.isEmpty() ? TConfirmAnswer::Cancel : Answers.dequeue();
    }
    std::optional<QString> ChooseFolder(QWidget *, const QString &prompt, const QString &startFolder) override
    {
        FolderPrompts << prompt;
        FolderStarts << startFolder;
        return Folders.isEmpty() ? std::nullopt : Folders.dequeue();
    }
    std::optional<QString> OpenFile(
        QWidget *, const QString &filter, const QString &startFolder, const QString &fileName) override
    {
        FileFilters << filter;
        FileStarts << startFolder;
        FileNames << fileName;
        return Files.isEmpty() ? std::nullopt : Files.dequeue();
    }
    std::optional<TColor> ChooseColor(QWidget *, TColor) override
    {
        return Colors.isEmpty() ? std::nullopt : Colors.dequeue();
    }
};
