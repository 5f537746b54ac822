/*
 * Drives the capture window with simulated mouse input and checks what a left press starts, what a
 * drag leaves behind and what is recorded for undo. A test opens a picture in a fresh
 * TCaptureEditor, places objects in the window's lists or draws them, sends presses, moves and
 * releases, and reads the result through TCaptureProbe. Positions are mostly picture coordinates
 * that the editor helper maps to the canvas; raw canvas positions serve for points outside the
 * picture. Helpers turn state, corners and undo edits into short strings, so one comparison covers
 * several values and a failure shows them together. What a press started has to be read before the
 * release, which ends it.
 */
#include "model/rect.h"
#include "support/capture_editor.h"
#include "support/test_main.h"

#include <QPushButton>
#include <limits>

namespace {

// Nothing lies further left in 32 bits, so moving a corner from here by even -1 would overflow.
constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();

// What the press started, and what is selected afterwards.
QString Outcome(const TfrmCapture &w)
{
    const TCaptureProbe probe(w);
    // Gives an object's place in its list as text, so the first mosaic reads "0" and becomes "m0"
    // in the selection part.
    const auto at = [](const auto &list, const auto *o) { return QString::number(list.IndexOf(o)); };
    QString s;
    // The first state that holds names the outcome. Creation is tested before resizing and moving,
    // so a new object drawn while an old one stays selected reads as "new ...".
    if (probe.CurrentMosaic())
        s = QStringLiteral("new mosaic");
    else if (probe.CurrentBlur())
        s = QStringLiteral("new blur");
    else if (probe.CurrentShape())
        s = QStringLiteral("new shape");
    else if (probe.ResizingMosaic())
        s = QStringLiteral("resize mosaic ") + at(probe.Mosaics(), probe.SelectedMosaic());
    else if (probe.MovingMosaic())
        s = QStringLiteral("move mosaic ") + at(probe.Mosaics(), probe.SelectedMosaic());
    else if (probe.ResizingBlur())
        s = QStringLiteral("resize blur ") + at(probe.BlurAreas(), probe.SelectedBlur());
    else if (probe.MovingBlur())
        s = QStringLiteral("move blur ") + at(probe.BlurAreas(), probe.SelectedBlur());
    else if (probe.ResizingShape())
        s = QStringLiteral("resize shape ") + at(probe.Shapes(), probe.SelectedShape());
    else if (probe.MovingShape())
        s = QStringLiteral("move shape ") + at(probe.Shapes(), probe.SelectedShape());
    else if (probe.Drawing())
        s = QStringLiteral("stroke");
    else
        s = QStringLiteral("nothing");
    // The selection is added whatever was started: a new mosaic begun while mosaic 0 is still
    // selected gives "new mosaic / m0". With nothing selected the slash is left out too.
    QStringList selected;
    if (probe.SelectedMosaic())
        selected << QStringLiteral("m") + at(probe.Mosaics(), probe.SelectedMosaic());
    if (probe.SelectedBlur())
        selected << QStringLiteral("b") + at(probe.BlurAreas(), probe.SelectedBlur());
    if (probe.SelectedShape())
        selected << QStringLiteral("s") + at(probe.Shapes(), probe.SelectedShape());
    return selected.isEmpty() ? s : s + QStringLiteral(" / ") + selected.join(QLatin1Char(' '));
}

// No creation, move, resize or stroke is left going, and no reference outlives its object.
bool Settled(const TfrmCapture &w)
{
    const TCaptureProbe probe(w);
    // Every kind of drag has its own state in the window, so a new kind needs a term here as well
    // as a branch in Outcome.
    const bool idle = !probe.CurrentShape() && !probe.CurrentMosaic() && !probe.CurrentBlur() && !probe.Drawing()
        && !probe.MovingShape() && !probe.ResizingShape() && !probe.MovingMosaic() && !probe.ResizingMosaic()
        && !probe.MovingBlur() && !probe.ResizingBlur();
    // A null selection passes. Any other must still be found in the list of its kind, which
    // catches a pointer left behind after its object was dropped.
    const bool alive = (!probe.SelectedShape() || probe.Shapes().IndexOf(probe.SelectedShape()) >= 0)
        && (!probe.SelectedMosaic() || probe.Mosaics().IndexOf(probe.SelectedMosaic()) >= 0)
        && (!probe.SelectedBlur() || probe.BlurAreas().IndexOf(probe.SelectedBlur()) >= 0);
    return idle && alive;
}

// The corners are copied in stored order and not sorted, so an object dragged up and left keeps
// Left greater than Right, as several tests expect.
template <class T> TRect Corners(const T &o)
{
    return TRect { o.Left, o.Top, o.Right, o.Bottom };
}

QString Text(const TRect &r)
{
    // A rectangle becomes text such as "60,50 20,10", the form in which the expected values are
    // written.
    return QStringLiteral("%1,%2 %3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

// A move or resize edit of any of the three kinds, handed to f.
template <class F> auto OnCorners(const TEdit &u, F f)
{
    // The cast yields null for another kind, so the kinds are tried in turn and shape is what
    // remains. The return type is deduced once for all branches, so f must return the same type
    // for each kind.
    if (const auto *m = dynamic_cast<const TCornersChanged<TMosaicArea> *>(&u))
        return f(*m);
    if (const auto *b = dynamic_cast<const TCornersChanged<TBlurArea> *>(&u))
        return f(*b);
    return f(As<TCornersChanged<TDrawShape>>(&u));
}

// The corners of a move or resize edit, before and after.
QString ItemCorners(const TEdit &u)
{
    // A move by 100,-10 reads "60,50 20,10 -> 160,40 120,0", which checks both ends of the edit in
    // one comparison.
    return OnCorners(u, [](const auto &c) { return Text(c.Before()) + QStringLiteral(" -> ") + Text(c.After()); });
}

// One object of a kind ("mosaic", "blur", "shape") added to the window's list.
void AddObject(TCaptureEditor &e, const QString &kind, const TRect &r)
{
    // Any string other than "mosaic" and "blur" makes a rectangle. Objects added this way leave
    // the undo list empty, which the tests rely on when they count edits afterwards.
    if (kind == QStringLiteral("mosaic"))
        e.Add(std::make_unique<TMosaicArea>(TMosaicArea { r.Left, r.Top, r.Right, r.Bottom, 10 }));
    else if (kind == QStringLiteral("blur"))
        e.Add(std::make_unique<TBlurArea>(TBlurArea { r.Left, r.Top, r.Right, r.Bottom, 8 }));
    else
        e.Add(std::make_unique<TDrawShape>(
            TDrawShape { stRectangle, r.Left, r.Top, r.Right, r.Bottom, clBlue, 3, false, clWhite, 255 }));
}

TRect CornersOfFirst(const TfrmCapture &w, const QString &kind)
{
    // The list of that kind must hold at least one object, since its first entry is read without a
    // check.
    const TCaptureProbe probe(w);
    if (kind == QStringLiteral("mosaic"))
        return Corners(*probe.Mosaics()[0]);
    if (kind == QStringLiteral("blur"))
        return Corners(*probe.BlurAreas()[0]);
    return Corners(*probe.Shapes()[0]);
}

} // namespace

Q_DECLARE_METATYPE(TRect)

class TestCapturePointer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs each private slot as a test and takes the rows for X from the slot named
    // X_data, so the two names must change together.
    void pressDispatch_data();
    void pressDispatch();
    void keepOrDrop_data();
    void keepOrDrop();
    void handleAtScales_data();
    void handleAtScales();
    void moveRecordsOnlyAChange_data();
    void moveRecordsOnlyAChange();
    void reversedRectanglesResizeAtTheirDrawnHandle_data();
    void reversedRectanglesResizeAtTheirDrawnHandle();
    void farCoordinatesMoveWithoutWrapping_data();
    void farCoordinatesMoveWithoutWrapping();
    void toolChangeFinishesTheDrag_data();
    void toolChangeFinishesTheDrag();
    void closingFinishesTheDrag();
    void otherButtonsAndPointsOutsideAreIgnored();
};

void TestCapturePointer::pressDispatch_data()
{
    QTest::addColumn<QString>("tool"); // button clicked first, empty for the pen
    QTest::addColumn<QString>("selected"); // selected before the press: mosaic, blur, shape or none
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QString>("outcome");

    // Mosaic 0 (20,20)-(120,100); mosaic 1 (110,90)-(160,140) lies over mosaic 0's handle;
    // blur 0 (200,20)-(300,100); rectangle 0 (20,200)-(120,280).
    const QPoint nothing(400, 250), mosaic(50, 50), overlap(115, 95), blur(250, 50), shape(50, 250);
    // Each point is at most 6 pixels per axis from the lower right corner. The mosaic one is 4
    // right of and 3 above (120,100), which also puts it inside mosaic 1; the other two lie below
    // their own objects, so only the handle can catch them.
    const QPoint mosaicHandle(124, 97), blurHandle(295, 105), shapeHandle(126, 286);
    // The outcome has to be spelled exactly as Outcome builds it, with the selection after the
    // slash.
    const auto row = [](const char *name, const char *tool, const char *selected, QPoint press, const char *outcome) {
        QTest::newRow(name) << QString::fromLatin1(tool) << QString::fromLatin1(selected) << press
                            << QString::fromLatin1(outcome);
    };
    // With the pen, a press on any object moves and selects it, and a press on empty picture
    // starts a stroke.
    row("pen: nothing", "", "none", nothing, "stroke");
    row("pen: mosaic", "", "none", mosaic, "move mosaic 0 / m0");
    row("pen: the later of two mosaics", "", "none", overlap, "move mosaic 1 / m1");
    row("pen: blur", "", "none", blur, "move blur 0 / b0");
    row("pen: shape", "", "none", shape, "move shape 0 / s0");
    // Mosaic 1 was added later and covers this point, yet the handle of the selected mosaic 0 is
    // tried first.
    row("pen: a selected mosaic's handle beats the mosaic on top", "", "mosaic", mosaicHandle, "resize mosaic 0 / m0");
    row("pen: selected blur's handle", "", "blur", blurHandle, "resize blur 0 / b0");
    row("pen: selected shape's handle", "", "shape", shapeHandle, "resize shape 0 / s0");
    // The expected text has no "/ s0", so the press must have dropped the selection.
    row("pen: nothing clears the shape selection", "", "shape", nothing, "stroke");
    row("highlighter: shape", "btnHighlighter", "none", shape, "move shape 0 / s0");
    row("rectangle: nothing", "btnRectangle", "none", nothing, "new shape");
    // With the rectangle tool a mosaic is still moved, while a press on a blur or a shape draws a
    // new shape over it.
    row("rectangle: mosaic", "btnRectangle", "none", mosaic, "move mosaic 0 / m0");
    row("rectangle: blur", "btnRectangle", "none", blur, "new shape");
    row("rectangle: shape", "btnRectangle", "none", shape, "new shape");
    // A shape tool ignores the handle of a selected shape but leaves that shape selected, whereas
    // the next row shows that a blur's handle still works.
    row("arrow: selected shape's handle", "btnArrow", "shape", shapeHandle, "new shape / s0");
    row("rectangle: selected blur's handle", "btnRectangle", "blur", blurHandle, "resize blur 0 / b0");
    row("mosaic: nothing", "btnMosaic", "none", nothing, "new mosaic");
    // The mosaic tool starts a new mosaic at each point tried here, handles included.
    row("mosaic: mosaic", "btnMosaic", "none", mosaic, "new mosaic");
    row("mosaic: blur", "btnMosaic", "none", blur, "new mosaic");
    row("mosaic: selected mosaic's handle", "btnMosaic", "mosaic", mosaicHandle, "new mosaic / m0");
    row("mosaic: selected blur's handle", "btnMosaic", "blur", blurHandle, "new mosaic / b0");
    row("blur: nothing", "btnBlur", "none", nothing, "new blur");
    // The blur tool moves a mosaic under the pointer and resizes a selected blur, but draws a new
    // blur over an unselected blur or a shape.
    row("blur: mosaic", "btnBlur", "none", mosaic, "move mosaic 0 / m0");
    row("blur: blur", "btnBlur", "none", blur, "new blur");
    row("blur: shape", "btnBlur", "none", shape, "new blur");
    row("blur: selected blur's handle", "btnBlur", "blur", blurHandle, "resize blur 0 / b0");
}

void TestCapturePointer::pressDispatch()
{
    QFETCH(QString, tool);
    QFETCH(QString, selected);
    QFETCH(QPoint, press);
    TCaptureEditor e;
    // A picture of the canvas's own size is shown at scale 1, so the few pixels between handle and
    // press mean the same in both coordinate systems.
    QVERIFY(e.Open(e.CanvasSize()));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    QCOMPARE(e.Fit().Scale, 1.0);
    AddObject(e, QStringLiteral("mosaic"), { 20, 20, 120, 100 });
    AddObject(e, QStringLiteral("mosaic"), { 110, 90, 160, 140 });
    AddObject(e, QStringLiteral("blur"), { 200, 20, 300, 100 });
    AddObject(e, QStringLiteral("shape"), { 20, 200, 120, 280 });
    // The tool comes first and the selection second, so the press meets the selection the row
    // names, whatever the click did to an earlier one.
    if (!tool.isEmpty())
        e.Click(qPrintable(tool));
    if (selected == QStringLiteral("mosaic"))
        e.PickMosaic(probe.Mosaics()[0]);
    else if (selected == QStringLiteral("blur"))
        e.PickBlur(probe.BlurAreas()[0]);
    else if (selected == QStringLiteral("shape"))
        e.PickShape(probe.Shapes()[0]);

    e.Press(press);
    // Compared while the button is still down, because Settled requires these states to be gone
    // after the release.
    QTEST(Outcome(w), "outcome");
    e.Release(press);
    QVERIFY(Settled(w));
}

void TestCapturePointer::keepOrDrop_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("kept");
    // The same flat drag is run with three tools: an arrow is kept without any height, a line or
    // rectangle is not.
    QTest::newRow("arrow 40 x 0") << "btnArrow" << QPoint(50, 50) << QPoint(90, 50) << 4 << true;
    QTest::newRow("line 40 x 0") << "btnLine" << QPoint(50, 50) << QPoint(90, 50) << 4 << false;
    QTest::newRow("rectangle 40 x 0") << "btnRectangle" << QPoint(50, 50) << QPoint(90, 50) << 4 << false;
    // The drag runs from (90,90) to (50,60), so the expected corners are "90,90 50,60", unsorted.
    QTest::newRow("ellipse dragged up left") << "btnEllipse" << QPoint(90, 90) << QPoint(50, 60) << 4 << true;
    // Both sides count: a width of 2 drops the area although it is 40 high, and 3 x 3 is kept.
    QTest::newRow("mosaic 2 x 40") << "btnMosaic" << QPoint(50, 50) << QPoint(52, 90) << 4 << false;
    QTest::newRow("mosaic 3 x 3") << "btnMosaic" << QPoint(50, 50) << QPoint(53, 53) << 3 << true;
    QTest::newRow("blur 2 x 40") << "btnBlur" << QPoint(50, 50) << QPoint(52, 90) << 4 << false;
    QTest::newRow("blur 3 x 3") << "btnBlur" << QPoint(50, 50) << QPoint(53, 53) << 3 << true;
    // Zero steps means press and release with no move between, which must leave neither a line nor
    // an undo entry.
    QTest::newRow("pen click") << "btnPen" << QPoint(50, 50) << QPoint(50, 50) << 0 << false;
    QTest::newRow("pen stroke") << "btnPen" << QPoint(50, 50) << QPoint(90, 60) << 4 << true;
}

