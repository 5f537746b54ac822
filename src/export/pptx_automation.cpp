/*
 * Keeps a presentation in memory as a tree of application, presentations, slides and shapes behind
 * the automation interfaces, and writes it out when it is to be shown. Each object also plays its
 * own collections, so Slides() or Shapes() simply returns the object itself. Every change raises a
 * revision counter shared by the whole presentation. ShowChanged compares it with the revision
 * last shown, takes a snapshot through the Data() methods, writes it to a new file and passes that
 * to the opener. Slides and shapes refer back to their presentation's state, so they must not
 * outlive it.
 */
#include "export/pptx_automation.h"

#include "base/app_error.h"
#include "base/dialogs.h"
#include "export/pptx_media.h"
#include "export/pptx_writer.h"

#include <QDir>
#include <QTemporaryFile>
#include <cmath>
#include <vector>

namespace {
constexpr float SlideWidthPoints = 960;
constexpr float SlideHeightPoints = 540;
constexpr int ppLayoutBlank = 12;
constexpr int msoTextOrientationHorizontal = 1;
// As a width or height given to AddPicture, this asks for the picture's own size.
constexpr double OwnSize = -1;

// What the objects of one presentation share.
struct TPresentationState
{
    // Belongs to the application, which shares one store among all its presentations.
    TPptxMediaStore &Media;
    // Counts the changes, so that only a changed presentation is shown again.
    int Revision = 1;
};

// Shape, text frame and text range in one object: the calls down to SetText all end at the same
// FData, and the references returned live as long as the shape.
class TShapeObject : public TPptShape, public TPptTextFrame, public TPptTextRange
{
public:
    TShapeObject(TPresentationState &state, TPptxShape data)
        : FState(state)
        , FData(std::move(data))
    {
    }
    const TPptxShape &Data() const { return FData; }

    TAutomationValue Width() override { return float(FData.Width); }
    TAutomationValue Height() override { return float(FData.Height); }
    void SetWidth(const TAutomationValue &Width) override { Change(FData.Width, Width); }
    void SetHeight(const TAutomationValue &Height) override { Change(FData.Height, Height); }
    void SetLeft(const TAutomationValue &Left) override { Change(FData.Left, Left); }
    void SetTop(const TAutomationValue &Top) override { Change(FData.Top, Top); }
    TPptTextFrame &TextFrame() override
    {
        // Pictures are refused here, which keeps callers holding a TPptShape from reaching SetText
        // on one.
        if (FData.Kind != TPptxShape::skTextBox)
            throw TAppError(QStringLiteral("この図形にはテキスト フレームがありません。"));
        return *this;
    }
    TPptTextRange &TextRange() override { return *this; }
    void SetText(const TAutomationValue &Text) override
    {
        FData.Text = AutomationString(Text);
        ++FState.Revision;
    }

private:
    void Change(double &field, const TAutomationValue &value)
    {
        // The conversion comes first: if it throws, neither the field nor the revision has
        // changed. Assigning an equal value still counts as a change.
        field = AutomationNumber(value);
        ++FState.Revision;
    }

    TPresentationState &FState;
    TPptxShape FData;
};

class TSlideObject : public TPptSlide, public TPptShapes
{
public:
    explicit TSlideObject(TPresentationState &state)
        : FState(state)
    {
    }

    // A copy of the shapes in insertion order, which is also the order they are written in.
    TPptxSlide Data() const
    {
        TPptxSlide slide;
        for (const auto &shape : FShapes)
            slide.Shapes.push_back(shape->Data());
        return slide;
    }

