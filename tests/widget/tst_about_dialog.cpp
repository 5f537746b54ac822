/*
 * Opens the about dialog and checks its layout, its texts and that Enter closes it. The modal
 * tests queue a zero timer before calling exec(), because exec() does not return until the dialog
 * closes; the timer then fires inside the dialog's own event loop, looks at the labels and sends
 * the key. If the key did not close the dialog, exec() would go on waiting.
 */
#include "app/about_dialog.h"
#include "support/glyphs.h"
#include "support/test_main.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {
// What the dialog should show: the 128-pixel icon over the dialog's background.
QImage ExpectedIcon(const QColor &background)
{
    const QImage icon(QStringLiteral(":/icons/quillmark-128.png"));
    // A format without transparency, so the icon's clear pixels take the background colour.
    // Shown() converts to the same format, which lets the two images be compared directly.
    QImage expected(128, 128, QImage::Format_RGB32);
    expected.fill(background);
    QPainter p(&expected);
    p.drawImage(0, 0, icon);
    return expected;
}

// A copy taken while the dialog is open, so that two showings can be compared after both have
// closed.
struct TShown
{
    QStringList Texts;
    QImage Icon;
};

TShown Shown(const TfrmAbout &d)
{
    return { { d.lblAppName->text(), d.lblAppNameJP->text(), d.lblVersion->text(), d.lblCopyright->text() },
        d.imgIcon->pixmap().toImage().convertToFormat(QImage::Format_RGB32) };
}

// Shows the dialog modally and presses Enter on whatever has the focus.
int ExecAndPressEnter(TfrmAbout &d, TShown &shown)
{
    QTimer::singleShot(0, &d, [&] {
        shown = Shown(d);
        QWidget *focus = d.focusWidget() ? d.focusWidget() : &d;
        QTest::keyClick(focus, Qt::Key_Return);
    });
    return d.exec();
}
} // namespace

class TestAboutDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void componentsAndCaptions();
    void shownTwiceShowsTheSame();
    void enterCloses_data();
    void enterCloses();
};

void TestAboutDialog::componentsAndCaptions()
{
    TfrmAbout d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("バージョン情報"));
    QCOMPARE(d.size(), QSize(404, 260));
    // Equal limits mean that the user cannot resize the dialog.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QCOMPARE(d.font().family(), QStringLiteral("Segoe UI"));
    QCOMPARE(d.font().pointSize(), 9);
    QCOMPARE(d.imgIcon->size(), QSize(128, 128));
    // The icon on the left, the four lines in that order on its right, OK at the bottom right.
    const QList<QLabel *> lines { d.lblAppName, d.lblAppNameJP, d.lblVersion, d.lblCopyright };
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY(lines[i]->x() > d.imgIcon->geometry().right());
        if (i > 0)
            QVERIFY(lines[i]->y() > lines[i - 1]->geometry().bottom());
    }
    // The button's right and bottom edges must lie within the last 40 pixels, past 364 of 404 and
    // past 220 of 260.
    QVERIFY(d.btnOK->geometry().right() > 404 - 40 && d.btnOK->geometry().bottom() > 260 - 40);
    QCOMPARE(d.btnOK->text(), QStringLiteral("OK"));
    QVERIFY(d.btnOK->isDefault());
    for (const QLabel *l : lines) {
        QVERIFY2(HasGlyphs(l->font(), l->text()), qPrintable(l->objectName()));
        // A label clips text wider than itself, so its preferred width must not exceed the width
        // it was given.
        QVERIFY2(l->sizeHint().width() <= l->width(), qPrintable(l->objectName() + QStringLiteral(" is cut off")));
    }
}

void TestAboutDialog::shownTwiceShowsTheSame()
{
    TfrmAbout d;
    TShown first, second;
    QCOMPARE(ExecAndPressEnter(d, first), int(QDialog::Accepted));
    // Whatever happened to the labels in between, the next showing sets them again.
    d.lblVersion->clear();
    d.imgIcon->clear();
    QCOMPARE(ExecAndPressEnter(d, second), int(QDialog::Accepted));

    const QStringList texts { QStringLiteral("Quillmark"), QStringLiteral("クイルマーク"),
        QStringLiteral("Version 1.0.1") };
    QCOMPARE(first.Texts.mid(0, 3), texts);
    QVERIFY(!first.Texts[3].isEmpty());
    QVERIFY(first.Texts[3].contains(QStringLiteral("Copyright")));
    QCOMPARE(second.Texts, first.Texts);
    QCOMPARE(first.Icon, ExpectedIcon(d.palette().color(d.backgroundRole())));
    QCOMPARE(second.Icon, first.Icon);
}

void TestAboutDialog::enterCloses_data()
{
    QTest::addColumn<bool>("focusOnLabel");
    QTest::newRow("focus on OK") << false;
    QTest::newRow("focus elsewhere") << true;
}

void TestAboutDialog::enterCloses()
{
    QFETCH(bool, focusOnLabel);
    TfrmAbout d;
    QTimer::singleShot(0, &d, [&] {
        QWidget *target = &d;
        if (focusOnLabel) {
            // A label does not accept focus by default, so the policy has to be set before
            // setFocus() can work.
            d.lblAppName->setFocusPolicy(Qt::StrongFocus);
            d.lblAppName->setFocus();
            target = d.lblAppName;
        } else if (d.focusWidget()) {
            target = d.focusWidget();
        }
        // Key_Enter is the key on the number pad; the other helper sends Key_Return, so both keys
        // are covered. A label leaves the key unhandled and it passes up to the dialog, which
        // presses the default button.
        QTest::keyClick(target, Qt::Key_Enter);
    });
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());
}

QM_TEST_MAIN(TestAboutDialog)
#include "tst_about_dialog.moc"