void TestCapturePointer::keepOrDrop()
{
    QFETCH(QString, tool);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, steps);
    QFETCH(bool, kept);
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(200, 150)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    e.Click(qPrintable(tool));
    e.Drag(from, to, steps);

    QVERIFY(Settled(w));
    // The four lists are summed so that an object of the wrong kind, or a second one, is noticed
    // as well.
    const int objects
        = probe.Shapes().Count() + probe.Mosaics().Count() + probe.BlurAreas().Count() + probe.Lines().Count();
    QCOMPARE(objects, kept ? 1 : 0);
    QCOMPARE(probe.UndoList().Count(), kept ? 1 : 0);
    // A dropped object must not mark the picture as changed either.
    QCOMPARE(probe.Modified(), kept);
    if (!kept)
        return;
    const TEdit &u = *probe.UndoList()[0];
    // Start point first and end point second, without sorting, as the object itself keeps them.
    const TRect dragged { from.x(), from.y(), to.x(), to.y() };
    // A new object is recorded by its index; the list, not the edit, holds it.
    if (!probe.Shapes().IsEmpty()) {
        QCOMPARE(Text(Corners(*probe.Shapes()[0])), Text(dragged));
        QCOMPARE(KindOf(u), ekShape);
        QCOMPARE(As<TObjectAdded<TDrawShape>>(&u).Index(), 0);
        QVERIFY(!As<TObjectAdded<TDrawShape>>(&u).Held());
    } else if (!probe.Mosaics().IsEmpty()) {
        QCOMPARE(Text(Corners(*probe.Mosaics()[0])), Text(dragged));
        QCOMPARE(KindOf(u), ekMosaic);
        QCOMPARE(As<TObjectAdded<TMosaicArea>>(&u).Index(), 0);
        QVERIFY(!As<TObjectAdded<TMosaicArea>>(&u).Held());
    } else if (!probe.BlurAreas().IsEmpty()) {
        QCOMPARE(Text(Corners(*probe.BlurAreas()[0])), Text(dragged));
        QCOMPARE(KindOf(u), ekBlur);
        QCOMPARE(As<TObjectAdded<TBlurArea>>(&u).Index(), 0);
        QVERIFY(!As<TObjectAdded<TBlurArea>>(&u).Held());
    } else {
        QCOMPARE(KindOf(u), ekLine);
        QCOMPARE(As<TObjectAdded<TDrawLine>>(&u).Index(), 0);
        QVERIFY(!As<TObjectAdded<TDrawLine>>(&u).Held());
        // Every move adds its point, the press the first.
        QCOMPARE(int(probe.Lines()[0]->Points.size()), steps + 1);
        // With 4 steps there are 5 points, and the ends must be exactly the press and the last
        // move.
        QCOMPARE(probe.Lines()[0]->Points.front(), from);
        QCOMPARE(probe.Lines()[0]->Points.back(), to);
    }
}