    TPptShapes &Shapes() override { return *this; }
    TPptShape &AddPicture(const TAutomationValue &FileName, const TAutomationValue &LinkToFile,
        const TAutomationValue &SaveWithDocument, const TAutomationValue &Left, const TAutomationValue &Top,
        const TAutomationValue &Width, const TAutomationValue &Height) override
    {
        // The writer only embeds picture bytes, so a linked picture, or one not saved with the
        // document, is refused before anything is copied.
        if (AutomationBool(LinkToFile) || !AutomationBool(SaveWithDocument))
            throw TAppError(QStringLiteral("画像は文書に埋め込む形でのみ挿入できます。"));
        TPptxShape shape;
        shape.Kind = TPptxShape::skPicture;
        // All numbers are converted before the media store is called, so an argument that fails to
        // convert leaves no copied picture behind.
        shape.Left = AutomationNumber(Left);
        shape.Top = AutomationNumber(Top);
        const double width = AutomationNumber(Width);
        const double height = AutomationNumber(Height);
        const TPptxMedia media = FState.Media.Add(AutomationString(FileName));
        // Each side is decided on its own: with width 200 and height -1 the shape is 200 points
        // wide and keeps the picture's own height, without scaling it.
        shape.Width = width == OwnSize ? media.Width : width;
        shape.Height = height == OwnSize ? media.Height : height;
        shape.MediaFile = media.File;
        shape.MediaExtension = media.Extension;
        return Append(std::move(shape));
    }
    TPptShape &AddTextbox(const TAutomationValue &Orientation, const TAutomationValue &Left,
        const TAutomationValue &Top, const TAutomationValue &Width, const TAutomationValue &Height) override
    {
        if (AutomationNumber(Orientation) != msoTextOrientationHorizontal)
            throw TAppError(QStringLiteral("横書き以外のテキスト ボックスには対応していません。"));
        TPptxShape shape;
        shape.Kind = TPptxShape::skTextBox;
        shape.Left = AutomationNumber(Left);
        shape.Top = AutomationNumber(Top);
        shape.Width = AutomationNumber(Width);
        shape.Height = AutomationNumber(Height);
        return Append(std::move(shape));
    }

private:
    TShapeObject &Append(TPptxShape shape)
    {
        // The shapes are held by pointer, so references handed out earlier stay valid when the
        // vector grows.
        FShapes.push_back(std::make_unique<TShapeObject>(FState, std::move(shape)));
        ++FState.Revision;
        return *FShapes.back();
    }

    TPresentationState &FState;
    std::vector<std::unique_ptr<TShapeObject>> FShapes;
};

class TPresentationObject : public TPptPresentation, public TPptPageSetup, public TPptSlides
{
public:
    explicit TPresentationObject(TPptxMediaStore &media)
        : FState { media }
    {
    }

    // The revision starts at 1 and the shown one at 0, so a new presentation counts as changed
    // even before it has a slide.
    bool ChangedSinceShown() const { return FState.Revision != FShownRevision; }
    void MarkShown() { FShownRevision = FState.Revision; }
    TPptxDocument Data() const
    {
        TPptxDocument document;
        // Makes the package declare itself a template, which has to match the .potx name given by
        // NewPresentationFile.
        document.Template = true;
        document.SlideWidth = SlideWidthPoints;
        document.SlideHeight = SlideHeightPoints;
        for (const auto &slide : FSlides)
            document.Slides.push_back(slide->Data());
        return document;
    }

