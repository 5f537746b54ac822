#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

// The object model of a presentation program as a late-bound automation client sees it.
// Arguments and property values travel as variants, so the caller decides each value's
// type exactly as it would for a real automation server. Every object reached from the
// application stays owned by it; dropping the application drops all references.

using TAutomationValue = std::variant<bool, std::int8_t, std::int32_t, float, double, QString>;

// The value as a number, as an automation server coerces it; raises TAppError otherwise.
double AutomationNumber(const TAutomationValue &value);
bool AutomationBool(const TAutomationValue &value);
QString AutomationString(const TAutomationValue &value);

class TPptTextRange
{
public:
    virtual ~TPptTextRange() = default;
    virtual void SetText(const TAutomationValue &Text) = 0;
};

class TPptTextFrame
{
public:
    virtual ~TPptTextFrame() = default;
    virtual TPptTextRange &TextRange() = 0;
};

class TPptShape
{
public:
    virtual ~TPptShape() = default;
    virtual TAutomationValue Width() = 0;
    virtual TAutomationValue Height() = 0;
    virtual void SetWidth(const TAutomationValue &Width) = 0;
    virtual void SetHeight(const TAutomationValue &Height) = 0;
    virtual void SetLeft(const TAutomationValue &Left) = 0;
    virtual void SetTop(const TAutomationValue &Top) = 0;
    virtual TPptTextFrame &TextFrame() = 0;
};

class TPptShapes
{
public:
    virtual ~TPptShapes() = default;
    // Width and Height -1 keep the picture's own size.
    virtual TPptShape &AddPicture(const TAutomationValue &FileName, const TAutomationValue &LinkToFile,
        const TAutomationValue &SaveWithDocument, const TAutomationValue &Left, const TAutomationValue &Top,
        const TAutomationValue &Width, const TAutomationValue &Height)
        = 0;
    virtual TPptShape &AddTextbox(const TAutomationValue &Orientation, const TAutomationValue &Left,
        const TAutomationValue &Top, const TAutomationValue &Width, const TAutomationValue &Height)
        = 0;
};

class TPptSlide
{
public:
    virtual ~TPptSlide() = default;
    virtual TPptShapes &Shapes() = 0;
};

class TPptSlides
{
public:
    virtual ~TPptSlides() = default;
    virtual TPptSlide &Add(const TAutomationValue &Index, const TAutomationValue &Layout) = 0;
};

class TPptPageSetup
{
public:
    virtual ~TPptPageSetup() = default;
    virtual TAutomationValue SlideWidth() = 0;
    virtual TAutomationValue SlideHeight() = 0;
};

class TPptPresentation
{
public:
    virtual ~TPptPresentation() = default;
    virtual TPptPageSetup &PageSetup() = 0;
    virtual TPptSlides &Slides() = 0;
};

class TPptPresentations
{
public:
    virtual ~TPptPresentations() = default;
    virtual TPptPresentation &Add() = 0;
};

class TPptApplication
{
public:
    virtual ~TPptApplication() = default;
    virtual void SetVisible(const TAutomationValue &Visible) = 0;
    virtual TPptPresentations &Presentations() = 0;
    virtual void Activate() = 0;
};

// Creates the automation object of a program identifier; raises TAppError when it cannot.
using TAutomationFactory = std::function<std::unique_ptr<TPptApplication>(const QString &ProgId)>;
