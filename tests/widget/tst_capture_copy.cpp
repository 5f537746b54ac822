/*
 * Copies captures to the clipboard and opens pictures from files, checking pixels, the unsaved
 * state and what stays on disk. A copy must hold the flattened picture, annotations included, as
 * PNG and JPEG, and must count neither as a save nor as an edit. Opening a picture must give a
 * new, unsaved capture, or leave the current one untouched when the file is refused. Every test
 * builds its own TCaptureEditor, but the clipboard belongs to the application and carries over
 * from one test to the next.
 */
#include "files/clipboard_picture.h"
#include "files/flatten.h"
#include "files/image_file.h"
#include "support/capture_editor.h"
#include "support/noise_picture.h"

#include <QFileInfo>
#include "support/test_main.h"
#include "support/tiny_gif.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QImageWriter>
#include <QMimeData>

namespace {
// Smooth, so a JPEG of it stays close to it.
QImage Gradient()
{
    // Red follows x and green follows y, both from 0 to 254, while blue stays at 120. Neighbouring
    // pixels differ by at most 1 in a channel, so JPEG loses little.
    QImage img(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 255 / 800, y * 255 / 600, 120));
    return img;
}

QStringList Saved(const QString &AFolder)
{
    // Hidden files are listed too, so a leftover temporary file would also break the check that
    // nothing was written.
    return QDir(AFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QImage Decoded(const QByteArray &bytes, const char *format)
{
    // Equal pixels in different formats do not compare equal as QImage, so all is brought to RGB32
    // first. Bytes that cannot be decoded give a null image, which fails the comparison.
    return QImage::fromData(bytes, format).convertToFormat(QImage::Format_RGB32);
}

QByteArray Encoded(const QImage &image, const char *format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to tell the format from, so it has to be named.
    QImageWriter(&buffer, format).write(image);
    return buffer.data();
}

// The mean difference of two pictures' channels, for a lossy copy.
double MeanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    // Walks the size of a and reads b at the same points, so callers compare the sizes first.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // The sum runs over three channels of each pixel. A copy with every channel off by 4 gives
    // 4.0, which the test below just rejects.
    return sum / (3.0 * a.width() * a.height());
}

void Type(QWidget *box, const QString &text)
{
    // Each character is sent as the text of a key event with an unknown key code, because Japanese
    // characters have no key of their own.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
} // namespace

class TestCaptureCopy : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void copyHoldsThePictureAsSaved_data();
    void copyHoldsThePictureAsSaved();
    void selectionInTheTypedTextIsCopiedAsText();
    void copyOutlivesTheCapture();
    void foreignPictureOpensUnsaved_data();
    void foreignPictureOpensUnsaved();
    void refusedPictureKeepsTheCapture();
};

void TestCaptureCopy::copyHoldsThePictureAsSaved_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("typing");
    QTest::newRow("Ctrl+C") << true << false;
    QTest::newRow("コピー") << false << false;
    QTest::newRow("Ctrl+C while typing") << true << true;
    QTest::newRow("コピー while typing") << false << true;
}

void TestCaptureCopy::copyHoldsThePictureAsSaved()
{
    QFETCH(bool, byKey);
    QFETCH(bool, typing);
    TCaptureEditor ed;
    QTemporaryDir folder;
    // An empty temporary folder, so any file the copy wrote would show up in Saved.
    AppSettings->SetSaveFolder(folder.path() + QLatin1Char('/'));
    // Clears what an earlier row copied; otherwise a copy that did nothing could still pass.
    QGuiApplication::clipboard()->clear();
    QVERIFY(ed.Open(Gradient()));
    ed.Drag(QPoint(100, 100), QPoint(300, 200));
    if (typing) {
        ed.Click("btnText");
        ed.Click(QPoint(50, 60));
        QVERIFY(ed.P().TextEdit());
        Type(ed.P().TextEdit(), QStringLiteral("copy"));
    }
    // Set by hand so that the check at the end means something: a copy that passed for a save
    // would clear it.
    ed.SetModified(true);

    // The key goes to the widget with the focus, which is the text box while typing. With nothing
    // selected there, Ctrl+C must still copy the picture; selectionInTheTypedTextIsCopiedAsText
    // covers the other case.
    if (byKey)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    else
        ed.Click("btnCopy");

    // The text being typed is part of the picture, as a save would have it.
    QCOMPARE(ed.P().Texts().Count(), typing ? 1 : 0);
    QVERIFY(!ed.P().TextEdit() || !ed.P().TextEdit()->isVisible());
    // Flattened after the copy, when the typed text is already among the annotations, so the
    // expected picture contains it.
    const QImage flat = FlattenCapture(ed.P().Picture(), ed.W().Annotations());
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    // The order counts too: PNG, the exact form, is offered ahead of JPEG, and nothing else is
    // offered.
    QCOMPARE(copied->formats(), (QStringList { QStringLiteral("image/png"), QStringLiteral("image/jpeg") }));
    QCOMPARE(Decoded(copied->data(QStringLiteral("image/png")), "png"), flat);
    const QImage jpeg = Decoded(copied->data(QStringLiteral("image/jpeg")), "jpeg");
    QCOMPARE(jpeg.size(), flat.size());
    QVERIFY2(MeanDifference(jpeg, flat) < 4, qPrintable(QString::number(MeanDifference(jpeg, flat))));
    // Nothing written, and the capture is as unsaved as before.
    QVERIFY(ed.P().Modified());
    QCOMPARE(Saved(folder.path()), QStringList());
}

