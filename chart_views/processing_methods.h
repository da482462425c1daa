#pragma once

#include <array>
#include <span>
#include <string_view>

#include "chart_views/chart_point.h"

namespace kovir::chart_views {

// The processing methods of the extended Y=F(x) views: item k of the method boxes
// (`ComboBox16` .. `ComboBox18`). Item 0 "Исходные данные" draws the raw pairs; items 1 .. 17
// reduce the pairs to one value per distinct X and draw a curve from those values. A window may
// offer only the first of them (items 0 .. 7).
inline constexpr int ProcessingMethodCount = 18;
// The captions of the method boxes' items, in their order.
inline constexpr std::array<std::string_view, ProcessingMethodCount> ProcessingMethodNames = {
    "Исходные данные",
    "По средним точкам",
    "По минимальным точкам",
    "По максимальным точкам",
    "Разница |макс|-|мин|",
    "По средним точкам (сглаживание)",
    "Пропорциональное изменение",
    "Прямая через крайние точки",
    "Количество точек",
    "По средним точкам(Апроксимация тип 1)",
    "По минимальным точкам(Апроксимация тип 1)",
    "По максимальным точкам(Апроксимация тип 1)",
    "По средним точкам(Апроксимация тип 2)",
    "По минимальным точкам(Апроксимация тип 2)",
    "По максимальным точкам(Апроксимация тип 2)",
    "По средним точкам(Апроксимация тип 3)",
    "По минимальным точкам(Апроксимация тип 3)",
    "По максимальным точкам(Апроксимация тип 3)",
};

// Sorts pairs ascending by X, in place (`SortPairsByX`); equal X keep their order, pairs whose X
// is not a number go last.
void SortPairsByX(std::span<ChartPoint> pairs);

// `ReducePairsByX`: one entry of `ProcessedPoints` per group of sorted pairs with exactly equal X,
// in ascending X: (X, the method's value of the group): the mean of the Y values (summed in list
// order in a 64-bit float) for items 1, 5, 6, 9, 12, 15; the smallest Y for 2, 10, 13, 16; the
// largest for 3, 11, 14, 17; |largest| - |smallest| for 4; the number of pairs for 8; for 7 the
// smallest Y of every group but the last and the largest of the last.
ChartPoints ReducePairsByX(int method, std::span<const ChartPoint> sortedPairs);

// `ApplyProcessingMethod`: sorts the pairs in place (they stay sorted for later calls on the same
// list), reduces them and returns the points the method draws, ascending in X:
//  - no pairs: no points; a single group: that group's point, whatever the method;
//  - 1-4, 8: every group; 5: the mean of each group and the one before it, the ends unchanged;
//    6: a straight ramp over the group index from the first value to the last; 7: the first and
//    the last group only;
//  - 9-11 (approximation type 1): moving means of half-width 10, the list extended by five copies
//    of the last group when it has more than four groups;
//  - 12-14 (type 2): 101 passes of the four-point relaxation, the list extended by three copies
//    when it has more than four groups, the last three points drawn unsmoothed;
//  - 15-17 (type 3): three-point means with 5, 2, -1 end weights; with two groups the two group
//    values unchanged.
// Item 0 returns the raw pairs as their series holds them; an item outside 0 .. 17 draws nothing.
ChartPoints ApplyProcessingMethod(int method, std::span<ChartPoint> pairs);

}  // namespace kovir::chart_views
