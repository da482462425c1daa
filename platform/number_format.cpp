#include "platform/number_format.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/platform_error.h"

namespace kovir {

namespace {

// The old program formats extended values with at most 18 significant digits; more would only
// show the noise of the binary fraction.
constexpr int MaxPrecision = 18;
// The significant digits of the windows' general format.
constexpr int GeneralPrecision = 15;
// Long double exponents have at most four decimal digits; wider padding is never asked for by
// the windows, so a silly request is capped instead of building a huge text.
constexpr int MaxExponentDigits = 16;

// Significant digits of a finite, non-zero magnitude and the decimal exponent of the first one:
// value = 0.d1d2d3... * 10^(exponent + 1).
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// Splits "d.ddde+XX" (the output of %.*Le) into its digits and exponent.
Decimal ParseScientific(const char* text) {
  Decimal result;
  const char* p = text;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') result.digits.push_back(*p);
  }
  if (*p == 'e') result.exponent = std::atoi(p + 1);
  return result;
}

Decimal ScientificDigits(long double magnitude, int precision) {
  // 18 digits, a sign, a point and a five-digit exponent fit with room to spare.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Le", precision - 1, magnitude);
  return ParseScientific(buffer);
}

// True when `magnitude` lies exactly halfway between two multiples of 10^unitExponent, that is
// when 2 * magnitude / 10^unitExponent is an odd integer. Decided on the binary value itself, so
// no decimal rounding can fool it.
bool IsExactHalfway(long double magnitude, int unitExponent) {
  int binaryExponent = 0;
  const long double fraction = std::frexp(magnitude, &binaryExponent);
  // The 64-bit significand as an integer: magnitude = significand * 2^(binaryExponent - 64).
  auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  if (significand == 0) return false;
  int twos = binaryExponent - 64 + 1;  // the extra +1 is the factor 2 of "2 * magnitude"
  while ((significand & 1U) == 0) {
    significand >>= 1;
    ++twos;
  }
  // 2 * magnitude = odd * 2^twos. Divided by 10^u = 2^u * 5^u it is an odd integer only when the
  // powers of two cancel exactly and, for u >= 0, the odd part is a multiple of 5^u.
  if (twos != unitExponent) return false;
  for (int i = 0; i < unitExponent; ++i) {
    if (significand % 5 != 0) return false;
    significand /= 5;
  }
  return true;
}

// `magnitude` rounded to `precision` significant digits, a half going away from zero as the
// old program rounds ("12345" to four digits is 1235). The C library gives correctly rounded
// digits but breaks exact ties to even; those ties are found and rounded up here.
Decimal RoundedDigits(long double magnitude, int precision) {
  Decimal rounded = ScientificDigits(magnitude, precision);
  if (!IsExactHalfway(magnitude, rounded.exponent - (precision - 1))) return rounded;
  // An exact tie has precision + 1 significant digits, the last a 5, so this text is exact.
  Decimal exact = ScientificDigits(magnitude, precision + 1);
  exact.digits.resize(static_cast<std::size_t>(precision));
  int i = precision - 1;
  for (; i >= 0 && exact.digits[static_cast<std::size_t>(i)] == '9'; --i) {
    exact.digits[static_cast<std::size_t>(i)] = '0';
  }
  if (i >= 0) {
    ++exact.digits[static_cast<std::size_t>(i)];
  } else {
    exact.digits.insert(exact.digits.begin(), '1');
    exact.digits.pop_back();
    ++exact.exponent;
  }
  return exact;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Surrounding spaces and tabs, which a user or a settings file may leave around a number.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The "C" locale as an object, so that numbers read the same whatever the process's locale.
class CLocale {
 public:
  CLocale() : locale_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {}
  ~CLocale() {
    if (locale_ != static_cast<locale_t>(nullptr)) freelocale(locale_);
  }
  CLocale(const CLocale&) = delete;
  CLocale& operator=(const CLocale&) = delete;
  locale_t Get() const { return locale_; }

 private:
  locale_t locale_;
};

// Rounding up to `precision` digits may pass the largest extended value (1.18973E4932 to two
// digits is 1.2E4932), and such a text reads nowhere. There the digits are rounded down instead,
// one unit less in the last digit, which is the value cut to `precision` digits.
void KeepWithinRange(Decimal& decimal) {
  if (decimal.exponent < std::numeric_limits<long double>::max_exponent10) return;
  // Read under the "C" locale: the process's own may use another decimal separator.
  static const CLocale cLocale;
  const std::string text = "0." + decimal.digits + "e" + std::to_string(decimal.exponent + 1);
  if (std::isfinite(strtold_l(text.c_str(), nullptr, cLocale.Get()))) return;
  std::size_t i = decimal.digits.size();
  while (i > 0 && decimal.digits[i - 1] == '0') decimal.digits[--i] = '9';
  if (i > 0) --decimal.digits[i - 1];
}

// The digits of a rounded magnitude as text: fixed notation when the first digit's exponent lies
// in -5..precision-1, otherwise scientific ("1,2E-6") with at least `minExponentDigits` exponent
// digits; trailing zeros dropped.
std::string LayOut(Decimal decimal, bool negative, char decimalSeparator, int precision, int minExponentDigits) {
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
  const std::string& digits = decimal.digits;
  const int exponent = decimal.exponent;  // of the rounded value: 9.99... reading "10" is fixed

  std::string text = negative ? "-" : "";
  if (exponent >= -5 && exponent < precision) {
    if (exponent >= 0) {
      const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= integerDigits) {
        text += digits;
        text.append(integerDigits - digits.size(), '0');
      } else {
        text.append(digits, 0, integerDigits);
        text += decimalSeparator;
        text.append(digits, integerDigits);
      }
    } else {
      text += '0';
      text += decimalSeparator;
      text.append(static_cast<std::size_t>(-exponent - 1), '0');
      text += digits;
    }
    return text;
  }

  text += digits[0];
  if (digits.size() > 1) {
    text += decimalSeparator;
    text.append(digits, 1);
  }
  text += 'E';
  if (exponent < 0) text += '-';
  const std::string exponentDigits = std::to_string(std::abs(exponent));
  if (static_cast<int>(exponentDigits.size()) < minExponentDigits) {
    text.append(static_cast<std::size_t>(minExponentDigits) - exponentDigits.size(), '0');
  }
  text += exponentDigits;
  return text;
}

}  // namespace

