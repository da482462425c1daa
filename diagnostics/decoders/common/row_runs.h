#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

// Many tables fill long runs of consecutive rows ("rows 9-18 := b3.1, b3.7, b6, b2..b5"). A run
// is written as its first row and the list of its expressions, each expression a formula whose
// row the run assigns; ranges of bytes and of bits expand to one row each, in the order
// written.

// One or more expressions of a run.
class RunItems {
 public:
  RunItems(const RowFormula& formula) : items_{formula} {}  // one expression
  // A list of the notation: Flags, AllFlags, ForEachPosition, ...
  RunItems(std::vector<RowFormula> formulas) : items_(std::move(formulas)) {}
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<RowFormula> items_;
};

// Rows first, first + 1, ... := the expressions in order.
inline void AddRun(std::vector<RowFormula>& rows, int first, std::initializer_list<RunItems> run) {
  int row = first;
  for (const RunItems& items : run) {
    for (RowFormula f : items) {
      f.row = static_cast<std::int16_t>(row++);
      rows.push_back(f);
    }
  }
}

// The same run as a list of its own, for a block's rows; several runs of one block (with rows
// between them that other answers write) are joined by Runs.
inline std::vector<RowFormula> Run(int first, std::initializer_list<RunItems> run) {
  std::vector<RowFormula> rows;
  AddRun(rows, first, run);
  return rows;
}
inline std::vector<RowFormula> Runs(std::initializer_list<std::vector<RowFormula>> parts) {
  std::vector<RowFormula> rows;
  for (const auto& part : parts) rows.insert(rows.end(), part.begin(), part.end());
  return rows;
}

// Rows first, first + 1, ... := expressions [from, to] of a shared list, in order.
inline void AddRun(std::vector<RowFormula>& rows, int first, const std::vector<RowFormula>& shared,
                   std::size_t from, std::size_t to) {
  int row = first;
  for (std::size_t i = from; i <= to && i < shared.size(); ++i) {
    RowFormula f = shared[i];
    f.row = static_cast<std::int16_t>(row++);
    rows.push_back(f);
  }
}

// The expressions, row still unassigned, are those of common/formulas.h.

// bA..bB: the bytes A to B, one per row.
inline RunItems Bytes(int from, int to) {
  std::vector<RowFormula> list;
  for (int k = from; k <= to; ++k) list.push_back(B(k));
  return RunItems(std::move(list));
}

// bN.h..bN.l: the bits h to l of byte N, one per row, in the order written (h may be below l).
inline RunItems Bits(int k, int from, int to) {
  std::vector<RowFormula> list;
  const int step = from <= to ? 1 : -1;
  for (int bit = from;; bit += step) {
    list.push_back(Bit(k, bit));
    if (bit == to) break;
  }
  return RunItems(std::move(list));
}

// Rows first, first + 1, ... := the formulas that `source` gives its rows from..to, read from the
// same bytes: a unit that takes another unit's expressions (under other row numbers) takes them
// from that unit's table, so a correction of one reaches both.
inline void AddRowsOf(std::vector<RowFormula>& rows, int first,
                      const std::vector<RowFormula>& source, int from, int to) {
  for (RowFormula f : source) {
    if (f.row < from || f.row > to) continue;
    f.row = static_cast<std::int16_t>(first + (f.row - from));
    rows.push_back(f);
  }
}

// Answer 61 of one local identifier, no row flagged.
inline RowBlock Local(std::uint8_t identifier, std::vector<RowFormula> rows) {
  return RowBlock{0x61, identifier, std::move(rows)};
}

// Answer 62 of one data identifier, no row flagged.
inline RowBlock Did(std::uint16_t identifier, std::vector<RowFormula> rows) {
  return RowBlock{0x62, identifier, std::move(rows)};
}

// A block that flags received every row it writes.
inline RowBlock Flagged(std::uint8_t service, std::uint16_t identifier,
                        std::vector<RowFormula> rows) {
  int first = rows.empty() ? -1 : rows.front().row;
  int last = first;
  for (const RowFormula& f : rows) {
    first = std::min<int>(first, f.row);
    last = std::max<int>(last, f.row);
  }
  return RowBlock{service, identifier, std::move(rows), static_cast<std::int16_t>(first),
                  static_cast<std::int16_t>(last)};
}
inline RowBlock Flagged(std::uint8_t service, std::uint16_t identifier,
                        std::initializer_list<RowFormula> rows) {
  return Flagged(service, identifier, std::vector<RowFormula>(rows));
}

}  // namespace kovir
