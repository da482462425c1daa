#pragma once

// What the minimal loops of the record-file loaders share: reading a block of whole records with
// plain read(), and telling from the first block how many records a sample takes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "recordfile/record_analiz_file.h"

namespace kovir::bench {

// Reads up to `bytes` into `into`; what came (less only at the end of the file or on an error).
inline std::size_t ReadUpTo(int descriptor, std::uint8_t* into, std::size_t bytes) {
  std::size_t got = 0;
  while (got < bytes) {
    const ssize_t n = ::read(descriptor, into + got, bytes - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

// The records at the start of `block` that share the first record's Time.
inline std::size_t RecordsOfFirstSample(std::span<const std::uint8_t> block) {
  std::size_t perSample = 1;
  while ((perSample + 1) * RecordSize <= block.size() &&
         std::memcmp(block.data(), block.data() + perSample * RecordSize, 10) == 0) {
    ++perSample;
  }
  return perSample;
}

}  // namespace kovir::bench
