#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "recording_analyser/column_stats.h"
#include "recording_analyser/data_set_loader.h"

namespace kovir::recording_analyser {

// "Значения записи" (StringGrid3 on the page "Запись №"): every value of one record.
//
// Rows 1 .. C1 hold ДАТА1's columns 0 .. C1 - 1 ("D1: " + the caption of the column's key), then,
// when a ДАТА2 is loaded (C2 > 0), rows C1 + 1 .. C1 + C2 hold ДАТА2's columns ("D2: " + the
// caption of ДАТА2's own key of that column). Column 0 of a set shows the record's time, record / 4
// seconds, in place of the stored time; the others the stored values in the general number format.
// A record past a set's last loaded row shows that set's captions with empty values: what a table
// holds there is zero or the remains of an earlier, longer recording, never this recording's data.
StatsGrid RecordValuesGrid(const DataSet& data1, std::span<const TRecordAnalizOut> data1ColumnKeys,
                           std::int32_t data1ColumnCount, const DataSet& data2, std::int32_t data2ColumnCount,
                           std::int32_t record, char decimalSeparator);

// The page's caption for a record: "Запись № 8".
std::string RecordPageCaption(std::int32_t record);

}  // namespace kovir::recording_analyser
