/*
 * Checks the constant tables that give results and parameters their captions and keys. The table
 * tests fix chosen rows by index, then walk whole ranges to settle which rows may lack a
 * description or a key. Other tests compare tables with each other, so an edit to a shared row in
 * one table alone fails here. Indices matter because the same row number picks both the caption
 * and the computed result.
 */
#include "session_analyser/name_tables.h"

#include <gtest/gtest.h>

#include <set>

namespace kovir::session_analyser {
namespace {

TEST(NameTables, AnalysisNamesLabelTheParametersAndTheResults) {
  EXPECT_EQ(AnalysisNames[0].description, "Температура охлаждающей жидкости, °С");
  EXPECT_EQ(AnalysisNames[0].key, "TOG");
  EXPECT_EQ(AnalysisNames[20].key, "MAP");
  EXPECT_EQ(AnalysisNames[21].description, "Общее время тестирования, сек");
  EXPECT_EQ(AnalysisNames[21].key, "ALLTIME");
  EXPECT_EQ(AnalysisNames[151].description,
            "Время работы при рассогласовании текущих и заданных оборотов двигателя на величину более 50 об/мин, сек");
  EXPECT_EQ(AnalysisNames[220].description,
            "Количество резких изменений параметра (более 30 %) Давление во впускном коллекторе на холостом ходу");
  EXPECT_EQ(AnalysisNames[220].key, "OTLMAPHH");
}

// Row 299 is the reverse of a keyless row: it has a key and no description. The row streamed after
// each check names the failing index.
TEST(NameTables, EveryAnalysisRowUpTo220IsLabelledAndTheRestEmptyBut299) {
  for (std::size_t row = 0; row < NameTableRows; ++row) {
    const TRecordAnalizOut& name = AnalysisNames[row];
    if (row <= 220) {
      EXPECT_FALSE(name.description.empty()) << row;
      EXPECT_FALSE(name.key.empty()) << row;
    } else if (row == 299) {
      EXPECT_EQ(name.description, "");
      EXPECT_EQ(name.key, "PRIZHH");
    } else {
      EXPECT_EQ(name.description, "") << row;
      EXPECT_EQ(name.key, "") << row;
    }
  }
}

TEST(NameTables, ProcessingNamesLabelTheProcessingResults) {
  EXPECT_EQ(ProcessingNames[0].description, "Количество записей");
  EXPECT_EQ(ProcessingNames[0].key, "CDATA");
  EXPECT_EQ(ProcessingNames[4].description, "Массовый расход воздуха - (Разница MAX-MIN), кг/час");
  EXPECT_EQ(ProcessingNames[4].key, "MAFDELTA");
  EXPECT_EQ(ProcessingNames[92].key, "TIME5FRG");
  EXPECT_EQ(ProcessingNames[299].description, "");
  EXPECT_EQ(ProcessingNames[299].key, "PRIZHH");
}

TEST(NameTables, ProcessingRowsWithADescriptionButNoKey) {
  // These rows have a caption but no key, so code that looks results up by key must allow for an
  // empty one.
  const std::set<std::size_t> keyless = {28, 33, 38, 39, 40, 45, 46, 47, 51, 52, 56, 57, 87, 88, 89};
  for (std::size_t row = 0; row < NameTableRows; ++row) {
    const TRecordAnalizOut& name = ProcessingNames[row];
    if (row <= 250) {
      EXPECT_FALSE(name.description.empty()) << row;
      EXPECT_EQ(name.key.empty(), keyless.contains(row)) << row;
    } else if (row != 299) {
      EXPECT_EQ(name.description, "") << row;
      EXPECT_EQ(name.key, "") << row;
    }
  }
  EXPECT_EQ(ProcessingNames[87].description, "Температура воздуха на впуске - MIN, °С");
}

// Two blocks are repeated: analysis rows 0..49 at 177..226 and rows 53..76 at 227..250. Analysis
// rows 50..52 are left out, which is why the offset falls from 177 to 174 and the blocks still
// adjoin.
TEST(NameTables, ProcessingRowsFrom177RepeatTheAnalysisRows) {
  for (std::size_t row = 0; row <= 49; ++row) {
    EXPECT_EQ(ProcessingNames[177 + row].description, AnalysisNames[row].description) << row;
    EXPECT_EQ(ProcessingNames[177 + row].key, AnalysisNames[row].key) << row;
  }
  for (std::size_t row = 53; row <= 76; ++row) {
    EXPECT_EQ(ProcessingNames[174 + row].description, AnalysisNames[row].description) << row;
    EXPECT_EQ(ProcessingNames[174 + row].key, AnalysisNames[row].key) << row;
  }
}

TEST(NameTables, ParameterListReadsSlotsZeroToTwentyThenTheIdleFlag) {
  // A wrong size stops the test here, before the entries are indexed.
  ASSERT_EQ(ParameterList.size(), 22u);
  for (int entry = 0; entry <= 20; ++entry) {
    EXPECT_EQ(SlotOfParameterEntry(entry), entry);
    // The parameter's caption and key are those of the analysis table's row for its slot.
    EXPECT_EQ(ParameterList[entry].text, AnalysisNames[entry].description);
    EXPECT_EQ(ParameterList[entry].key, AnalysisNames[entry].key);
  }
  EXPECT_EQ(ParameterList[21].text, "Признак холостого хода");
  // Entry and slot part at the end of the list: entry 21 reads slot 22, so an entry number can't
  // be used as a slot without the mapping. Entries outside 0..21 give -1.
  EXPECT_EQ(SlotOfParameterEntry(21), 22);
  EXPECT_EQ(ParameterList[21].key, "PRIZHH");
  EXPECT_EQ(SlotOfParameterEntry(-1), -1);
  EXPECT_EQ(SlotOfParameterEntry(22), -1);
}

// Entries are checked by position, so inserting or reordering methods ahead of these fails.
TEST(NameTables, MethodListInItsOrder) {
  EXPECT_EQ(MethodList[0], "Исходные данные");
  EXPECT_EQ(MethodList[4], "Разница |макс|-|мин|");
  EXPECT_EQ(MethodList[5], "По средним точкам (сглаживание)");
  EXPECT_EQ(MethodList[7], "Прямая через крайние точки");
}

}  // namespace
}  // namespace kovir::session_analyser
