/*
 * Works out what step markers show from their order in the list. A marker stores no number of its
 * own, only its series and a first number, so adding or removing one renumbers the rest at the
 * next call. StepNumbers does the counting and HighestStepNumber builds on it; the series
 * functions read the same list, and HasTail rests on OnStepCircle.
 */
#include "model/step_numbering.h"

#include <algorithm>
#include <limits>
#include <map>

std::vector<int> StepNumbers(const TOwningList<TStepMarker> &AMarkers)
{
    // Per series: the number its next marker takes.
    std::map<std::int32_t, std::int64_t> next;
    std::vector<int> numbers;
    numbers.reserve(std::size_t(AMarkers.Count()));
    for (const auto &m : AMarkers) {
        // An existing entry is left alone, so only the series' earliest marker sets the start:
        // with First 5 its markers get 5, 6, 7.
        const auto [at, first] = next.try_emplace(m->Series, m->First);
        numbers.push_back(int(std::min<std::int64_t>(at->second++, std::numeric_limits<int>::max())));
    }
    return numbers;
}

int HighestStepNumber(const TOwningList<TStepMarker> &AMarkers)
{
    const std::vector<int> numbers = StepNumbers(AMarkers);
    return numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end());
}

QString StepLabel(int ANumber, TStepStyle AStyle)
{
    if (AStyle != ssLetters || ANumber < 1)
        return QString::number(ANumber);
    QString label;
    // There is no zero digit, hence the n - 1: 28 gives "B" (27 % 26 = 1), then 27 / 26 = 1 gives
    // "A", so "AB".
    for (std::int64_t n = ANumber; n > 0; n = (n - 1) / 26)
        label.prepend(QChar(u'A' + char16_t((n - 1) % 26)));
    return label;
}

std::int32_t CurrentStepSeries(const TOwningList<TStepMarker> &AMarkers)
{
    return AMarkers.IsEmpty() ? 0 : AMarkers[AMarkers.Count() - 1]->Series;
}

std::int32_t NewStepSeries(const TOwningList<TStepMarker> &AMarkers)
{
    // Starting at -1 makes the first series 0, as CurrentStepSeries assumes.
    std::int32_t highest = -1;
    for (const auto &m : AMarkers)
        highest = std::max(highest, m->Series);
    return highest < std::numeric_limits<std::int32_t>::max() ? highest + 1 : highest;
}

const TStepMarker *SeriesLead(const TOwningList<TStepMarker> &AMarkers, std::int32_t ASeries)
{
    for (const auto &m : AMarkers)
        if (m->Series == ASeries)
            return m.get();
    return nullptr;
}

bool OnStepCircle(const TStepMarker &AMarker, QPoint APoint)
{
    const std::int64_t dx = std::int64_t(APoint.x()) - AMarker.Left, dy = std::int64_t(APoint.y()) - AMarker.Top;
    return dx * dx + dy * dy <= std::int64_t(StepRadius) * StepRadius;
}

bool HasTail(const TStepMarker &AMarker)
{
    return !OnStepCircle(AMarker, QPoint(AMarker.Right, AMarker.Bottom));
}