std::string FormatGeneral(long double value, char decimalSeparator, int precision,
                          int minExponentDigits) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";  // also -0: a mechanic never sees a signed zero
  precision = std::clamp(precision, 1, MaxPrecision);
  minExponentDigits = std::clamp(minExponentDigits, 0, MaxExponentDigits);

  Decimal decimal = RoundedDigits(std::fabs(value), precision);
  KeepWithinRange(decimal);
  return LayOut(decimal, value < 0, decimalSeparator, precision, minExponentDigits);
}

std::string FormatShortestFloat(long double value, char decimalSeparator) {
  if (!std::isfinite(value) || value == 0 ||
      static_cast<long double>(static_cast<float>(value)) != value) {
    return FormatGeneral(value, decimalSeparator);
  }
  // The shortest digits that read back as this float, in scientific form ("1.37e+01"): at
  // most 9 digits, a sign, a point and a four-character exponent.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(static_cast<float>(value)),
                                    std::chars_format::scientific);
  *result.ptr = '\0';
  // Laid out by the general format's own rules, so that a float and a computed figure next to
  // it switch to the exponent form at the same magnitudes.
  return LayOut(ParseScientific(buffer), value < 0, decimalSeparator, GeneralPrecision, 0);
}

std::string FormatGeneral4(long double value, char decimalSeparator) {
  return FormatGeneral(value, decimalSeparator, 4, 2);
}

std::string NumberText(long double value) { return FormatGeneral(value, NumberTextSeparator); }

