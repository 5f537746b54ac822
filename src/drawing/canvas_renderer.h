#pragma once

#include "model/annotation_lists.h"
#include "drawing/callout_painter.h"
#include "drawing/effects_cache.h"
#include "drawing/font_cache.h"
#include "drawing/stroke_layer.h"

#include <QImage>
#include <QPoint>
#include <QSize>

class QPainter;

// Everything the edit-mode canvas shows, read from the capture window's model and state.
struct TCanvasScene
{
    const QImage &Picture;
    TAnnotationLists Lists;
    bool BlurMode = false;
    const TBlurArea *CurrentBlur = nullptr;
    const TBlurArea *SelectedBlur = nullptr;
    const TMosaicArea *CurrentMosaic = nullptr;
    const TMosaicArea *SelectedMosaic = nullptr;
    const TDrawShape *SelectedShape = nullptr;
    const TDrawText *SelectedText = nullptr;
    const TRedaction *CurrentRedaction = nullptr;
    const TRedaction *SelectedRedaction = nullptr;
    const TStepMarker *SelectedStep = nullptr;
    const TCallout *SelectedCallout = nullptr;
    // The callout whose text is being typed in the inline box, which shows the text.
    const TCallout *TypedCallout = nullptr;
    bool EditingText = false;
    bool CropMode = false;
    bool Cropping = false;
    bool CropSelected = false;
    QPoint CropStart = {};
    QPoint CropEnd = {};
    bool EraserMode = false;
    bool EraserCursorVisible = false;
    QPoint EraserCursorPos = {};
    int EraserRadius = 0;
};

// What a canvas keeps from one repaint to the next. Each part checks the model itself, so
// no edit needs to announce itself.
struct TCanvasCaches
{
    TEffectsCache Effects;
    TStrokeLayer Strokes;
    TFontCache Fonts;
    TCalloutLineCache CalloutLines;
};

// Paints the scene onto a canvas of the given size: the picture fitted with its mosaic and
// blur areas applied, black margins, then strokes, shapes, texts, step markers, callouts,
// redactions over them all and the editing marks, clipped to the picture. Caches change the cost, never the pixels.
void RenderCanvas(QPainter &painter, QSize canvas, const TCanvasScene &scene, TCanvasCaches *caches = nullptr);
