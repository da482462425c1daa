#pragma once

// The constant tables behind GetParameterCaption and GetCanonicalKey, for code that needs to walk
// them (checks of their invariants, listings). Lookups go through parameter_captions.h.

#include <span>
#include <string_view>

namespace kovir {

// One (key, caption) pair of a caption table.
struct CaptionPair {
  std::string_view key;
  std::string_view caption;
};

// The caption tables, in the order GetParameterCaption consults them.
enum class CaptionTable { Common, Kd100, Kd120, Kd200, Kd1000, Kd1200, Kd1500 };

// The pairs of one table whose caption is known, sorted by key in byte order, no key twice.
// A key of the table's key range without a known caption is absent and shows as the key itself.
std::span<const CaptionPair> CaptionTablePairs(CaptionTable table);

// One row of the canonical-key table: a non-empty canonicalKey is the key's canonical key; an
// empty one means the key stands for a quantity the rule analysis does not judge and is given
// back under its caption.
struct CanonicalKeyPair {
  std::string_view key;
  std::string_view canonicalKey;
};

// All rows of the canonical-key table, sorted by key in byte order, no key twice.
std::span<const CanonicalKeyPair> CanonicalKeyPairs();

}  // namespace kovir