void TestCapturePointer::handleAtScales_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("resizes");
    // At 0.5 a canvas pixel covers two picture pixels: 7 cannot be pressed, 8 can.
    QTest::newRow("0.5: 6 away") << 0.5 << 6 << true;
    QTest::newRow("0.5: 8 away") << 0.5 << 8 << false;
    // At scales 1 and 5 the reach is 6 picture pixels and 7 misses, so the reach does not shrink
    // or grow with the zoom.
    QTest::newRow("1: 6 away") << 1.0 << 6 << true;
    QTest::newRow("1: 7 away") << 1.0 << 7 << false;
    QTest::newRow("5: 6 away") << 5.0 << 6 << true;
    QTest::newRow("5: 7 away") << 5.0 << 7 << false;
}

void TestCapturePointer::handleAtScales()
{
    QFETCH(double, scale);
    QFETCH(int, distance);
    QFETCH(bool, resizes);
    TCaptureEditor e;
    // Full height at this scale, 50 canvas pixels of margin left and right.
    const QSize canvas = e.CanvasSize();
    // Dividing by the scale undoes the later scaling: at 0.5 the picture is twice as high as the
    // canvas and shown at exactly its height.
    QVERIFY(e.Open(QSize(int((canvas.width() - 100) / scale), int(canvas.height() / scale))));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    const TFitTransform fit = e.Fit();
    QCOMPARE(fit.Scale, scale);
    QCOMPARE(fit.OffsetX, 50);

    // The margin is outside the picture: neither the pen nor a shape tool starts there.
    QPoint I;
    // One pixel left of the picture is refused, and the first pixel inside maps to column 0, so
    // the edge is neither lost nor shifted.
    QVERIFY(!w.PaintBoxToImage(fit.OffsetX - 1, 10, I));
    QVERIFY(w.PaintBoxToImage(fit.OffsetX, 0, I));
    QCOMPARE(I, QPoint(0, 0));
    QTest::mousePress(probe.Canvas(), Qt::LeftButton, {}, QPoint(fit.OffsetX - 1, 10));
    QTest::mouseRelease(probe.Canvas(), Qt::LeftButton, {}, QPoint(fit.OffsetX - 1, 10));
    probe.Button("btnRectangle")->click();
    // Offset plus width is the first column right of the picture. The drag then enters the
    // picture, and still no shape may begin, because the press decides.
    QTest::mousePress(probe.Canvas(), Qt::LeftButton, {}, QPoint(fit.OffsetX + fit.DisplayWidth, 10));
    QTest::mouseMove(probe.Canvas(), QPoint(fit.OffsetX + fit.DisplayWidth - 40, 60));
    QTest::mouseRelease(probe.Canvas(), Qt::LeftButton, {}, QPoint(fit.OffsetX + fit.DisplayWidth - 40, 60));
    QVERIFY(probe.Lines().IsEmpty() && probe.Shapes().IsEmpty() && probe.UndoList().IsEmpty());
    // Back to the pen, which selects a mosaic when pressed on it and draws a stroke when the press
    // hits nothing.
    probe.Button("btnPen")->click();

    // A mosaic selected with a press on it; its handle at (40, 30).
    AddObject(e, QStringLiteral("mosaic"), { 10, 10, 40, 30 });
    e.Press(QPoint(20, 20));
    e.Release(QPoint(20, 20));
    QCOMPARE(probe.SelectedMosaic(), probe.Mosaics()[0]);

    // Up and to the right of the corner, for example (46,24) at distance 6. That is outside the
    // mosaic, so a press that misses the handle cannot move it instead.
    const QPoint at = QPoint(40, 30) + QPoint(distance, -distance);
    // The point has to survive the way to the canvas and back, or the press would test another
    // distance than the row states. At 0.5 an odd coordinate such as 47 would fall between two
    // canvas pixels.
    QVERIFY(w.PaintBoxToImage(e.Canvas(at).x(), e.Canvas(at).y(), I));
    QCOMPARE(I, at);
    e.Press(at);
    QCOMPARE(probe.ResizingMosaic(), resizes);
    e.Move(QPoint(50, 44));
    e.Release(QPoint(50, 44));
    if (resizes) {
        // The corner lands on the pointer itself. Had the offset of the press been kept, going
        // from (46,24) to (50,44) would have given 44,50.
        QCOMPARE(Text(Corners(*probe.Mosaics()[0])), QStringLiteral("10,10 50,44"));
        QCOMPARE(probe.UndoList().Count(), 1);
        QCOMPARE(KindOf(*probe.UndoList()[0]), ekResizeMosaic);
        QCOMPARE(ItemCorners(*probe.UndoList()[0]), QStringLiteral("10,10 40,30 -> 10,10 50,44"));
    } else {
        QCOMPARE(Text(Corners(*probe.Mosaics()[0])), QStringLiteral("10,10 40,30"));
        // Missing the handle leaves the mosaic as it was, and the pen draws a stroke.
        QCOMPARE(probe.Lines().Count(), 1);
    }
}

