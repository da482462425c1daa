#include "diagnostics/decoders/common/row_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace kovir {

namespace {

std::int64_t RawSource(RowSource source, std::size_t at, const Answer& answer) {
  switch (source) {
    case RowSource::Byte:
      return answer.b(at);
    case RowSource::Word:
      return answer.W(at);
    case RowSource::WordLow:
      return answer.WL(at);
    case RowSource::Triple:
      return answer.T24(at);
    case RowSource::TripleLow:
      return answer.T24L(at);
    case RowSource::Long:
      return answer.U32(at);
    case RowSource::LongLow:
      return answer.U32L(at);
    case RowSource::Pair7:
      return answer.P7(at);
  }
  return 0;
}

constexpr std::size_t SourceWidth(RowSource source) {
  switch (source) {
    case RowSource::Byte:
      return 1;
    case RowSource::Word:
    case RowSource::WordLow:
    case RowSource::Pair7:
      return 2;
    case RowSource::Triple:
    case RowSource::TripleLow:
      return 3;
    case RowSource::Long:
    case RowSource::LongLow:
      return 4;
  }
  return 1;
}

inline std::int64_t ApplyForm(RowForm form, std::int64_t x) {
  const auto narrow = static_cast<std::int32_t>(x);
  switch (form) {
    case RowForm::Plain:
      return x;
    case RowForm::S255:
      return S255(narrow);
    case RowForm::S256:
      return S256(narrow);
    case RowForm::S256gt:
      return S256gt(narrow);
    case RowForm::Signed16:
      return Answer::Signed16(narrow);
    case RowForm::S254:
      return S254(narrow);
    case RowForm::S65534:
      return S65534(narrow);
    case RowForm::Signed32:
      return Answer::Signed32(x);
  }
  return x;
}

// x after the skip value, the field and the signed form; nothing when the source holds the skip
// value.
inline std::optional<std::int64_t> SourceValue(const RowFormula& f, const Answer& answer) {
  // Most rows read one byte.
  std::int64_t x = f.source == RowSource::Byte ? answer.b(f.at) : RawSource(f.source, f.at, answer);
  if (f.hasSkipValue && x == f.skipValue) return std::nullopt;
  if (f.fieldMask != 0) x = (x >> f.fieldShift) & f.fieldMask;
  return ApplyForm(f.form, x);
}

std::optional<long double> Polynomial(std::span<const long double> coefficients, std::int64_t x) {
  if (coefficients.empty()) return std::nullopt;
  const long double base = static_cast<long double>(x);
  long double sum = 0;
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    long double power = 1;
    for (std::size_t p = i + 1; p < coefficients.size(); ++p) power *= base;
    sum += coefficients[i] * power;
  }
  return sum;
}

// The highest byte the source, and the second source a formula divides by, read.
inline std::size_t SourceHighestByte(const RowFormula& f) {
  std::size_t highest = static_cast<std::size_t>(f.at) + SourceWidth(f.source) - 1;
  if (f.divideBySource) {
    highest = std::max(highest, static_cast<std::size_t>(f.divisorAt) + SourceWidth(f.divisorSource) - 1);
  }
  return highest;
}

std::size_t HighestByteOf(const RowFormula& f) {
  switch (f.kind) {
    case RowKind::Hook:
      return f.lastByte;
    case RowKind::Bit:
      return f.at;
    default:
      break;
  }
  std::size_t highest = SourceHighestByte(f);
  if (f.kind == RowKind::Branch && f.branches != nullptr) {
    for (const RowFormula& branch : *f.branches) highest = std::max(highest, HighestByteOf(branch));
  }
  return highest;
}

// (x + offset) * factor, exact, modulo 2^32 when the formula asks.
inline std::int64_t ExactOf(const RowFormula& f, std::int64_t x) {
  std::int64_t exact = (x + f.offset) * f.factor;
  if (f.modulo32) {
    constexpr std::int64_t Modulus = 4294967296LL;
    exact = ((exact % Modulus) + Modulus) % Modulus;
  }
  return exact;
}

