/*
 * Checks the adapter simulator by feeding it byte chunks and comparing the writes it returns, with
 * no terminal involved. Command builds well-formed frames, Text builds raw bytes for partial or
 * broken ones, and Joined removes write boundaries where only the characters matter. The last test
 * compares the separate writes, because there the boundaries are the result.
 */
#include "testing/ecusim/pln_adapter_simulator.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kovir::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The command as the program writes it: characters, their sum modulo 256, CR.
Bytes Command(std::string_view text) {
  Bytes frame(text.begin(), text.end());
  unsigned sum = 0;
  for (std::uint8_t c : frame) sum += c;
  // For "DD:01:81" the characters add up to 0x1C6, so the checksum byte is 0xC6.
  frame.push_back(static_cast<std::uint8_t>(sum & 0xFF));
  frame.push_back(0x0D);
  return frame;
}

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string Joined(const std::vector<Bytes>& writes) {
  std::string all;
  for (const Bytes& write : writes) all.append(write.begin(), write.end());
  return all;
}

TEST(PlnAdapterSimulator, AnswersEachCommandByItsKind) {
  struct Case {
    const char* name;
    std::vector<Bytes> chunks;
    std::string lines;  // everything written back
  };
  Bytes twoCommands = Command("DS:01:0T1P1 10 F1 1:81");
  const Bytes start = Command("DD:01:81");
  twoCommands.insert(twoCommands.end(), start.begin(), start.end());
  // In the CR case the characters of "DD:04:210000DF" add up to 0x30D, so the frame ends in 0D 0D
  // and the first of the two must not end the command. The bad checksum is 0xC7 where 0xC6 is
  // right; the wrong count passes the checksum and is turned down later, when the request is read.
  const std::vector<Case> cases = {
      {"set-up", {Command("DS:01:0T1P1 10 F1 1:81")}, "PS\r"},
      {"CAN set-up", {Command("DS:01:1T1P1 FC00 1:81")}, "PS\r"},
      {"start request", {Command("DD:01:81")}, "PD:03:C1EF8F\r"},
      {"request without an answer is refused", {Command("DD:02:2102")}, "PD:03:7F2111\r"},
      {"empty command", {Command("")}, ""},
      {"command split over chunks",
       {Text("DD:0"), Text("1:8"), Bytes{0x31, 0xC6}, Bytes{0x0D}},
       "PD:03:C1EF8F\r"},
      {"two commands in one chunk", {twoCommands}, "PS\rPD:03:C1EF8F\r"},
      {"checksum byte that is itself CR", {Command("DD:04:210000DF")}, "PD:03:7F2111\r"},
      {"bad checksum", {Text("DD:01:81\xC7\r")}, ""},
      {"count that does not match the digits", {Command("DD:02:81")}, ""},
  };
  for (const Case& c : cases) {
    // A new adapter for each case, as the bad-checksum case leaves bytes waiting.
    PlnAdapterSimulator adapter;
    std::vector<Bytes> writes;
    for (const Bytes& chunk : c.chunks) {
      const PlnAdapterReply reply = adapter.Feed(chunk);
      writes.insert(writes.end(), reply.writes.begin(), reply.writes.end());
    }
    EXPECT_EQ(Joined(writes), c.lines) << c.name;
  }
}

TEST(PlnAdapterSimulator, CommandWithABadChecksumIsDroppedWhenTheLineFallsQuiet) {
  PlnAdapterSimulator adapter;
  EXPECT_TRUE(adapter.Feed(Text("DD:01:81\xC7\r")).writes.empty());
  EXPECT_TRUE(adapter.HasPartialCommand());
  // The eight characters and the wrong checksum byte as hex digits, without the CR.
  EXPECT_EQ(adapter.EndOfPause(), "bad checksum: 44443A30313A3831C7");
  EXPECT_FALSE(adapter.HasPartialCommand());
  EXPECT_EQ(adapter.EndOfPause(), std::nullopt);
  EXPECT_EQ(Joined(adapter.Feed(Command("DD:01:81")).writes), "PD:03:C1EF8F\r")
      << "the next command is read afresh";
}

TEST(PlnAdapterSimulator, ScriptSetsAnswersAndSilence) {
  PlnAdapterSimulator adapter;
  adapter.LoadScript(ParseEcuScript("22 00 01 = 62 00 01 43\n21 01 = silent\n"));
  EXPECT_EQ(Joined(adapter.Feed(Command("DD:03:220001")).writes), "PD:04:62000143\r");
  // A silent entry differs from a missing one, which would be answered 7F 21 11.
  EXPECT_TRUE(adapter.Feed(Command("DD:02:2101")).writes.empty());
}

TEST(PlnAdapterSimulator, LinesCanBeSplitJoinedAndPrecededByAnotherLine) {
  struct Case {
    const char* name;
    PlnAdapterOptions options;
    std::vector<std::string> writes;
  };
  // The answer line has 13 characters with its CR, so 3 pieces are 4, 4 and 5. With 16 pieces
  // asked for, each line is split on its own: "?" and CR give 2 writes, the answer 13.
  const std::vector<Case> cases = {
      {"whole", {}, {"PD:03:C1EF8F\r"}},
      {"three pieces", {.splitWrites = 3, .extraLine = "", .joinLines = false},
       {"PD:0", "3:C1", "EF8F\r"}},
      {"extra line first", {.splitWrites = 1, .extraLine = "OK", .joinLines = false},
       {"OK\r", "PD:03:C1EF8F\r"}},
      {"extra line joined", {.splitWrites = 1, .extraLine = "OK", .joinLines = true},
       {"OK\rPD:03:C1EF8F\r"}},
      {"more pieces than characters", {.splitWrites = 16, .extraLine = "?", .joinLines = false},
       {"?", "\r", "P",
       "D", ":", "0", "3", ":", "C", "1", "E", "F", "8", "F", "\r"}},
  };
  for (const Case& c : cases) {
    PlnAdapterSimulator adapter(c.options);
    std::vector<std::string> writes;
    for (const Bytes& write : adapter.Feed(Command("DD:01:81")).writes) {
      writes.emplace_back(write.begin(), write.end());
    }
    EXPECT_EQ(writes, c.writes) << c.name;
  }
}

}  // namespace
}  // namespace kovir::testing
