// Crop: the rectangle dragged with the crop tool, cutting the working picture to it, and
// giving the picture back when the crop is undone.
#include "editor/capture_window.h"

#include "drawing/canvas_renderer.h"
#include "drawing/image_part.h"
#include "editor/paint_box.h"
#include "editor/tool_captions.h"
#include "model/crop_edit.h"
#include "model/crop_rect.h"

void TfrmCapture::CropMouseDown(QPoint I, bool inside)
{
    // A press off the picture drops the rectangle that was waiting.
    FCrop.Dragging = inside;
    FCrop.Chosen = false;
    if (inside)
        FCrop.Start = FCrop.End = I;
    Canvas->update();
}

void TfrmCapture::CropMouseMove(QPoint I)
{
    FCrop.End = I;
    Canvas->update();
}

void TfrmCapture::CropMouseUp()
{
    FCrop.Dragging = false;
    FCrop.Chosen = CropSpanAccepted(FCrop.Start, FCrop.End);
    Canvas->update();
}

void TfrmCapture::ApplyCrop()
{
    const QRect r = CropRect(FCrop.Start, FCrop.End, FDoc.Picture.size());
    if (r.isEmpty())
        return;
    auto edit = std::make_unique<TPictureCropped>(FDoc.Picture, r);
    CropPictureTo(r);
    AddUndoItem(std::move(edit));

    LeaveTool(TTool::Crop);
    FCrop.Dragging = FCrop.Chosen = false;
    ShowPlainCaption(btnCrop);
    Canvas->update();
}

void TfrmCapture::CropPictureTo(const QRect &r)
{
    FCrop.Dragging = FCrop.Chosen = false;
    // The cut shares the pixels: a large picture costs neither a copy nor fresh memory.
    FDoc.Picture = ImagePart(FDoc.Picture, r);
    FCanvasCaches->Effects.PictureCropped(r, FDoc.Picture);
    // Everything keeps its place on the picture, also what undo and redo will restore.
    ShiftEverything(TShift { -r.left(), -r.top() });
}

void TfrmCapture::UncropPicture(const QImage &APicture, const QRect &r)
{
    FCrop.Dragging = FCrop.Chosen = false;
    FDoc.Picture = APicture;
    ShiftEverything(TShift { r.left(), r.top() });
}

void TfrmCapture::ShiftEverything(TShift d)
{
    FDoc.Annotations.ForEachList([d](const auto &list) { ShiftAnnotations(list, d); });
    for (const auto *history : { &FDoc.UndoList, &FDoc.RedoList })
        for (const auto &edit : *history)
            edit->Shift(d);
}
