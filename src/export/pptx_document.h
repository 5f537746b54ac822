#pragma once

#include <QString>
#include <vector>

// What a .pptx package is written from. Positions and sizes are points.
struct TPptxShape
{
    enum TKind { skPicture, skTextBox };
    TKind Kind = skPicture;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    // Picture: the file whose bytes are embedded, and its media extension ("jpeg", "png").
    QString MediaFile;
    QString MediaExtension;
    // Text box: paragraphs separated by line breaks.
    QString Text;
};

struct TPptxSlide
{
    std::vector<TPptxShape> Shapes;
};

struct TPptxDocument
{
    // A template (.potx) is opened by presentation programs as a new, untitled presentation.
    bool Template = false;
    double SlideWidth = 960;
    double SlideHeight = 540;
    std::vector<TPptxSlide> Slides;
};