void TestCaptureCopy::selectionInTheTypedTextIsCopiedAsText()
{
    TCaptureEditor ed;
    QVERIFY(ed.Open(NoisePicture()));
    ed.Click("btnText");
    ed.Click(QPoint(50, 60));
    Type(ed.P().TextEdit(), QStringLiteral("手順の説明"));
    // Two of the five characters, so the clipboard must hold just 手順 and not the whole text.
    ed.P().TextEdit()->setSelection(0, 2);
    QTest::keyClick(ed.P().TextEdit(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("手順"));
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
    // Still typing.
    QVERIFY(ed.P().TextEdit() && ed.P().TextEdit()->isVisible());
    QCOMPARE(ed.P().Texts().Count(), 0);
}

void TestCaptureCopy::copyOutlivesTheCapture()
{
    // Declared outside the block, because the editor and all its pictures are destroyed at the
    // closing brace.
    QImage expected;
    {
        TCaptureEditor ed;
        QVERIFY(ed.Open(NoisePicture()));
        ed.Drag(QPoint(10, 10), QPoint(150, 120));
        ed.Key(Qt::Key_C, Qt::ControlModifier);
        // Taken before the second stroke. If the clipboard rendered the capture only when asked,
        // it would show that stroke or fail once the window is gone.
        expected = FlattenCapture(ed.P().Picture(), ed.W().Annotations());
        // Drawn over and closed without saving: the copy is of the moment it was made.
        ed.Drag(QPoint(10, 120), QPoint(150, 10));
        ed.Dialogs.Answers.enqueue(TConfirmAnswer::No);
        ed.W().close();
        QVERIFY(!ed.W().isVisible());
    }
    // The window is gone with everything it held.
    QCOMPARE(Decoded(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")), "png"), expected);
    QCOMPARE(PictureOnClipboard(), expected);
}

void TestCaptureCopy::foreignPictureOpensUnsaved_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exact");
    QTest::newRow("PNG") << "sent.png" << true;
    // WebP is written with loss here, so only its size is compared; PNG and BMP must match pixel
    // for pixel.
    QTest::newRow("WebP") << "sent.webp" << false;
    QTest::newRow("BMP") << "sent.bmp" << true;
}

void TestCaptureCopy::foreignPictureOpensUnsaved()
{
    QFETCH(QString, name);
    QFETCH(bool, exact);
    TCaptureEditor ed;
    const QImage picture = NoisePicture().copy(0, 0, 320, 200);
    const QString path = ed.Path(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The suffix doubles as the name of the format, so "sent.webp" is encoded as webp.
    file.write(Encoded(picture, QFileInfo(name).suffix().toLatin1().constData()));
    file.close();
    QVERIFY(ed.Open(QSize(40, 30)));
    // Cleared so that opening asks nothing, and so that the flag found set afterwards can only
    // come from the opened picture.
    ed.SetModified(false);
    ed.Dialogs.Files.enqueue(path);

    ed.Click("btnLoadJson");

    QCOMPARE(ed.Dialogs.Messages, QStringList());
    QCOMPARE(ed.P().Picture().size(), picture.size());
    if (exact)
        QCOMPARE(ed.P().Picture(), picture);
    QCOMPARE(ed.P().Lines().Count(), 0);
    QVERIFY(ed.P().UndoList().IsEmpty());
    QVERIFY(ed.P().EditMode());
    // A new capture: closing it asks to save it.
    QVERIFY(ed.P().Modified());
    ed.W().close();
    // Counts from the start of the test: one question in all means the opening asked none and the
    // close asked once.
    QCOMPARE(ed.Dialogs.Questions.size(), 1);
}

void TestCaptureCopy::refusedPictureKeepsTheCapture()
{
    TCaptureEditor ed;
    const QString path = ed.Path(QStringLiteral("moving.gif"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(TinyGif());
    file.close();
    QVERIFY(ed.Open(NoisePicture()));
    ed.Drag(QPoint(10, 10), QPoint(150, 120));
    const QImage before = ed.P().Picture();
    // The stroke made the capture unsaved, so the load button asks first. No lets it go on to the
    // file, which is then refused.
    ed.Dialogs.Answers.enqueue(TConfirmAnswer::No);
    ed.Dialogs.Files.enqueue(path);

    ed.Click("btnLoadJson");

    // Exactly one message, with the path in the platform's form, a line break and the reason.
    QCOMPARE(ed.Dialogs.Messages,
        QStringList { QDir::toNativeSeparators(path)
            + QStringLiteral("\r\n開けない形式です（PNG、JPEG、BMP、WebP の画像を開けます）。") });
    QCOMPARE(ed.P().Picture(), before);
    QCOMPARE(ed.P().Lines().Count(), 1);
    // The work declined for an open that failed is still there to save.
    QVERIFY(ed.P().Modified());
}

QM_TEST_MAIN(TestCaptureCopy)
#include "tst_capture_copy.moc"