void TestCapturePointer::moveRecordsOnlyAChange_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("type");
    for (const auto &[kind, type] :
        { std::pair { "mosaic", ekMoveMosaic }, std::pair { "blur", ekMoveBlur }, std::pair { "shape", ekMoveShape } })
        QTest::newRow(kind) << QString::fromLatin1(kind) << int(type);
}

void TestCapturePointer::moveRecordsOnlyAChange()
{
    QFETCH(QString, kind);
    QFETCH(int, type);
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    // Stored from lower right to upper left, so the area covers 20 to 60 by 10 to 50 and the press
    // at (30,30) is inside it.
    AddObject(e, kind, { 60, 50, 20, 10 });

    // Away and back to exactly the old place.
    e.Press(QPoint(30, 30));
    e.Move(QPoint(70, 60));
    e.Move(QPoint(30, 30));
    e.Release(QPoint(30, 30));
    QCOMPARE(Text(CornersOfFirst(w, kind)), QStringLiteral("60,50 20,10"));
    // The move is judged by where it ends: the object was away in between, but equal corners
    // before and after leave no edit.
    QVERIFY(probe.UndoList().IsEmpty());
    QVERIFY(!probe.Modified());
    QVERIFY(Settled(w));

    // Moved: the corners keep their drag order.
    e.Drag(QPoint(30, 30), QPoint(130, 20));
    // The drag is 100 right and 10 up, added to both corners: 60,50 becomes 160,40 and 20,10
    // becomes 120,0.
    QCOMPARE(Text(CornersOfFirst(w, kind)), QStringLiteral("160,40 120,0"));
    QCOMPARE(probe.UndoList().Count(), 1);
    const TEdit &u = *probe.UndoList()[0];
    QCOMPARE(int(KindOf(u)), type);
    QCOMPARE(ItemCorners(u), QStringLiteral("60,50 20,10 -> 160,40 120,0"));
    QCOMPARE(OnCorners(u, [](const auto &c) { return c.Index(); }), 0);
    QVERIFY(probe.Modified());

    // Moved past the picture's edge: kept outside, not clipped.
    e.Drag(QPoint(130, 20), QPoint(0, 199));
    // 130 left and 179 down: 160,40 becomes 30,219 and 120,0 becomes -10,179, partly left of and
    // below the 300 x 200 picture.
    QCOMPARE(Text(CornersOfFirst(w, kind)), QStringLiteral("30,219 -10,179"));
}

