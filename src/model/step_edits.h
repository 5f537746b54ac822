#pragma once

#include "model/object_edits.h"

#include <vector>

using TStepColourChanged = TMemberChanged<TStepMarker, TColor, &TStepMarker::Color>;

// What the toolbar sets for a whole series: its first number and its style.
struct TStepSeriesLook
{
    std::int32_t First = 1;
    TStepStyle Style = ssDigits;

    bool operator==(const TStepSeriesLook &) const = default;
};

// The first number or style of a series changed: every marker of it takes the new look, and
// undo gives each its own again.
class TStepSeriesChanged final : public TEdit
{
public:
    TStepSeriesChanged(std::int32_t series, std::vector<TStepSeriesLook> before, TStepSeriesLook after)
        : FSeries(series)
        , FBefore(std::move(before))
        , FAfter(after)
    {
    }
    void Undo(TEditTarget &target) override
    {
        std::size_t i = 0;
        for (const auto &m : target.Objects().Steps)
            if (m->Series == FSeries && i < FBefore.size())
                Set(*m, FBefore[i++]);
    }
    void Redo(TEditTarget &target) override
    {
        for (const auto &m : target.Objects().Steps)
            if (m->Series == FSeries)
                Set(*m, FAfter);
    }
    static TStepSeriesLook LookOf(const TStepMarker &m) { return TStepSeriesLook { m.First, m.Style }; }

private:
    static void Set(TStepMarker &m, const TStepSeriesLook &look)
    {
        m.First = look.First;
        m.Style = look.Style;
    }

    std::int32_t FSeries;
    std::vector<TStepSeriesLook> FBefore;
    TStepSeriesLook FAfter;
};
