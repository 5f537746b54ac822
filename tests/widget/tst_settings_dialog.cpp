/*
 * Drives the settings dialog through its widgets and checks both the settings object in memory and
 * the INI file behind it. init() gives each test a temporary folder with a known INI file,
 * scripted answers in place of real message boxes, and a global AppSettings that the dialog works
 * on. A test typically queues its answers first, then shows the form, edits fields and closes it
 * by OK, Cancel or the close button. What was stored is then read by ReadBack() through a new
 * settings object, so that a value held only in memory cannot pass for a saved one.
 */
#include "platform/autostart.h"
#include "settings/app_settings.h"
#include "settings/radio_group.h"
#include "settings/settings_dialog.h"
#include "support/glyphs.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {
// What a fresh start would read from the file.
struct TStored
{
    QString Folder, Prefix;
    // Layout is the index of the chosen radio button; the range tests also store values that match
    // no button.
    int Quality, Layout;
    bool Message;
};

TStored ReadBack(const QString &ini)
{
    // A second object on the same file bypasses FSettings. The two can rightly differ: after OK
    // the folder has no trailing slash in memory but has one when read back.
    const TAppSettings s(ini);
    return { s.SaveFolder(), s.FilePrefix(), s.JpegQuality(), s.PowerPointLayout(), s.ShowSaveMessage() };
}

// The file's lines: values are read back without their outer blanks, as INI files are.
QByteArrayList IniLines(const QString &ini)
{
    // Splitting into whole lines makes contains() an exact match: a line "Prefix=img2" does not
    // satisfy a search for "Prefix=img".
    QFile f(ini);
    return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QByteArrayList();
}

// Also used for the autostart entry and for the blocking file, not just for INI text. The file
// closes on return, so the text is on disk before anything reads it.
void WriteIni(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}
} // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void componentsAndCaptions();
    void japaneseCaptionsHaveGlyphs();
    void showLoadsSettings();
    void cancelWithoutChangesClosesSilently();
    void changedThenClosed_data();
    void changedThenClosed();
    void eachSettingCountsAsAChange_data();
    void eachSettingCountsAsAChange();
    void okSavesAllFive();
    void okRefusesUnusableFields_data();
    void okRefusesUnusableFields();
    void yesRefusesBlankFields();
    void jpegQualityOutOfRange_data();
    void jpegQualityOutOfRange();
    void typedQualityIsClamped();
    void layoutOutOfRange_data();
    void layoutOutOfRange();
    void refusedSaveKeepsTheDialogOpen_data();
    void refusedSaveKeepsTheDialogOpen();
    void browse();
    void enterAndEscCloseNothing();
    void modalShowEndsWithTheDialogsResult();
    void startAtLogin_data();
    void startAtLogin();

private:
    void Open();
    QString Ini() const { return FDir->filePath(QStringLiteral("q.ini")); }

    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TScriptedDialogs> FDialogs;
    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TfrmSettings> FForm;
    QByteArray FConfigHome;
};

void TestSettingsDialog::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    // The autostart entry is looked for here, not in the real user's folder.
    FConfigHome = qgetenv("XDG_CONFIG_HOME");
    // Has to be set before the form is made or shown, since the form reads and writes the
    // autostart entry. The old value is kept in FConfigHome for cleanup().
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FDir->filePath(QStringLiteral("config"))));
    WriteIni(Ini(),
        "[Save]\nFolder=/srv/captures/\nPrefix=img\nJpegQuality=85\nShowSaveMessage=1\n"
        "[PowerPoint]\nLayout=0\n");
    FDialogs = std::make_unique<TScriptedDialogs>();
    // The dialogs and settings are put in place before the form is built, so that the form finds
    // them from its constructor on.
    SetDialogs(FDialogs.get());
    FSettings = std::make_unique<TAppSettings>(Ini());
    AppSettings = FSettings.get();
    FForm = std::make_unique<TfrmSettings>();
}

void TestSettingsDialog::cleanup()
{
    // The form goes first, while the settings and dialogs it works with are still reachable. The
    // two globals are then cleared, so they do not point at objects that the next init() replaces.
    FForm.reset();
    AppSettings = nullptr;
    SetDialogs(nullptr);
    qputenv("XDG_CONFIG_HOME", FConfigHome);
    FDir.reset();
}

