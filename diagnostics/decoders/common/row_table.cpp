#include "diagnostics/decoders/common/row_table.h"

#include <algorithm>
#include <cmath>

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

std::size_t SourceWidth(RowSource source) {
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

std::int64_t ApplyForm(RowForm form, std::int64_t x) {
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
std::optional<std::int64_t> SourceValue(const RowFormula& f, const Answer& answer) {
  std::int64_t x = RawSource(f.source, f.at, answer);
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

std::optional<long double> Finish(const RowFormula& f, long double core) {
  long double value = f.subtractFrom ? f.add - core : core + f.add;
  if (f.rounded) value = std::nearbyint(value);  // the default mode: halves to even
  return value;
}

}  // namespace

std::size_t RowFormula::HighestByte() const {
  switch (kind) {
    case RowKind::Hook:
      return lastByte;
    case RowKind::Bit:
      return at;
    default:
      break;
  }
  std::size_t highest = static_cast<std::size_t>(at) + SourceWidth(source) - 1;
  if (divideBySource) {
    highest = std::max(highest, static_cast<std::size_t>(divisorAt) + SourceWidth(divisorSource) - 1);
  }
  if (kind == RowKind::Branch && branches != nullptr) {
    for (const RowFormula& branch : *branches) highest = std::max(highest, branch.HighestByte());
  }
  return highest;
}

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
  std::int64_t exact = (*x + f.offset) * f.factor;
  if (f.modulo32) {
    constexpr std::int64_t Modulus = 4294967296LL;
    exact = ((exact % Modulus) + Modulus) % Modulus;
  }
  if (f.divisor == 0) return std::nullopt;
  // Most rows neither scale nor divide; multiplying or dividing by 1 is exact, so skipping it
  // changes no value and saves the slow extended-precision division.
  long double core = static_cast<long double>(exact);
  if (f.scale != 1) core *= f.scale;
  if (f.divisor != 1) core /= f.divisor;
  if (f.divideBySource) {
    const std::int64_t divisor = RawSource(f.divisorSource, f.divisorAt, answer) + f.divisorOffset;
    if (divisor == 0) return std::nullopt;
    core /= static_cast<long double>(divisor);
  }
  return Finish(f, core);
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

// Writes one block's formulas; returns how many rows it carried into `carried`.
void WriteFormulas(DecoderContext& context, const Answer& answer,
                   std::span<const RowFormula> formulas, std::int16_t rowBase,
                   std::array<std::int16_t, ParamTableSize>& carried, std::size_t& carriedCount) {
  for (const RowFormula& formula : formulas) {
    if (formula.HighestByte() >= answer.Length()) continue;
    const int row = formula.row + rowBase;
    if (row < 0) continue;
    const auto value = EvaluateRow(formula, answer);
    if (value) context.SetValue(static_cast<std::size_t>(row), *value);
    if (carriedCount < carried.size()) carried[carriedCount++] = static_cast<std::int16_t>(row);
  }
}

}  // namespace

bool DecodeBlocks(DecoderContext& context, const Answer& answer, std::span<const RowBlock> blocks) {
  bool matched = false;
  for (const RowBlock& block : blocks) {
    if (!BlockMatches(block, answer)) continue;
    matched = true;
    // Rows with a formula whose bytes the answer carried: only these may be flagged.
    std::array<std::int16_t, ParamTableSize> carried;
    std::size_t carriedCount = 0;
    WriteFormulas(context, answer, block.rows, block.rowBase, carried, carriedCount);
    WriteFormulas(context, answer, block.shared, block.rowBase, carried, carriedCount);
    for (std::size_t i = 0; i < carriedCount; ++i) {
      if (carried[i] >= block.receivedFirst && carried[i] <= block.receivedLast) {
        context.SetReceived(static_cast<std::size_t>(carried[i]));
      }
    }
  }
  return matched;
}

}  // namespace kovir
