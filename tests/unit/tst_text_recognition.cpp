/*
 * Drives text recognition at three levels. RemoveBlanksBetweenCjk is fed plain strings, TOcrEngine
 * is given images that ScreenText draws from known lines, and TRecognitionService hands back
 * futures that are cancelled or awaited. The image tests compare what is read with what was drawn,
 * so they depend on the named fonts and on the installed Japanese and English models. Each test
 * that recognizes something builds its own engine or service, so it does not lean on one that an
 * earlier test left behind.
 */
#include "recognition/cjk_blanks.h"
#include "recognition/ocr_engine.h"
#include "recognition/recognition_service.h"
#include "support/screen_text.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestTextRecognition : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void blanksBetweenCjk_data();
    void blanksBetweenCjk();
    void readsRenderedLines_data();
    void readsRenderedLines();
    void japaneseWordsAmongEnglishOnesStayJapanese_data();
    void japaneseWordsAmongEnglishOnesStayJapanese();
    void missingDataNamesThePackage_data();
    void missingDataNamesThePackage();
    void cancelStopsRecognition();
    void modelsUnloadWhenUnused();
};

void TestTextRecognition::blanksBetweenCjk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("kanji and kana") << QStringLiteral("設 定 を 保 存") << QStringLiteral("設定を保存");
    QTest::newRow("katakana and long mark") << QStringLiteral("フ ァ イ ル ー") << QStringLiteral("ファイルー");
    // Two spaces and a tab go as one run, so a tab counts as a blank too.
    QTest::newRow("several blanks") << QStringLiteral("保  \t存") << QStringLiteral("保存");
    QTest::newRow("cjk punctuation") << QStringLiteral("保 存 。 「 は い 」") << QStringLiteral("保存。「はい」");
    QTest::newRow("full-width letters") << QStringLiteral("Ａ Ｂ 版") << QStringLiteral("ＡＢ版");
    QTest::newRow("half-width katakana") << QStringLiteral("ｱ ｲ ｳ") << QStringLiteral("ｱｲｳ");
    // The double blank must survive as it is: blanks between Latin words are not collapsed to one.
    QTest::newRow("latin words") << QStringLiteral("Save as  PNG") << QStringLiteral("Save as  PNG");
    // Both neighbours decide. The blank between G and 形 stays because one side is Latin, the one
    // between 形 and 式 goes.
    QTest::newRow("latin then cjk") << QStringLiteral("PNG 形 式") << QStringLiteral("PNG 形式");
    QTest::newRow("cjk then latin") << QStringLiteral("形 式 PNG で") << QStringLiteral("形式 PNG で");
    // Digits count like Latin letters, so only the blank between 件 and の goes.
    QTest::newRow("digits stay apart") << QStringLiteral("3 件 の 2 つ") << QStringLiteral("3 件の 2 つ");
    QTest::newRow("line break kept") << QStringLiteral("保 存\n終 了") << QStringLiteral("保存\n終了");
    // Each blank here has the line break on one side, not a Japanese character, so both stay.
    QTest::newRow("blank at line ends") << QStringLiteral("保 \n 存") << QStringLiteral("保 \n 存");
    QTest::newRow("ideographic space kept") << QStringLiteral("保\u3000存") << QStringLiteral("保\u3000存");
    // The first ideograph takes two UTF-16 units in a QString, so a neighbour has to be judged as
    // a whole code point and not by a single QChar.
    QTest::newRow("supplementary ideograph") << QStringLiteral("𠮷 野 家") << QStringLiteral("𠮷野家");
    // An ASCII question mark follows the character before it: the blank goes after kana here and
    // stays after Latin in the next row.
    QTest::newRow("punctuation after cjk") << QStringLiteral("す か ?") << QStringLiteral("すか?");
    QTest::newRow("punctuation after latin") << QStringLiteral("OK ?") << QStringLiteral("OK ?");
    QTest::newRow("empty") << QString() << QString();
}

void TestTextRecognition::blanksBetweenCjk()
{
    QFETCH(QString, text);
    QTEST(RemoveBlanksBetweenCjk(text), "expected");
}

void TestTextRecognition::readsRenderedLines_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("line");
    const QString japanese = QStringLiteral("変更内容を保存しますか？");
    const QString english = QStringLiteral("Save changes to the file?");
    const QString mixed = QStringLiteral("PNG形式で保存");
    for (const double scale : { 1.0, 2.0 })
        for (const bool dark : { false, true }) {
            // Two scales times two backgrounds times four fonts give 16 rows, with names such as
            // "noto mixed dark x2".
            const QByteArray where = QByteArray(dark ? " dark" : " light") + " x" + QByteArray::number(scale);
            QTest::newRow("ipa gothic japanese" + where) << QStringLiteral("IPAGothic") << 10 << scale << dark << japanese;
            QTest::newRow("noto japanese" + where) << QStringLiteral("Noto Sans CJK JP") << 9 << scale << dark << japanese;
            QTest::newRow("dejavu english" + where) << QStringLiteral("DejaVu Sans") << 9 << scale << dark << english;
            QTest::newRow("noto mixed" + where) << QStringLiteral("Noto Sans CJK JP") << 10 << scale << dark << mixed;
        }
}

void TestTextRecognition::readsRenderedLines()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(double, scale);
    QFETCH(bool, dark);
    QFETCH(QString, line);
    TOcrEngine engine;
    const TRecognition result = engine.Recognize(ScreenText({ line }, family, points, scale, dark), scale, [] {
        return false;
    });
    // Checked first, so that a machine without the models fails here and not with a puzzling
    // difference in the text.
    QVERIFY(result.MissingPackages.isEmpty());
    // Full-width punctuation comes back as its ASCII twin.
    QCOMPARE(result.Text.normalized(QString::NormalizationForm_KC), line.normalized(QString::NormalizationForm_KC));
}

