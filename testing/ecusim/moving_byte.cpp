#include "testing/ecusim/moving_byte.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kovir::testing {

namespace {

constexpr long MaxSeconds = 86400;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (IsBlank(text[pos])) {
      ++pos;
      continue;
    }
    std::size_t end = pos;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::uint8_t> HexByte(std::string_view word) {
  if (word.size() != 2 || HexDigit(word[0]) < 0 || HexDigit(word[1]) < 0) return std::nullopt;
  return static_cast<std::uint8_t>(HexDigit(word[0]) * 16 + HexDigit(word[1]));
}

std::optional<long> WholeSeconds(std::string_view word) {
  if (word.empty() || word.size() > 5) return std::nullopt;
  long seconds = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    seconds = seconds * 10 + (c - '0');
  }
  if (seconds < 1 || seconds > MaxSeconds) return std::nullopt;
  return seconds;
}

std::uint8_t Between(std::uint8_t from, std::uint8_t to, double share) {
  const double value = from + (to - from) * share;
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

}  // namespace

std::optional<MovingByte> ParseByteMotion(std::string_view text, std::string& error) {
  const std::vector<std::string_view> words = Words(text);
  if (words.size() != 4) {
    error = "expected a motion, two bytes and seconds ('rise 3C 82 120')";
    return std::nullopt;
  }
  MovingByte moving;
  if (words[0] == "rise") {
    moving.motion = ByteMotion::Rise;
  } else if (words[0] == "fall") {
    moving.motion = ByteMotion::Fall;
  } else if (words[0] == "wave") {
    moving.motion = ByteMotion::Wave;
  } else if (words[0] == "toggle") {
    moving.motion = ByteMotion::Toggle;
  } else {
    error = "'" + std::string(words[0]) + "' is not rise, fall, wave or toggle";
    return std::nullopt;
  }
  const std::optional<std::uint8_t> from = HexByte(words[1]);
  const std::optional<std::uint8_t> to = HexByte(words[2]);
  if (!from || !to) {
    error = "the two values must be hexadecimal bytes ('3C')";
    return std::nullopt;
  }
  if ((moving.motion == ByteMotion::Rise && *from >= *to) ||
      (moving.motion == ByteMotion::Fall && *from <= *to)) {
    error = std::string(words[0]) + " from " + std::string(words[1]) + " to " +
            std::string(words[2]) + " goes the other way";
    return std::nullopt;
  }
  const std::optional<long> seconds = WholeSeconds(words[3]);
  if (!seconds) {
    error = "'" + std::string(words[3]) + "' is not a number of seconds from 1 to 86400";
    return std::nullopt;
  }
  moving.from = *from;
  moving.to = *to;
  moving.time = std::chrono::seconds(*seconds);
  return moving;
}

std::uint8_t MovingByteValue(const MovingByte& moving, std::chrono::milliseconds elapsed) {
  if (elapsed.count() <= 0 || moving.time.count() <= 0) return moving.from;
  const auto time = moving.time.count();
  switch (moving.motion) {
    case ByteMotion::Rise:
    case ByteMotion::Fall:
      if (elapsed >= moving.time) return moving.to;
      return Between(moving.from, moving.to, static_cast<double>(elapsed.count()) / time);
    case ByteMotion::Wave: {
      const double phase = static_cast<double>(elapsed.count() % time) / time;
      return Between(moving.from, moving.to, (1 - std::cos(2 * std::numbers::pi * phase)) / 2);
    }
    case ByteMotion::Toggle:
      return (elapsed.count() / time) % 2 == 0 ? moving.from : moving.to;
  }
  return moving.from;
}

}  // namespace kovir::testing
