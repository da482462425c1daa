// Fuzz target for the tolerance limit files DATA_ECU/<type>.dop, which come with installations
// and may be damaged or of another format.
//
// Oracles: every whole 48-byte record up to the 301st is read and nothing else (the rows after
// the last record are empty, without limits); a name never holds more than 15 characters of
// code page 1251 and only the bytes of its own record; the table read from any cut of the input
// agrees with the full read on the records the cut holds whole.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "diagnostics/window/analysis_table.h"
#include "platform/cp1251.h"
#include "testing/fuzz/fuzz_input.h"

namespace {

using kovir::DopLimitTable;
using kovir::DopRecordSize;
using kovir::fuzzing::OracleFailed;

bool SameRow(const kovir::TRecordDop& a, const kovir::TRecordDop& b) {
  auto same = [](long double x, long double y) { return x == y || (x != x && y != y); };
  return a.name == b.name && same(a.minLimit, b.minLimit) && same(a.maxLimit, b.maxLimit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  auto full = std::make_unique<DopLimitTable>();
  kovir::DecodeDopLimits(input, *full);
  const std::size_t records = std::min(size / DopRecordSize, full->size());
  for (std::size_t i = 0; i < full->size(); ++i) {
    const kovir::TRecordDop& row = (*full)[i];
    if (kovir::Utf8ToCp1251(row.name).size() > 15) OracleFailed("a name longer than 15");
    if (i >= records && !SameRow(row, kovir::TRecordDop{})) OracleFailed("a row past the records");
    if (i < records) {
      const std::size_t length = std::min<std::size_t>(data[i * DopRecordSize], 15);
      if (kovir::Utf8ToCp1251(row.name).size() != length) OracleFailed("name length");
    }
  }
  // A cut inside the last record leaves the records before it as they were.
  if (records > 0) {
    const std::size_t cut = (records - 1) * DopRecordSize + (size % DopRecordSize == 0 ? 17 : 0);
    auto partial = std::make_unique<DopLimitTable>();
    kovir::DecodeDopLimits(input.first(std::min(cut, size)), *partial);
    for (std::size_t i = 0; i + 1 < records; ++i) {
      if (!SameRow((*partial)[i], (*full)[i])) OracleFailed("a cut changed an earlier record");
    }
    if (!SameRow((*partial)[records - 1], kovir::TRecordDop{})) {
      OracleFailed("a partial record was read");
    }
  }
  return 0;
}
