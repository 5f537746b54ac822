#include "files/edit_record_writer.h"
#include "support/capture_editor.h"
#include "support/model_snapshot.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QRandomGenerator>

// Random edits, texts typed through the box, crops, undo, redo, Delete, clear all and
// erasures on the real window. After every step every selection is none or in its list and
// no error was reported; at checkpoints, undoing everything gives the empty, uncropped
// picture and redoing everything gives back the same edit record.
class TestCaptureUndoRandom : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void randomSequence();

private:
    void Step();
    QSize PictureSize() const { return E->P().Picture().size(); }
    QPoint AnyPoint()
    {
        return QPoint(FRng.bounded(-5, PictureSize().width() + 6), FRng.bounded(-5, PictureSize().height() + 6));
    }
    QPoint Inside() { return QPoint(FRng.bounded(PictureSize().width()), FRng.bounded(PictureSize().height())); }
    // A point on an existing object, so that presses select, move and resize.
    QPoint OnSomething();
    void RandomDrag();
    void SelectAndResize();
    QPushButton *AnyTool();
    // A text placed with the text tool or opened by a double click; what is typed is then
    // committed, cancelled, or left in the box for the next step to meet.
    void TypeText();
    void Crop();
    QString Where() const { return QStringLiteral("seed %1, step %2").arg(FSeed).arg(FStep); }
    QByteArray Record() const { return FormatEditRecord(E->W().Annotations(), E->P().Picture().size()); }

    std::unique_ptr<TCaptureEditor> E;
    quint32 FSeed = 0;
    int FStep = 0;
    QRandomGenerator FRng;
};

QPoint TestCaptureUndoRandom::OnSomething()
{
    const TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    const auto corner = [&](const auto &list, bool far) {
        const auto &o = *list[FRng.bounded(list.Count())];
        return far ? QPoint(std::max(o.Left, o.Right), std::max(o.Top, o.Bottom))
                   : QPoint((o.Left + o.Right) / 2, (o.Top + o.Bottom) / 2);
    };
    const bool far = FRng.bounded(3) == 0;
    switch (FRng.bounded(5)) {
    case 0:
        if (!probe.Shapes().IsEmpty())
            return corner(probe.Shapes(), far);
        break;
    case 1:
        if (!probe.Mosaics().IsEmpty())
            return corner(probe.Mosaics(), far);
        break;
    case 2:
        if (!probe.BlurAreas().IsEmpty())
            return corner(probe.BlurAreas(), far);
        break;
    case 3:
        if (!probe.Texts().IsEmpty()) {
            const TDrawText &t = *probe.Texts()[FRng.bounded(probe.Texts().Count())];
            return QPoint(t.X + 1, t.Y + 1);
        }
        break;
    default:
        if (!probe.Lines().IsEmpty()) {
            const auto &points = probe.Lines()[FRng.bounded(probe.Lines().Count())]->Points;
            if (!points.empty())
                return points[FRng.bounded(int(points.size()))];
        }
    }
    return Inside();
}

void TestCaptureUndoRandom::RandomDrag()
{
    const QPoint from = FRng.bounded(2) ? OnSomething() : AnyPoint();
    const QPoint to = from + QPoint(FRng.bounded(-40, 41), FRng.bounded(-40, 41));
    E->Drag(from, to, 1 + FRng.bounded(5));
}

// With the pen tool, a click in the middle selects; a drag from the corner resizes.
void TestCaptureUndoRandom::SelectAndResize()
{
    const TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    E->Tool(E->P().Button("btnPen"));
    const auto resize = [&](const auto &list) {
        if (list.IsEmpty())
            return;
        const auto &o = *list[FRng.bounded(list.Count())];
        E->Click(QPoint((o.Left + o.Right) / 2, (o.Top + o.Bottom) / 2));
        const QPoint handle = FRng.bounded(2) ? QPoint(o.Right, o.Bottom)
                                              : QPoint(std::max(o.Left, o.Right), std::max(o.Top, o.Bottom));
        E->Drag(handle, handle + QPoint(FRng.bounded(-30, 31), FRng.bounded(-30, 31)), 1 + FRng.bounded(3));
    };
    switch (FRng.bounded(3)) {
    case 0:
        resize(probe.Shapes());
        break;
    case 1:
        resize(probe.Mosaics());
        break;
    default:
        resize(probe.BlurAreas());
    }
}

QPushButton *TestCaptureUndoRandom::AnyTool()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    QPushButton *const tools[]
        = { probe.Button("btnPen"), probe.Button("btnRectangle"), probe.Button("btnEllipse"), probe.Button("btnArrow"),
              probe.Button("btnLine"), probe.Button("btnMosaic"), probe.Button("btnBlur"), probe.Button("btnEraser"),
              probe.Button("btnHighlighter"), probe.Button("btnPenThin"), probe.Button("btnPenExtraThick") };
    return tools[FRng.bounded(int(std::size(tools)))];
}

