#pragma once

#include <string>
#include <string_view>

namespace kovir {

// The common parameter key of a recorded key ("A_DROS" -> "DROS", "KD107-008" -> "PPA"); for
// other keys of the table their caption, and any key the table does not hold unchanged.
std::string GetCanonicalKey(std::string_view key);

// What kind of recording a key comes from, 0..5.
int ClassifyRecordingKind(std::string_view key);

// The display caption of a column key: the caption of the first caption table that knows the
// key; a key that no table knows (the empty key included) comes back unchanged.
std::string GetParameterCaption(std::string_view key);

// The seven caption tables, in the order GetParameterCaption consults them. Each compares the
// key as a whole text (same bytes, case counts, nothing trimmed) and, on a match, sets caption
// to the pair's caption.
// LookupCaptionCommon (recorder keys, adapter keys "A_...", canonical keys) first sets caption
// to the key, so an unknown key comes back as itself.
void LookupCaptionCommon(std::string_view key, std::string& caption);
// The KD tables (keys of recordings written by KOVIR_DIAGNOSTICS, by blocks of ECU types) leave
// caption exactly as the caller passed it when they do not know the key.
void LookupCaptionKd100(std::string_view key, std::string& caption);   // ECU types 100-112
void LookupCaptionKd120(std::string_view key, std::string& caption);   // ECU types 120-190
void LookupCaptionKd200(std::string_view key, std::string& caption);   // ECU types 200-500
void LookupCaptionKd1000(std::string_view key, std::string& caption);  // ECU types 1000-1111
void LookupCaptionKd1200(std::string_view key, std::string& caption);  // ECU types 1200-1431
void LookupCaptionKd1500(std::string_view key, std::string& caption);  // ECU types 1500-1519

}  // namespace kovir
