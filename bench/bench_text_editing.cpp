// Typing into the inline text box on a 4K capture with the heavy model (its 50 texts among
// it): one key press in the box, then one repaint of the window, canvas and box.
#include "benchmark_main.h"
#include "editor/inline_text_box.h"
#include "window_editor.h"

#include <QApplication>
#include <QKeyEvent>


namespace {

void Configure(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);
}

void Key(QWidget *box, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
}

// Keys in turn: a character typed, then taken back, so the content keeps its length.
void TypeAndRepaint(benchmark::State &state, TEditor &e)
{
    TInlineTextBox *box = TBenchWindow::TextBox(e.W).Edit;
    for (const QChar c : QStringLiteral("注釈テキスト annotation"))
        Key(box, Qt::Key_unknown, QString(c));
    e.RepaintWindow();
    const QString before = box->text();
    int i = 0;
    for (auto _ : state) {
        if (i++ % 2 == 0)
            Key(box, Qt::Key_unknown, QStringLiteral("字"));
        else
            Key(box, Qt::Key_Backspace);
        e.RepaintWindow();
    }
    if (box->text().size() < before.size())
        state.SkipWithError("the box did not take the keys");
}

// A new text's box, opened by a press of the text tool where nothing else would take it.
void BM_NewTextKeystroke(benchmark::State &state)
{
    TEditor e;
    e.AddHeavyModel();
    e.Repaint();
    if (!e.Ready()) {
        state.SkipWithError("the canvas has another size");
        return;
    }
    TfrmCapture &w = e.W;
    w.btnTextClick();
    QPoint at(300, 300), I;
    while (w.PaintBoxToImage(at.x(), at.y(), I)
        && (w.TextAt(at.x(), at.y()) || w.MosaicAreaAt(I) || w.BlurAreaAt(I) || w.ShapeAt(I)))
        at += QPoint(7, 3);
    w.CanvasMouseDown(Qt::LeftButton, {}, at.x(), at.y());
    w.CanvasMouseUp(Qt::LeftButton, {}, at.x(), at.y());
    if (!TBenchWindow::TextBox(w).Edit) {
        state.SkipWithError("no box opened");
        return;
    }
    TypeAndRepaint(state, e);
}
BENCHMARK(BM_NewTextKeystroke)->Apply(Configure);

// A text opened in place by a double click: the box widens with its content at every key.
void BM_EditedTextKeystroke(benchmark::State &state)
{
    TEditor e;
    e.AddHeavyModel();
    e.Repaint();
    if (!e.Ready()) {
        state.SkipWithError("the canvas has another size");
        return;
    }
    TfrmCapture &w = e.W;
    TBenchWindow::Picked(w).Text = TBenchWindow::Doc(w).Annotations.Texts[0];
    w.CanvasDblClick();
    if (!TBenchWindow::TextBox(w).Edit) {
        state.SkipWithError("no box opened");
        return;
    }
    TypeAndRepaint(state, e);
}
BENCHMARK(BM_EditedTextKeystroke)->Apply(Configure);

} // namespace

QM_BENCHMARK_MAIN()
