/*
 * Checks the decoder registry first as data, then through its lookup. The table tests walk every
 * registry row, hold row numbers, byte positions and lookup sizes to their limits, and compare the
 * registry with the dispatch table. The dispatch tests look up single types and send one empty
 * answer through a harness, which would show what a decoder changed.
 */
#include "diagnostics/decoders/common/decoder_registry.h"

#include <gtest/gtest.h>

#include <set>

#include "diagnostics/decoders/common/decoder_test_harness.h"
#include "diagnostics/decoders/common/dispatch_table.h"
#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/session.h"

namespace kovir::decoder_registry_test {
namespace {

// Every registered decoder's tables stay inside the parameter table and the answer buffer.
TEST(DecoderTables, EveryTableStaysInsideTheTableAndTheBuffer) {
  ASSERT_FALSE(RegisteredDecoders().empty());
  for (const RegisteredDecoder& decoder : RegisteredDecoders()) {
    for (const RowBlock& block : decoder.blocks) {
      // The set is new for each block: two blocks of a decoder may write the same row, one block
      // may not.
      std::set<int> rows;
      for (const RowFormula& formula : block.rows) {
        EXPECT_GE(formula.row, 0) << decoder.name;
        EXPECT_LT(formula.row, static_cast<int>(ParamTableSize)) << decoder.name;
        EXPECT_LT(formula.HighestByte(), AnswerBufferSize) << decoder.name << " row " << formula.row;
        EXPECT_TRUE(rows.insert(formula.row).second)
            << decoder.name << " writes row " << formula.row << " twice in one block";
        // Masking can leave a value as high as the mask itself, so a mask of 7 needs a lookup of
        // at least 8 entries.
        if (formula.kind == RowKind::Lookup) {
          EXPECT_GE(formula.lookup.size(), static_cast<std::size_t>(formula.mask) + 1u)
              << decoder.name << " row " << formula.row;
        }
      }
      EXPECT_LE(block.receivedFirst, block.receivedLast) << decoder.name;
      EXPECT_LT(block.receivedLast, static_cast<int>(ParamTableSize)) << decoder.name;
    }
  }
}

// Each decoder is one registry row: no name twice, no row without a type.
TEST(DecoderTables, EachDecoderIsOneRowWithItsTypes) {
  std::set<std::string_view> names;
  for (const RegisteredDecoder& decoder : RegisteredDecoders()) {
    EXPECT_TRUE(names.insert(decoder.name).second) << decoder.name << " registered twice";
    EXPECT_GT(decoder.ecuTypes.size(), 0u) << decoder.name;
    for (const std::int32_t ecuType : decoder.ecuTypes) {
      // Compares addresses, not contents. The lookup keeps the first row that names a type, so a
      // type named by two decoders fails here at the second.
      EXPECT_EQ(FindEcuDecoder(ecuType), &decoder) << decoder.name << " type " << ecuType;
    }
  }
  // Every registered decoder serves a type of the dispatch table.
  EXPECT_EQ(names.size(), EcuDecoderNames().size());
}

// With the equal counts checked above, finding each unique name here means both sides hold the
// same names.
TEST(DecoderTables, EveryRegisteredDecoderIsInTheDispatchTable) {
  const auto names = EcuDecoderNames();
  for (const RegisteredDecoder& decoder : RegisteredDecoders()) {
    EXPECT_TRUE(std::find(names.begin(), names.end(), decoder.name) != names.end()) << decoder.name;
  }
}

TEST(DecoderDispatch, TypesFindTheirDecodersOnceBuilt) {
  EXPECT_NE(FindEcuDecoder(100), nullptr);
  EXPECT_NE(FindEcuDecoder(102), nullptr);
  EXPECT_EQ(FindEcuDecoder(117), nullptr);
  ASSERT_NE(FindEcuDecoder(UserDefinedEcuType), nullptr) << "the user-defined ECU";
  EXPECT_EQ(FindEcuDecoder(UserDefinedEcuType)->name, "DecodeUserEcu");
  EXPECT_EQ(FindEcuDecoder(-1), nullptr);
}

// An answer of no data byte: whatever the buffer holds, no decoder sees a service identifier.
TEST(DecoderDispatch, EmptyAnswerDecodesNothing) {
  testing::DecoderHarness harness;
  harness.commandState = Command::ReadCodes;
  // Type 100 has a decoder and the four bytes stay in the buffer; Length(0) replaces the length of
  // 4 they gave.
  harness.Decode(100, testing::PayloadBuilder({0x58, 0x01, 0x01, 0x00}).Length(0).Build());
  EXPECT_TRUE(harness.WrittenRows().empty());
  EXPECT_TRUE(harness.display.stagingCodes.empty());
  EXPECT_TRUE(harness.display.shownCodes.empty());
  EXPECT_EQ(harness.commandState, Command::ReadCodes);
}

}  // namespace
}  // namespace kovir::decoder_registry_test