// Tests call this more than once on the same form; the fields are loaded again at each showing, so
// a second call shows what is stored by then.
void TestSettingsDialog::Open()
{
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
}

void TestSettingsDialog::componentsAndCaptions()
{
    Open();
    TfrmSettings &d = *FForm;
    QCOMPARE(d.windowTitle(), QStringLiteral("設定"));
    QCOMPARE(d.size(), QSize(624, 441));
    // family() gives the family asked for, not the font the system really picked, so this holds on
    // machines without that font. Whether the captions can be drawn is checked in the next test.
    QCOMPARE(d.font().family(), QStringLiteral("Segoe UI"));
    QCOMPARE(d.font().pointSize(), 9);
    QCOMPARE(d.lblSaveFolder->text(), QStringLiteral("保存フォルダー"));
    QCOMPARE(d.btnBrowse->text(), QStringLiteral("参照..."));
    QCOMPARE(d.lblPrefix->text(), QStringLiteral("ファイル接頭辞"));
    QCOMPARE(d.lblJpegQuality->text(), QStringLiteral("JPEG品質"));
    QCOMPARE(d.spnJpegQuality->minimum(), 50);
    QCOMPARE(d.spnJpegQuality->maximum(), 100);
    QCOMPARE(d.rgPowerPointLayout->title(), QStringLiteral("PowerPointレイアウト"));
    // findChildren() lists children in the order they were added, so the texts come out in item
    // order. The layout tests index the buttons on the same ground.
    QStringList items;
    for (const QRadioButton *b : d.rgPowerPointLayout->findChildren<QRadioButton *>())
        items << b->text();
    QCOMPARE(items, (QStringList { QStringLiteral("全画面"), QStringLiteral("画像2/3＋右側コメント") }));
    QCOMPARE(d.chkShowSaveMessage->text(), QStringLiteral("キャプチャ保存時にメッセージを表示する"));
    QCOMPARE(d.btnOK->text(), QStringLiteral("OK"));
    QCOMPARE(d.btnCancel->text(), QStringLiteral("キャンセル"));
    // Looks the widgets up by object name instead of by member, because other tests compare the
    // focused widget by that name.
    for (const char *name : { "lblSaveFolder", "edtSaveFolder", "btnBrowse", "lblPrefix", "edtPrefix", "lblJpegQuality",
             "spnJpegQuality", "rgPowerPointLayout", "chkShowSaveMessage", "btnOK", "btnCancel" })
        QVERIFY2(d.findChild<QWidget *>(QString::fromLatin1(name)), name);
    // Resizable: an ordinary window.
    QVERIFY(d.minimumSize() != d.maximumSize());
}

void TestSettingsDialog::japaneseCaptionsHaveGlyphs()
{
    Open();
    for (const QAbstractButton *b : FForm->findChildren<QAbstractButton *>())
        QVERIFY2(HasGlyphs(b->font(), b->text()), qPrintable(b->text()));
    for (const QLabel *l : FForm->findChildren<QLabel *>())
        QVERIFY2(HasGlyphs(l->font(), l->text()), qPrintable(l->text()));
    // The group's title belongs to the box itself and is neither a button nor a label, so the two
    // loops above miss it.
    QVERIFY(HasGlyphs(FForm->rgPowerPointLayout->font(), FForm->rgPowerPointLayout->title()));
}

void TestSettingsDialog::showLoadsSettings()
{
    // The form already exists at this point. Changing the settings now proves that the fields are
    // filled when the form is shown, not when it is built.
    FSettings->SetSaveFolder(QStringLiteral("/home/u/写真/"));
    FSettings->SetFilePrefix(QStringLiteral("cap"));
    FSettings->SetJpegQuality(72);
    FSettings->SetPowerPointLayout(1);
    FSettings->SetShowSaveMessage(false);
    Open();
    QCOMPARE(FForm->edtSaveFolder->text(), QStringLiteral("/home/u/写真/"));
    QCOMPARE(FForm->edtPrefix->text(), QStringLiteral("cap"));
    QCOMPARE(FForm->spnJpegQuality->value(), 72);
    QCOMPARE(FForm->rgPowerPointLayout->ItemIndex(), 1);
    QVERIFY(!FForm->chkShowSaveMessage->isChecked());

    // Typing in one showing does not survive into the next.
    FForm->edtPrefix->setText(QStringLiteral("typed"));
    // The answer must be queued before the click, because the question is put while
    // btnCancelClick() is still running. "No" drops the typed text and closes.
    FDialogs->Answers.enqueue(TConfirmAnswer::No);
    FForm->btnCancelClick();
    FSettings->SetFilePrefix(QStringLiteral("changed"));
    Open();
    QCOMPARE(FForm->edtPrefix->text(), QStringLiteral("changed"));
}