    TPptPageSetup &PageSetup() override { return *this; }
    TPptSlides &Slides() override { return *this; }
    TAutomationValue SlideWidth() override { return SlideWidthPoints; }
    TAutomationValue SlideHeight() override { return SlideHeightPoints; }
    TPptSlide &Add(const TAutomationValue &Index, const TAutomationValue &Layout) override
    {
        const double index = AutomationNumber(Index);
        // Positions count from 1, and one past the end appends: with two slides, 1 to 3 are
        // accepted. A fraction such as 1.5 is refused rather than cut off.
        if (index != std::floor(index) || index < 1 || index > double(FSlides.size()) + 1)
            throw TAppError(QStringLiteral("スライドの位置が範囲外です。"));
        if (AutomationNumber(Layout) != ppLayoutBlank)
            throw TAppError(QStringLiteral("白紙以外のレイアウトには対応していません。"));
        // Index 3 with two slides gives begin() + 2, which is end(). Inserting moves only the
        // pointers, so slides returned earlier stay where they are.
        const auto position = FSlides.begin() + (std::ptrdiff_t(index) - 1);
        const auto added = FSlides.insert(position, std::make_unique<TSlideObject>(FState));
        ++FState.Revision;
        return **added;
    }

private:
    // Slides and shapes keep references to this member. It is declared before FSlides so that it
    // is destroyed after them, and the presentation itself is held by pointer so that it never
    // moves.
    TPresentationState FState;
    int FShownRevision = 0;
    std::vector<std::unique_ptr<TSlideObject>> FSlides;
};

// A file of its own in folder: an earlier presentation is never written over. It is a template,
// so that the program it is handed to starts a new, untitled presentation from it: the user's
// Save then asks where to keep it, instead of writing into the temporary folder.
QString NewPresentationFile(const QString &folder)
{
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("Quillmark-XXXXXX.potx")));
    // The file must outlast this object: it is created empty to claim a unique name, and WritePptx
    // then replaces it.
    file.setAutoRemove(false);
    if (!file.open())
        throw TAppError(QStringLiteral("プレゼンテーションのファイルを作成できませんでした：") + folder
            + QStringLiteral("\r\n") + file.errorString());
    return file.fileName();
}

class TApplicationObject : public TPptApplication, public TPptPresentations
{
public:
    TApplicationObject(std::shared_ptr<TDesktopOpener> opener, const QString &folder)
        : FOpener(std::move(opener))
        , FFolder(folder)
    {
    }
    // Released while visible, it shows what the caller built, as a program that stays
    // running would; nobody is left to catch an error, so it is reported here.
    ~TApplicationObject() override
    {
        // An application that was never made visible, or was hidden again, is released without
        // writing a file.
        if (!FVisible)
            return;
        try {
            ShowChanged();
        } catch (const TAppError &e) {
            Dialogs().Message(nullptr, e.Text());
        } catch (const std::exception &e) {
            Dialogs().Message(nullptr, QString::fromLocal8Bit(e.what()));
        }
    }

    void SetVisible(const TAutomationValue &Visible) override
    {
        // Set before showing, so the application stays visible when ShowChanged throws, and a
        // later Activate or the release tries whatever is still unshown.
        FVisible = AutomationBool(Visible);
        if (FVisible)
            ShowChanged();
    }
    TPptPresentations &Presentations() override { return *this; }
    void Activate() override
    {
        if (FVisible)
            ShowChanged();
    }
    TPptPresentation &Add() override
    {
        FPresentations.push_back(std::make_unique<TPresentationObject>(FMedia));
        return *FPresentations.back();
    }

private:
    void ShowChanged()
    {
        // An exception ends the loop. Presentations not reached, and one whose writing failed,
        // remain changed and are taken up by the next call.
        for (const auto &presentation : FPresentations) {
            if (!presentation->ChangedSinceShown())
                continue;
            const QString path = NewPresentationFile(FFolder);
            WritePptx(presentation->Data(), path);
            // Written is shown: a failing opener names the file, and it is not written again.
            presentation->MarkShown();
            FOpener->Open(path);
        }
    }

    std::shared_ptr<TDesktopOpener> FOpener;
    QString FFolder;
    bool FVisible = false;
    // Declared before FPresentations, whose states refer to it. The copied pictures have to exist
    // until the last ShowChanged, because the bytes are read only when a package is written.
    TPptxMediaStore FMedia;
    std::vector<std::unique_ptr<TPresentationObject>> FPresentations;
};
} // namespace

std::unique_ptr<TPptApplication> CreatePptxApplication(std::shared_ptr<TDesktopOpener> opener, const QString &folder)
{
    return std::make_unique<TApplicationObject>(std::move(opener), folder);
}