std::optional<long double> TryNumberFromText(std::string_view text) {
  return TryStrToFloat(text, NumberTextSeparator);
}

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  std::string_view rest = TrimBlanks(text);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  int base = 10;
  if (!rest.empty() && rest.front() == '$') {
    base = 16;
    rest.remove_prefix(1);
  } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    base = 16;
    rest.remove_prefix(2);
  }
  if (rest.empty()) return std::nullopt;

  // Accumulated as a magnitude; the most negative value has one more than the most positive.
  const std::int64_t limit =
      negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
               : std::numeric_limits<std::int32_t>::max();
  std::int64_t magnitude = 0;
  for (const char c : rest) {
    const int digit = base == 16 ? HexDigitValue(c) : (IsDigit(c) ? c - '0' : -1);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t StrToInt(std::string_view text) {
  if (const auto value = TryStrToInt(text)) return *value;
  throw PlatformError("'" + std::string(text) + "' is not a valid integer value");
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) {
  return TryStrToInt(text).value_or(fallback);
}

std::optional<long double> TryStrToFloat(std::string_view text, char decimalSeparator) {
  const std::string_view rest = TrimBlanks(text);
  // Rebuilt in the "C" notation and read by the C library under the "C" locale, which gives the
  // correctly rounded extended value without depending on the process's locale.
  std::string normalized;
  normalized.reserve(rest.size());
  std::size_t i = 0;
  if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) normalized += rest[i++];
  bool anyDigit = false;
  bool seenSeparator = false;
  for (; i < rest.size(); ++i) {
    const char c = rest[i];
    if (IsDigit(c)) {
      anyDigit = true;
      normalized += c;
    } else if (c == decimalSeparator && !seenSeparator) {
      seenSeparator = true;
      normalized += '.';
    } else {
      break;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
    normalized += 'e';
    ++i;
    if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) normalized += rest[i++];
    bool anyExponentDigit = false;
    for (; i < rest.size() && IsDigit(rest[i]); ++i) {
      anyExponentDigit = true;
      normalized += rest[i];
    }
    if (!anyExponentDigit) return std::nullopt;
  }
  if (i != rest.size()) return std::nullopt;

  static const CLocale cLocale;
  if (cLocale.Get() == static_cast<locale_t>(nullptr)) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long double value = strtold_l(normalized.c_str(), &end, cLocale.Get());
  if (end != normalized.c_str() + normalized.size()) return std::nullopt;
  // Too large for an extended value: the old program refused it; too small reads as 0.
  if (std::isinf(value)) return std::nullopt;
  return value;
}

long double StrToFloat(std::string_view text, char decimalSeparator) {
  if (const auto value = TryStrToFloat(text, decimalSeparator)) return *value;
  throw PlatformError("'" + std::string(text) + "' is not a valid floating point value");
}

std::optional<long double> TryStrToFloatEitherMark(std::string_view text) {
  // A text with both marks is read with the comma, which then finds the point no number.
  return TryStrToFloat(text, text.find(',') != std::string_view::npos ? ',' : '.');
}

std::string UpperHex(std::uint64_t bits, std::size_t minDigits) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  char buffer[16];
  std::size_t count = 0;
  do {
    buffer[count++] = Digits[bits & 0x0F];
    bits >>= 4;
  } while (bits != 0);
  std::string text(minDigits > count ? minDigits - count : 0, '0');
  while (count > 0) text += buffer[--count];
  return text;
}

std::int64_t Round(long double value) {
  if (std::isnan(value)) return 0;
  // Decided by hand rather than by the FPU's current rounding mode, which a library may change.
  const long double below = std::floor(value);
  const long double fraction = value - below;  // exact: both are within one unit of each other
  long double rounded = below;
  if (fraction > 0.5L || (fraction == 0.5L && std::fmod(below, 2.0L) != 0)) rounded = below + 1;
  constexpr long double Limit = 9223372036854775808.0L;  // 2^63
  if (rounded >= Limit) return std::numeric_limits<std::int64_t>::max();
  if (rounded < -Limit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(rounded);
}

char DecimalSeparatorOfLocale(std::string_view localeName) {
  if (localeName.empty()) return '.';
  const std::string name(localeName);
  const locale_t locale = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, locale);
  // A separator of more than one byte (a UTF-8 character) cannot be typed into our fields.
  const char separator =
      radix != nullptr && radix[0] != '\0' && radix[1] == '\0' ? radix[0] : '.';
  freelocale(locale);
  return separator;
}

char LocaleDecimalSeparator() {
  // The same precedence as the C library's: LC_ALL, then LC_NUMERIC, then LANG. Read into a
  // locale object only, so the process's own locale stays "C".
  static const char separator = [] {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
      const char* name = std::getenv(variable);
      if (name != nullptr && name[0] != '\0') return DecimalSeparatorOfLocale(name);
    }
    return '.';
  }();
  return separator;
}

}  // namespace kovir
