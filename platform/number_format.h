#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kovir {

// The general floating format of the platform: the value rounded to `precision` significant
// digits, trailing zeros dropped, no separator for whole numbers; fixed notation when the
// magnitude is at least 0.00001 and has no more than `precision` integer digits, otherwise
// scientific notation ("1,2E-6", "1E15") with at least `minExponentDigits` exponent digits and
// no '+' sign. A 32-bit float is widened before formatting: the float 13.6 reads
// "13.6000003814697".
std::string FormatGeneral(long double value, char decimalSeparator, int precision = 15,
                          int minExponentDigits = 0);

// A value that is exactly a 32-bit float (what an ECU answer or a recording holds) as the
// shortest decimal that reads back as the same float, so that a battery of 13.7f reads "13,7"
// rather than its widened "13,6999998092651"; laid out as the general format is (fixed
// notation from 0,00001 up to 15 integer digits, else "1E-6"), "0" for -0. A value that is no
// 32-bit float, such as a mean, is written in the general format of 15 digits. For screens only:
// files keep the general format of their readers.
std::string FormatShortestFloat(long double value, char decimalSeparator);

// The short variant used for measurement times and analysis values: 4 significant digits, an
// exponent of at least two digits ("1,235E04").
std::string FormatGeneral4(long double value, char decimalSeparator);

// The decimal separator of every number a user reads or types in the three programs, whatever
// the system's locale: mechanics read and type "12,5".
inline constexpr char NumberTextSeparator = ',';

// A number as the windows show it: the general format (15 significant digits) with the decimal
// comma, the same under every locale ("4567,8", "0,25", "1,2E-6", "0" for -0).
std::string NumberText(long double value);

// A number the user typed or read in a window, with the decimal comma; none when the text is no
// number.
std::optional<long double> TryNumberFromText(std::string_view text);

// Text to number as the platform converts it: surrounding blanks allowed, an optional sign,
// decimal digits or hexadecimal with a "$" or "0x" prefix for integers; the value must fit in
// 32 bits. The throwing forms raise PlatformError with "'%s' is not a valid integer value" or
// "'%s' is not a valid floating point value".
std::optional<std::int32_t> TryStrToInt(std::string_view text);
std::int32_t StrToInt(std::string_view text);
std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);
std::optional<long double> TryStrToFloat(std::string_view text, char decimalSeparator);
long double StrToFloat(std::string_view text, char decimalSeparator);
// A decimal number of a file that may have been written on a machine of either settings: the
// comma or the point, whichever the text has (one mark at most), read the same under every
// locale ("5,2" and "5.2" are both 5.2); none when the text is no number.
std::optional<long double> TryStrToFloatEitherMark(std::string_view text);

// Bits in upper-case hexadecimal, with leading zeros up to `minDigits` digits ("1A", "001A").
// A signed value is passed as its two's complement of the width it is written in.
std::string UpperHex(std::uint64_t bits, std::size_t minDigits = 1);

// Nearest integer, a half going to the even neighbour: Round(2.5) = 2, Round(3.5) = 4.
// Values outside the 64-bit range saturate; NaN gives 0.
std::int64_t Round(long double value);

// The decimal separator of the user's regional settings (LC_NUMERIC of the environment,
// read once); ',' under Russian settings, '.' when nothing is set.
char LocaleDecimalSeparator();

// The decimal separator of the named locale ("ru_RU.UTF-8"); '.' for an empty or unknown name
// and for a separator longer than one byte.
char DecimalSeparatorOfLocale(std::string_view localeName);

}  // namespace kovir