void TestSettingsDialog::cancelWithoutChangesClosesSilently()
{
    // The bytes are compared, not the values, so closing without changes must not even rewrite the
    // file with the same settings in another layout.
    const QByteArray before = [&] {
        QFile f(Ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Open();
    QTest::mouseClick(FForm->btnCancel, Qt::LeftButton);
    QVERIFY(!FForm->isVisible());
    QCOMPARE(FForm->result(), int(QDialog::Rejected));
    QVERIFY(FDialogs->Questions.isEmpty());
    QFile f(Ini());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestSettingsDialog::changedThenClosed_data()
{
    QTest::addColumn<bool>("closeButton");
    QTest::addColumn<TConfirmAnswer>("answer");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    // Both ways of closing must act alike. "Yes" stores and closes; "No" closes and puts the field
    // back to the stored value; "Cancel" leaves the form open with the typed text while the file
    // keeps the old one.
    for (const bool closeButton : { false, true }) {
        const char *way = closeButton ? "close button" : "cancel";
        QTest::addRow("%s, yes", way) << closeButton << TConfirmAnswer::Yes << false << "new"
                                      << "new";
        QTest::addRow("%s, no", way) << closeButton << TConfirmAnswer::No << false << "img"
                                     << "img";
        QTest::addRow("%s, cancel", way) << closeButton << TConfirmAnswer::Cancel << true << "new"
                                         << "img";
    }
}

void TestSettingsDialog::changedThenClosed()
{
    QFETCH(bool, closeButton);
    QFETCH(TConfirmAnswer, answer);
    QFETCH(bool, open);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    Open();
    FForm->edtPrefix->setText(QStringLiteral("new"));
    FDialogs->Answers.enqueue(answer);
    // close() takes the path of the window's close button, which does not pass through the Cancel
    // button's click handler.
    if (closeButton)
        FForm->close();
    else
        QTest::mouseClick(FForm->btnCancel, Qt::LeftButton);
    // Comparing the whole list also shows that the question came up exactly once.
    QCOMPARE(FDialogs->Questions, QStringList { QStringLiteral("変更内容を保存しますか？") });
    QCOMPARE(FForm->isVisible(), open);
    QCOMPARE(FForm->edtPrefix->text(), shown);
    QCOMPARE(FSettings->FilePrefix(), stored);
    QCOMPARE(ReadBack(Ini()).Prefix, stored);
    QVERIFY(FDialogs->Messages.isEmpty());
}

void TestSettingsDialog::eachSettingCountsAsAChange_data()
{
    // The number picks the case in the switch of the test below and the one field expected to
    // differ; the two have to be kept in step.
    QTest::addColumn<int>("setting");
    QTest::newRow("folder") << 0;
    QTest::newRow("prefix, one letter more") << 1;
    QTest::newRow("quality") << 2;
    QTest::newRow("layout") << 3;
    QTest::newRow("message") << 4;
}

void TestSettingsDialog::eachSettingCountsAsAChange()
{
    QFETCH(int, setting);
    Open();
    switch (setting) {
    case 0:
        FForm->edtSaveFolder->setText(QStringLiteral("/srv/other"));
        break;
    case 1:
        FForm->edtPrefix->setText(QStringLiteral("img2"));
        break;
    case 2:
        // One below the stored 85, the smallest step, must already count as a change.
        FForm->spnJpegQuality->setValue(84);
        break;
    case 3:
        FForm->rgPowerPointLayout->SetItemIndex(1);
        break;
    case 4:
        FForm->chkShowSaveMessage->setChecked(false);
        break;
    }
    FDialogs->Answers.enqueue(TConfirmAnswer::Yes);
    FForm->btnCancelClick();
    QCOMPARE(FDialogs->Questions.size(), 1);
    QVERIFY(!FForm->isVisible());
    const TStored s = ReadBack(Ini());
    // Starts from the values init() wrote and replaces just the one that was edited, so the other
    // four are checked for staying as they were. The folder is typed as "/srv/other" and comes
    // back as "/srv/other/".
    const TStored expected { setting == 0 ? QStringLiteral("/srv/other/") : QStringLiteral("/srv/captures/"),
        setting == 1 ? QStringLiteral("img2") : QStringLiteral("img"), setting == 2 ? 84 : 85, setting == 3 ? 1 : 0, setting != 4 };
    QCOMPARE(s.Folder, expected.Folder);
    QCOMPARE(s.Prefix, expected.Prefix);
    // Looks at the raw line because reading a value back drops outer blanks, which would hide a
    // stray one in the file.
    QVERIFY(IniLines(Ini()).contains(setting == 1 ? "Prefix=img2" : "Prefix=img"));
    QCOMPARE(s.Quality, expected.Quality);
    QCOMPARE(s.Layout, expected.Layout);
    QCOMPARE(s.Message, expected.Message);
}

void TestSettingsDialog::okSavesAllFive()
{
    Open();
    FForm->edtSaveFolder->setText(QStringLiteral("/srv/新しい"));
    FForm->edtPrefix->setText(QStringLiteral("my shot"));
    FForm->spnJpegQuality->setValue(95);
    FForm->rgPowerPointLayout->SetItemIndex(1);
    FForm->chkShowSaveMessage->setChecked(false);
    QTest::mouseClick(FForm->btnOK, Qt::LeftButton);
    QVERIFY(!FForm->isVisible());
    QCOMPARE(FForm->result(), int(QDialog::Accepted));
    QVERIFY(FDialogs->Questions.isEmpty());
    // Stored as typed: no trailing separator in memory, a blank inside kept.
    QCOMPARE(FSettings->SaveFolder(), QStringLiteral("/srv/新しい"));
    QCOMPARE(FSettings->FilePrefix(), QStringLiteral("my shot"));
    const TStored s = ReadBack(Ini());
    QCOMPARE(s.Folder, QStringLiteral("/srv/新しい/"));
    QVERIFY(IniLines(Ini()).contains("Prefix=my shot"));
    QCOMPARE(s.Quality, 95);
    QCOMPARE(s.Layout, 1);
    QCOMPARE(s.Message, false);
}

void TestSettingsDialog::okRefusesUnusableFields_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty folder") << ""
                                  << "img"
                                  << "保存フォルダを指定してください。"
                                  << "edtSaveFolder";
    QTest::newRow("blank folder") << "  \t"
                                  << "img"
                                  << "保存フォルダを指定してください。"
                                  << "edtSaveFolder";
    // With both fields blank only the folder's message is expected, so the folder is checked
    // before the prefix.
    QTest::newRow("both blank") << " "
                                << " "
                                << "保存フォルダを指定してください。"
                                << "edtSaveFolder";
    QTest::newRow("empty prefix") << "/srv"
                                  << ""
                                  << "ファイル名の接頭辞を指定してください。"
                                  << "edtPrefix";
    // A prefix of nothing but blanks counts as missing and gets that message, not the one about
    // blanks at the ends.
    QTest::newRow("blank prefix") << "/srv"
                                  << "   "
                                  << "ファイル名の接頭辞を指定してください。"
                                  << "edtPrefix";
    const QString unusable = QStringLiteral("ファイル名の接頭辞に / \\ * ? : | \" < > や制御文字は使えません。");
    QTest::newRow("path separator") << "/srv"
                                    << "shots/img" << unusable << "edtPrefix";
    QTest::newRow("parent folder") << "/srv"
                                   << "../img" << unusable << "edtPrefix";
    QTest::newRow("backslash") << "/srv"
                               << "a\\b" << unusable << "edtPrefix";
    // A tab at the end is both a control character and a blank. The expected message shows that
    // forbidden characters are looked for before blank ends.
    QTest::newRow("tab") << "/srv"
                         << "img\t" << unusable << "edtPrefix";
    QTest::newRow("control character") << "/srv"
                                       << "img\x01" << unusable << "edtPrefix";
    // Characters Windows shares refuse.
    for (const char *c : { "*", "?", ":", "|", "\"", "<", ">" })
        QTest::addRow("%s", c) << "/srv" << QStringLiteral("img%1x").arg(QLatin1String(c)) << unusable << "edtPrefix";
    const QString blankEnd = QStringLiteral("ファイル名の接頭辞の前後に空白は使えません。");
    QTest::newRow("leading blank") << "/srv"
                                   << " img" << blankEnd << "edtPrefix";
    QTest::newRow("trailing blank") << "/srv"
                                    << "img " << blankEnd << "edtPrefix";
    // U+3000 is the blank that Japanese input methods type; it counts as a blank although it is
    // not ASCII.
    QTest::newRow("trailing full-width blank") << "/srv"
                                               << "img\u3000" << blankEnd << "edtPrefix";
}

void TestSettingsDialog::okRefusesUnusableFields()
{
    QFETCH(QString, folder);
    QFETCH(QString, prefix);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Open();
    // Focus is parked on another widget first, so that finding it on the faulty field afterwards
    // shows that the refusal moved it there.
    FForm->btnCancel->setFocus();
    FForm->edtSaveFolder->setText(folder);
    FForm->edtPrefix->setText(prefix);
    FForm->btnOKClick();
    QCOMPARE(FDialogs->Messages, QStringList { message });
    QVERIFY(FForm->isVisible());
    QCOMPARE(FForm->focusWidget()->objectName(), focus);
    // A refused OK must leave the file and the settings in memory alone.
    QCOMPARE(ReadBack(Ini()).Prefix, QStringLiteral("img"));
    QCOMPARE(FSettings->FilePrefix(), QStringLiteral("img"));
}

void TestSettingsDialog::yesRefusesBlankFields()
{
    Open();
    FForm->edtPrefix->setText(QStringLiteral(" "));
    // Answering "Yes" runs the same field checks as OK, so a blank prefix turns the close into a
    // refusal and the form stays open.
    FDialogs->Answers.enqueue(TConfirmAnswer::Yes);
    FForm->close();
    QCOMPARE(FDialogs->Messages, QStringList { QStringLiteral("ファイル名の接頭辞を指定してください。") });
    QVERIFY(FForm->isVisible());
    QCOMPARE(FForm->focusWidget(), FForm->edtPrefix);
    QCOMPARE(ReadBack(Ini()).Prefix, QStringLiteral("img"));

    // A prefix unfit for file names is refused the same way.
    FForm->edtPrefix->setText(QStringLiteral("a/b"));
    FDialogs->Answers.enqueue(TConfirmAnswer::Yes);
    FForm->close();
    // Messages keeps everything shown since init(), so the second refusal makes two and the newest
    // is last.
    QCOMPARE(FDialogs->Messages.size(), 2);
    QCOMPARE(FDialogs->Messages.last(), QStringLiteral("ファイル名の接頭辞に / \\ * ? : | \" < > や制御文字は使えません。"));
    QVERIFY(FForm->isVisible());
    QCOMPARE(ReadBack(Ini()).Prefix, QStringLiteral("img"));

    // With the prefix given, Yes saves and closes.
    FForm->edtPrefix->setText(QStringLiteral("fixed"));
    FDialogs->Answers.enqueue(TConfirmAnswer::Yes);
    FForm->close();
    QVERIFY(!FForm->isVisible());
    QCOMPARE(ReadBack(Ini()).Prefix, QStringLiteral("fixed"));
}

void TestSettingsDialog::jpegQualityOutOfRange_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    // The spin box holds 50 to 100, so 30 and -5 show as 50, and 300 shows as 100. The last two
    // rows are the bounds themselves, which pass unchanged.
    QTest::newRow("30") << 30 << 50;
    QTest::newRow("-5") << -5 << 50;
    QTest::newRow("300") << 300 << 100;
    QTest::newRow("50") << 50 << 50;
    QTest::newRow("100") << 100 << 100;
}

void TestSettingsDialog::jpegQualityOutOfRange()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    FSettings->SetJpegQuality(stored);
    // Writes the odd value to the file as well, since the checks below read the file and not
    // FSettings.
    FSettings->Save();
    Open();
    QCOMPARE(FForm->spnJpegQuality->value(), shown);
    // Closed unchanged: no question, the file keeps its value.
    FForm->btnCancelClick();
    QVERIFY(!FForm->isVisible());
    // Changes are judged against what the form showed, not against the stored value. With 30
    // stored and 50 shown, comparing with 30 would raise a question although nobody touched the
    // field.
    QVERIFY(FDialogs->Questions.isEmpty());
    QCOMPARE(ReadBack(Ini()).Quality, stored);

    Open();
    // OK stores what the form shows even when nothing was edited, so a stored 30 becomes 50 here.
    FForm->btnOKClick();
    QCOMPARE(ReadBack(Ini()).Quality, shown);
}

