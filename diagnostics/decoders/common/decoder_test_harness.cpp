/*
 * Runs answers through the registry's dispatch and keeps what they leave behind for the decoder
 * tests to inspect. A harness takes a parameter table, resets it, decodes into it and applies each
 * result to its own fields; its destructor hands the table on to the next harness of that thread.
 * The row checks at the end give each case its own harness.
 */
#include "diagnostics/decoders/common/decoder_test_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kovir::testing {

// The decoder tests' own code is compiled unoptimised; what every case runs (resetting a 1001-row
// table, listing the rows an answer wrote) lives here, built like the decoders, so that sweeps over
// every identifier cost what the decoders cost rather than what unoptimised loops cost.

namespace {

// Owns the idle tables; each thread has its own pool, so no lock is needed.
std::vector<std::unique_ptr<ParamTable>>& SpareTables() {
  static thread_local std::vector<std::unique_ptr<ParamTable>> spare;
  return spare;
}

}  // namespace

DecoderHarness::DecoderHarness() : params(TakeTable()) {
  // A pooled table still holds the last harness's rows, so each row is reset before the marker
  // goes in.
  for (auto& row : params) {
    row = TRecord{};
    row.value = Untouched;
  }
  context.TrackWrites(&written);
}

// Takes ownership back: `params` is a bare reference to a table that TakeTable released from the
// pool or newly allocated.
DecoderHarness::~DecoderHarness() { SpareTables().emplace_back(&params); }

void DecoderHarness::Decode(std::int32_t ecuType, const Answer& answer) {
  // Only the write marks start over; the harness does not reset row values or received flags
  // between answers.
  written.reset();
  context.BeginAnswer(commandState, configurationOption);
  Apply(DispatchEcuAnswer(ecuType, context, answer));
}

void DecoderHarness::Apply(const DecoderResult& result) {
  ApplyToDisplay(result, display);
  if (result.configurationRead) configValuesReady = 1;
  if (result.command) commandState = *result.command;
  if (result.valueText) valueText = *result.valueText;
  // Stays set once asked for, while the command and value text are replaced by a later result that
  // carries them.
  valueStatusRefreshed = valueStatusRefreshed || result.refreshValueStatus;
  userMessages.insert(userMessages.end(), result.userMessages.begin(), result.userMessages.end());
}

std::set<std::size_t> DecoderHarness::WrittenRows() const {
  std::set<std::size_t> rows;
  for (std::size_t row = 0; row < written.size(); ++row) {
    if (written.test(row)) rows.insert(row);
  }
  return rows;
}

std::set<std::size_t> DecoderHarness::ReceivedRows() const {
  std::set<std::size_t> rows;
  for (std::size_t row = 0; row < ParamTableSize; ++row) {
    if (params[row].received) rows.insert(row);
  }
  return rows;
}

std::set<std::size_t> DecoderHarness::Rows(std::size_t first, std::size_t last) {
  std::set<std::size_t> rows;
  for (std::size_t row = first; row <= last; ++row) rows.insert(row);
  return rows;
}

ParamTable& DecoderHarness::TakeTable() {
  auto& spare = SpareTables();
  if (spare.empty()) return *new ParamTable;
  ParamTable* table = spare.back().release();
  spare.pop_back();
  return *table;
}

void PrintTo(const RowCase& c, std::ostream* out) {
  *out << c.name << " (type " << c.type << ", row " << c.row << ")";
}

void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

void PrintTo(const RowsCase& c, std::ostream* out) { *out << c.name; }

void CheckRows(const std::vector<RowCase>& cases) {
  for (const RowCase& c : cases) {
    DecoderHarness harness;
    // The built answer is a temporary that lives until Decode returns, so the view of its bytes
    // stays valid throughout.
    harness.Decode(c.type, c.answer.Build());
    EXPECT_EQ(harness.Row(c.row), c.value)
        << c.name << " (type " << c.type << ", row " << c.row << ")";
  }
}

void CheckRowsUnflagged(const std::vector<RowCase>& cases) {
  for (const RowCase& c : cases) {
    DecoderHarness harness;
    harness.Decode(c.type, c.answer.Build());
    EXPECT_EQ(harness.Row(c.row), c.value)
        << c.name << " (type " << c.type << ", row " << c.row << ")";
    EXPECT_TRUE(harness.ReceivedRows().empty()) << c.name << ": no row is flagged received";
  }
}

}  // namespace kovir::testing
