#pragma once

// Test support: the row lists of the European decoders, written in the notation the decoder
// tables are reviewed against ("9-18 := b3.1, b3.7, b6, b2..b5", "41-42 := b16, b15 each
// *0.625 - 40"), evaluated directly over an answer. A decoder test checks its tables against this
// second, independent reading of the same lists: for many answers, every listed row must get the
// value the list gives, and no other row may be written.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir::testing {

// How a list writes its signed values: sbN and sN:M / s(bN:bM).
struct SignedNotation {
  std::int32_t byteOffset = 255;    // sbN = bN - byteOffset for bN >= 128
  std::int32_t wordOffset = 65536;  // sN:M = v - wordOffset for v >= 32768
};

class RowListOracle {
 public:
  // `lines`: one row line per text line ("R := e" or "R1-R2 := e1, e2, ..."); blank lines skip.
  explicit RowListOracle(std::string_view lines, SignedNotation notation = {})
      : notation_(notation) {
    std::size_t start = 0;
    while (start < lines.size()) {
      std::size_t end = lines.find('\n', start);
      if (end == std::string_view::npos) end = lines.size();
      const std::string line = Trim(lines.substr(start, end - start));
      if (!line.empty()) AddLine(line);
      start = end + 1;
    }
  }

  // A list made of rows taken from other lists.
  RowListOracle(std::map<int, std::string> rows, SignedNotation notation)
      : notation_(notation), rows_(std::move(rows)) {}

  // Row -> expression text, as the lists give them.
  const std::map<int, std::string>& Rows() const { return rows_; }

  // The value of one expression over an answer, in extended precision.
  // "A when L = R, else B" and "A when L < R, else B" choose by a comparison.
  long double Evaluate(const std::string& expression, const Answer& answer) const {
    const std::size_t when = expression.find(" when ");
    if (when != std::string::npos) {
      const std::size_t otherwise = expression.find(", else ", when);
      const std::string condition = expression.substr(when + 6, otherwise - when - 6);
      const std::size_t op = condition.find_first_of("=<");
      const long double left = Evaluate(condition.substr(0, op), answer);
      const long double right = Evaluate(condition.substr(op + 1), answer);
      const bool holds = condition[op] == '=' ? left == right : left < right;
      return holds ? Evaluate(expression.substr(0, when), answer)
                   : Evaluate(expression.substr(otherwise + 7), answer);
    }
    Parser parser{expression, 0, answer, notation_};
    const long double value = parser.Sum();
    parser.SkipSpaces();
    if (parser.at != expression.size()) {
      throw std::runtime_error("cannot read '" + expression + "'");
    }
    return value;
  }

