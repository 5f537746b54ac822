#pragma once

// The capture window in edit mode on the busy 4K picture, for the benchmarks of its own
// handlers; its canvas is 1920 x 1080 logical pixels, in device pixels at the scale Qt is
// given. Unless shown, the window is painted with render(), which runs the same paint
// handlers that a repaint runs.
#include "bench_window.h"
#include "heavy_model.h"

inline const QSize CanvasSize(1920, 1080);

template <class T> void MoveAll(TOwningList<T> &from, TOwningList<T> &to)
{
    while (!from.IsEmpty())
        to.Add(from.Extract(from[0]));
}

class TEditor : public TBenchWindow
{
public:
    TEditor()
        : TBenchWindow(Picture(), CanvasSize)
    {
    }

    void AddHeavyModel()
    {
        THeavyModel model;
        MoveAll(model.Lines, Doc(W).Annotations.Lines);
        MoveAll(model.Texts, Doc(W).Annotations.Texts);
        MoveAll(model.Shapes, Doc(W).Annotations.Shapes);
        MoveAll(model.Mosaics, Doc(W).Annotations.Mosaics);
        MoveAll(model.BlurAreas, Doc(W).Annotations.BlurAreas);
    }
    // The same with the marks of a manual over it.
    void AddHeavyManualModel()
    {
        THeavyManualModel model;
        Doc(W).Annotations = std::move(static_cast<TAnnotations &>(model));
    }
};
