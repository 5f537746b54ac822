#include "model/crop_edit.h"
#include "model/line_clone.h"
#include "model/object_edits.h"
#include "model/stroke_edits.h"
#include "model/text_edits.h"
#include "support/capture_model.h"
#include "support/model_snapshot.h"
#include "support/test_main.h"

#include <functional>

namespace {
// A document without a window: its objects, and what the window would hear of each change.
class TTarget final : public TEditTarget
{
public:
    TCaptureModel Model;
    // Kept in call order and compared as a whole list, so a missing, extra or misplaced message
    // fails a test. It only grows until a test clears it.
    QStringList Heard;

    TAnnotations &Objects() override { return Model; }
    // The pointer is dropped: the log shows how many objects were forgotten and when, not which
    // ones.
    void Forget(const void *) override { Heard << QStringLiteral("forget"); }
    void EndBlurSelection() override { Heard << QStringLiteral("end blur selection"); }
    void TextSizeChanged(const TDrawText &t) override { Heard << QStringLiteral("size %1").arg(t.Size); }
    void TextFontChanged(const TDrawText &t) override { Heard << QStringLiteral("font ") + t.FontName; }
    void TextStyleChanged(const TDrawText &t) override
    {
        Heard << QStringLiteral("style b%1 i%2").arg(int(t.Bold)).arg(int(t.Italic));
    }
    // Hexadecimal without padding, so clRed logs as "colour ff" and clBlue as "colour ff0000".
    void TextColourChanged(const TDrawText &t) override { Heard << QStringLiteral("colour %1").arg(t.Color, 0, 16); }
    void FontForNewTextsChanged(const QString &font) override { Heard << QStringLiteral("new texts in ") + font; }
    void CropPictureTo(const QRect &r) override { Heard << QStringLiteral("crop to ") + Text(r); }
    void UncropPicture(const QImage &picture, const QRect &r) override
    {
        Heard << QStringLiteral("uncrop %1x%2 from ").arg(picture.width()).arg(picture.height()) + Text(r);
    }

private:
    static QString Text(const QRect &r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
};

// Two objects of each kind, as earlier edits left them.
void AddTwoOfEach(TCaptureModel &m)
{
    // The index goes into a coordinate of each object, so the two of a kind differ and an edit
    // that hits the wrong one shows up in a snapshot. The rows of eachKind_data repeat these
    // values as the state before the edit: text 1 is "t1" at 51,60 in size 20, mosaics have block
    // size 10 and blurs radius 8. Change them together.
    for (int i = 0; i < 2; ++i) {
        m.AddLine({ QPoint(10 + i, 20), QPoint(30, 40 + i) }, clRed, 3);
        m.AddText(50 + i, 60, QStringLiteral("t%1").arg(i), clRed, 20, QStringLiteral("ＭＳ ゴシック"));
        m.AddShape(stRectangle, 5 + i, 5, 25, 25, clBlue, 3);
        m.AddMosaic(40 + i, 40, 70, 70, 10);
        m.AddBlur(80 + i, 80, 120, 120, 8);
    }
}

// The edit the editor records for a change it has just made to the model.
using TMakeEdit = std::function<std::unique_ptr<TEdit>(TTarget &)>;

// Makes the deletion and its edit in one step: the object leaves its list and is handed to the
// edit, which has to keep it for undo.
template <class T> std::unique_ptr<TEdit> Deleted(TTarget &t, int index)
{
    return std::make_unique<TObjectDeleted<T>>(index, t.Model.Of<T>().ExtractAt(index));
}

// Gives object 1 of the kind new corners and returns the edit that knows both sets.
template <class T> std::unique_ptr<TEdit> Reshaped(TTarget &t, TCornersChange how, TRect after)
{
    T &o = *t.Model.Of<T>()[1];
    // Has to be read before the corners are overwritten, or undo would have nothing to go back to.
    const TRect before = StoredCorners(o);
    SetStoredCorners(o, after);
    return std::make_unique<TCornersChanged<T>>(how, 1, before, after);
}

// Moves the objects in the lists only. An object that an edit has taken out is not reached from
// here and depends on the edit's own Shift.
void ShiftAll(TCaptureModel &m, TShift d)
{
    ShiftAnnotations(m.Lines, d);
    ShiftAnnotations(m.Texts, d);
    ShiftAnnotations(m.Shapes, d);
    ShiftAnnotations(m.Mosaics, d);
    ShiftAnnotations(m.BlurAreas, d);
}

// The shapes compared through this are created with Left equal to their creation number, so the
// result shows both which shapes are present and in what order.
QList<int> Lefts(const TOwningList<TDrawShape> &shapes)
{
    QList<int> lefts;
    for (const auto &s : shapes)
        lefts << s->Left;
    return lefts;
}
} // namespace

// Lets the test table store a std::function in its column. The macro has to stand at global scope,
// outside the unnamed namespace, and before the first addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(TMakeEdit)

class TestEdits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with its table by name: the one ending in _data runs first to fill the
    // rows and is not a test itself.
    void eachKind_data();
    void eachKind();
    void afterACropEachKindLandsOnTheSamePixels_data();
    void afterACropEachKindLandsOnTheSamePixels();
    void objectGoesBackToItsIndexOrTheEnd_data();
    void objectGoesBackToItsIndexOrTheEnd();
    void clearOfNothingTakesNothing();
    void clearedObjectsGoBackBeforeLaterOnes();
};

