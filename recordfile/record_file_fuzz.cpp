// Fuzz target for the 48-byte record of .apm and .akd files: recordings come from other
// programs and other machines, so any bytes must read without a fault, and a record that was
// read must rewrite to bytes that read back as the same record.
//
// `make fuzz` runs it; `make test` replays testdata/record_corpus.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "recordfile/record_analiz_file.h"

namespace {

bool SameValue(long double a, long double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

bool SameRecord(const kovir::TRecordAnalizFile& a, const kovir::TRecordAnalizFile& b) {
  return SameValue(a.time, b.time) && a.key == b.key && SameValue(a.value, b.value) &&
         a.slot == b.slot && a.checkWord == b.checkWord && a.valid == b.valid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  for (std::size_t at = 0; at + kovir::RecordSize <= input.size(); at += kovir::RecordSize) {
    const kovir::DecodedRecord read =
        kovir::DecodeRecord(input.subspan(at).first<kovir::RecordSize>());
    const kovir::RecordBytes rewritten = kovir::EncodeRecord(read.record);
    const kovir::DecodedRecord reread = kovir::DecodeRecord(rewritten);
    if (reread.keyLengthClamped || !SameRecord(read.record, reread.record)) __builtin_trap();
  }
  return 0;
}
