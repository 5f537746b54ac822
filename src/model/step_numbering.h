#pragma once

#include "model/annotations.h"
#include "model/owning_list.h"

#include <QString>

#include <cstdint>
#include <vector>

// The radius of a step marker's circle, in picture pixels.
inline constexpr int StepRadius = 14;

// The first numbers a series may start at, as the toolbar offers them.
inline constexpr int MinStepFirst = 1;
inline constexpr int MaxStepFirst = 999;

// The number each marker shows, in list order: the first number of its series' earliest
// marker, plus the markers of the series before it. No gaps and no repeats within a series,
// whatever was taken out.
std::vector<int> StepNumbers(const TOwningList<TStepMarker> &AMarkers);

// The highest number any marker shows; 0 with none.
int HighestStepNumber(const TOwningList<TStepMarker> &AMarkers);

// How a number is shown: "12", or letters as columns are named ("A" to "Z", "AA", "AB" …).
QString StepLabel(int ANumber, TStepStyle AStyle);

// The series a plain click adds to: the newest marker's, the first with none.
std::int32_t CurrentStepSeries(const TOwningList<TStepMarker> &AMarkers);
// The series a Shift+click starts: one above every series there is.
std::int32_t NewStepSeries(const TOwningList<TStepMarker> &AMarkers);
// The earliest marker of a series, which holds its first number and style; none when empty.
const TStepMarker *SeriesLead(const TOwningList<TStepMarker> &AMarkers, std::int32_t ASeries);

// Whether the point lies on the marker's circle, its edge included.
bool OnStepCircle(const TStepMarker &AMarker, QPoint APoint);
// A tail that ends outside the circle; one that ends inside is no tail.
bool HasTail(const TStepMarker &AMarker);