void TestSettingsDialog::typedQualityIsClamped()
{
    Open();
    FForm->spnJpegQuality->setFocus();
    FForm->spnJpegQuality->selectAll();
    QTest::keyClicks(FForm->spnJpegQuality, QStringLiteral("30"));
    // Closing while the box still holds the typed text reads it as its nearer bound.
    FDialogs->Answers.enqueue(TConfirmAnswer::Yes);
    FForm->close();
    // The value before typing was 85. Ending at 50 shows that the text was taken as the lower
    // bound and not dropped in favour of the earlier value, and that this counted as a change.
    QCOMPARE(FDialogs->Questions.size(), 1);
    QCOMPARE(ReadBack(Ini()).Quality, 50);

    Open();
    FForm->spnJpegQuality->setFocus();
    FForm->spnJpegQuality->selectAll();
    QTest::keyClicks(FForm->spnJpegQuality, QStringLiteral("7"));
    // Moving the focus away ends the edit, which must correct the value and the visible text
    // together.
    FForm->edtPrefix->setFocus();
    QCOMPARE(FForm->spnJpegQuality->value(), 50);
    QCOMPARE(FForm->spnJpegQuality->text(), QStringLiteral("50"));
}

void TestSettingsDialog::layoutOutOfRange_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 1;
    // Indexes past the last button show the last one, so 7 becomes 1. Anything below zero becomes
    // -1, which means that no button is checked.
    QTest::newRow("7") << 7 << 1;
    QTest::newRow("-1") << -1 << -1;
    QTest::newRow("-3") << -3 << -1;
}

