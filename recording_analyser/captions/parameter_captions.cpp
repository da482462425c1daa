#include "recording_analyser/captions/parameter_captions.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "recording_analyser/captions/caption_tables.h"
#include "recording_analyser/captions/sorted_keys.h"

namespace kovir {
namespace {

#include "recording_analyser/captions/caption_tables.inc"

static_assert(KeysStrictlyAscending(CaptionsCommon));
static_assert(KeysStrictlyAscending(CaptionsKd100));
static_assert(KeysStrictlyAscending(CaptionsKd120));
static_assert(KeysStrictlyAscending(CaptionsKd200));
static_assert(KeysStrictlyAscending(CaptionsKd1000));
static_assert(KeysStrictlyAscending(CaptionsKd1200));
static_assert(KeysStrictlyAscending(CaptionsKd1500));

// Sets caption to the caption of the pair whose key equals key exactly; leaves it alone when
// no pair does.
void ApplyPairs(std::span<const CaptionPair> pairs, std::string_view key, std::string& caption) {
  const auto found = std::lower_bound(
      pairs.begin(), pairs.end(), key,
      [](const CaptionPair& pair, std::string_view wanted) { return pair.key < wanted; });
  if (found != pairs.end() && found->key == key) caption.assign(found->caption);
}

}  // namespace

std::span<const CaptionPair> CaptionTablePairs(CaptionTable table) {
  switch (table) {
    case CaptionTable::Common: return CaptionsCommon;
    case CaptionTable::Kd100: return CaptionsKd100;
    case CaptionTable::Kd120: return CaptionsKd120;
    case CaptionTable::Kd200: return CaptionsKd200;
    case CaptionTable::Kd1000: return CaptionsKd1000;
    case CaptionTable::Kd1200: return CaptionsKd1200;
    case CaptionTable::Kd1500: return CaptionsKd1500;
  }
  return {};
}

void LookupCaptionCommon(std::string_view key, std::string& caption) {
  // The key may view caption's own text; copy it before caption changes.
  std::string ownKey(key);
  caption = ownKey;
  ApplyPairs(CaptionsCommon, ownKey, caption);
}

void LookupCaptionKd100(std::string_view key, std::string& caption) {
  ApplyPairs(CaptionsKd100, key, caption);
}

void LookupCaptionKd120(std::string_view key, std::string& caption) {
  ApplyPairs(CaptionsKd120, key, caption);
}

void LookupCaptionKd200(std::string_view key, std::string& caption) {
  ApplyPairs(CaptionsKd200, key, caption);
}

void LookupCaptionKd1000(std::string_view key, std::string& caption) {
  ApplyPairs(CaptionsKd1000, key, caption);
}

void LookupCaptionKd1200(std::string_view key, std::string& caption) {
  ApplyPairs(CaptionsKd1200, key, caption);
}

void LookupCaptionKd1500(std::string_view key, std::string& caption) {
  ApplyPairs(CaptionsKd1500, key, caption);
}

std::string GetParameterCaption(std::string_view key) {
  using Lookup = void (*)(std::string_view, std::string&);
  static constexpr std::array<Lookup, 7> Tables = {
      LookupCaptionCommon, LookupCaptionKd100,  LookupCaptionKd120,  LookupCaptionKd200,
      LookupCaptionKd1000, LookupCaptionKd1200, LookupCaptionKd1500,
  };
  // The common table starts work off as the key; the first table that changes it has the
  // caption, and the later tables are not asked.
  std::string work;
  for (const Lookup lookup : Tables) {
    lookup(key, work);
    if (work != key) return work;
  }
  return std::string(key);
}

}  // namespace kovir
