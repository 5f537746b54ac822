/*
 * Paints a whole canvas frame from a scene, back to front: black background, fitted picture, area
 * marks, strokes, shapes, texts, steps, callouts, redactions, then the remaining selection marks,
 * the crop frame and the eraser cursor. One fit transform places them all on the canvas. The
 * caches are optional; without them the fitted picture, fonts and callout line breaks are worked
 * out afresh on each call.
 */
#include "drawing/canvas_renderer.h"

#include "drawing/annotation_painter.h"
#include "drawing/callout_painter.h"
#include "drawing/edit_marks.h"
#include "drawing/fit_transform.h"
#include "drawing/step_painter.h"
#include "model/step_numbering.h"

#include <QPainter>

namespace {

// Leaves the painter as it was found, also when an exception passes.
class TPainterState
{
public:
    explicit TPainterState(QPainter &painter)
        : FPainter(painter)
    {
        FPainter.save();
    }
    ~TPainterState() { FPainter.restore(); }
    // A copy would call restore a second time for a single save.
    TPainterState(const TPainterState &) = delete;
    TPainterState &operator=(const TPainterState &) = delete;

private:
    QPainter &FPainter;
};

void DrawAreaMarks(QPainter &painter, const TFitTransform &fit, const TCanvasScene &scene)
{
    if (scene.BlurMode && scene.CurrentBlur)
        DrawAreaMark(painter, fit, *scene.CurrentBlur, false);
    if (scene.SelectedBlur)
        DrawAreaMark(painter, fit, *scene.SelectedBlur, true);
    // A mosaic that is both current and selected gets one mark, drawn as selected.
    for (const auto &m : scene.Lists.Mosaics)
        if (m.get() == scene.CurrentMosaic || m.get() == scene.SelectedMosaic)
            DrawAreaMark(painter, fit, *m, m.get() == scene.SelectedMosaic);
}

} // namespace

void RenderCanvas(QPainter &painter, QSize canvas, const TCanvasScene &scene, TCanvasCaches *caches)
{
    const TPainterState state(painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.fillRect(QRect(QPoint(0, 0), canvas), Qt::black);
    const TFitTransform fit = TFitTransform::Fit(scene.Picture.size(), canvas);
    // With no picture area the canvas stays black, and the state object still restores the painter
    // on return.
    if (fit.PictureRect().isEmpty())
        return;

    const QSize display(fit.DisplayWidth, fit.DisplayHeight);
    if (caches)
        painter.drawImage(fit.PictureRect().topLeft(), caches->Effects.Fitted(scene.Picture, scene.Lists, display));
    else
        painter.drawImage(fit.PictureRect().topLeft(), FittedPicture(scene.Picture, scene.Lists, display));

    // Besides keeping annotations off the black margins, this clip is what VisibleArea returns, so
    // the painters cull against it.
    painter.setClipRect(fit.PictureRect());
    DrawAreaMarks(painter, fit, scene);
    if (caches)
        caches->Strokes.Paint(painter, fit, scene.Lists.Lines);
    else
        PaintStrokes(painter, fit, scene.Lists.Lines);
    for (const auto &shape : scene.Lists.Shapes) {
        PaintShape(painter, fit, *shape);
        // Drawn inside the loop, so shapes later in the list can cover this mark.
        if (shape.get() == scene.SelectedShape)
            DrawShapeSelection(painter, fit, *shape);
    }
    // The text open in the inline box is shown by the box itself.
    const auto font = [&](const TDrawText &text) -> QFont {
        return caches ? caches->Fonts.Font(text, fit.Scale) : AnnotationFont(text, fit.Scale);
    };
    const TDrawText *inBox = scene.EditingText ? scene.SelectedText : nullptr;
    for (const auto &text : scene.Lists.Texts)
        if (text.get() != inBox)
            PaintText(painter, fit, *text, font(*text));
    // Numbers are looked up by list position below, so the result must run parallel to Steps.
    const std::vector<int> numbers = StepNumbers(scene.Lists.Steps);
    // The font depends on the fit alone, so one serves all markers.
    const QFont stepFont = StepLabelFont(fit);
    for (int i = 0; i < scene.Lists.Steps.Count(); ++i) {
        const TStepMarker &m = *scene.Lists.Steps[i];
        PaintStepMarker(painter, fit, m, StepLabel(numbers[std::size_t(i)], m.Style), stepFont);
    }
    // The callout being typed keeps its box and tail; only its text is left out.
    for (const auto &c : scene.Lists.Callouts)
        PaintCallout(painter, fit, *c, c.get() != scene.TypedCallout, font(CalloutLook(*c)),
            caches ? &caches->CalloutLines : nullptr);
    // Redactions come after the annotations so that their opaque fill covers those too, not just
    // the picture; the selection marks drawn below still land on top.
    for (const auto &r : scene.Lists.Redactions) {
        PaintRedaction(painter, fit, *r);
        if (r.get() == scene.CurrentRedaction || r.get() == scene.SelectedRedaction)
            DrawAreaMark(painter, fit, *r, r.get() == scene.SelectedRedaction);
    }
    if (scene.SelectedStep)
        DrawStepSelection(painter, fit, *scene.SelectedStep);
    if (scene.SelectedCallout && scene.SelectedCallout != scene.TypedCallout)
        DrawCalloutSelection(painter, fit, *scene.SelectedCallout);
    if (scene.SelectedText && !scene.EditingText)
        DrawTextSelection(painter, fit, *scene.SelectedText, font(*scene.SelectedText));
    if (scene.CropMode && (scene.Cropping || scene.CropSelected))
        DrawCropFrame(painter, fit, scene.CropStart, scene.CropEnd);
    if (scene.EraserMode && scene.EraserCursorVisible)
        DrawEraserCursor(painter, fit, scene.EraserCursorPos, scene.EraserRadius);
}