 private:
  static std::string Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
      text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
      text.remove_suffix(1);
    }
    return std::string(text);
  }

  // Splits at commas outside parentheses.
  static std::vector<std::string> SplitItems(const std::string& text) {
    std::vector<std::string> items;
    int depth = 0;
    std::string current;
    for (char c : text) {
      if (c == '(') ++depth;
      if (c == ')') --depth;
      if (c == ',' && depth == 0) {
        items.push_back(Trim(current));
        current.clear();
      } else {
        current += c;
      }
    }
    items.push_back(Trim(current));
    return items;
  }

  // "bA..bB" and "bN.h..bN.l" expand to one expression per row.
  static std::vector<std::string> Expand(const std::string& item) {
    const std::size_t dots = item.find("..");
    if (dots == std::string::npos) return {item};
    const std::string left = item.substr(0, dots);
    const std::string right = item.substr(dots + 2);
    std::vector<std::string> out;
    const std::size_t leftBit = left.find('.');
    if (leftBit == std::string::npos) {
      const int from = std::stoi(left.substr(1));
      const int to = std::stoi(right.substr(1));
      for (int k = from; k <= to; ++k) out.push_back("b" + std::to_string(k));
      return out;
    }
    const std::string byte = left.substr(0, leftBit);
    const int from = std::stoi(left.substr(leftBit + 1));
    const int to = std::stoi(right.substr(right.find('.') + 1));
    const int step = from <= to ? 1 : -1;
    for (int bit = from;; bit += step) {
      out.push_back(byte + "." + std::to_string(bit));
      if (bit == to) break;
    }
    return out;
  }

  void AddLine(const std::string& line) {
    const std::size_t assign = line.find(":=");
    if (assign == std::string::npos) throw std::runtime_error("no ':=' in '" + line + "'");
    const std::string rows = Trim(line.substr(0, assign));
    std::string body = Trim(line.substr(assign + 2));
    const std::size_t note = body.find(" (form ");
    if (note != std::string::npos) body = Trim(body.substr(0, note));
    std::string each;
    const std::size_t eachAt = body.find(" each ");
    if (eachAt != std::string::npos) {
      each = body.substr(eachAt + 6);
      body = body.substr(0, eachAt);
    }
    const std::size_t dash = rows.find('-');
    const int first = std::stoi(rows.substr(0, dash));
    const int last = dash == std::string::npos ? first : std::stoi(rows.substr(dash + 1));
    std::vector<std::string> expressions;
    const bool conditional = body.find(" when ") != std::string::npos;
    for (const std::string& item :
         conditional ? std::vector<std::string>{body} : SplitItems(body)) {
      for (const std::string& e : Expand(item)) expressions.push_back(e + each);
    }
    if (static_cast<int>(expressions.size()) != last - first + 1) {
      throw std::runtime_error("row count differs in '" + line + "'");
    }
    for (int row = first; row <= last; ++row) {
      if (!rows_.emplace(row, expressions[row - first]).second) {
        throw std::runtime_error("row " + std::to_string(row) + " listed twice");
      }
    }
  }

  // Sum := Product (('+'|'-') Product)*; Product := Unary (('*'|'/') Unary)*;
  // Unary := '-' Unary | Postfix; Postfix := Atom ('>>' n | '&' mask)*.
  struct Parser {
    const std::string& text;
    std::size_t at;
    const Answer& answer;
    SignedNotation notation;

    void SkipSpaces() {
      while (at < text.size() && text[at] == ' ') ++at;
    }
    bool Take(std::string_view token) {
      SkipSpaces();
      if (text.compare(at, token.size(), token) == 0) {
        at += token.size();
        return true;
      }
      return false;
    }
    long double Number() {
      SkipSpaces();
      std::size_t used = 0;
      const long double value = std::stold(text.substr(at), &used);
      at += used;
      return value;
    }
    long long Integer() {
      SkipSpaces();
      std::size_t used = 0;
      const long long value = std::stoll(text.substr(at), &used, 0);
      at += used;
      return value;
    }
    long long ByteIndex() {
      std::size_t used = 0;
      const long long value = std::stoll(text.substr(at), &used, 10);
      at += used;
      return value;
    }
    long double Sum() {
      long double value = Product();
      for (;;) {
        if (Take("+")) {
          value += Product();
        } else if (Take("-")) {
          value -= Product();
        } else {
          return value;
        }
      }
    }
    long double Product() {
      long double value = Unary();
      for (;;) {
        if (Take("*")) {
          value *= Unary();
        } else if (Take("/")) {
          value /= Unary();
        } else {
          return value;
        }
      }
    }
    long double Unary() {
      if (Take("-")) return -Unary();
      return Postfix();
    }
    long double Postfix() {
      long double value = Atom();
      for (;;) {
        if (Take(">>")) {
          value = static_cast<long double>(static_cast<long long>(value) >> Integer());
        } else if (Take("&")) {
          value = static_cast<long double>(static_cast<long long>(value) & Integer());
        } else {
          return value;
        }
      }
    }
    long double SignedWord(long long word) const {
      return static_cast<long double>(word >= 32768 ? word - notation.wordOffset : word);
    }
    // bN, bN.k, bN:bM, bN:bM:bK, sbN, sN:M, s(...), a number, or a parenthesis.
    long double Atom() {
      SkipSpaces();
      if (Take("(")) {
        const long double value = Sum();
        if (!Take(")")) throw std::runtime_error("')' missing in '" + text + "'");
        return value;
      }
      if (Take("sb")) {
        const long long x = answer.b(static_cast<std::size_t>(ByteIndex()));
        return static_cast<long double>(x >= 128 ? x - notation.byteOffset : x);
      }
      if (Take("s(")) {
        const long double value = Sum();
        if (!Take(")")) throw std::runtime_error("')' missing in '" + text + "'");
        return SignedWord(static_cast<long long>(value));
      }
      if (at < text.size() && text[at] == 's') {
        ++at;
        const long long high = ByteIndex();
        if (!Take(":")) throw std::runtime_error("':' missing in '" + text + "'");
        const long long low = ByteIndex();
        return SignedWord(answer.b(static_cast<std::size_t>(high)) * 256LL +
                          answer.b(static_cast<std::size_t>(low)));
      }
      if (at < text.size() && text[at] == 'b') {
        ++at;
        long long value = answer.b(static_cast<std::size_t>(ByteIndex()));
        if (at + 1 < text.size() && text[at] == '.' &&
            std::isdigit(static_cast<unsigned char>(text[at + 1]))) {
          ++at;
          return static_cast<long double>((value >> ByteIndex()) & 1);
        }
        while (at + 1 < text.size() && text[at] == ':' && text[at + 1] == 'b') {
          at += 2;
          value = value * 256 + answer.b(static_cast<std::size_t>(ByteIndex()));
        }
        return static_cast<long double>(value);
      }
      return Number();
    }
  };

  SignedNotation notation_;
  std::map<int, std::string> rows_;
};

