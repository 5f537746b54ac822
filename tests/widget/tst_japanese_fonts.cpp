/*
 * Checks that Japanese text can be drawn with the fonts of the system the tests run on. The first
 * test asks for fonts by the names the data rows give and looks at the family really used; the
 * second builds a capture window and checks its captions, tool tips and combo box entries for
 * glyphs.
 */
#include "editor/capture_window.h"
#include "settings/app_settings.h"
#include "support/glyphs.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QTemporaryDir>

class TestJapaneseFonts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fontNamesResolveToTheirKind_data();
    void fontNamesResolveToTheirKind();
    void captureWindowCaptionsHaveGlyphs();
};

void TestJapaneseFonts::fontNamesResolveToTheirKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::newRow("gothic") << QStringLiteral("ＭＳ ゴシック") << QStringLiteral("IPAGothic");
    QTest::newRow("proportional gothic") << QStringLiteral("ＭＳ Ｐゴシック") << QStringLiteral("IPAPGothic");
    QTest::newRow("mincho") << QStringLiteral("ＭＳ 明朝") << QStringLiteral("IPAMincho");
    QTest::newRow("meiryo") << QStringLiteral("メイリオ") << QStringLiteral("Noto Sans CJK JP");
    QTest::newRow("yu gothic ui") << QStringLiteral("Yu Gothic UI") << QStringLiteral("Noto Sans CJK JP");
    QTest::newRow("segoe ui") << QStringLiteral("Segoe UI") << QStringLiteral("Noto Sans CJK JP");
}

void TestJapaneseFonts::fontNamesResolveToTheirKind()
{
    QFETCH(QString, name);
    const QFont font(name, 12);
    // QFont keeps the requested name, so QFontInfo is asked for the family that the system matched
    // to it.
    QTEST(QFontInfo(font).family(), "family");
    QVERIFY(HasGlyphs(font, QStringLiteral("漢字かなカナ")));
}

void TestJapaneseFonts::captureWindowCaptionsHaveGlyphs()
{
    QTemporaryDir dir;
    TAppSettings settings(dir.filePath(QStringLiteral("q.ini")));
    // Set before the window is built, so that it meets these temporary settings and not the user's
    // own.
    AppSettings = &settings;
    TfrmCapture w;
    w.ResetCaptureState();
    for (const QAbstractButton *b : w.findChildren<QAbstractButton *>())
        QVERIFY2(HasGlyphs(b->font(), b->text() + b->toolTip()), qPrintable(b->objectName()));
    for (const QLabel *l : w.findChildren<QLabel *>())
        QVERIFY2(HasGlyphs(l->font(), l->text()), qPrintable(l->objectName()));
    for (const QComboBox *c : w.findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            QVERIFY2(HasGlyphs(c->font(), c->itemText(i)), qPrintable(c->objectName()));
    // The window is destroyed after this line, before the settings, so its destructor runs with
    // the pointer already null.
    AppSettings = nullptr;
}

QM_TEST_MAIN(TestJapaneseFonts)
#include "tst_japanese_fonts.moc"