void TestSettingsDialog::layoutOutOfRange()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    FSettings->SetPowerPointLayout(stored);
    FSettings->Save();
    Open();
    QCOMPARE(FForm->rgPowerPointLayout->ItemIndex(), shown);
    const QList<QRadioButton *> buttons = FForm->rgPowerPointLayout->findChildren<QRadioButton *>();
    QCOMPARE(buttons[0]->isChecked(), shown == 0);
    QCOMPARE(buttons[1]->isChecked(), shown == 1);
    FForm->btnCancelClick();
    QVERIFY(FDialogs->Questions.isEmpty());
    // As with the quality, looking and cancelling leaves an odd stored value such as 7 in the
    // file; only OK replaces it with the index shown.
    QCOMPARE(ReadBack(Ini()).Layout, stored);

    Open();
    FForm->btnOKClick();
    QCOMPARE(ReadBack(Ini()).Layout, shown);
}

void TestSettingsDialog::refusedSaveKeepsTheDialogOpen_data()
{
    QTest::addColumn<bool>("closeButton");
    QTest::newRow("OK") << false;
    QTest::newRow("close button, yes") << true;
}

void TestSettingsDialog::refusedSaveKeepsTheDialogOpen()
{
    QFETCH(bool, closeButton);
    // A regular file where the INI's folder should be: refused for every user, root included.
    WriteIni(FDir->filePath(QStringLiteral("blocker")), "x");
    const QString ini = FDir->filePath(QStringLiteral("blocker/q.ini"));
    FSettings = std::make_unique<TAppSettings>(ini);
    // The assignment above destroyed the old settings object, so the global has to be pointed at
    // the new one before the form is shown.
    AppSettings = FSettings.get();
    Open();
    FForm->edtPrefix->setText(QStringLiteral("new"));
    if (closeButton) {
        FDialogs->Answers.enqueue(TConfirmAnswer::Yes);
        FForm->close();
    } else {
        QTest::mouseClick(FForm->btnOK, Qt::LeftButton);
    }
    QCOMPARE(FDialogs->Messages.size(), 1);
    // The message has to name the file that could not be written, so the user can tell where the
    // trouble is.
    QVERIFY2(FDialogs->Messages[0].contains(ini), qPrintable(FDialogs->Messages[0]));
    QVERIFY(FForm->isVisible());
    // The new prefix stays in effect in memory although writing it failed.
    QCOMPARE(FSettings->FilePrefix(), QStringLiteral("new"));
}

