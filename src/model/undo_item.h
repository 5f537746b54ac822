#pragma once

#include "model/annotations.h"
#include "model/owning_list.h"

#include <QImage>
#include <QRect>

#include <memory>

enum TUndoType : std::uint8_t {
    utLine,
    utText,
    utDeleteText,
    utMoveText,
    utSizeText,
    utFontText,
    utStyleText,
    utColorText,
    utShape,
    utMoveShape,
    utResizeShape,
    utDeleteShape,
    utMosaic,
    utDeleteMosaic,
    utMoveMosaic,
    utResizeMosaic,
    utMosaicBlockSize,
    utMoveBlur,
    utBlur,
    utResizeBlur,
    utDeleteBlur,
    utBlurStrength,
    utEraseLine,
    // Clear all: every stroke and text at once.
    utClearAll,
    // The picture cut to a rectangle, everything moved with it.
    utCrop
};

// One recorded edit. The *Data fields refer to objects; while such an object is out of
// its list the item keeps it alive in the matching Held* field. Only the take-out and
// put-back helpers (undo_replay.h) touch the pairs.
struct TUndoItem
{
    TUndoType UndoType = utLine;
    std::int32_t LineIndex = 0;
    std::int32_t TextIndex = 0;
    std::int32_t ShapeIndex = 0;
    std::int32_t MosaicIndex = 0;
    TMosaicArea *MosaicData = nullptr;
    std::int32_t OldMosaicLeft = 0, OldMosaicTop = 0, OldMosaicRight = 0, OldMosaicBottom = 0;
    std::int32_t OldMosaicBlockSize = 0;
    std::int32_t NewMosaicBlockSize = 0;
    std::int32_t NewMosaicLeft = 0, NewMosaicTop = 0, NewMosaicRight = 0, NewMosaicBottom = 0;
    TBlurArea *BlurData = nullptr;
    std::int32_t BlurIndex = 0;
    std::int32_t OldBlurLeft = 0, OldBlurTop = 0, OldBlurRight = 0, OldBlurBottom = 0;
    std::int32_t NewBlurLeft = 0, NewBlurTop = 0, NewBlurRight = 0, NewBlurBottom = 0;
    std::int32_t OldBlurRadius = 0, NewBlurRadius = 0;
    std::int32_t OldShapeLeft = 0, OldShapeTop = 0, OldShapeRight = 0, OldShapeBottom = 0;
    std::int32_t NewShapeLeft = 0, NewShapeTop = 0, NewShapeRight = 0, NewShapeBottom = 0;
    std::int32_t OldTextX = 0, OldTextY = 0, NewTextX = 0, NewTextY = 0;
    std::int32_t OldTextSize = 0, NewTextSize = 0;
    QString OldTextFontName, NewTextFontName;
    bool OldTextBold = false, OldTextItalic = false, NewTextBold = false, NewTextItalic = false;
    TColor OldTextColor = clBlack, NewTextColor = clBlack;
    QString OldText, NewText;
    // utText: the text was created by the edit (its old content may be empty text as well).
    bool TextCreated = false;
    TDrawLine *LineData = nullptr;
    TDrawText *TextData = nullptr;
    TDrawShape *ShapeData = nullptr;
    TOwningList<TDrawLine> EraseBeforeLines;
    TOwningList<TDrawLine> EraseAfterLines;

    std::unique_ptr<TMosaicArea> HeldMosaic;
    std::unique_ptr<TBlurArea> HeldBlur;
    std::unique_ptr<TDrawLine> HeldLine;
    std::unique_ptr<TDrawText> HeldText;
    std::unique_ptr<TDrawShape> HeldShape;
    // The strokes and texts a clear took out, each at its old index.
    TOwningList<TDrawLine> HeldLines;
    TOwningList<TDrawText> HeldTexts;
    // utCrop: the picture before the cut, and the cut in its coordinates; a later crop
    // leaves both as they are.
    QImage CropPicture;
    QRect CropArea;
};