// Whether a constant is exactly 1 or exactly 0 (either sign), read from the bits of the 80-bit
// extended format: an x87 load and compare costs more than the whole rest of a plain row. Each
// value has one encoding there, so the answer is never "yes" for another value; where long
// double has another format the ordinary comparison is used.
constexpr bool ExtendedIs80Bit = std::numeric_limits<long double>::digits == 64 &&
                                 std::numeric_limits<long double>::max_exponent == 16384;

// The 64-bit mantissa (integer bit included) and the sign-and-exponent word of an 80-bit value.
struct ExtendedBits {
  std::uint64_t mantissa;
  std::uint16_t signAndExponent;
};

inline ExtendedBits BitsOf(const long double& value) {
  ExtendedBits bits;
  std::memcpy(&bits.mantissa, &value, sizeof bits.mantissa);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&value) + sizeof bits.mantissa,
              sizeof bits.signAndExponent);
  return bits;
}

inline bool IsExactlyOne(const long double& value) {
  if constexpr (ExtendedIs80Bit) {
    const ExtendedBits bits = BitsOf(value);
    return bits.mantissa == 0x8000000000000000ULL && bits.signAndExponent == 0x3FFF;
  } else {
    return value == 1;
  }
}

inline bool IsExactlyZero(const long double& value) {
  if constexpr (ExtendedIs80Bit) {
    const ExtendedBits bits = BitsOf(value);
    return bits.mantissa == 0 && (bits.signAndExponent & 0x7FFF) == 0;
  } else {
    return value == 0;
  }
}

// A linear row whose value is its exact integer: no scale, divisor or constant added, and not
// subtracted from one. Rounding an integer changes nothing. Stored as a float straight from the
// integer, which rounds exactly once, as the way through extended precision does (every 64-bit
// integer is exact there).
inline bool IsIntegerRow(const RowFormula& f) {
  return f.kind == RowKind::Linear && !f.divideBySource && !f.subtractFrom &&
         IsExactlyOne(f.scale) && IsExactlyOne(f.divisor) && IsExactlyZero(f.add);
}

long double Finish(const RowFormula& f, long double core) {
  long double value = f.subtractFrom ? f.add - core : core + f.add;
  if (f.rounded) value = std::nearbyint(value);  // the default mode: halves to even
  return value;
}

// The value of a linear formula for its source value x; false when it writes nothing (a
// divisor of 0).
inline bool LinearValue(const RowFormula& f, std::int64_t x, const Answer& answer,
                        long double& value) {
  const std::int64_t exact = ExactOf(f, x);
  if (IsExactlyZero(f.divisor)) return false;
  // Most rows neither scale nor divide; multiplying or dividing by 1 is exact, so skipping it
  // changes no value and saves the slow extended-precision division.
  long double core = static_cast<long double>(exact);
  if (!IsExactlyOne(f.scale)) core *= f.scale;
  if (!IsExactlyOne(f.divisor)) core /= f.divisor;
  if (f.divideBySource) {
    const std::int64_t divisor = RawSource(f.divisorSource, f.divisorAt, answer) + f.divisorOffset;
    if (divisor == 0) return false;
    core /= static_cast<long double>(divisor);
  }
  value = Finish(f, core);
  return true;
}

}  // namespace

std::size_t RowFormula::HighestByte() const { return HighestByteOf(*this); }

std::vector<RowFormula> PlaceRows(std::span<const RowFormula> layout,
                                  std::initializer_list<int> rows) {
  std::vector<RowFormula> placed(layout.begin(), layout.end());
  std::size_t i = 0;
  for (int row : rows) {
    if (i == placed.size()) break;
    placed[i++].row = static_cast<std::int16_t>(row);
  }
  placed.resize(i);  // a layout formula without a row is left out rather than written to row 0
  return placed;
}

void AddBitRows(std::vector<RowFormula>& rows, int firstRow, int k,
                std::initializer_list<std::uint8_t> masks) {
  int row = firstRow;
  for (std::uint8_t mask : masks) rows.push_back(BitRow(row++, k, mask));
}

