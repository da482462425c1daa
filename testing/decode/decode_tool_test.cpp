/*
 * Runs the tool inside the test process through Decode, which captures both output streams as
 * text, and checks the exit code and the printed lines for chosen answers. The expected rows come
 * from the decoders registered for the ECU types, so a change in one of those can fail these tests
 * too. The last test leaves the command line out and calls PrintDecoderOutput directly.
 */
#include "testing/decode/decode_tool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "testing/temp_folder.h"

namespace kovir::testing {
namespace {

struct DecodeRun {
  int code;
  std::string out;
  std::string err;
};

DecodeRun Decode(std::vector<std::string> arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunDecodeTool(arguments, out, err);
  return {code, out.str(), err.str()};
}

TEST(DecodeTool, PrintsTheRowsOfAnAnswer) {
  // 61 03 of the January 5.1: rows 75-88.
  const DecodeRun run = Decode({"--ecu", "100", "61 03 80 00 00 00 00 00 02 04 06"});
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("row 75 = 2.5 received\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("row 86 = 16 received\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("row 88 = 4 received\n"), std::string::npos) << run.out;
  // Row 74 lies just before the block, so its absence shows that unwritten rows are left out.
  EXPECT_EQ(run.out.find("row 74"), std::string::npos);
}

TEST(DecodeTool, TroubleCodesWithTheTextFileIdentificationAndActuator) {
  TempFolder folder;
  // The text after 0300 is written in the single-byte Windows-1251 encoding, while the output is
  // expected to hold the same word as the literal below.
  const auto err = folder.Write("100.err", "0300 \xcf\xf0\xee\xef\xf3\xf1\xea\xe8\r\n");
  // Three answers share one run. The blanks in the second are uneven on purpose: 41 42 43 still
  // reads as ABC. In the third, the last byte 50 is the actuator value, printed in decimal as 80.
  const DecodeRun run = Decode({"--ecu", "100", "--err", err.string(), "58 01 03 00 E0",
                          "5A9841 42 43", "70 42 01 50"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out,
            "memo1: MSA : 0300 Пропуски\n"
            "label66: ABC\n"
            "io: 80\n"
            "command: 1\n");
}

TEST(DecodeTool, HelpPrintsTheUsageAndSucceeds) {
  for (const char* option : {"--help", "-h"}) {
    const DecodeRun run = Decode({option});
    EXPECT_EQ(run.code, 0) << option;
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // check.
    EXPECT_EQ(run.out.rfind("usage: decode --ecu N", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--err FILE"), std::string::npos);
    EXPECT_TRUE(run.err.empty());
  }
  EXPECT_EQ(Decode({"--ecu", "100", "--help", "zz"}).code, 0) << "help wins over the rest";
}

TEST(DecodeTool, EcuTypeWithoutADecoderFailsWithItsMessage) {
  // All three parse as numbers, -5 included, so they get past the argument check and fail at the
  // decoder lookup with 1 instead of 2.
  for (const char* type : {"99999", "0", "-5"}) {
    const DecodeRun run = Decode({"--ecu", type, "61 01 00"});
    EXPECT_EQ(run.code, 1) << type;
    EXPECT_EQ(run.err, std::string("ECU type ") + type + " has no decoder\n");
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(DecodeTool, PrintsTheCvtBlockOfTheNissanGearbox) {
  // 61 01 of 77 bytes: b[17] = 0x80, b[31] = 0xD4, all others 0.
  std::string answer = "61 01";
  // k is the byte's index in the whole answer with 61 as byte 0, so the loop adds 75 bytes to the
  // two already there.
  for (int k = 2; k < 77; ++k) answer += k == 17 ? " 80" : k == 31 ? " D4" : " 00";
  const DecodeRun run = Decode({"--ecu", "1110", answer});
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("row 0 = 100 received\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("row 14 = -127 received\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("row 20 = 122.353202819824 received\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("row 59 = 0 received\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("row 60"), std::string::npos);
}

TEST(DecodeTool, BadArgumentsAreRefused) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{}, {"--ecu"}, {"--ecu", "x", "61"},
                                             {"--ecu", "100"}, {"--ecu", "100", "6"},
                                             {"--ecu", "100", "zz"}}) {
    EXPECT_EQ(Decode(arguments).code, 2);
  }
  // The answer is well formed here; the text file that cannot be read is what gives 2.
  EXPECT_EQ(Decode({"--ecu", "100", "--err", "/no/such/file", "58 00"}).code, 2);
}

TEST(DecodeTool, PrintsEveryMessageForTheUserInOrder) {
  ParamTable params;
  std::bitset<ParamTableSize> written;
  DecoderDisplay display;
  DtcTextTable texts;
  DecoderContext context(params, texts, display);
  context.ShowUserMessage("Команда сброс: выполнена");
  context.ShowUserMessage("second");
  std::ostringstream out;
  // No row is marked as written and the display is untouched, so the two messages are the whole
  // output.
  PrintDecoderOutput(out, params, written, display, context.TakeResult());
  EXPECT_EQ(out.str(), "message: Команда сброс: выполнена\nmessage: second\n");
}

}  // namespace
}  // namespace kovir::testing
