#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kovir::testing {

// A file that is no recording or analysis file: `head` (for instance a few right records), then
// `noiseBytes` of deterministic noise (the same `noiseStart` gives the same bytes on every machine).
// Written piece by piece, so a file of hundreds of megabytes takes no more memory than a piece.
void WriteNoiseFile(const std::filesystem::path& file, std::string_view head, std::uint64_t noiseBytes,
                    std::uint64_t noiseStart);

}  // namespace kovir::testing
