#pragma once

namespace kovir::chart_views {

class ChartView;

// The looks of the four charts of the views. Each takes a view whose
// model holds the chart's series in this order:
//  - `Chart1` (six-line view): `Series1` .. `Series6`;
//  - `Chart2` (Y=F(x)): `Series7` .. `Series9` (first data set), then `Series16` .. `Series18`
//    (second data set; a model without a second set stops after the first three);
//  - `Chart3` (extended Y=F(x)): `Series10` .. `Series12` (first data set), then `Series13` ..
//    `Series15` (second data set);
//  - `Chart4` (offset view): `Series19` .. `Series21`.
// Series the model does not hold are left alone.

// Silver background, white axes, grid and labels; the bottom axis titled "Запись" in yellow;
// red, green, yellow, blue, white and gray lines 4 pixels wide.
void StyleChart1(ChartView& view);
// Black background, white axes, grid and labels; red, blue and yellow lines 5 pixels wide for
// the first data set, green, white and gray lines 4 pixels wide for the second.
void StyleChart2(ChartView& view);
// Black background, white axes, grid and labels; red, blue and yellow lines for the first data
// set, green, white and gray for the second, all 4 pixels wide.
void StyleChart3(ChartView& view);
// Black background, white axes and grid; red, blue and yellow lines 4 pixels wide.
void StyleChart4(ChartView& view);

}  // namespace kovir::chart_views
