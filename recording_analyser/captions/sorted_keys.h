#pragma once

#include <cstddef>

namespace kovir {

// Whether a table of key pairs is strictly ascending by key: binary search needs it, so a data
// edit that breaks the order or repeats a key stops the build instead of silently hiding a row.
template <typename Pair, std::size_t N>
constexpr bool KeysStrictlyAscending(const Pair (&pairs)[N]) {
  for (std::size_t i = 1; i < N; ++i) {
    if (!(pairs[i - 1].key < pairs[i].key)) return false;
  }
  return true;
}

}  // namespace kovir
