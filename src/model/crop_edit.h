#pragma once

#include "model/edit.h"

// The picture cut to a rectangle, everything moved with it. The picture before the cut and
// the cut in its coordinates stay as they are through later crops.
class TPictureCropped final : public TEdit
{
public:
    TPictureCropped(QImage before, QRect area)
        : FBefore(std::move(before))
        , FArea(area)
    {
    }
    void Undo(TEditTarget &target) override { target.UncropPicture(FBefore, FArea); }
    void Redo(TEditTarget &target) override { target.CropPictureTo(FArea); }
    const QImage &Before() const { return FBefore; }
    const QRect &Area() const { return FArea; }

private:
    QImage FBefore;
    QRect FArea;
};