void TestSettingsDialog::browse()
{
    Open();
    // An empty optional stands for a folder picker that was cancelled; the field must then keep
    // its text.
    FDialogs->Folders.enqueue(std::nullopt);
    QTest::mouseClick(FForm->btnBrowse, Qt::LeftButton);
    QCOMPARE(FForm->edtSaveFolder->text(), QStringLiteral("/srv/captures/"));
    QCOMPARE(FDialogs->FolderPrompts, QStringList { QStringLiteral("保存フォルダを選択してください") });
    QCOMPARE(FDialogs->FolderStarts, QStringList { QStringLiteral("/srv/captures/") });

    FDialogs->Folders.enqueue(QStringLiteral("/home/u/キャプチャ/"));
    QTest::mouseClick(FForm->btnBrowse, Qt::LeftButton);
    // The trailing slash of a picked folder is dropped, except for "/" below, which would
    // otherwise become an empty path.
    QCOMPARE(FForm->edtSaveFolder->text(), QStringLiteral("/home/u/キャプチャ"));
    FDialogs->Folders.enqueue(QStringLiteral("/"));
    QTest::mouseClick(FForm->btnBrowse, Qt::LeftButton);
    QCOMPARE(FForm->edtSaveFolder->text(), QStringLiteral("/"));
    // The picker starts from the text in the field, here the folder picked just before, although
    // that was not stored yet.
    QCOMPARE(FDialogs->FolderStarts.last(), QStringLiteral("/home/u/キャプチャ"));
    // Nothing is stored until OK.
    QCOMPARE(FSettings->SaveFolder(), QStringLiteral("/srv/captures/"));
}