void TestCapturePointer::reversedRectanglesResizeAtTheirDrawnHandle_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("type");
    QTest::newRow("mosaic") << "btnMosaic" << int(ekResizeMosaic);
    QTest::newRow("blur") << "btnBlur" << int(ekResizeBlur);
    QTest::newRow("rectangle") << "btnRectangle" << int(ekResizeShape);
}

void TestCapturePointer::reversedRectanglesResizeAtTheirDrawnHandle()
{
    QFETCH(QString, tool);
    QFETCH(int, type);
    TCaptureEditor e;
    const QRgb green = qRgb(0, 128, 0);
    // On plain green, the white handle and its black or grey outline cannot be mistaken for the
    // picture.
    QVERIFY(e.Open(QSize(300, 200), green));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    e.Click(qPrintable(tool));
    e.Drag(QPoint(150, 130), QPoint(60, 50));
    // With its own tool still active, a press on a mosaic or blur would start another one. The pen
    // selects what lies under it, here one pixel inside the upper left corner.
    e.Click("btnPen");
    e.Press(QPoint(61, 51));
    e.Release(QPoint(61, 51));
    QVERIFY(probe.SelectedMosaic() || probe.SelectedBlur() || probe.SelectedShape());
    // The drag that created the object is recorded too; dropping it lets the count below stand for
    // the resize alone.
    e.ForgetUndo();

    // The handle is drawn on the lower right corner, which the drag started from.
    const QImage shown = probe.Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The grabbed image is read at widget coordinates, which match its pixels at a device pixel
    // ratio of 1.
    const QPoint handle = e.Canvas(QPoint(150, 130));
    const QRgb outline = probe.SelectedShape() ? qRgb(128, 128, 128) : qRgb(0, 0, 0);
    // White at the centre and 3 pixels out, outline at 4: the handle is 9 pixels across, outline
    // included, and centred on the corner.
    QCOMPARE(shown.pixel(handle), qRgb(255, 255, 255));
    QCOMPARE(shown.pixel(handle + QPoint(3, -3)), qRgb(255, 255, 255));
    QCOMPARE(shown.pixel(handle + QPoint(4, 0)), outline);
    QCOMPARE(shown.pixel(handle + QPoint(-4, -4)), outline);

    // Pressed there, it resizes from there: no jump to the other corner.
    e.Press(QPoint(150, 130));
    // The drag began at (150,130), so that corner is stored first, and it is Left and Top that
    // follow the pointer to 160,135.
    e.Move(QPoint(160, 135));
    QCOMPARE(Text(probe.SelectedMosaic()    ? Corners(*probe.SelectedMosaic())
                     : probe.SelectedBlur() ? Corners(*probe.SelectedBlur())
                                            : Corners(*probe.SelectedShape())),
        QStringLiteral("160,135 60,50"));
    // Across the opposite corner the same coordinates follow the pointer.
    e.Move(QPoint(40, 30));
    e.Release(QPoint(40, 30));
    QCOMPARE(probe.UndoList().Count(), 1);
    QCOMPARE(int(KindOf(*probe.UndoList()[0])), type);
    // One edit spans the whole drag. The position 160,135 on the way does not appear, and the
    // fixed corner 60,50 stays second though it is now the lower right one.
    QCOMPARE(ItemCorners(*probe.UndoList()[0]), QStringLiteral("150,130 60,50 -> 40,30 60,50"));
}

