/*
 * Puts up the program's message boxes and choosers and turns their outcomes into plain return
 * values. The message boxes and OpenFile go through the free function Run, which picks between an
 * ordinary modal exec and TBoxOverFullScreen; the folder and colour choosers use Qt's static
 * functions, which run their own dialogs. A cancelled chooser comes back as an empty optional.
 */
#include "app/qt_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>

namespace {
const QString AppCaption = QStringLiteral("Quillmark");

// Sway gives a new window no keyboard while another is full screen, and drops the keys that then
// come for the window under a modal box. A box over a full-screen window of ours is therefore not
// modal there: while it runs, the keys for our other windows are handed to it, and their pointer
// input goes nowhere, as a modal box would have it.
class TBoxOverFullScreen : public QObject
{
public:
    explicit TBoxOverFullScreen(QDialog &ABox)
        : FBox(ABox)
    {
        // On the application object the filter sees events for every widget of the GUI thread, so
        // it must stay no longer than the box runs; the destructor takes it off.
        qApp->installEventFilter(this);
    }
    ~TBoxOverFullScreen() override { qApp->removeEventFilter(this); }
    TBoxOverFullScreen(const TBoxOverFullScreen &) = delete;
    TBoxOverFullScreen &operator=(const TBoxOverFullScreen &) = delete;

    int Run()
    {
        QEventLoop loop;
        // Connected before show(), so no way of finishing the box can be missed. The result is
        // read after the loop, while the box still exists.
        QObject::connect(&FBox, &QDialog::finished, &loop, &QEventLoop::quit);
        FBox.setWindowModality(Qt::NonModal);
        FBox.show();
        loop.exec(QEventLoop::DialogExec);
        return FBox.result();
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        auto *w = qobject_cast<QWidget *>(AWatched);
        // The box's own events pass. This also lets through the key press sent below, which enters
        // this filter again; without it the press would be sent round endlessly.
        if (!w || w->window() == &FBox)
            return false;
        switch (AEvent->type()) {
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(AEvent);
            QKeyEvent press(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            // Goes to the box's focused child, such as a button, or to the box itself when none
            // has focus. Returning true keeps the original from the window underneath.
            QCoreApplication::sendEvent(FBox.focusWidget() ? FBox.focusWidget() : &FBox, &press);
            return true;
        }
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            return true;
        // Painting, timers and the like still reach the other windows, so they keep drawing under
        // the box.
        default:
            return false;
        }
    }

private:
    QDialog &FBox;
};

int Run(QDialog &ABox)
{
    // The parent may be a child widget; its top-level window is the one that can be full screen. A
    // box without a parent takes the ordinary exec.
    const QWidget *under = ABox.parentWidget() ? ABox.parentWidget()->window() : nullptr;
    if (!under || !under->isFullScreen() || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return ABox.exec();
    // The temporary lives until the end of this statement, so the filter is gone before the caller
    // reads the answer.
    return TBoxOverFullScreen(ABox).Run();
}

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
    Run(box);
}

void TQtDialogs::Information(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Information, caption, Plain(text), QMessageBox::Ok);
    Run(box);
}

bool TQtDialogs::Notice(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, AppCaption, Plain(text), QMessageBox::Ok, parent);
    auto *off = new QCheckBox(QStringLiteral("次回から表示しない"), &box);
    box.setCheckBox(off);
    Run(box);
    // The box owns the check box, so its state is read before the box goes out of scope. It counts
    // however the box was closed.
    return off->isChecked();
}

TConfirmAnswer TQtDialogs::Confirm(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, AppCaption, Plain(text),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    // Esc or closing the box gives Cancel, never No, so a caller can tell "leave it" from "go on
    // without".
    box.setEscapeButton(QMessageBox::Cancel);
    switch (Run(box)) {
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
    // AnyFile also accepts a typed name that does not exist, so the caller has to cope with a
    // missing file.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.selectFile(fileName);
    if (Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<TColor> TQtDialogs::ChooseColor(QWidget *parent, TColor initial)
{
    const QColor c = QColorDialog::getColor(ToQColor(initial), parent);
    // Cancelling gives an invalid colour, which keeps it distinct from confirming the initial one.
    if (!c.isValid())
        return std::nullopt;
    return FromQColor(c);
}
