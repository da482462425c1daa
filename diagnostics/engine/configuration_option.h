#pragma once

#include <span>
#include <string_view>

#include "diagnostics/engine/request_forms.h"

namespace kovir {

// In which editor the configuration panel shows an option's value, and how the entry the
// decoder reports comes into it.
enum class ConfigurationEditor {
  OnOff,          // the radio buttons: 1 "Включено", 0 "Выключено"
  RoundedNumber,  // the value box: the entry rounded to an integer, halves to even
  Number,         // the value box: the entry written as a number
  Hundredfold,    // the value box: the entry times 100, written as a number
  List,           // the value list: the item index is the entry rounded
  DecoderFilled,  // the value box, which the decoder fills itself; nothing is read back
};

// One option of a type's configuration panel, as a line of the type's row: the item of the
// option list, the request that reads it (empty: none of its own), the two requests that switch
// it on and off (empty: it is not switched by a fixed request), the entry of the configuration
// values it reads back (-1: none) and its editor with the value list's items, index 0 first.
// The requests are bytes from when the options' table is built, not parsed when one is chosen.
struct ConfigurationOption {
  std::string_view text;
  TableRequest readRequest;
  TableRequest switchOn;
  TableRequest switchOff;
  int entry = -1;
  ConfigurationEditor editor = ConfigurationEditor::OnOff;
  std::span<const std::string_view> listItems;
};

}  // namespace kovir