void TestCapturePointer::farCoordinatesMoveWithoutWrapping_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("type");
    for (const auto &[kind, type] :
        { std::pair { "mosaic", ekMoveMosaic }, std::pair { "blur", ekMoveBlur }, std::pair { "shape", ekMoveShape } })
        QTest::newRow(kind) << QString::fromLatin1(kind) << int(type);
}

void TestCapturePointer::farCoordinatesMoveWithoutWrapping()
{
    QFETCH(QString, kind);
    QFETCH(int, type);
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    // As a record may hold it: from the far left of the 32-bit range into the picture.
    AddObject(e, kind, { Min32, 10, 100, 100 });
    e.Press(QPoint(50, 50));
    // Leftwards it cannot go; downwards it can.
    e.Move(QPoint(40, 60));
    e.Release(QPoint(40, 60));
    // The pointer goes 10 left and 10 down. Left cannot go lower, so Right stays at 100 as well
    // and the width is kept, while both vertical values grow by 10.
    QCOMPARE(Text(CornersOfFirst(w, kind)), Text({ Min32, 20, 100, 110 }));
    QCOMPARE(probe.UndoList().Count(), 1);
    QCOMPARE(int(KindOf(*probe.UndoList()[0])), type);
    QCOMPARE(ItemCorners(*probe.UndoList()[0]), Text({ Min32, 10, 100, 100 }) + " -> " + Text({ Min32, 20, 100, 110 }));
}

