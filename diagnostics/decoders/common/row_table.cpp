#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

namespace {

std::int64_t SourceValue(const RowFormula& f, const Answer& answer) {
  std::int64_t x = 0;
  switch (f.source) {
    case RowSource::Byte:
      x = answer.b(f.at);
      break;
    case RowSource::Word:
      x = answer.W(f.at);
      break;
    case RowSource::WordLow:
      x = answer.WL(f.at);
      break;
  }
  switch (f.form) {
    case RowForm::Plain:
      return x;
    case RowForm::S255:
      return S255(static_cast<std::int32_t>(x));
    case RowForm::S256:
      return S256(static_cast<std::int32_t>(x));
    case RowForm::S256gt:
      return S256gt(static_cast<std::int32_t>(x));
    case RowForm::Signed16:
      return Answer::Signed16(static_cast<std::int32_t>(x));
    case RowForm::S254:
      return S254(static_cast<std::int32_t>(x));
    case RowForm::S65534:
      return S65534(static_cast<std::int32_t>(x));
    case RowForm::Centre127:
      return Centre127(static_cast<std::int32_t>(x));
  }
  return x;
}

bool Matches(const RowBlock& block, const Answer& answer) {
  if (answer.b(0) != block.service) return false;
  if (block.service == 0x62) return answer.W(1) == block.identifier;
  return answer.b(1) == block.identifier;
}

}  // namespace

std::size_t RowFormula::HighestByte() const {
  if (kind == RowKind::Hook) return lastByte;
  return source == RowSource::Byte ? at : static_cast<std::size_t>(at) + 1;
}

void AddBitRows(std::vector<RowFormula>& rows, int firstRow, int k,
                std::initializer_list<std::uint8_t> masks) {
  int row = firstRow;
  for (std::uint8_t mask : masks) rows.push_back(BitRow(row++, k, mask));
}

void AddAllBitRows(std::vector<RowFormula>& rows, int firstRow, int k) {
  AddBitRows(rows, firstRow, k, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
}

std::optional<long double> EvaluateRow(const RowFormula& f, const Answer& answer) {
  switch (f.kind) {
    case RowKind::Bit:
      return static_cast<long double>(answer.b(f.at) & f.mask);
    case RowKind::Lookup: {
      const std::size_t index = answer.b(f.at) & f.mask;
      return index < f.lookup.size() ? std::optional<long double>(f.lookup[index]) : std::nullopt;
    }
    case RowKind::Hook:
      return f.hook(answer);
    case RowKind::Linear:
      break;
  }
  const std::int64_t exact = (SourceValue(f, answer) + f.offset) * f.factor;
  return static_cast<long double>(exact) * f.scale / f.divisor + f.add;
}

bool DecodeBlocks(DecoderContext& context, const Answer& answer, std::span<const RowBlock> blocks) {
  for (const RowBlock& block : blocks) {
    if (!Matches(block, answer)) continue;
    // Rows with a formula whose bytes the answer carried: only these may be flagged.
    std::array<std::int16_t, ParamTableSize> carried;
    std::size_t carriedCount = 0;
    for (const RowFormula& formula : block.rows) {
      if (formula.HighestByte() >= answer.Length()) continue;
      const auto value = EvaluateRow(formula, answer);
      if (value) context.SetValue(static_cast<std::size_t>(formula.row), *value);
      if (carriedCount < carried.size()) carried[carriedCount++] = formula.row;
    }
    for (std::size_t i = 0; i < carriedCount; ++i) {
      if (carried[i] >= block.receivedFirst && carried[i] <= block.receivedLast) {
        context.SetReceived(static_cast<std::size_t>(carried[i]));
      }
    }
    return true;
  }
  return false;
}

}  // namespace kovir