// Each row changes the model itself and returns an edit already in its done state, so the first
// call on it is Undo. The added objects get index 2 because AddTwoOfEach has filled 0 and 1.
void TestEdits::eachKind_data()
{
    QTest::addColumn<TMakeEdit>("make");
    QTest::addColumn<QStringList>("heardOnUndo");
    QTest::addColumn<QStringList>("heardOnRedo");
    const QStringList none;
    const QStringList forget { QStringLiteral("forget") };
    // The order counts: the object is forgotten first, then the selection ends.
    const QStringList blurGone { QStringLiteral("forget"), QStringLiteral("end blur selection") };

    QTest::newRow("stroke drawn") << TMakeEdit([](TTarget &t) {
        t.Model.AddLine({ QPoint(1, 2), QPoint(3, 4) }, clYellow, 12, true);
        return std::make_unique<TObjectAdded<TDrawLine>>(2);
    }) << forget << none;
    QTest::newRow("text typed") << TMakeEdit([](TTarget &t) {
        t.Model.AddText(7, 8, QStringLiteral("new"), clBlue, 30, QStringLiteral("メイリオ"));
        return std::make_unique<TObjectAdded<TDrawText>>(2);
    }) << forget << none;
    // The mirror image of an added object: undo puts it back without a message, and redo takes it
    // out, which the window has to hear.
    QTest::newRow("text deleted") << TMakeEdit([](TTarget &t) { return Deleted<TDrawText>(t, 0); }) << none << forget;
    QTest::newRow("text changed") << TMakeEdit([](TTarget &t) {
        // The text is changed by hand as well as described to the edit. The snapshot taken after
        // this is what redo must reproduce, so both have to agree.
        t.Model.Texts[1]->Text = QStringLiteral("changed");
        return std::make_unique<TTextContentChanged>(1, QStringLiteral("t1"), QStringLiteral("changed"));
    }) << none << none;
    QTest::newRow("text moved") << TMakeEdit([](TTarget &t) {
        t.Model.Texts[1]->X = -5;
        t.Model.Texts[1]->Y = 300;
        return std::make_unique<TTextMoved>(1, QPoint(51, 60), QPoint(-5, 300));
    }) << none << none;
    QTest::newRow("text size") << TMakeEdit([](TTarget &t) {
        t.Model.Texts[1]->Size = 72;
        return std::make_unique<TTextSizeChanged>(1, 20, 72);
    }) << QStringList { "size 20" }
                               << QStringList { "size 72" };
    QTest::newRow("text font") << TMakeEdit([](TTarget &t) {
        t.Model.Texts[0]->FontName = QStringLiteral("メイリオ");
        return std::make_unique<TTextFontChanged>(0, QStringLiteral("ＭＳ ゴシック"), QStringLiteral("メイリオ"));
    }) << QStringList { "font ＭＳ ゴシック" }
                               << QStringList { "font メイリオ" };
    QTest::newRow("font for new texts") << TMakeEdit([](TTarget &) {
        // No object changes, so the snapshots before and after are equal and only the log shows
        // that the edit did something.
        return std::make_unique<TFontForNewTextsChanged>(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝"));
    }) << QStringList { "new texts in ＭＳ ゴシック" }
                                        << QStringList { "new texts in ＭＳ 明朝" };
    QTest::newRow("text style") << TMakeEdit([](TTarget &t) {
        t.Model.Texts[1]->Italic = true;
        return std::make_unique<TTextStyleChanged>(1, TTextStyle { false, false }, TTextStyle { false, true });
    }) << QStringList { "style b0 i0" }
                                << QStringList { "style b0 i1" };
    QTest::newRow("text colour") << TMakeEdit([](TTarget &t) {
        t.Model.Texts[1]->Color = clBlue;
        return std::make_unique<TTextColourChanged>(1, clRed, clBlue);
    }) << QStringList { "colour ff" }
                                 << QStringList { "colour ff0000" };
    QTest::newRow("trait of a text that is gone")
        << TMakeEdit([](TTarget &) { return std::make_unique<TTextSizeChanged>(2, 20, 72); }) << none << none;
    QTest::newRow("shape drawn") << TMakeEdit([](TTarget &t) {
        t.Model.AddShape(stArrow, 1, 2, 3, 40, clGreen, 5);
        return std::make_unique<TObjectAdded<TDrawShape>>(2);
    }) << forget << none;
    QTest::newRow("shape deleted") << TMakeEdit([](TTarget &t) { return Deleted<TDrawShape>(t, 1); }) << none << forget;
    QTest::newRow("shape moved") << TMakeEdit([](TTarget &t) {
        return Reshaped<TDrawShape>(t, TCornersChange::Moved, TRect { 100, 100, 120, 120 });
    }) << none << none;
    QTest::newRow("shape resized, turned over") << TMakeEdit([](TTarget &t) {
        // The second corner, 0,-3, lies above and to the left of the first, 6,5, so the corners
        // are in reverse order.
        return Reshaped<TDrawShape>(t, TCornersChange::Resized, TRect { 6, 5, 0, -3 });
    }) << none << none;
    QTest::newRow("mosaic drawn") << TMakeEdit([](TTarget &t) {
        t.Model.AddMosaic(0, 0, 9, 9, 20);
        return std::make_unique<TObjectAdded<TMosaicArea>>(2);
    }) << forget << none;
    QTest::newRow("mosaic deleted") << TMakeEdit([](TTarget &t) { return Deleted<TMosaicArea>(t, 0); }) << none
                                    << forget;
    QTest::newRow("mosaic resized") << TMakeEdit([](TTarget &t) {
        return Reshaped<TMosaicArea>(t, TCornersChange::Resized, TRect { 41, 40, 90, 95 });
    }) << none << none;
    QTest::newRow("mosaic block size") << TMakeEdit([](TTarget &t) {
        t.Model.Mosaics[1]->BlockSize = 5;
        return std::make_unique<TMosaicBlockSizeChanged>(1, 10, 5);
    }) << none << none;
    // Taking any blur area out ends the blur selection, whichever area it was on.
    QTest::newRow("blur drawn") << TMakeEdit([](TTarget &t) {
        t.Model.AddBlur(0, 0, 9, 9, 16);
        return std::make_unique<TObjectAdded<TBlurArea>>(2);
    }) << blurGone << none;
    QTest::newRow("blur deleted") << TMakeEdit([](TTarget &t) { return Deleted<TBlurArea>(t, 1); }) << none << blurGone;
    QTest::newRow("blur moved") << TMakeEdit([](TTarget &t) {
        return Reshaped<TBlurArea>(t, TCornersChange::Moved, TRect { -40, -40, 0, 0 });
    }) << none << none;
    QTest::newRow("blur strength") << TMakeEdit([](TTarget &t) {
        t.Model.BlurAreas[0]->Radius = 4;
        return std::make_unique<TBlurStrengthChanged>(0, 8, 4);
    }) << none << none;
    QTest::newRow("strokes erased") << TMakeEdit([](TTarget &t) {
        // A copy is needed because the next lines alter the list itself.
        TOwningList<TDrawLine> before = CloneLines(t.Model.Lines);
        t.Model.Lines.Delete(0);
        // With the first stroke gone, index 0 is the former second one, cut here from two points
        // to one. Together with the new stroke below, the list again holds two, so a comparison of
        // counts alone would miss the change.
        t.Model.Lines[0]->Points.pop_back();
        t.Model.AddLine({ QPoint(30, 40), QPoint(31, 41) }, clRed, 3);
        return std::make_unique<TStrokesErased>(before, t.Model.Lines);
    }) << none << none;
    QTest::newRow("strokes and texts cleared") << TMakeEdit([](TTarget &t) {
        auto cleared = std::make_unique<TStrokesAndTextsCleared>();
        // Clears the model and fills the edit in one go. The messages it causes are not part of
        // the expectation, since eachKind empties the log after making the edit. Redo is then
        // heard four times, for two strokes and two texts.
        cleared->TakeOut(t);
        return cleared;
    }) << none << QStringList(4, QStringLiteral("forget"));
    QTest::newRow("crop") << TMakeEdit([](TTarget &) {
        // The target only logs the crop, so the model stays as it was. The image serves for its
        // size, which undo must hand back as 200x150.
        return std::make_unique<TPictureCropped>(QImage(200, 150, QImage::Format_RGB32), QRect(10, 20, 100, 50));
    }) << QStringList { "uncrop 200x150 from 10,20 100x50" }
                          << QStringList { "crop to 10,20 100x50" };
}

// Undo gives back the model before the edit, redo the one after, each as often as asked,
// and the window hears what it has to follow.
void TestEdits::eachKind()
{
    QFETCH(TMakeEdit, make);
    QFETCH(QStringList, heardOnUndo);
    QFETCH(QStringList, heardOnRedo);
    TTarget t;
    AddTwoOfEach(t.Model);
    const TModelSnapshot before = Snapshot(t.Model.Lists());
    const std::unique_ptr<TEdit> edit = make(t);
    const TModelSnapshot after = Snapshot(t.Model.Lists());
    t.Heard.clear();

    // The second round catches an edit that works once but does not get its own state back, such
    // as one that fails to take up again the object it returned to the list.
    for (int round = 0; round < 2; ++round) {
        edit->Undo(t);
        QCOMPARE(Snapshot(t.Model.Lists()), before);
        QCOMPARE(t.Heard, heardOnUndo);
        t.Heard.clear();
        edit->Redo(t);
        QCOMPARE(Snapshot(t.Model.Lists()), after);
        QCOMPARE(t.Heard, heardOnRedo);
        t.Heard.clear();
    }
}

void TestEdits::afterACropEachKindLandsOnTheSamePixels_data()
{
    // The same rows serve here, but the columns with the expected messages go unread.
    eachKind_data();
}

// A crop moves every object and every edit by the same offset; undo and redo then give the
// same models as before, moved by it. Coordinates saturate rather than wrap.
void TestEdits::afterACropEachKindLandsOnTheSamePixels()
{
    QFETCH(TMakeEdit, make);
    // The second offset leaves only 47 before the largest int, 2147483647: a left edge of 40 still
    // fits, while the texts at 50 and 51 both stop at the limit.
    for (const TShift d : { TShift { -10, -20 }, TShift { 2147483600, -2147483600 } }) {
        TTarget t;
        AddTwoOfEach(t.Model);
        TCaptureModel expected;
        AddTwoOfEach(expected);
        // This model is never edited, so once moved it is what undo must arrive at.
        ShiftAll(expected, d);
        const TModelSnapshot before = Snapshot(expected.Lists());
        // The edit is made before the move and so records the old coordinates. With the first
        // offset, the moved text goes from -5,300 to -15,280, and undo must put it at 41,40 rather
        // than 51,60.
        const std::unique_ptr<TEdit> edit = make(t);
        ShiftAll(t.Model, d);
        const TModelSnapshot after = Snapshot(t.Model.Lists());
        // Moves what the edit itself remembers, including objects it holds outside the lists.
        edit->Shift(d);

        edit->Undo(t);
        QCOMPARE(Snapshot(t.Model.Lists()), before);
        edit->Redo(t);
        QCOMPARE(Snapshot(t.Model.Lists()), after);
    }
}

void TestEdits::objectGoesBackToItsIndexOrTheEnd_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    // Shapes from the front of the list that something else removed while the one was out.
    QTest::addColumn<int>("removedMeanwhile");
    QTest::addColumn<QList<int>>("afterUndo");
    QTest::addColumn<QList<int>>("afterRedo");

    QTest::newRow("middle, back to its place") << 4 << 1 << 0 << QList<int> { 0, 2, 3 } << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("first") << 4 << 0 << 0 << QList<int> { 1, 2, 3 } << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("last") << 4 << 3 << 0 << QList<int> { 0, 1, 2 } << QList<int> { 0, 1, 2, 3 };
    // Taking out 2 leaves 0, 1, 3, and removing one from the front leaves 1, 3. Index 2 now equals
    // the count, so the shape goes in at the end.
    QTest::newRow("back at the count") << 4 << 2 << 1 << QList<int> { 1, 3 } << QList<int> { 1, 3, 2 };
    // Here only shape 2 is left when the shape comes back, so index 3 lies beyond the end and it
    // is appended.
    QTest::newRow("past the end: appended") << 4 << 3 << 2 << QList<int> { 2 } << QList<int> { 2, 3 };
    QTest::newRow("below 0: nothing") << 4 << -1 << 0 << QList<int> { 0, 1, 2, 3 } << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("at the count: nothing") << 4 << 4 << 0 << QList<int> { 0, 1, 2, 3 } << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("empty list") << 0 << 0 << 0 << QList<int> {} << QList<int> {};
}

