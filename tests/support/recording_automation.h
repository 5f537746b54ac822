/*
 * Implements the presentation automation interfaces with objects that log calls instead of driving
 * a program. A test sets up a TAutomationRecorder, hands its Factory() to the code under test and
 * then reads Calls, or Formatted() for text. The application object made by the factory owns its
 * slides, and these own their shapes; all of them write to the one recorder. The recorder must
 * therefore stay in place and outlive each application, whose destructor logs too.
 */
#pragma once

#include "base/app_error.h"
#include "export/presentation_automation.h"

#include <QFileInfo>
#include <QHash>
#include <QSizeF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

// One member access on the automation objects: "Shapes.AddPicture", "Shape.Width=" (a put),
// "Shape.Width" (a get), with the arguments or the value put.
struct TAutomationCall
{
    QString Member;
    std::vector<TAutomationValue> Arguments;
};

// The type comes before the value, so an int32 1 and a double 1 print differently, as they also
// compare differently in SameAutomationCall().
inline QString FormatAutomationValue(const TAutomationValue &value)
{
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            // Nine significant digits tell any two floats apart and seventeen any two doubles:
            // 0.1f prints as "single:0.100000001". The last branch takes the remaining alternative
            // as a string.
            if constexpr (std::is_same_v<T, bool>)
                return v ? QStringLiteral("bool:true") : QStringLiteral("bool:false");
            else if constexpr (std::is_same_v<T, std::int8_t>)
                return QStringLiteral("int8:%1").arg(int(v));
            else if constexpr (std::is_same_v<T, std::int32_t>)
                return QStringLiteral("int32:%1").arg(v);
            else if constexpr (std::is_same_v<T, float>)
                return QStringLiteral("single:%1").arg(double(v), 0, 'g', 9);
            else if constexpr (std::is_same_v<T, double>)
                return QStringLiteral("double:%1").arg(v, 0, 'g', 17);
            else
                return QStringLiteral("string:\"%1\"").arg(v);
        },
        value);
}