void TestSettingsDialog::enterAndEscCloseNothing()
{
    Open();
    // The changed prefix makes an unwanted close visible in two ways: OK would store it, and
    // Cancel would ask a question.
    FForm->edtPrefix->setText(QStringLiteral("changed"));
    for (QWidget *w : { static_cast<QWidget *>(FForm->edtPrefix), static_cast<QWidget *>(FForm->btnOK),
             static_cast<QWidget *>(FForm->btnCancel) }) {
        // The key presses are repeated with the focus on each button, because a QDialog normally
        // lets Enter press a button and Esc reject the dialog.
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Enter);
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY2(FForm->isVisible(), qPrintable(w->objectName()));
    }
    QVERIFY(FDialogs->Questions.isEmpty());
    QVERIFY(FDialogs->Messages.isEmpty());
    QCOMPARE(ReadBack(Ini()).Prefix, QStringLiteral("img"));
}

void TestSettingsDialog::modalShowEndsWithTheDialogsResult()
{
    // The way the tray menu shows it: exec() returns when the close check lets it.
    FDialogs->Answers.enqueue(TConfirmAnswer::Cancel);
    FDialogs->Answers.enqueue(TConfirmAnswer::No);
    // exec() blocks, so the steps are queued beforehand and run once its event loop has started.
    QTimer::singleShot(0, FForm.get(), [this] {
        FForm->edtPrefix->setText(QStringLiteral("other"));
        FForm->close();
        QVERIFY(FForm->isVisible());
        FForm->close();
    });
    QCOMPARE(FForm->exec(), int(QDialog::Rejected));
    QCOMPARE(FDialogs->Questions.size(), 2);
    QCOMPARE(FForm->edtPrefix->text(), QStringLiteral("img"));

    QTimer::singleShot(0, FForm.get(), [this] { QTest::mouseClick(FForm->btnOK, Qt::LeftButton); });
    QCOMPARE(FForm->exec(), int(QDialog::Accepted));
}

