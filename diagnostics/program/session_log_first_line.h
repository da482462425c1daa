#pragma once

// For the windows' tests, which do not reach the exchange log: the first line the program's log
// writes when a session starts (the time, the info marker and the version label), read back from
// the file it made.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "diagnostics/engine/exchange_log.h"
#include "platform/cp1251.h"

namespace kovir {

inline std::string SessionLogFirstLine(const std::filesystem::path& programFolder,
                                       WallClock wallClock, std::int32_t ecuType,
                                       std::string_view ecuName) {
  ExchangeLog log(programFolder, std::move(wallClock), [](const std::string&) {});
  log.SetEnabled(true);
  log.StartSession(ecuType, ecuName);
  std::ifstream file(log.FileName(), std::ios::binary);
  const std::string text = Cp1251ToUtf8(
      std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
  return text.substr(0, text.find("\r\n"));
}

}  // namespace kovir