void TestCapturePointer::toolChangeFinishesTheDrag_data()
{
    QTest::addColumn<QString>("tool"); // the tool the drag is made with
    QTest::addColumn<QString>("preset"); // an object there before: none, mosaic, blur, shape
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("change"); // the tool chosen during the drag
    QTest::addColumn<int>("type"); // the one item recorded, -1 for none
    const auto row = [](const char *name, const char *tool, const char *preset, QPoint from, QPoint to,
                         const char *change, int type) {
        QTest::newRow(name) << QString::fromLatin1(tool) << QString::fromLatin1(preset) << from << to
                            << QString::fromLatin1(change) << type;
    };
    row("pen, then rectangle", "btnPen", "none", QPoint(150, 150), QPoint(200, 170), "btnRectangle", ekLine);
    row("rectangle, then pen", "btnRectangle", "none", QPoint(150, 150), QPoint(200, 170), "btnPen", ekShape);
    // Only 1 pixel wide, so finishing it through a tool change applies the same size rule as a
    // release and drops it.
    row("small rectangle, then pen", "btnRectangle", "none", QPoint(150, 150), QPoint(151, 170), "btnPen", -1);
    // Clicking the active tool again also ends the drag, and the mosaic drawn so far is kept.
    row("mosaic, then mosaic off", "btnMosaic", "none", QPoint(150, 150), QPoint(200, 170), "btnMosaic", ekMosaic);
    row("blur, then eraser", "btnBlur", "none", QPoint(150, 150), QPoint(200, 170), "btnEraser", ekBlur);
    row("moving a shape, then text", "btnPen", "shape", QPoint(30, 30), QPoint(80, 40), "btnText", ekMoveShape);
    row("moving a mosaic, then crop", "btnPen", "mosaic", QPoint(30, 30), QPoint(80, 40), "btnCrop", ekMoveMosaic);
    // The press is exactly on the lower right corner of the preset object, 10,10 60,50, so it
    // resizes where the other preset rows move.
    row("resizing a mosaic, then blur", "btnPen", "mosaic", QPoint(60, 50), QPoint(90, 70), "btnBlur", ekResizeMosaic);
    row("moving a blur, then highlighter", "btnPen", "blur", QPoint(30, 30), QPoint(80, 40), "btnHighlighter",
        ekMoveBlur);
}