void TestSettingsDialog::startAtLogin_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("click");
    QTest::addColumn<QString>("close");
    QTest::addColumn<bool>("started");
    // The Exec path differs from the test program's own, which makes it possible to tell an entry
    // left alone from one written by the dialog.
    const QByteArray mine("[Desktop Entry]\nType=Application\nExec=/opt/mine\n");
    const QByteArray hidden = mine + "Hidden=true\n";
    // The columns are the entry on disk beforehand, the box as first shown, whether it is clicked,
    // how the form is closed, and whether the program starts at login afterwards. An empty entry
    // means that no file is there.
    QTest::newRow("ticked, OK") << QByteArray() << false << true << "OK" << true;
    QTest::newRow("unticked, OK") << mine << true << true << "OK" << false;
    QTest::newRow("ticked, cancel, yes") << QByteArray() << false << true << "yes" << true;
    QTest::newRow("ticked, cancel, no") << QByteArray() << false << true << "no" << false;
    // A desktop switches an entry off by hiding it; ticking replaces it with one that starts us.
    QTest::newRow("hidden entry, ticked, OK") << hidden << false << true << "OK" << true;
    QTest::newRow("untouched, OK") << mine << true << false << "OK" << true;
    QTest::newRow("hidden entry, untouched, cancel") << hidden << false << false << "cancel" << false;
}

void TestSettingsDialog::startAtLogin()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, shown);
    QFETCH(bool, click);
    QFETCH(QString, close);
    QFETCH(bool, started);
    const QString path = FDir->filePath(QStringLiteral("config/autostart/org.quillmark.Quillmark.desktop"));
    // Checked before the form is shown: if the path did not lead into the temporary folder, the
    // test would stop here and not touch the real user's entry.
    QCOMPARE(AutoStartEntryPath(), path);
    if (!entry.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        WriteIni(path, entry);
    }
    Open();
    QCOMPARE(FForm->chkStartAtLogin->text(), QStringLiteral("ログイン時に起動する"));
    QCOMPARE(FForm->chkStartAtLogin->isChecked(), shown);
    // On the box itself: the widget spans the dialog's width, its caption does not.
    if (click)
        QTest::mouseClick(FForm->chkStartAtLogin, Qt::LeftButton, {}, QPoint(6, FForm->chkStartAtLogin->height() / 2));
    // A click flips the box, so it ends ticked when exactly one of the two is true; shown and
    // clicked together give unticked.
    QCOMPARE(FForm->chkStartAtLogin->isChecked(), shown != click);
    if (close == QStringLiteral("OK")) {
        QTest::mouseClick(FForm->btnOK, Qt::LeftButton);
    } else {
        // The "cancel" row changes nothing, so it queues no answer and expects no question. "yes"
        // and "no" follow a changed box and expect exactly one.
        if (close != QStringLiteral("cancel"))
            FDialogs->Answers.enqueue(close == QStringLiteral("yes") ? TConfirmAnswer::Yes : TConfirmAnswer::No);
        QTest::mouseClick(FForm->btnCancel, Qt::LeftButton);
        QCOMPARE(FDialogs->Questions.size(), close == QStringLiteral("cancel") ? 0 : 1);
    }
    QVERIFY(!FForm->isVisible());
    QCOMPARE(StartsAtLogin(), started);
    QFile file(path);
    if (!click) {
        // What the user has is left as it was.
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Holds for OK as well: pressing it with the box untouched must not rewrite an entry that
        // has its own Exec line.
        QCOMPARE(file.readAll(), entry);
    } else if (started) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArrayList lines = file.readAll().split('\n');
        QVERIFY(lines.contains("Type=Application"));
        // The program's path is written in quotes, which keeps a path with blanks in it one
        // argument.
        QVERIFY(lines.contains("Exec=\"" + QFile::encodeName(QCoreApplication::applicationFilePath()) + '"'));
        QVERIFY(lines.contains("Icon=org.quillmark.Quillmark"));
        QVERIFY(!lines.contains("Hidden=true"));
    } else {
        // Reached after unticking with OK, which deletes the entry instead of hiding it, and after
        // ticking and answering "No", where none was ever made.
        QVERIFY(!file.exists());
    }
    // The next showing shows the state the entry now has.
    Open();
    QCOMPARE(FForm->chkStartAtLogin->isChecked(), started);
}

// The .moc file has to be included below because the Q_OBJECT class is declared in this source
// file and not in a header; without it the class would lack its generated code and fail to link.
QM_TEST_MAIN(TestSettingsDialog)
#include "tst_settings_dialog.moc"
