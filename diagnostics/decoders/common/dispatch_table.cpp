#include "diagnostics/decoders/common/dispatch_table.h"

#include <algorithm>
#include <iterator>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

namespace {

// Every ECU type of every registry row, ascending. The types no row names (the auto-detection
// types 117-119 and the catalogue types 1805-1807 and 1820) go to no decoder.
std::vector<EcuDecoderEntry> MakeTable() {
  std::vector<EcuDecoderEntry> table;
  for (const RegisteredDecoder& decoder : RegisteredDecoders()) {
    for (const std::int32_t ecuType : decoder.ecuTypes) table.push_back({ecuType, decoder.name});
  }
  // Stable, so that a type two rows name keeps both entries in registry order: the lookup takes
  // the first, and the table's own test sees the type twice.
  std::stable_sort(table.begin(), table.end(),
                   [](const EcuDecoderEntry& a, const EcuDecoderEntry& b) {
                     return a.ecuType < b.ecuType;
                   });
  return table;
}

const std::vector<EcuDecoderEntry>& Table() {
  static const std::vector<EcuDecoderEntry> table = MakeTable();
  return table;
}

}  // namespace

std::span<const EcuDecoderEntry> EcuDecoderTable() { return Table(); }

std::string_view EcuDecoderName(std::int32_t ecuType) {
  const auto& table = Table();
  const auto entry = std::lower_bound(
      table.begin(), table.end(), ecuType,
      [](const EcuDecoderEntry& e, std::int32_t type) { return e.ecuType < type; });
  if (entry == table.end() || entry->ecuType != ecuType) return {};
  return entry->decoderName;
}

std::vector<std::string_view> EcuDecoderNames() {
  std::vector<std::string_view> names;
  names.reserve(Table().size());
  for (const EcuDecoderEntry& entry : Table()) names.push_back(entry.decoderName);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace kovir