void TestEdits::objectGoesBackToItsIndexOrTheEnd()
{
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(int, removedMeanwhile);
    QFETCH(QList<int>, afterUndo);
    QFETCH(QList<int>, afterRedo);

    TTarget t;
    for (int i = 0; i < count; ++i)
        t.Model.AddShape(stRectangle, i, 0, 10, 10, clRed, 3);
    // Remembered before the undo so that the test can tell the very same object from a copy. It is
    // null where the index names no shape, and then the edit must hold nothing either.
    const TDrawShape *object = index >= 0 && index < count ? t.Model.Shapes[index] : nullptr;
    TObjectAdded<TDrawShape> added(index);

    added.Undo(t);
    for (int i = 0; i < removedMeanwhile; ++i)
        t.Model.Shapes.Delete(0);
    QCOMPARE(Lefts(t.Model.Shapes), afterUndo);
    QCOMPARE(added.Held(), object);
    // The shapes deleted directly from the list bypass the target, so at most the undo itself is
    // heard.
    QCOMPARE(t.Heard.size(), object ? 1 : 0);

    added.Redo(t);
    QCOMPARE(Lefts(t.Model.Shapes), afterRedo);
    // The list owns the shape again, so the edit must have let go of it.
    QVERIFY(!added.Held());
    if (object)
        QVERIFY(t.Model.Shapes.IndexOf(object) >= 0);
    // Put back once: a second redo has nothing to insert.
    added.Redo(t);
    QCOMPARE(Lefts(t.Model.Shapes), afterRedo);
}