void TestCapturePointer::toolChangeFinishesTheDrag()
{
    QFETCH(QString, tool);
    QFETCH(QString, preset);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, change);
    QFETCH(int, type);
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    if (preset != QStringLiteral("none")) {
        AddObject(e, preset, { 10, 10, 60, 50 });
        // Selected by a click first, so a press on its handle resizes it.
        e.Press(QPoint(20, 20));
        e.Release(QPoint(20, 20));
    }
    // The click on the pen must leave the selection made above in place, since the resize row
    // needs the handle it brings.
    e.Click(qPrintable(tool));
    e.Press(from);
    e.Move((from + to) / 2);
    e.Move(to);
    // As a toolbar click or a tool key does, while the button is still down.
    w.findChild<QPushButton *>(change)->click();

    // Checked before any release is sent, so the click on the tool must itself have ended the
    // drag.
    QVERIFY(Settled(w));
    QCOMPARE(probe.UndoList().Count(), type < 0 ? 0 : 1);
    if (type >= 0)
        QCOMPARE(int(KindOf(*probe.UndoList()[0])), type);
    const int objects
        = probe.Shapes().Count() + probe.Mosaics().Count() + probe.BlurAreas().Count() + probe.Lines().Count();
    // One object either way: the preset one, which is moved or resized but not copied, or the new
    // one. Only the small rectangle leaves none.
    QCOMPARE(objects, preset != QStringLiteral("none") || type >= 0 ? 1 : 0);
    // Taken after the tool change, so it holds the finished position that the later moves must not
    // alter. It stays empty when the row has no preset.
    const QString before = preset == QStringLiteral("none") ? QString() : Text(CornersOfFirst(w, preset));

    // Nothing more comes of the drag: moves on the way and the release change nothing.
    e.Move(to + QPoint(20, 20));
    e.Release(to + QPoint(20, 20));
    e.Move(to + QPoint(30, 10));
    QCOMPARE(probe.UndoList().Count(), type < 0 ? 0 : 1);
    QVERIFY(Settled(w));
    if (!before.isEmpty())
        QCOMPARE(Text(CornersOfFirst(w, preset)), before);
    // The stroke has to end at the last move before the tool change, not at the positions sent
    // after it.
    if (!probe.Lines().IsEmpty())
        QCOMPARE(probe.Lines()[0]->Points.back(), to);
}

void TestCapturePointer::closingFinishesTheDrag()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    e.Press(QPoint(10, 10));
    e.Move(QPoint(40, 30));
    // The finished stroke is a change, so the close asks about it first.
    e.SetModified(false);
    // Queued before the close, because the question is asked while close() runs.
    e.Dialogs.Answers.enqueue(TConfirmAnswer::No);
    w.close();
    // The whole list is compared, so a second question would fail the test as well.
    QCOMPARE(e.Dialogs.Questions, QStringList { QStringLiteral("変更内容を保存しますか？") });
    QVERIFY(!w.isVisible());
    QVERIFY(Settled(w));
    // Answering No does not undo the stroke: it was finished and recorded with its press and its
    // one move.
    QCOMPARE(probe.UndoList().Count(), 1);
    QCOMPARE(KindOf(*probe.UndoList()[0]), ekLine);
    QCOMPARE(int(probe.Lines()[0]->Points.size()), 2);
}

void TestCapturePointer::otherButtonsAndPointsOutsideAreIgnored()
{
    TCaptureEditor e;
    QVERIFY(e.Open(QSize(300, 200)));
    TfrmCapture &w = e.W();
    const TCaptureProbe probe(w);
    // The whole drag is made with the right button over empty picture, where the left one would
    // draw a stroke with the pen.
    QTest::mousePress(probe.Canvas(), Qt::RightButton, {}, e.Canvas(QPoint(10, 10)));
    QTest::mouseMove(probe.Canvas(), e.Canvas(QPoint(50, 50)));
    QTest::mouseRelease(probe.Canvas(), Qt::RightButton, {}, e.Canvas(QPoint(50, 50)));
    QVERIFY(probe.Lines().IsEmpty());

    // A stroke leaving the picture keeps only the points inside it and ends with the release.
    const TFitTransform fit = e.Fit();
    e.Press(QPoint(10, 10));
    e.Move(QPoint(20, 10));
    // Five canvas pixels beyond the right edge. This point is left out, and the next move inside
    // carries on the same stroke.
    QTest::mouseMove(probe.Canvas(), QPoint(fit.OffsetX + fit.DisplayWidth + 5, fit.OffsetY + 10));
    e.Move(QPoint(30, 10));
    // Released left of the picture: the stroke still ends and is recorded once, and the release
    // adds no point.
    QTest::mouseRelease(probe.Canvas(), Qt::LeftButton, {}, QPoint(fit.OffsetX - 5, fit.OffsetY + 10));
    QCOMPARE(probe.Lines().Count(), 1);
    QCOMPARE(probe.Lines()[0]->Points, (std::vector<QPoint> { QPoint(10, 10), QPoint(20, 10), QPoint(30, 10) }));
    QCOMPARE(probe.UndoList().Count(), 1);
}

// The test class has Q_OBJECT and is defined in a .cpp file, so its moc output must be included
// here or the program would not link.
QM_TEST_MAIN(TestCapturePointer)
#include "tst_capture_pointer.moc"