inline QString FormatAutomationCall(const TAutomationCall &call)
{
    QStringList arguments;
    for (const TAutomationValue &a : call.Arguments)
        arguments << FormatAutomationValue(a);
    return call.Member + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Same member, same argument types, values equal (floating point to a relative 1e-9).
inline bool SameAutomationCall(const TAutomationCall &a, const TAutomationCall &b)
{
    if (a.Member != b.Member || a.Arguments.size() != b.Arguments.size())
        return false;
    for (std::size_t i = 0; i < a.Arguments.size(); ++i) {
        const TAutomationValue &x = a.Arguments[i];
        const TAutomationValue &y = b.Arguments[i];
        // The index names the type held, so a bool true does not match an int32 1.
        if (x.index() != y.index())
            return false;
        if (std::holds_alternative<float>(x) || std::holds_alternative<double>(x)) {
            const double dx = AutomationNumber(x);
            const double dy = AutomationNumber(y);
            // The tolerance grows with b's value but does not drop below 1e-9: for 960 it is
            // 9.6e-7, for 0.5 it is 1e-9.
            if (std::abs(dx - dy) > 1e-9 * std::max(1.0, std::abs(dy)))
                return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

// Stands in for the presentation program: records every member access in order and
// behaves as far as a caller can see. Pictures have the own size given by file name;
// a file that does not exist on disk fails its insertion, and FailAt makes any member fail.
class TAutomationRecorder
{
public:
    std::vector<TAutomationCall> Calls;
    // Keyed by the file name without its folder. A picture with no entry gets a default QSizeF,
    // which is -1 by -1.
    QHash<QString, QSizeF> PictureSizes;
    float SlideWidth = 960;
    float SlideHeight = 540;
    // Compared with the whole recorded name, so "Shape.Width=" fails the put and "Shape.Width" the
    // get. Empty fails nothing, and a name that is set fails at each access, not just the first.
    QString FailAt;
    // Throws a std::runtime_error in place of TAppError, for code that must cope with both.
    bool FailWithStdException = false;
    // Counts calls of the factory, including those that fail at "CreateObject".
    int Created = 0;

    void Record(const QString &member, std::vector<TAutomationValue> arguments = {})
    {
        // Logged before the failure check, so the call that fails is in the log as well.
        Calls.push_back({ member, std::move(arguments) });
        if (member == FailAt) {
            if (FailWithStdException)
                throw std::runtime_error("recorded failure");
            throw TAppError(QStringLiteral("%1 に失敗しました。").arg(member));
        }
    }

    // Defined at the end of the header, because its body needs TRecordingApplication to be
    // complete.
    TAutomationFactory Factory();

    QStringList Formatted() const
    {
        QStringList lines;
        for (const TAutomationCall &c : Calls)
            lines << FormatAutomationCall(c);
        return lines;
    }
};

// One object serves as the shape, its text frame and its text range. TextFrame() and TextRange()
// only return it and leave no entry in the log.
class TRecordingShape : public TPptShape, public TPptTextFrame, public TPptTextRange
{
public:
    TRecordingShape(TAutomationRecorder &recorder, QSizeF size)
        : FRecorder(recorder)
        , FSize(size)
    {
    }
    TAutomationValue Width() override
    {
        FRecorder.Record(QStringLiteral("Shape.Width"));
        // The size is kept in doubles but returned as a float, so the caller receives a single.
        return float(FSize.width());
    }
    TAutomationValue Height() override
    {
        FRecorder.Record(QStringLiteral("Shape.Height"));
        return float(FSize.height());
    }
    void SetWidth(const TAutomationValue &v) override
    {
        FRecorder.Record(QStringLiteral("Shape.Width="), { v });
        // Only the side that is put changes. Putting the width leaves the height as it was, so a
        // caller keeping the proportions has to put both.
        FSize.setWidth(AutomationNumber(v));
    }
    void SetHeight(const TAutomationValue &v) override
    {
        FRecorder.Record(QStringLiteral("Shape.Height="), { v });
        FSize.setHeight(AutomationNumber(v));
    }
    // The position is logged but not stored, as no getter here reads it back.
    void SetLeft(const TAutomationValue &v) override { FRecorder.Record(QStringLiteral("Shape.Left="), { v }); }
    void SetTop(const TAutomationValue &v) override { FRecorder.Record(QStringLiteral("Shape.Top="), { v }); }
    TPptTextFrame &TextFrame() override { return *this; }
    TPptTextRange &TextRange() override { return *this; }
    void SetText(const TAutomationValue &v) override { FRecorder.Record(QStringLiteral("TextRange.Text="), { v }); }

private:
    TAutomationRecorder &FRecorder;
    QSizeF FSize;
};

class TRecordingSlide : public TPptSlide, public TPptShapes
{
public:
    explicit TRecordingSlide(TAutomationRecorder &recorder)
        : FRecorder(recorder)
    {
    }
    TPptShapes &Shapes() override { return *this; }
    TPptShape &AddPicture(const TAutomationValue &FileName, const TAutomationValue &LinkToFile,
        const TAutomationValue &SaveWithDocument, const TAutomationValue &Left, const TAutomationValue &Top,
        const TAutomationValue &Width, const TAutomationValue &Height) override
    {
        // Logged before the file is looked for, so an insertion that fails on a missing file still
        // shows its arguments.
        FRecorder.Record(
            QStringLiteral("Shapes.AddPicture"), { FileName, LinkToFile, SaveWithDocument, Left, Top, Width, Height });
        const QString path = AutomationString(FileName);
        if (!QFileInfo::exists(path))
            throw TAppError(QStringLiteral("ファイルが見つかりません：") + path);
        // The Width and Height arguments are only logged; the shape starts at the picture's own
        // size from PictureSizes.
        return Add(FRecorder.PictureSizes.value(QFileInfo(path).fileName()));
    }
    TPptShape &AddTextbox(const TAutomationValue &Orientation, const TAutomationValue &Left,
        const TAutomationValue &Top, const TAutomationValue &Width, const TAutomationValue &Height) override
    {
        FRecorder.Record(QStringLiteral("Shapes.AddTextbox"), { Orientation, Left, Top, Width, Height });
        // A text box, unlike a picture, starts at the size asked for.
        return Add(QSizeF(AutomationNumber(Width), AutomationNumber(Height)));
    }

private:
    TRecordingShape &Add(QSizeF size)
    {
        // Each shape is allocated by itself, so references already handed out stay valid when the
        // vector grows.
        FShapes.push_back(std::make_unique<TRecordingShape>(FRecorder, size));
        return *FShapes.back();
    }

    TAutomationRecorder &FRecorder;
    std::vector<std::unique_ptr<TRecordingShape>> FShapes;
};

// Plays five roles, from the application down to the slide collection. The getters leading from
// one role to the next return this object unlogged.
class TRecordingApplication : public TPptApplication,
                              public TPptPresentations,
                              public TPptPresentation,
                              public TPptPageSetup,
                              public TPptSlides
{
public:
    explicit TRecordingApplication(TAutomationRecorder &recorder)
        : FRecorder(recorder)
    {
    }
    // Writes to Calls directly: Record() may throw, and an exception leaving a destructor would
    // end the program.
    ~TRecordingApplication() override { FRecorder.Calls.push_back({ QStringLiteral("Application.Release"), {} }); }

    void SetVisible(const TAutomationValue &v) override
    {
        FRecorder.Record(QStringLiteral("Application.Visible="), { v });
    }
    TPptPresentations &Presentations() override { return *this; }
    void Activate() override { FRecorder.Record(QStringLiteral("Application.Activate")); }
    TPptPresentation &Add() override
    {
        FRecorder.Record(QStringLiteral("Presentations.Add"));
        return *this;
    }
    TPptPageSetup &PageSetup() override { return *this; }
    TPptSlides &Slides() override { return *this; }
    TAutomationValue SlideWidth() override
    {
        FRecorder.Record(QStringLiteral("PageSetup.SlideWidth"));
        return FRecorder.SlideWidth;
    }
    TAutomationValue SlideHeight() override
    {
        FRecorder.Record(QStringLiteral("PageSetup.SlideHeight"));
        return FRecorder.SlideHeight;
    }
    // Overloads the Add() above: without arguments it adds a presentation, with an index and
    // layout a slide.
    TPptSlide &Add(const TAutomationValue &Index, const TAutomationValue &Layout) override
    {
        FRecorder.Record(QStringLiteral("Slides.Add"), { Index, Layout });
        FSlides.push_back(std::make_unique<TRecordingSlide>(FRecorder));
        return *FSlides.back();
    }

private:
    TAutomationRecorder &FRecorder;
    std::vector<std::unique_ptr<TRecordingSlide>> FSlides;
};

inline TAutomationFactory TAutomationRecorder::Factory()
{
    return [this](const QString &progId) -> std::unique_ptr<TPptApplication> {
        ++Created;
        // When this throws, no application is made, so the log has no "Application.Release" for
        // it.
        Record(QStringLiteral("CreateObject"), { progId });
        return std::make_unique<TRecordingApplication>(*this);
    };
}
