/*
 * Checks the text search over captured pictures: folding text to a common form, picking out the
 * words that match, and the index that stores each picture's text. The index keeps a stamp with
 * each entry, and an entry counts as current only while the stamp taken from the files equals the
 * stored one. Queries are passed through SearchForm before they reach MatchingWords or Contains,
 * while texts are handed over as they were read. The index tests work on files in temporary
 * folders.
 */
#include "search/search_index.h"
#include "search/search_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSearchIndex : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void searchForm_data();
    void searchForm();
    void matchingWords_data();
    void matchingWords();
    void stampTellsChangedFiles();
    void savedAndReadBack();
    void unreadableFileStartsEmpty();
};

void TestSearchIndex::searchForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("found");
    QTest::newRow("half-width katakana") << QStringLiteral("ｱｲｺﾝ") << QStringLiteral("アイコン") << true;
    // ﾃﾞ is two characters and デ is one, so the form can be shorter than the text: four characters
    // become three here. Positions in one do not carry over to the other.
    QTest::newRow("voiced half-width") << QStringLiteral("ﾃﾞｰﾀ") << QStringLiteral("データ") << true;
    QTest::newRow("full-width latin") << QStringLiteral("ＡＢＣ") << QStringLiteral("abc") << true;
    QTest::newRow("letter case") << QStringLiteral("Error") << QStringLiteral("ERROR") << true;
    QTest::newRow("full-width question mark") << QStringLiteral("すか？") << QStringLiteral("すか?") << true;
    QTest::newRow("hiragana is not katakana") << QStringLiteral("あいこん") << QStringLiteral("アイコン") << false;
    QTest::newRow("other word") << QStringLiteral("Save") << QStringLiteral("Open") << false;
}

void TestSearchIndex::searchForm()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QTEST(SearchForm(text).contains(SearchForm(query)), "found");
}

void TestSearchIndex::matchingWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("words");
    // Matching ignores case but repeats are told apart by exact spelling: "Save" and "save" both
    // appear, the second "Save" does not.
    QTest::newRow("each once, in order") << QStringLiteral("Save As\nsave  Saved\nSave") << QStringLiteral("save")
                                         << QStringList { "Save", "save", "Saved" };
    // Japanese has no spaces between words, so the whole run up to the space is given.
    QTest::newRow("japanese run") << QStringLiteral("設定を保存しました OK") << QStringLiteral("保存")
                                  << QStringList { "設定を保存しました" };
    // A query with a space cannot lie inside one word, so the whole line containing it is given.
    // The second line has only "file" and is left out.
    QTest::newRow("several words give lines") << QStringLiteral("Error: file not found\nfile")
                                              << QStringLiteral("file not") << QStringList { "Error: file not found" };
    // An empty string is contained in any text, so this case has to be ruled out explicitly.
    QTest::newRow("empty query") << QStringLiteral("Save") << QString() << QStringList();
}

void TestSearchIndex::matchingWords()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QTEST(MatchingWords(text, SearchForm(query)), "words");
}

void TestSearchIndex::stampTellsChangedFiles()
{
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("img001.jpg"));
    const auto write = [](const QString &name, const QByteArray &data) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    write(jpeg, "1234");
    const TCaptureStamp first = CaptureStamp(jpeg);
    QCOMPARE(first.Size, 4);
    // -1 marks a picture with no edit record beside it, which keeps it distinct from an empty
    // record of size 0.
    QCOMPARE(first.RecordSize, -1);
    TSearchIndex index(dir.filePath(QStringLiteral("index.json")));
    index.Put(jpeg, first, QStringLiteral("Save"));
    QVERIFY(index.IsCurrent(jpeg, CaptureStamp(jpeg)));
    // An edit record added beside it brings typed texts.
    write(dir.filePath(QStringLiteral("img001.json")), "{}");
    QVERIFY(!index.IsCurrent(jpeg, CaptureStamp(jpeg)));
    // Stored again with the new stamp, so that the next check can fail only through the changed
    // time.
    index.Put(jpeg, CaptureStamp(jpeg), QStringLiteral("Save"));
    // Replaced by a picture of the same size: the time tells.
    QFile touched(jpeg);
    // ReadWrite keeps the four bytes; WriteOnly would empty the file, and the size would give the
    // change away.
    QVERIFY(touched.open(QIODevice::ReadWrite));
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    touched.close();
    QVERIFY(!index.IsCurrent(jpeg, CaptureStamp(jpeg)));
    QVERIFY(!index.IsCurrent(dir.filePath(QStringLiteral("img002.jpg")), CaptureStamp(jpeg)));
}

void TestSearchIndex::savedAndReadBack()
{
    QTemporaryDir dir;
    // The folder "sub" does not exist yet, so Save() has to create it.
    const QString file = dir.filePath(QStringLiteral("sub/index.json"));
    const TCaptureStamp stamp { 10, 20, 30, 40 };
    {
        // This index is gone before the next one is made, so what is read back can only come from
        // the file.
        TSearchIndex index(file);
        index.Put(QStringLiteral("/p/a.jpg"), stamp, QStringLiteral("設定を保存\nＯＫ"));
        index.Put(QStringLiteral("/p/b.jpg"), TCaptureStamp { 1, 2, -1, -1 }, QString());
        index.Save();
    }
    const TSearchIndex index(file);
    QVERIFY(index.IsCurrent(QStringLiteral("/p/a.jpg"), stamp));
    QVERIFY(!index.IsCurrent(QStringLiteral("/p/a.jpg"), TCaptureStamp { 10, 21, 30, 40 }));
    // A picture without any text keeps its entry too, and the -1 values survive the file.
    QVERIFY(index.IsCurrent(QStringLiteral("/p/b.jpg"), TCaptureStamp { 1, 2, -1, -1 }));
    QCOMPARE(index.Words(QStringLiteral("/p/a.jpg")), QStringLiteral("設定を保存\nＯＫ"));
    // The stored words keep their full-width ＯＫ, yet the folded query "ok" finds them.
    QVERIFY(index.Contains(QStringLiteral("/p/a.jpg"), SearchForm(QStringLiteral("ok"))));
    QVERIFY(!index.Contains(QStringLiteral("/p/b.jpg"), SearchForm(QStringLiteral("ok"))));
    // A path not in the index gives false even for an empty query.
    QVERIFY(!index.Contains(QStringLiteral("/p/c.jpg"), QString()));
}

void TestSearchIndex::unreadableFileStartsEmpty()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("index.json"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Valid JSON up to the point where it breaks off, inside the first entry.
    f.write("{\"version\": 1, \"captures\": [ {\"path\": \"/p/a.jpg\", ");
    f.close();
    TSearchIndex index(file);
    QVERIFY(!index.Contains(QStringLiteral("/p/a.jpg"), QString()));
    index.Put(QStringLiteral("/p/a.jpg"), TCaptureStamp { 1, 1, -1, -1 }, QStringLiteral("OK"));
    // Saving replaces the broken file, as the fresh index on the next line shows by reading the
    // entry back.
    index.Save();
    QVERIFY(TSearchIndex(file).IsCurrent(QStringLiteral("/p/a.jpg"), TCaptureStamp { 1, 1, -1, -1 }));
}

QTEST_GUILESS_MAIN(TestSearchIndex)
#include "tst_search_index.moc"