void TestCaptureUndoRandom::TypeText()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    if (FRng.bounded(3) == 0 && !probe.Texts().IsEmpty()) {
        const TDrawText &t = *probe.Texts()[FRng.bounded(probe.Texts().Count())];
        QTest::mouseDClick(probe.Canvas(), Qt::LeftButton, {}, E->Canvas(QPoint(t.X + 1, t.Y + 1)));
    } else {
        E->Key(Qt::Key_T);
        E->Click(Inside());
    }
    if (!probe.TextEdit())
        return;
    const QString letters = QStringLiteral("ab 字");
    for (int i = FRng.bounded(5); i > 0; --i)
        QTest::sendKeyEvent(QTest::Click, probe.TextEdit(), Qt::Key_unknown,
            QString(letters[FRng.bounded(letters.size())]), Qt::NoModifier);
    switch (FRng.bounded(3)) {
    case 0:
        QTest::keyClick(probe.TextEdit(), Qt::Key_Return);
        break;
    case 1:
        QTest::keyClick(probe.TextEdit(), Qt::Key_Escape);
        break;
    default:
        break;
    }
}

void TestCaptureUndoRandom::Crop()
{
    // Never below a quarter of the picture each way, so that later steps still find it.
    const QSize size = PictureSize();
    if (size.width() < 40 || size.height() < 40)
        return;
    const QPoint from(FRng.bounded(size.width() / 4), FRng.bounded(size.height() / 4));
    const QPoint to(FRng.bounded(size.width() / 2, size.width()), FRng.bounded(size.height() / 2, size.height()));
    E->Key(Qt::Key_C);
    E->Drag(from, to, 2);
    E->Key(Qt::Key_Return);
}

void TestCaptureUndoRandom::Step()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    const int action = FRng.bounded(100);
    if (action < 30) {
        // Whatever the current tool makes of a drag: a stroke, a shape, an area, an
        // erasure, or a move or resize of the object pressed on.
        if (FRng.bounded(3) == 0)
            E->Tool(AnyTool());
        RandomDrag();
    } else if (action < 36) {
        E->Click(OnSomething());
    } else if (action < 42) {
        SelectAndResize();
    } else if (action < 60) {
        E->Undo();
    } else if (action < 74) {
        E->Redo();
    } else if (action < 80) {
        E->Key(Qt::Key_Delete);
    } else if (action < 83) {
        E->Tool(probe.Button("btnClearAll"));
    } else if (action < 85) {
        Crop();
    } else if (action < 88) {
        QComboBox *box = FRng.bounded(2) ? probe.Combo("cmbMosaicSize") : probe.Combo("cmbBlurStrength");
        QTest::keyClick(box, FRng.bounded(2) ? Qt::Key_Down : Qt::Key_Up);
    } else if (action < 93) {
        TypeText();
    } else {
        // Something else happens in the middle of a drag.
        const QPoint from = FRng.bounded(2) ? OnSomething() : Inside();
        E->Press(from);
        E->Move(from + QPoint(FRng.bounded(-20, 21), FRng.bounded(-20, 21)));
        switch (FRng.bounded(5)) {
        case 0:
            E->Undo();
            break;
        case 1:
            E->Redo();
            break;
        case 2:
            E->Key(Qt::Key_Delete);
            break;
        case 3:
            E->Tool(probe.Button("btnClearAll"));
            break;
        default:
            E->Tool(AnyTool());
        }
        const QPoint to = from + QPoint(FRng.bounded(-30, 31), FRng.bounded(-30, 31));
        E->Move(to);
        E->Release(to);
    }
}

void TestCaptureUndoRandom::randomSequence()
{
    bool given = false;
    FSeed = quint32(qEnvironmentVariableIntValue("QM_UNDO_SEED", &given));
    if (!given)
        FSeed = QRandomGenerator::global()->generate();
    // Printed before anything runs: a sanitizer's abort ends the run without a message.
    qInfo("seed %u (QM_UNDO_SEED=%u repeats this run)", FSeed, FSeed);
    FRng.seed(FSeed);
    E = std::make_unique<TCaptureEditor>();
    QVERIFY(E->Open());
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    const TModelSnapshot empty = Snapshot(w.Annotations());
    const QImage picture = probe.Picture();

    // A long run, under the sanitizers, takes its length from QM_UNDO_STEPS.
    const int Steps = qEnvironmentVariableIsSet("QM_UNDO_STEPS") ? qEnvironmentVariableIntValue("QM_UNDO_STEPS") : 2000;
    const int Checkpoint = qEnvironmentVariableIsSet("CP") ? qEnvironmentVariableIntValue("CP") : 500;
    for (FStep = 1; FStep <= Steps; ++FStep) {
        Step();
        QVERIFY2(E->P().ReferencesValid(), qPrintable(Where()));
        QVERIFY2(
            E->Dialogs.Messages.isEmpty(), qPrintable(Where() + QStringLiteral(": ") + E->Dialogs.Messages.join(' ')));
        probe.Canvas()->repaint();
        if (FStep % Checkpoint)
            continue;
        // A text left in its box is committed first, so that the record holds it.
        if (probe.TextEdit())
            QTest::keyClick(probe.TextEdit(), Qt::Key_Return);
        const QByteArray record = Record();
        // What was undone before the checkpoint stays undone.
        const int undone = probe.RedoList().Count();
        while (!probe.UndoList().IsEmpty())
            E->Undo();
        QVERIFY2(Snapshot(w.Annotations()) == empty, qPrintable(Where()));
        QVERIFY2(probe.Picture() == picture, qPrintable(Where()));
        while (probe.RedoList().Count() > undone) {
            E->Redo();
            QVERIFY2(E->P().ReferencesValid(), qPrintable(Where()));
        }
        QVERIFY2(Record() == record, qPrintable(Where()));
    }
    E.reset();
}

QM_TEST_MAIN(TestCaptureUndoRandom)
#include "tst_capture_undo_random.moc"
