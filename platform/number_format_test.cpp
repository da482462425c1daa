/*
 * Feeds the number conversions tables of inputs with the exact text or value each must give, first
 * number to text, then text to number, then rounding, locales and hexadecimal. Most tests loop
 * over a local table with EXPECT checks, which record a mismatch and go on, so one run shows the
 * failing rows together. Round-trip tests join both directions: what the formatter writes must be
 * readable by the parser. The locale tests change state shared by the whole process, the C locale
 * and the LC_ALL variable, so they copy the earlier value before switching.
 */
#include "platform/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "platform/platform_error.h"

namespace kovir {
namespace {

constexpr long double Infinity = std::numeric_limits<long double>::infinity();
// NaN is unequal even to itself, so tests that use it compare the resulting text or integer, not
// the value.
constexpr long double NotANumber = std::numeric_limits<long double>::quiet_NaN();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();

// A row for formatters called with their default digits. The formatter's result is a std::string,
// so comparing it with `expected` compares characters, not addresses.
struct FormatCase {
  long double value;
  char separator;
  const char* expected;
};

// Example of the cut at 15 digits: 255 * 200 / 254 + 1700 is 1900.787401574803..., which rounds to
// 1900.78740157480, and dropping the trailing zero leaves "1900.7874015748".
TEST(NumberFormat, GeneralFormatShowsTheValuesMechanicsHaveAlwaysRead) {
  const FormatCase cases[] = {
      // A float parameter is widened, so its binary noise shows in the 15th digit.
      {13.6F, '.', "13.6000003814697"},
      {0.1F, '.', "0.100000001490116"},
      {0.1F, ',', "0,100000001490116"},
      {1.0L / 3, ',', "0,333333333333333"},
      {1.2e-6L, ',', "1,2E-6"},
      {1.2e-6, ',', "1,2E-6"},
      {255.0L * 200 / 254 + 1700, '.', "1900.7874015748"},
      {1900.78740157480315L, '.', "1900.7874015748"},
      {12.5L, ',', "12,5"},
      {999999.0L, ',', "999999"},
      {4567.8L, ',', "4567,8"},
      {0.25L, ',', "0,25"},
      {812.0L, ',', "812"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatGeneral(c.value, c.separator), c.expected) << "expected " << c.expected;
  }
}

// What the ECU sent as a 32-bit float reads as the shortest text of that float; anything computed
// from it keeps the general format of 15 digits.
TEST(NumberFormat, FloatValuesReadAsTheShortestTextOfTheirFloat) {
  // Operands are cast to long double before adding, so sums are not rounded back to float. 13.7F
  // is slightly below 13.7 and 13.8F equally far above 13.8, hence their mean is exactly 13.75.
  // The three-value mean gets 13.8999999364217 because its errors do not cancel, and no float
  // equals it, so the 15-digit form applies. The double 13.7 is no float either, yet its 15 digits
  // still shorten to "13,7".
  const struct {
    const char* name;
    long double value;
    const char* expected;
  } cases[] = {
      {"battery voltage", 13.7F, "13,7"},
      {"injection time", 2.496F, "2,496"},
      {"a tenth", 0.1F, "0,1"},
      {"negative temperature", -40.0F, "-40"},
      {"engine speed", 6000.0F, "6000"},
      {"negative fraction", -0.35F, "-0,35"},
      {"smallest fixed magnitude", 1.5e-5F, "0,000015"},
      {"below the fixed range", 1e-6F, "1E-6"},
      {"smallest float", 1e-45F, "1E-45"},
      {"first integer a float cannot hold", 16777217.0F, "16777216"},
      {"fifteen integer digits", 123456790000000.0F, "123456790000000"},
      {"above the fixed range", 1e15F, "1E15"},
      {"largest float", 3.4028235e38F, "3,4028235E38"},
      {"negative zero", -0.0F, "0"},
      {"not a number", NotANumber, "NAN"},
      {"negative infinity", -Infinity, "-INF"},
      // Computed figures are no 32-bit float and keep all their digits.
      {"a third", 1.0L / 3, "0,333333333333333"},
      {"mean of 13,7 and 13,8", (static_cast<long double>(13.7F) + 13.8F) / 2, "13,75"},
      {"mean of three", (static_cast<long double>(13.7F) + 13.8F + 14.2F) / 3, "13,8999999364217"},
      {"double mean", 13.7, "13,7"},
      {"delta", static_cast<long double>(14.2F) - 13.7F, "0,5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatShortestFloat(c.value, ','), c.expected) << c.name;
  }
  // The table above runs with a comma throughout; this covers the point as separator.
  EXPECT_EQ(FormatShortestFloat(13.7F, '.'), "13.7");
}

TEST(NumberFormat, ShortestFloatTextsReadBackAsTheSameFloat) {
  // The list includes the smallest normal float (negated) and the largest float, so the shortest
  // text is tried at both ends of the normal range.
  for (const float value : {13.7F, 2.496F, 0.1F, 1e-6F, -1.17549435e-38F, 3.4028235e38F, 0.333333343F,
                            123.456F, 7.0e-5F, 99999.99F}) {
    const std::string text = FormatShortestFloat(value, ',');
    // The cast is essential: "13,7" is read as the long double nearest 13.7, which differs from
    // 13.7F until it is narrowed to float again.
    EXPECT_EQ(static_cast<float>(StrToFloat(text, ',')), value) << text;
  }
}

// The notation must be chosen after rounding. 999999999999999.9 has 15 integer digits, but at 15
// significant digits it becomes 10^15, which has 16, so the text is "1E15". In the other direction
// 0.0000099999999999999999 rounds up to 0.00001 and so is written in fixed notation. The smallest
// denormal, about 3.6E-4951, is that of the 80-bit extended type, so that row depends on the
// platform's long double.
TEST(NumberFormat, GeneralFormatChoosesNotationFromTheRoundedValue) {
  const FormatCase cases[] = {
      {0.0L, ',', "0"},
      {-0.0L, ',', "0"},
      {-12.5L, ',', "-12,5"},
      {1.0L, '.', "1"},
      {1e14L, ',', "100000000000000"},
      {1e15L, ',', "1E15"},
      {-1e15L, ',', "-1E15"},
      {123456789012345678.0L, ',', "1,23456789012346E17"},
      {0.00001L, ',', "0,00001"},
      {-0.00001L, ',', "-0,00001"},
      {0.000012L, ',', "0,000012"},
      {0.0000099L, ',', "9,9E-6"},
      {1.5e-300L, ',', "1,5E-300"},
      {-1.5e-300L, ',', "-1,5E-300"},
      // Rounding that carries into a new digit moves the value into the other notation.
      {9.9999999999999999L, ',', "10"},
      {0.0000099999999999999999L, ',', "0,00001"},
      {999999999999999.9L, ',', "1E15"},
      {std::numeric_limits<long double>::max(), ',', "1,18973149535723E4932"},
      {std::numeric_limits<long double>::denorm_min(), ',', "3,64519953188247E-4951"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatGeneral(c.value, c.separator), c.expected) << "expected " << c.expected;
  }
}

// The sign is dropped for NaN but kept for infinity.
TEST(NumberFormat, GeneralFormatSpellsSpecialValuesInCapitals) {
  EXPECT_EQ(FormatGeneral(NotANumber, ','), "NAN");
  EXPECT_EQ(FormatGeneral(-NotANumber, ','), "NAN");
  EXPECT_EQ(FormatGeneral(Infinity, ','), "INF");
  EXPECT_EQ(FormatGeneral(-Infinity, ','), "-INF");
  EXPECT_EQ(FormatGeneral4(Infinity, ','), "INF");
}

// Formatting breaks ties differently from Round, which goes to the even neighbour: 2.5 to one
// digit is "3" here, while Round(2.5) is 2. Likewise 0.125 to two digits gives "0.13", where
// half-to-even would give "0.12". The inputs have to be exact in binary, or they would lie beside
// the half and test nothing about ties.
TEST(NumberFormat, ExactHalvesRoundAwayFromZero) {
  struct Case {
    long double value;
    int precision;
    const char* expected;
  };
  // All of these are exact binary values lying exactly halfway between two candidates.
  const Case cases[] = {
      {0.125L, 2, "0.13"},
      {-0.125L, 2, "-0.13"},
      {2.5L, 1, "3"},
      {0.25L, 1, "0.3"},
      {1234.5L, 4, "1235"},
      {1234567890123445.0L, 15, "1.23456789012345E15"},
      {99995.0L, 4, "1E5"},
      {0.375L, 2, "0.38"},
      // Just below a half stays below.
      {0.1249999L, 2, "0.12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatGeneral(c.value, '.', c.precision), c.expected) << "expected " << c.expected;
  }
}

// With 4 digits the fixed range ends at 9999: 9999.6 rounds to 10000, five integer digits, and
// turns into "1E04". Two exponent digits are a minimum, so "1E100" keeps its three.
TEST(NumberFormat, ShortFormatKeepsFourDigitsAndTwoExponentDigits) {
  const FormatCase cases[] = {
      {12345.0L, ',', "1,235E04"},
      {-12345.0L, ',', "-1,235E04"},
      {1234.4L, ',', "1234"},
      {1234.5L, ',', "1235"},
      {9999.6L, ',', "1E04"},
      {99995.0L, ',', "1E05"},
      {1.2e-6L, ',', "1,2E-06"},
      {0.000123456L, ',', "0,0001235"},
      {12.5L, ',', "12,5"},
      {0.5L, '.', "0.5"},
      {0.0L, ',', "0"},
      {1e100L, ',', "1E100"},
      {1e-100L, ',', "1E-100"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatGeneral4(c.value, c.separator), c.expected) << "expected " << c.expected;
  }
}

// A precision of 0 or below acts as 1, and 1000 is cut to the digits the expected text shows. A
// negative exponent width means no padding, and a huge one is capped, so it cannot ask for a text
// a billion characters long.
TEST(NumberFormat, OutOfRangeFormatArgumentsAreClamped) {
  EXPECT_EQ(FormatGeneral(1.0L / 3, '.', 0), "0.3");
  EXPECT_EQ(FormatGeneral(1.0L / 3, '.', -5), "0.3");
  EXPECT_EQ(FormatGeneral(1.0L / 3, '.', 1000), "0.333333333333333333");
  EXPECT_EQ(FormatGeneral(1e15L, '.', 15, -3), "1E15");
  EXPECT_EQ(FormatGeneral(1e15L, '.', 15, 1'000'000'000), "1E0000000000000015");
}

// An empty `expected` means that the text must be refused.
struct IntCase {
  const char* text;
  std::optional<std::int32_t> expected;
};

// Hexadecimal is a magnitude with an optional sign, not a bit pattern: "$FFFFFFFF" is refused
// rather than read as -1, and "$80000000" is 2147483648, one above the maximum. With a minus the
// same digits fit, so "-0x80000000" gives the minimum. Blanks may surround the number but not
// separate the sign or prefix from its digits.
TEST(NumberFormat, IntegerTextAcceptsDecimalAndHexadecimalWithinThirtyTwoBits) {
  const IntCase cases[] = {
      {"0", 0},
      {"123", 123},
      {"-123", -123},
      {"+7", 7},
      {"007", 7},
      // Spaces and tabs around the number are allowed; other control characters are not.
      {"  42  ", 42},
      {"\t-42\t", -42},
      {"42\n", std::nullopt},
      {"\r42", std::nullopt},
      {"$FF", 255},
      {"$ff", 255},
      {"0x1A", 26},
      {"0X1a", 26},
      {"-$10", -16},
      {"2147483647", Int32Max},
      {"-2147483648", Int32Min},
      {"$7FFFFFFF", Int32Max},
      {"-0x80000000", Int32Min},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$80000000", std::nullopt},
      {"$FFFFFFFF", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"12a", std::nullopt},
      {"1 2", std::nullopt},
      {"- 5", std::nullopt},
      {"++5", std::nullopt},
      {"5-", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"$ FF", std::nullopt},
      {"0x-5", std::nullopt},
      {"$G", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(TryStrToInt(c.text), c.expected) << "text '" << c.text << "'";
  }
}

// Blanks are skipped for the conversion, so " $10 " is 16, but the message quotes the text
// untouched, with the leading blank of " 12a" still in it.
TEST(NumberFormat, BadIntegerTextThrowsWithTheTextAsTyped) {
  EXPECT_EQ(StrToInt(" $10 "), 16);
  try {
    StrToInt(" 12a");
    // Reached when the call did not throw. Without it a conversion that accepted the bad text
    // would pass unnoticed; FAIL also leaves the test at once.
    FAIL() << "no error";
  } catch (const PlatformError& error) {
    // what() returns a char pointer, so the string form of the check is needed; EXPECT_EQ would
    // compare addresses.
    EXPECT_STREQ(error.what(), "' 12a' is not a valid integer value");
  }
  try {
    StrToInt("");
    FAIL() << "no error";
  } catch (const PlatformError& error) {
    EXPECT_STREQ(error.what(), "'' is not a valid integer value");
  }
}

TEST(NumberFormat, BadIntegerTextGivesTheFallback) {
  EXPECT_EQ(StrToIntDef("12", -1), 12);
  EXPECT_EQ(StrToIntDef("12a", -1), -1);
  EXPECT_EQ(StrToIntDef("", 300), 300);
  // 4294967296 is 2^32, whose low 32 bits are 0. Getting 5 shows that the value is range-checked
  // rather than truncated.
  EXPECT_EQ(StrToIntDef("4294967296", 5), 5);
}

// As with the integer rows, an empty `expected` stands for a refused text.
struct FloatCase {
  const char* text;
  char separator;
  std::optional<long double> expected;
};

// The two ends of the range differ: "1E-5000" is too small for the type and reads as 0, while
// "1E5000" is too large and is refused. Spellings that the C library's strtold accepts, such as
// "inf", "nan" and "0x10", are refused too.
TEST(NumberFormat, FloatTextUsesOnlyTheGivenSeparator) {
  const FloatCase cases[] = {
      {"12,5", ',', 12.5L},
      {"-12,5", ',', -12.5L},
      {"+3", ',', 3.0L},
      {"  1,5\t", ',', 1.5L},
      {",5", ',', 0.5L},
      {"5,", ',', 5.0L},
      {"0", ',', 0.0L},
      {"1E3", ',', 1000.0L},
      {"1e-3", ',', 0.001L},
      {"2,5E+2", ',', 250.0L},
      {"-1,2E-6", ',', -1.2e-6L},
      // Read as an extended value, not a double: the nearest long double to 0.1.
      {"0,1", ',', 0.1L},
      {"13,6000003814697", ',', 13.6000003814697L},
      {"1.5", '.', 1.5L},
      {"1E-5000", ',', 0.0L},
      {"1.5", ',', std::nullopt},
      {"1,5", '.', std::nullopt},
      {"", ',', std::nullopt},
      {"  ", ',', std::nullopt},
      {",", ',', std::nullopt},
      {"-,", ',', std::nullopt},
      {"1,2,3", ',', std::nullopt},
      {"E5", ',', std::nullopt},
      {"1E", ',', std::nullopt},
      {"1E+", ',', std::nullopt},
      {"1E2,5", ',', std::nullopt},
      {"inf", ',', std::nullopt},
      {"INF", ',', std::nullopt},
      {"nan", ',', std::nullopt},
      {"0x10", ',', std::nullopt},
      {"$10", ',', std::nullopt},
      {"1 5", ',', std::nullopt},
      {"1,5x", ',', std::nullopt},
      {"--1", ',', std::nullopt},
      {"- 1", ',', std::nullopt},
      {"1E5000", ',', std::nullopt},
      {"1,5\n", ',', std::nullopt},
  };
  for (const FloatCase& c : cases) {
    // The optionals are compared exactly, without tolerance. That makes the "0,1" row meaningful:
    // a value that had passed through a double would differ from 0.1L and fail.
    EXPECT_EQ(TryStrToFloat(c.text, c.separator), c.expected)
        << "text '" << c.text << "' with '" << c.separator << "'";
  }
}

// A file written on a machine with either settings reads the same: the mark the text has, the
// comma or the point, but never both.
TEST(NumberFormat, FileNumberTakesWhicheverMarkItsTextHas) {
  // Texts holding both marks are refused in either order, so a thousands separator is not guessed
  // at: "1,5.2" is neither 1.5 nor 15.2.
  const std::pair<const char*, std::optional<long double>> cases[] = {
      {"5,2", 5.2L},      {"5.2", 5.2L},          {"-0,25", -0.25L},      {"-0.25", -0.25L},
      {" 1,5E3 ", 1500.0L}, {"1.5e-3", 0.0015L},  {"40", 40.0L},          {"1,5.2", std::nullopt},
      {"1.5,2", std::nullopt}, {"1,,5", std::nullopt}, {"5,2x", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(TryStrToFloatEitherMark(text), expected) << "text '" << text << "'";
  }
}

TEST(NumberFormat, FormattedValuesReadBackToTheSameText) {
  for (const long double value : {13.6000003814697L, 1900.7874015748L, -1.2e-6L, 1e15L}) {
    const std::string text = FormatGeneral(value, ',');
    // Texts are compared, not values: 15 digits cannot carry all the bits of an extended value,
    // but the value read back must produce the same 15 digits again.
    EXPECT_EQ(FormatGeneral(StrToFloat(text, ','), ','), text);
  }
}

// Rounded up, a value near the largest extended value would pass it and read nowhere; the
// writer rounds down there instead.
TEST(NumberFormat, TextsNearTheLargestValueReadBack) {
  // The largest value is about 1.18973E4932. Two digits rounded to nearest would give 1.2E4932,
  // beyond the range, so "1,1E4932" is expected; with four digits it is 1.189 instead of 1.190. At
  // 1 and 15 digits the nearest text already lies below the limit.
  const long double largest = std::numeric_limits<long double>::max();
  const struct {
    long double value;
    int precision;
    const char* text;
  } cases[] = {
      {-largest, 2, "-1,1E4932"},
      {largest, 2, "1,1E4932"},
      {largest, 4, "1,189E4932"},
      {largest, 1, "1E4932"},
      {largest, 15, "1,18973149535723E4932"},
  };
  for (const auto& c : cases) {
    const std::string text = FormatGeneral(c.value, ',', c.precision);
    EXPECT_EQ(text, c.text) << c.precision;
    // The parser refuses values that overflow, so a text rounded past the limit would give no
    // value here.
    EXPECT_TRUE(TryStrToFloat(text, ',').has_value()) << text;
  }
  EXPECT_EQ(FormatGeneral4(-largest, ','), "-1,189E4932");
}

TEST(NumberFormat, BadFloatTextThrowsWithTheTextAsTyped) {
  EXPECT_EQ(StrToFloat("4567,8", ','), 4567.8L);
  try {
    StrToFloat("1.5", ',');
    FAIL() << "no error";
  } catch (const PlatformError& error) {
    EXPECT_STREQ(error.what(), "'1.5' is not a valid floating point value");
  }
}

TEST(NumberFormat, RoundGoesToTheEvenNeighbourOnHalves) {
  struct Case {
    long double value;
    std::int64_t expected;
  };
  // The tie rows come in both signs: 2.5 and -2.5 go to 2 and -2, while 3.5 goes to 4.
  // 9223372036854775807 needs a 63-bit significand, which a double lacks; there it would become
  // 2^63. Values beyond the range, infinities included, stop at the nearest limit.
  const Case cases[] = {
      {2.5L, 2},
      {3.5L, 4},
      {-2.5L, -2},
      {-0.5L, 0},
      {0.5L, 0},
      {1.5L, 2},
      {-1.5L, -2},
      {2.4999L, 2},
      {2.5000001L, 3},
      {-3.7L, -4},
      {0.0L, 0},
      {4611686018427387904.5L, 4611686018427387904},  // 2^62 + 0.5: still exact in 64 bits
      {9223372036854775807.0L, Int64Max},
      {-9223372036854775808.0L, Int64Min},
      {1e30L, Int64Max},
      {-1e30L, Int64Min},
      {Infinity, Int64Max},
      {-Infinity, Int64Min},
      {NotANumber, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Round(c.value), c.expected) << "value " << static_cast<double>(c.value);
  }
}

TEST(NumberFormat, UnknownLocalesUseAPoint) {
  // For the C library an empty locale name means the environment's settings; here it must give the
  // point whatever the environment says. A name shaped like a path is handled as one more unknown
  // name.
  for (const char* name : {"C", "POSIX", "C.UTF-8", "", "xx_NOWHERE.UTF-8", "../../etc/passwd"}) {
    EXPECT_EQ(DecimalSeparatorOfLocale(name), '.') << "locale '" << name << "'";
  }
}

TEST(NumberFormat, LocaleSeparatorIsReadOnce) {
  // This reading has to come before the variable is changed, as it is the value that later calls
  // must repeat.
  const char first = LocaleDecimalSeparator();
  EXPECT_TRUE(first == '.' || first == ',');
  const char* saved = std::getenv("LC_ALL");
  // Copied into a string because the pointer from getenv may no longer be valid after setenv. The
  // optional keeps "not set" apart from "set but empty", so the right one can be put back.
  const std::optional<std::string> savedValue =
      saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
  // LC_ALL overrides LC_NUMERIC and LANG, so a fresh look at the environment would see this name.
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  EXPECT_EQ(LocaleDecimalSeparator(), first);
  if (savedValue) {
    setenv("LC_ALL", savedValue->c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

TEST(NumberFormat, RussianSettingsUseACommaAndDoNotDisturbConversions) {
  // Looks the locale up first, because without it the switch below could not succeed. GTEST_SKIP
  // leaves the test here.
  if (DecimalSeparatorOfLocale("ru_RU.UTF-8") != ',') {
    GTEST_SKIP() << "the ru_RU.UTF-8 locale is not installed here";
  }
  // Even with the whole process switched to Russian numbers, texts keep the separator asked for.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"), nullptr);
  // The three conversions run while the process uses Russian numbers, but their results are
  // checked after the locale is set back, so a failed check cannot leave it switched.
  const std::optional<long double> point = TryStrToFloat("1.5", '.');
  const std::string formatted = FormatGeneral(1.5L, '.');
  // Rounding down near the largest value must work under this locale too.
  const std::string largest = FormatGeneral(std::numeric_limits<long double>::max(), ',', 2);
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ(point, 1.5L);
  EXPECT_EQ(formatted, "1.5");
  EXPECT_EQ(largest, "1,1E4932");
}

// The number texts a user reads, checked under the process locale `localeName`; they must not
// change with it.
void ExpectNumberTextsUnder(const char* localeName) {
  struct Case {
    const char* name;
    long double value;
    const char* text;
  };
  const Case cases[] = {
      {"quarter", 0.25L, "0,25"},
      {"four digits and a fraction", 4567.8L, "4567,8"},
      {"small magnitude", 1.2e-6L, "1,2E-6"},
      {"negative zero", -0.0L, "0"},
      {"whole number", 812.0L, "812"},
      {"negative fraction", -12.5L, "-12,5"},
      {"fifteen significant digits", 1.0L / 3, "0,333333333333333"},
      {"widened float", 0.1F, "0,100000001490116"},
      {"fifteen integer digits", 123456789012345.0L, "123456789012345"},
      {"sixteen integer digits", 1234567890123456.0L, "1,23456789012346E15"},
  };
  // With a null name setlocale just reports the current locale. The result is copied, since the
  // next setlocale call may overwrite the buffer it points to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, localeName), nullptr) << localeName;
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << c.name << " under " << localeName;
    const std::optional<long double> readBack = TryNumberFromText(c.text);
    // ASSERT rather than EXPECT, because the next line dereferences the optional. ASSERT returns
    // from the enclosing function, which therefore must return void.
    ASSERT_TRUE(readBack.has_value()) << c.name << " under " << localeName;
    EXPECT_EQ(NumberText(*readBack), c.text) << c.name << " read back under " << localeName;
  }
  EXPECT_EQ(TryNumberFromText("12.5"), std::nullopt) << "a point is no separator under " << localeName;
  EXPECT_EQ(TryNumberFromText("-12,5"), -12.5L) << localeName;
  std::setlocale(LC_ALL, previous.c_str());
}

// The C locale itself uses a point, so a comma in these texts can come from nowhere but
// NumberText.
TEST(NumberText, TheDecimalCommaUnderTheCLocale) { ExpectNumberTextsUnder("C"); }

TEST(NumberText, TheDecimalCommaUnderRussianSettings) {
  // Checked before the helper is called, since the helper treats a locale it cannot set as a
  // failure, not as a reason to skip.
  if (DecimalSeparatorOfLocale("ru_RU.UTF-8") != ',') {
    GTEST_SKIP() << "the ru_RU.UTF-8 locale is not installed here";
  }
  ExpectNumberTextsUnder("ru_RU.UTF-8");
}

}  // namespace
}  // namespace kovir

namespace kovir {
namespace {

TEST(UpperHexTest, DigitsAndLeadingZeros) {
  struct Case {
    std::uint64_t bits;
    std::size_t minDigits;
    const char* text;
  };
  // The digit count is a minimum and does not truncate: 0x12C with 2 stays "12C". Zero still
  // yields one digit, and a minimum of 0 adds nothing to "AB". The literal 0x0300 is just 0x300,
  // so the leading zero in "0300" comes from padding to 4.
  for (const Case& c : {Case{0, 1, "0"}, Case{0, 2, "00"}, Case{0x1A, 4, "001A"}, Case{0x12C, 2, "12C"},
                        Case{0xFFFFFFFFFFFFFFFFull, 4, "FFFFFFFFFFFFFFFF"}, Case{0x0300, 4, "0300"},
                        Case{0xAB, 0, "AB"}}) {
    EXPECT_EQ(UpperHex(c.bits, c.minDigits), c.text);
  }
}

}  // namespace
}  // namespace kovir
