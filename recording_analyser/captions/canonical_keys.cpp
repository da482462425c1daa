#include <algorithm>
#include <cstddef>
#include <span>

#include "recording_analyser/captions/caption_tables.h"
#include "recording_analyser/captions/parameter_captions.h"
#include "recording_analyser/captions/sorted_keys.h"

namespace kovir {
namespace {

#include "recording_analyser/captions/canonical_key_table.inc"

static_assert(KeysStrictlyAscending(CanonicalKeyTable), "binary search needs ascending unique keys");

}  // namespace

std::span<const CanonicalKeyPair> CanonicalKeyPairs() { return CanonicalKeyTable; }

std::string GetCanonicalKey(std::string_view key) {
  // One exact lookup of the key as passed in: a result never leads on to another row, so
  // "A_DROS" gives "DROS" although "DROS" itself gives "EDROS".
  const std::span<const CanonicalKeyPair> table = CanonicalKeyTable;
  const auto found = std::lower_bound(
      table.begin(), table.end(), key,
      [](const CanonicalKeyPair& pair, std::string_view wanted) { return pair.key < wanted; });
  if (found == table.end() || found->key != key) return std::string(key);
  if (!found->canonicalKey.empty()) return std::string(found->canonicalKey);
  return GetParameterCaption(key);
}

int ClassifyRecordingKind(std::string_view key) {
  // At most one test holds for any key; they are made in this order, a later one winning.
  int kind = 0;
  if (key == "DROS") kind = 2;
  if (key == "GWKDV01001") kind = 3;
  if (key == "BMKDV01002") kind = 4;
  if (key.starts_with("LDKDV")) kind = 1;
  if (key.starts_with("LDCDV")) kind = 1;
  if (key.starts_with("KD1")) kind = 1;  // ECU types 100-199 and 1000-1999
  if (key.starts_with("A_")) kind = 5;
  return kind;
}

}  // namespace kovir