void TestTextRecognition::japaneseWordsAmongEnglishOnesStayJapanese_data()
{
    QTest::addColumn<int>("points");
    QTest::newRow("9 pt") << 9;
    QTest::newRow("10 pt") << 10;
}

// Menus of Japanese words with Latin letters among them ("表示(V)"): the English model, once it has
// read a word, took the next Japanese one for Latin garbage ("RO AIF" for "貼り付け").
void TestTextRecognition::japaneseWordsAmongEnglishOnesStayJapanese()
{
    QFETCH(int, points);
    const QStringList lines { QStringLiteral("ファイル(F)  編集(E)  表示(V)  ツール(T)  ヘルプ(H)"),
        QStringLiteral("名前を付けて保存"), QStringLiteral("元に戻す  やり直し  切り取り  コピー  貼り付け") };
    TOcrEngine engine;
    const QImage area = ScreenText(lines, QStringLiteral("Noto Sans CJK JP"), points, 1, false);
    const QString text = engine.Recognize(area, 1, [] { return false; }).Text;
    const QStringList read = text.split(u'\n');
    // A failed QCOMPARE leaves the function, so this also guards the indexing of the three lines
    // below.
    QCOMPARE(read.size(), lines.size());
    // Only this one word is looked for, so the Latin letters in brackets may be misread without
    // failing the test.
    QVERIFY2(read[0].contains(QStringLiteral("表示")), qPrintable(text));
    QCOMPARE(read[1], lines[1]);
    // The last word's first kanji is at times read as another one, but never as Latin letters.
    QVERIFY2(read[2].startsWith(QStringLiteral("元に戻すやり直し切り取りコ")), qPrintable(text));
    // The drawn line has double blanks between its words, but the expected text has none because
    // they stand between Japanese characters. ピー and 貼 lie between the two checked ends and are
    // left open.
    QVERIFY2(read[2].endsWith(QStringLiteral("り付け")), qPrintable(text));
    QVERIFY2(!read[2].contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(text));
}

void TestTextRecognition::missingDataNamesThePackage_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("packages");
    // The lists are compared in order, so Japanese has to be named before English.
    QTest::newRow("none") << QStringList() << QStringList { "tesseract-ocr-jpn", "tesseract-ocr-eng" };
    QTest::newRow("english only") << QStringList { "eng" } << QStringList { "tesseract-ocr-jpn" };
    QTest::newRow("japanese only") << QStringList { "jpn" } << QStringList { "tesseract-ocr-eng" };
}

void TestTextRecognition::missingDataNamesThePackage()
{
    QFETCH(QStringList, present);
    // Declared before the engine, so the folder is removed only after the engine is gone.
    QTemporaryDir data;
    for (const QString &language : present)
        QVERIFY(QFile::link(QDir(DefaultTessdataFolder()).filePath(language + ".traineddata"),
            data.filePath(language + ".traineddata")));
    TOcrEngine engine(data.path());
    const TRecognition result = engine.Recognize(
        ScreenText({ QStringLiteral("OK") }, QStringLiteral("DejaVu Sans"), 10, 1, false), 1, [] { return false; });
    QTEST(result.MissingPackages, "packages");
    QVERIFY(result.Text.isEmpty());
    // One model of the two is not enough: nothing is loaded and no partial text comes back.
    QVERIFY(!engine.Loaded());
}

void TestTextRecognition::cancelStopsRecognition()
{
    // Enough lines that a recognition left to run takes well over ten seconds; the bound below
    // leaves room for a loaded machine.
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("設定を保存しました。Settings were saved to the file %1.").arg(i);
    const QImage area = ScreenText(lines, QStringLiteral("Noto Sans CJK JP"), 10, 1, false);
    TRecognitionService service(TRecognitionPriority::Interactive, nullptr);
    // A small recognition first gets the models loaded, so that the wait below falls into the
    // reading of the large image and not into loading.
    QFuture<TRecognition> warm = service.Recognize(ScreenText({ "OK" }, "DejaVu Sans", 10, 1, false), 1);
    warm.waitForFinished();
    QFuture<TRecognition> future = service.Recognize(area, 1);
    QTest::qWait(300);
    // Without this check a recognition that had already ended would let the rest pass without
    // testing anything.
    QVERIFY(future.isRunning());
    QElapsedTimer timer;
    timer.start();
    future.cancel();
    // isCanceled() is true as soon as cancel() is called, so it says nothing about the work
    // itself. The time spent waiting here shows that the work really stopped.
    future.waitForFinished();
    QVERIFY(future.isCanceled());
    QCOMPARE_LT(timer.elapsed(), 3000);
}

void TestTextRecognition::modelsUnloadWhenUnused()
{
    TRecognitionService service(TRecognitionPriority::Background, nullptr, 200);
    QFuture<TRecognition> future = service.Recognize(ScreenText({ "OK" }, "DejaVu Sans", 10, 1, false), 1);
    QTRY_VERIFY(future.isFinished());
    QCOMPARE(future.result().Text, QStringLiteral("OK"));
    // Has to follow the finished recognition closely, since the models are expected to go away by
    // themselves soon after.
    QVERIFY(service.ModelsLoaded());
    // QTRY_VERIFY keeps the event loop running while it polls, for five seconds by default, so the
    // unloading gets its chance to happen.
    QTRY_VERIFY(!service.ModelsLoaded());
    // A later recognition loads them again.
    QCOMPARE(service.Recognize(ScreenText({ "Close" }, "DejaVu Sans", 10, 1, false), 1).result().Text,
        QStringLiteral("Close"));
}

QTEST_MAIN(TestTextRecognition)
#include "tst_text_recognition.moc"
