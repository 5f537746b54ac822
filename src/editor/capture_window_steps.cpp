// Numbered steps: the tool, and the toolbar's first number, style and "前の続き", which all
// apply to one series at a time.
#include "editor/capture_window.h"

#include "base/dialogs.h"
#include "base/guarded_handler.h"
#include "editor/paint_box.h"
#include "editor/tool_captions.h"
#include "files/last_capture_steps.h"
#include "model/step_edits.h"
#include "model/step_numbering.h"
#include "settings/app_settings.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

// Connects the step controls and keeps them in line with one series of steps: the picked step's,
// or else the current one. ShowStepSeries copies a series' first number and style to the toolbar.
// A change made there goes through FTools to ApplyStepSeriesLook, which changes the whole series
// as one undo item. Continuing from the last capture just sets the spin box, and its signal does
// the rest.
void TfrmCapture::ConnectStepCommands()
{
    connect(btnStep, &QPushButton::clicked, this, Guarded(this, &TfrmCapture::btnStepClick));
    connect(btnStepContinue, &QPushButton::clicked, this, Guarded(this, &TfrmCapture::btnStepContinueClick));
    connect(spnStepStart, &QSpinBox::valueChanged, this, Guarded(this, &TfrmCapture::spnStepStartChange));
    connect(cmbStepStyle, &QComboBox::currentIndexChanged, this, Guarded(this, &TfrmCapture::cmbStepStyleChange));
}

void TfrmCapture::btnStepClick()
{
    FinishDrag();
    // Off again, the pen is the tool, and marked as such.
    if (FTools.Tool == TTool::Step) {
        FTools.Tool = TTool::Pen;
        MarkActiveTool(*this, btnPen);
    } else {
        FTools.Tool = TTool::Step;
        FTools.Highlighter = false;
        FCrop.Dragging = FCrop.Chosen = FEraser.Dragging = false;
        MarkActiveTool(*this, btnStep);
        UpdateColorPanels();
    }
    setFocus();
    Canvas->update();
}

void TfrmCapture::ShowStepSeries()
{
    const TOwningList<TStepMarker> &steps = FDoc.Annotations.Steps;
    const TStepMarker *lead = SeriesLead(steps, FPicked.Step ? FPicked.Step->Series : CurrentStepSeries(steps));
    if (!lead)
        return;
    FTools.StepFirst = lead->First;
    FTools.StepStyle = lead->Style;
    // Unblocked, these setters would run the change handlers, which are meant for changes made by
    // the user.
    const QSignalBlocker quietStart(spnStepStart), quietStyle(cmbStepStyle);
    spnStepStart->setValue(lead->First);
    cmbStepStyle->setCurrentIndex(lead->Style == ssLetters ? 1 : 0);
}

void TfrmCapture::ApplyStepSeriesLook()
{
    const TOwningList<TStepMarker> &steps = FDoc.Annotations.Steps;
    const std::int32_t series = FPicked.Step ? FPicked.Step->Series : CurrentStepSeries(steps);
    const TStepSeriesLook after { FTools.StepFirst, FTools.StepStyle };
    std::vector<TStepSeriesLook> before;
    for (const auto &m : steps)
        if (m->Series == series)
            before.push_back(TStepSeriesChanged::LookOf(*m));
    // With no step in the series the list is empty and all_of is true: the new look stays in
    // FTools and no undo item is made.
    if (std::all_of(before.begin(), before.end(), [&](const TStepSeriesLook &look) { return look == after; }))
        return;
    auto edit = std::make_unique<TStepSeriesChanged>(series, std::move(before), after);
    // The first change runs through the same Redo as a later one, so both give the same result.
    edit->Redo(*this);
    AddUndoItem(std::move(edit));
    Canvas->update();
}

void TfrmCapture::spnStepStartChange()
{
    FTools.StepFirst = spnStepStart->value();
    ApplyStepSeriesLook();
}

void TfrmCapture::cmbStepStyleChange()
{
    FTools.StepStyle = cmbStepStyle->currentIndex() == 1 ? ssLetters : ssDigits;
    ApplyStepSeriesLook();
}

void TfrmCapture::btnStepContinueClick()
{
    const std::optional<int> highest = HighestStepOfLastCapture(AppSettings->SaveFolder());
    if (!highest) {
        Dialogs().Message(this, QStringLiteral("保存フォルダーに保存済みのキャプチャーがありません。"));
        return;
    }
    // A highest step of 7 gives 8, if the limits allow it.
    spnStepStart->setValue(std::clamp(*highest + 1, MinStepFirst, MaxStepFirst));
}