void TestEdits::clearOfNothingTakesNothing()
{
    TTarget t;
    t.Model.AddShape(stRectangle, 0, 0, 9, 9, clRed, 3);
    TStrokesAndTextsCleared cleared;
    // With neither strokes nor texts to take, the result is false and the shape stays where it is.
    QVERIFY(!cleared.TakeOut(t));
    QVERIFY(cleared.Lines().IsEmpty() && cleared.Texts().IsEmpty());
    QCOMPARE(t.Model.Shapes.Count(), 1);

    // Only a text is still something.
    t.Model.AddText(3, 3, QStringLiteral("c"), clRed, 20, QStringLiteral("f"));
    // The same edit object is used again after the call that took nothing.
    QVERIFY(cleared.TakeOut(t));
    QCOMPARE(cleared.Texts().Count(), 1);
    QVERIFY(t.Model.Texts.IsEmpty());
}

// Something that came into the lists after the clear keeps its place past the old ones.
void TestEdits::clearedObjectsGoBackBeforeLaterOnes()
{
    TTarget t;
    AddTwoOfEach(t.Model);
    // These pointers stay usable across the clear because the edit keeps the objects themselves,
    // and they let the checks below find each one by identity.
    const TDrawText *t0 = t.Model.Texts[0];
    const TDrawText *t1 = t.Model.Texts[1];
    TStrokesAndTextsCleared cleared;
    QVERIFY(cleared.TakeOut(t));
    const TDrawText *later = t.Model.AddText(3, 3, QStringLiteral("c"), clRed, 20, QStringLiteral("f"));
    cleared.Undo(t);
    QCOMPARE(t.Model.Texts.Count(), 3);
    QCOMPARE(t.Model.Texts.IndexOf(t0), 0);
    QCOMPARE(t.Model.Texts.IndexOf(t1), 1);
    // It was alone at index 0 after the clear and is pushed back by the two returning texts.
    QCOMPARE(t.Model.Texts.IndexOf(later), 2);
    QCOMPARE(t.Model.Lines.Count(), 2);
    QCOMPARE(t.Model.Shapes.Count(), 2);
}

QM_TEST_MAIN(TestEdits)
#include "tst_edits.moc"