void AddAllBitRows(std::vector<RowFormula>& rows, int firstRow, int k) {
  AddBitRows(rows, firstRow, k, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
}

void AddRowsAt(std::vector<RowFormula>& rows, int firstRow, std::initializer_list<int> positions,
               const RowFormula& formula) {
  int row = firstRow;
  for (int k : positions) {
    RowFormula f = formula;
    f.row = static_cast<std::int16_t>(row++);
    // A hook keeps its own byte range: only its row moves.
    if (f.kind != RowKind::Hook) f.at = static_cast<std::uint8_t>(k);
    rows.push_back(f);
  }
}

std::optional<long double> EvaluateRow(const RowFormula& f, const Answer& answer) {
  switch (f.kind) {
    case RowKind::Bit:
      return static_cast<long double>(answer.b(f.at) & f.mask);
    case RowKind::Hook:
      return f.hook(answer);
    default:
      break;
  }
  const auto x = SourceValue(f, answer);
  if (!x) return std::nullopt;
  switch (f.kind) {
    case RowKind::Lookup:
      if (*x < 0 || static_cast<std::uint64_t>(*x) >= f.lookup.size()) return std::nullopt;
      return static_cast<long double>(f.lookup[static_cast<std::size_t>(*x)]);
    case RowKind::Equals:
      return *x == f.compare ? 1.0L : 0.0L;
    case RowKind::Branch: {
      if (f.branches == nullptr) return std::nullopt;
      const bool holds = f.compareBits ? (*x & f.compare) != 0 : *x < f.compare;
      return EvaluateRow((*f.branches)[holds ? 0 : 1], answer);
    }
    case RowKind::Polynomial: {
      const auto sum = Polynomial(f.coefficients, *x);
      if (!sum) return std::nullopt;
      return Finish(f, *sum);
    }
    default:
      break;
  }
  long double value;
  if (!LinearValue(f, *x, answer, value)) return std::nullopt;
  return value;
}

bool BlockMatches(const RowBlock& block, const Answer& answer) {
  if (answer.b(0) != block.service) return false;
  switch (block.match) {
    case IdentifierMatch::Standard:
      if (block.service == 0x62) return answer.W(1) == block.identifier;
      return answer.b(1) == block.identifier;
    case IdentifierMatch::LowByte:
      return answer.b(2) == block.identifier;
    case IdentifierMatch::Word:
      return answer.W(1) == block.identifier;
    case IdentifierMatch::ServiceOnly:
      return true;
  }
  return false;
}

namespace {

// Writes a row that is neither a bit nor an integer row; false when the answer did not carry
// its bytes. Kept out of line so that the loop over a block's rows stays small.
[[gnu::noinline]] bool WriteOtherRow(DecoderContext::RowWriter rows, const RowFormula& formula,
                                     const Answer& answer, int row) {
  if (formula.kind == RowKind::Linear) {
    if (SourceHighestByte(formula) >= answer.Length() || row < 0) return false;
    const auto x = SourceValue(formula, answer);
    long double value;
    if (x && LinearValue(formula, *x, answer, value)) {
      rows.SetValue(static_cast<std::size_t>(row), value);
    }
  } else {
    if (HighestByteOf(formula) >= answer.Length() || row < 0) return false;
    const auto value = EvaluateRow(formula, answer);
    if (value) rows.SetValue(static_cast<std::size_t>(row), *value);
  }
  return true;
}

// A linear row that reads one plain source value and neither skips, masks, wraps nor divides by
// a second source: most of the scaled rows of a block. Its value is worked out here, in the
// same extended-precision steps as LinearValue, without the general path's checks.
inline bool IsPlainLinearRow(const RowFormula& f) {
  return f.kind == RowKind::Linear && !f.divideBySource && !f.hasSkipValue && f.fieldMask == 0 &&
         !f.modulo32;
}

// Writes one block's formulas and flags the rows of the received run that the answer carried.
// Bit rows, plain linear rows and integer rows, most rows of a wide block, are worked out here;
// the rest go the general way. Sending every row the general way is the same rules once, but the
// decoder benchmark then puts type 100's 61 01 at about 9 times its plain loop (about 3.8 with
// this path), past the 4 times a decoder may take.
void WriteFormulas(DecoderContext::RowWriter rows, const Answer& answer,
                   std::span<const RowFormula> formulas, const RowBlock& block,
                   std::size_t& carriedCount) {
  const std::size_t length = answer.Length();
  const std::uint8_t* bytes = answer.Bytes().data();  // a position (one byte) is below its size
  const int rowBase = block.rowBase;
  const int receivedFirst = block.receivedFirst;
  const int receivedLast = block.receivedLast;
  std::size_t carried = carriedCount;
  // Flags only rows with a formula whose bytes were carried; no value reads a flag, so setting
  // it as each row is written leaves the same table as setting it after the block.
  const auto flag = [&](int row) {
    if (carried < ParamTableSize) {
      ++carried;
      if (row >= receivedFirst && row <= receivedLast) {
        rows.SetReceived(static_cast<std::size_t>(row));
      }
    }
  };
  const RowFormula* formula = formulas.data();
  const RowFormula* const end = formula + formulas.size();
  while (formula != end) {
    if (formula->kind == RowKind::Bit) {
      // A run of bit rows (a wide block is mostly flags), with the table at hand.
      TRecord* const table = rows.Table();
      std::bitset<ParamTableSize>* const written = rows.WrittenRecord();
      do {
        const int row = formula->row + rowBase;
        if (formula->at < length && row >= 0) {
          if (row < static_cast<int>(ParamTableSize)) {
            table[row].value = static_cast<float>(bytes[formula->at] & formula->mask);
            table[row].read = true;
            if (written != nullptr) written->set(static_cast<std::size_t>(row));
          }
          flag(row);
        }
        ++formula;
      } while (formula != end && formula->kind == RowKind::Bit);
      continue;
    }
    const RowFormula& f = *formula++;
    const int row = f.row + rowBase;
    if (IsPlainLinearRow(f)) {
      if (f.at + SourceWidth(f.source) - 1 >= length || row < 0) continue;
      // Bytes and words, the usual sources, are read here; the bounds were checked above.
      std::int64_t raw;
      switch (f.source) {
        case RowSource::Byte:
          raw = bytes[f.at];
          break;
        case RowSource::Word:
          raw = bytes[f.at] * 256 + bytes[f.at + 1];
          break;
        case RowSource::WordLow:
          raw = bytes[f.at] + bytes[f.at + 1] * 256;
          break;
        default:
          raw = RawSource(f.source, f.at, answer);
          break;
      }
      const std::int64_t exact = (ApplyForm(f.form, raw) + f.offset) * f.factor;
      const bool unitScale = IsExactlyOne(f.scale);
      const bool unitDivisor = IsExactlyOne(f.divisor);
      if (unitScale && unitDivisor && IsExactlyZero(f.add) && !f.subtractFrom) {
        // An exact integer: rounding it changes nothing, and a float holds it rounded once.
        rows.SetStoredValue(static_cast<std::size_t>(row), static_cast<float>(exact));
      } else if (unitDivisor || !IsExactlyZero(f.divisor)) {
        long double core = static_cast<long double>(exact);
        if (!unitScale) core *= f.scale;
        if (!unitDivisor) core /= f.divisor;
        rows.SetValue(static_cast<std::size_t>(row), Finish(f, core));
      }
    } else if (IsIntegerRow(f)) {
      if (f.at + SourceWidth(f.source) - 1 >= length || row < 0) continue;
      const auto x = SourceValue(f, answer);
      if (x) rows.SetStoredValue(static_cast<std::size_t>(row), static_cast<float>(ExactOf(f, *x)));
    } else if (!WriteOtherRow(rows, f, answer, row)) {
      continue;
    }
    flag(row);
  }
  carriedCount = carried;
}

}  // namespace

bool DecodeBlocks(DecoderContext& context, const Answer& answer, std::span<const RowBlock> blocks) {
  bool matched = false;
  for (const RowBlock& block : blocks) {
    if (!BlockMatches(block, answer)) continue;
    matched = true;
    // Rows with a formula whose bytes the answer carried: only these may be flagged (at most as
    // many as the table has rows).
    std::size_t carriedCount = 0;
    WriteFormulas(context.Rows(), answer, block.rows, block, carriedCount);
    WriteFormulas(context.Rows(), answer, block.shared, block, carriedCount);
  }
  return matched;
}

}  // namespace kovir
