#pragma once

#include "base/app_error.h"
#include "drawing/canvas_renderer.h"
#include "files/edit_record_reader.h"
#include "files/edit_record_writer.h"
#include "files/flatten.h"

#include <QList>
#include <QPainter>

// What became of a record's bytes on their way into a capture.
struct TRecordOutcome
{
    // False when the bytes are no JSON at all (the picture opens without the record).
    bool Json = false;
    // The refusal's text; empty when the record was opened.
    QString Problem;
    // Lines, texts, shapes, mosaics, blurs, redactions, steps, callouts of an opened record.
    QList<int> Counts;
    // What an opened record writes reads back as itself.
    bool RoundTripHolds = true;
};

// The bytes as opening them over APicture takes them: read into a model, checked, then
// painted on a canvas (by default twice the picture's size) with the first object of each
// kind selected, flattened, written and read back.
inline TRecordOutcome ExerciseRecord(const QByteArray &ABytes, const QImage &APicture, QSize ACanvas = QSize())
{
    TRecordOutcome out;
    out.Json = true;
    try {
        std::optional<TParsedEditRecord> parsed = ParseEditRecord(ABytes);
        if (!parsed) {
            out.Json = false;
            return out;
        }
        const TAnnotations record = std::move(*parsed).Take();
        const TAnnotationLists lists = record.Lists();
        CheckDrawingCost(lists, APicture.size());
        out.Counts = { lists.Lines.Count(), lists.Texts.Count(), lists.Shapes.Count(), lists.Mosaics.Count(),
            lists.BlurAreas.Count(), lists.Redactions.Count(), lists.Steps.Count(),
            lists.Callouts.Count() };

        TCanvasScene scene { .Picture = APicture, .Lists = lists };
        scene.SelectedShape = lists.Shapes.IsEmpty() ? nullptr : lists.Shapes[0];
        scene.SelectedMosaic = lists.Mosaics.IsEmpty() ? nullptr : lists.Mosaics[0];
        scene.SelectedBlur = lists.BlurAreas.IsEmpty() ? nullptr : lists.BlurAreas[0];
        scene.SelectedText = lists.Texts.IsEmpty() ? nullptr : lists.Texts[0];
        scene.SelectedRedaction = lists.Redactions.IsEmpty() ? nullptr : lists.Redactions[0];
        scene.SelectedStep = lists.Steps.IsEmpty() ? nullptr : lists.Steps[0];
        scene.SelectedCallout = lists.Callouts.IsEmpty() ? nullptr : lists.Callouts[0];
        QImage canvas(ACanvas.isEmpty() ? APicture.size() * 2 : ACanvas, QImage::Format_RGB32);
        {
            QPainter painter(&canvas);
            RenderCanvas(painter, canvas.size(), scene);
        }
        FlattenCapture(APicture, lists);

        const QByteArray written = FormatEditRecord(lists, APicture.size());
        std::optional<TParsedEditRecord> again = ParseEditRecord(written);
        out.RoundTripHolds
            = again && again->Problem.isEmpty() && FormatEditRecord(again->Record.Lists(), APicture.size()) == written;
    } catch (const TAppError &e) {
        out.Problem = e.Text();
    }
    return out;
}
