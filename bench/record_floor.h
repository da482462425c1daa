#pragma once

// What the minimal loops of the record-file loaders share: reading a file's whole records in
// blocks with plain open() and read(), and telling from the first block how many records a sample
// takes.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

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

// Reads the file's whole records in blocks of 16,384 (the loaders' block) and hands each block to
// `onBlock(block, first)`; stops at the end of the file or at a short read. False when the file
// cannot be opened.
template <typename OnBlock>
bool ForEachRecordBlock(const std::filesystem::path& file, OnBlock&& onBlock) {
  constexpr std::size_t BlockRecords = 16384;
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const std::uint64_t records = std::filesystem::file_size(file) / RecordSize;
  std::vector<std::uint8_t> block(BlockRecords * RecordSize);
  std::uint64_t done = 0;
  while (done < records) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(records - done, BlockRecords));
    const std::size_t got = ReadUpTo(descriptor, block.data(), want * RecordSize);
    onBlock(std::span<const std::uint8_t>(block.data(), got - got % RecordSize), done == 0);
    done += got / RecordSize;
    if (got < want * RecordSize) break;
  }
  ::close(descriptor);
  return true;
}

}  // namespace kovir::bench
