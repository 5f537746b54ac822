/*
 * Builds a slide show by remote-controlling a presentation program through the automation
 * interfaces. CreatePresentation starts the program, reads the slide size once and passes it to
 * AddSlide for each picture in list order. AddSlide scales and centres the picture and, in the
 * comment layout, adds a text box to its right. Exceptions from any of these steps end in one
 * message to the user.
 */
#include "export/presentation_builder.h"

#include "base/app_error.h"
#include "base/dialogs.h"
#include "settings/app_settings.h"

namespace {
constexpr std::int32_t ppLayoutBlank = 12;
constexpr std::int32_t msoTextOrientationHorizontal = 1;

QString ErrorText(const std::exception &e)
{
    // A TAppError hands over its QString as it is; the what() of other exceptions is bytes in the
    // local 8-bit encoding.
    if (const auto *appError = dynamic_cast<const TAppError *>(&e))
        return appError->Text();
    return QString::fromLocal8Bit(e.what());
}

void AddSlide(TPptPresentation &presentation, int index, const QString &path, int layout, float SW, float SH)
{
    const float M = 15.0f;
    const float T = 40.0f;
    float AW = SW;
    float AH = SH;
    // The picture gets the left two thirds less a margin on each side: a 960 x 540 slide leaves
    // 640 - 30 = 610 by 540 - 30 = 510.
    if (layout == plPictureWithComment) {
        AW = static_cast<float>(double(SW) * 2 / 3 - 2 * M);
        AH = SH - 2 * M;
    }

    TPptSlide &slide = presentation.Slides().Add(std::int32_t(index + 1), ppLayoutBlank);
    TPptShape &picture = slide.Shapes().AddPicture(
        path, false, true, std::int32_t(0), std::int32_t(0), std::int8_t(-1), std::int8_t(-1));
    // Both sizes are read before either is set, so the scale comes from the picture's own size. In
    // that 610 x 510 area a 1920 x 1080 picture is limited by its width: scale 610 / 1920, giving
    // 610 x 343.125 at left 15, top 98.4375. Smaller pictures are enlarged the same way.
    const double W = AutomationNumber(picture.Width());
    const double H = AutomationNumber(picture.Height());
    // Equal ratios take the height's scale.
    const double scale = W / AW > H / AH ? AW / W : AH / H;
    const float newWidth = static_cast<float>(W * scale);
    const float newHeight = static_cast<float>(H * scale);
    picture.SetWidth(newWidth);
    picture.SetHeight(newHeight);

    double left;
    double top;
    if (layout == plPictureWithComment) {
        left = (double(AW) - newWidth) / 2 + M;
        top = (double(AH) - newHeight) / 2 + M;
    } else {
        left = (double(SW) - newWidth) / 2;
        top = (double(SH) - newHeight) / 2;
    }
    picture.SetLeft(left);
    picture.SetTop(top);

    if (layout == plPictureWithComment) {
        TPptShape &comment = slide.Shapes().AddTextbox(
            msoTextOrientationHorizontal, double(SW) * 2 / 3 + 10, T, double(SW) / 3 - 20, double(SH) - T - 20);
        comment.TextFrame().TextRange().SetText(QStringLiteral("コメントを入力してください"));
    }
}
} // namespace

void CreatePresentation(QWidget *parent, const QStringList &fileNames, const QString &folder, int layout,
    const TAutomationFactory &createObject)
{
    // Checked before createObject, so an empty list never starts the program.
    if (fileNames.isEmpty()) {
        Dialogs().Message(parent, QStringLiteral("PowerPointにする画像がありません。"));
        return;
    }
    try {
        // Dropping the application at the end of this block releases every reference;
        // the program keeps what was built so far, also when a step below fails.
        const std::unique_ptr<TPptApplication> application = createObject(QStringLiteral("PowerPoint.Application"));
        application->SetVisible(true);
        TPptPresentation &presentation = application->Presentations().Add();
        const auto SW = static_cast<float>(AutomationNumber(presentation.PageSetup().SlideWidth()));
        const auto SH = static_cast<float>(AutomationNumber(presentation.PageSetup().SlideHeight()));
        const QString path = IncludeTrailingPathDelimiter(folder);
        for (int i = 0; i < fileNames.size(); ++i)
            AddSlide(presentation, i, path + fileNames[i], layout, SW, SH);
        application->SetVisible(true);
        // The program that receives the presentation raises its own window.
        application->Activate();
    } catch (const std::exception &e) {
        Dialogs().Message(parent, QStringLiteral("PowerPointを起動できませんでした。\r\n") + ErrorText(e));
    }
}
