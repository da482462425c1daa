/*
 * Writes a test file made of a given head followed by pseudo-random bytes that depend on the start
 * value alone. One buffer of 1 MiB is refilled and written until the wanted count is reached, with
 * the generator's state carried from piece to piece.
 */
#include "testing/noise_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace kovir::testing {

namespace {

// SplitMix64: fast, and fixed by its definition rather than by a library's version.
std::uint64_t NextNoise(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

void WriteNoiseFile(const std::filesystem::path& file, std::string_view head, std::uint64_t noiseBytes,
                    std::uint64_t noiseStart) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(head.data(), static_cast<std::streamsize>(head.size()));
  std::vector<char> piece(std::size_t{1} << 20);
  std::uint64_t state = noiseStart;
  while (noiseBytes > 0) {
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(noiseBytes, piece.size()));
    for (std::size_t at = 0; at < size; at += 8) {
      const std::uint64_t word = NextNoise(state);
      // The last word is cut to fit: 13 bytes take one whole word and 5 bytes of the next. Full
      // pieces are a multiple of 8, so no word is cut between them.
      std::memcpy(piece.data() + at, &word, std::min<std::size_t>(8, size - at));
    }
    out.write(piece.data(), static_cast<std::streamsize>(size));
    noiseBytes -= size;
  }
  out.close();
  // Checked after close, so that a failed open, write or final flush is reported here alike.
  if (!out) throw std::runtime_error("could not write the noise file " + file.string());
}

}  // namespace kovir::testing