// Whether two stored values lie within one step of a 32-bit float.
inline bool WithinOneUlp(float actual, float expected) {
  if (actual == expected) return true;
  return std::nextafter(expected, actual) == actual;
}

// Decodes many answers that start with `head` and carry `length` bytes (every other byte set,
// in turn, to 00, FF, 80, 7F, 01, FE and random values; bytes past the answer garbage), and checks
// that the decoder of `ecuType` writes exactly the listed rows, each with the listed value.
inline void ExpectRowsAsListed(std::int32_t ecuType, std::initializer_list<std::uint8_t> head,
                               std::size_t length, const RowListOracle& oracle) {
  std::set<std::size_t> listed;
  for (const auto& [row, expression] : oracle.Rows()) listed.insert(static_cast<std::size_t>(row));
  std::mt19937 random(static_cast<unsigned>(ecuType) * 7919u + *(head.end() - 1));
  constexpr std::uint8_t Patterns[] = {0x00, 0xFF, 0x80, 0x7F, 0x01, 0xFE};
  for (int trial = 0; trial < 40; ++trial) {
    PayloadBuilder payload(head);
    for (std::size_t k = head.size(); k < AnswerBufferSize; ++k) {
      std::uint8_t byte = static_cast<std::uint8_t>(random());
      if (k < length && trial < 6) byte = Patterns[trial];
      payload.Set(k, byte);
    }
    payload.Length(length);
    const auto answer = payload.Build();
    DecoderHarness harness;
    harness.Decode(ecuType, answer);
    ASSERT_EQ(harness.WrittenRows(), listed) << "type " << ecuType << ", trial " << trial;
    for (const auto& [row, expression] : oracle.Rows()) {
      const float expected = static_cast<float>(oracle.Evaluate(expression, answer.View()));
      EXPECT_PRED2(WithinOneUlp, harness.Row(static_cast<std::size_t>(row)), expected)
          << "type " << ecuType << ", row " << row << " := " << expression << ", trial " << trial;
    }
  }
}

}  // namespace kovir::testing
