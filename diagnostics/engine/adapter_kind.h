#pragma once

#include <cstdint>

namespace kovir {

// The kind of adapter between the program and the car, as TYPE_ADAPTER stores it in
// ini/setup.ini and the settings store. Every switch on a kind names the three kinds and has no
// default, so that a kind added here is named by the compiler wherever it must be handled.
enum class AdapterKind : std::int32_t {
  KLine = 0,
  Pln = 1,
  Elm327 = 2,
};

// TYPE_ADAPTER read and written. A stored number that names no kind is kept as it is: it opens
// no link and shows no caption, and it is written back unchanged, as the program always has
// done; code after a switch on the three kinds handles it.
constexpr AdapterKind AdapterKindFromStored(std::int32_t stored) {
  return static_cast<AdapterKind>(stored);
}
constexpr std::int32_t StoredAdapterKind(AdapterKind kind) {
  return static_cast<std::int32_t>(kind);
}

}  // namespace kovir
