/*
 * Checks the identification and actuator steps by running built answers through a DecoderHarness
 * and reading back its display and command state. Several tests run more than one answer on the
 * same harness, so what an earlier answer left there matters to the later expectations. The
 * trouble-code and row-block steps are not exercised here.
 */
#include "diagnostics/decoders/common/common_steps.h"

#include <gtest/gtest.h>

#include "diagnostics/decoders/common/decoder_test_harness.h"
#include "diagnostics/engine/session.h"

namespace kovir::common_steps_test {
namespace {

using testing::DecoderHarness;
using testing::PayloadBuilder;

TEST(Identification, OptionChoosesTheLabelOfItsMap) {
  struct Case {
    const IdentificationMap* map;
    std::uint8_t option;
    int label;  // -1: no label changes
  };
  // The options are picked where the maps differ: 0x99 is label 7 for the Korean engines but 6 for
  // LADA, 0x93 is only in the Korean map and 0x98 only in the LADA one.
  for (const Case& c : {Case{&LadaIdentification, 0x98, 5}, Case{&LadaIdentification, 0x9A, 7},
                        Case{&LadaIdentification, 0x93, -1},
                        Case{&KoreanIdentification, 0x99, 7},
                        Case{&KoreanIdentification, 0x93, 3},
                        Case{&KoreanIdentification, 0x98, -1}}) {
    DecoderHarness harness;
    harness.Run([&](DecoderContext& context) {
      ShowEcuIdentification(context,
                            PayloadBuilder({0x5A, c.option}).Text(2, "ABC").Build(), *c.map);
    });
    // Looking at all eight labels also catches a text written to a second, wrong label.
    for (int label = 0; label < 8; ++label) {
      EXPECT_EQ(harness.display.identification[label], label == c.label ? "ABC" : "")
          << int(c.option) << " label " << label;
    }
  }
}

TEST(Identification, TextEndsAtTheAnswerOrAZeroByte) {
  DecoderHarness harness;
  // The old text tells a label that was blanked from one that was never touched.
  harness.display.identification[0] = "old";
  harness.Run([&](DecoderContext& context) {
    ShowEcuIdentification(context, PayloadBuilder({0x5A, 0x90}).Build());
  });
  EXPECT_EQ(harness.display.identification[0], "");
  harness.Run([&](DecoderContext& context) {
    // The explicit size 5 keeps the bytes after the zero; built from the bare literal, the string
    // would end at AB and the zero-byte stop would go untested.
    ShowEcuIdentification(context,
                          PayloadBuilder({0x5A, 0x90}).Text(2, std::string("AB\0CD", 5)).Build());
  });
  EXPECT_EQ(harness.display.identification[0], "AB");
  // Code page 1251 on the wire: "ВАЗ".
  harness.Run([&](DecoderContext& context) {
    ShowEcuIdentification(context,
                          PayloadBuilder({0x5A, 0x91}).Text(2, "\xC2\xC0\xC7").Build());
  });
  EXPECT_EQ(harness.display.identification[1], "ВАЗ");
  harness.Run([&](DecoderContext& context) {
    // With length 3 only b[2] belongs to the answer, so X is shown without Y and Z.
    ShowEcuIdentification(context, PayloadBuilder({0x5A, 0x92}).Text(2, "XYZ").Length(3).Build());
  });
  EXPECT_EQ(harness.display.identification[2], "X");
}

TEST(Identification, CanAnswer62TakesItsTextAfterTheIdentifier) {
  DecoderHarness harness;
  harness.Run([&](DecoderContext& context) {
    // The high identifier byte is 0x00 here and 0xF1 below, yet the low byte alone picks the
    // label.
    ShowEcuIdentification62(
        context, PayloadBuilder({0x62, 0x00, 0x90}).Text(3, "XTA21700080123456").Build());
  });
  EXPECT_EQ(harness.display.identification[0], "XTA21700080123456");
  harness.Run([&](DecoderContext& context) {
    ShowEcuIdentification62(context, PayloadBuilder({0x62, 0xF1, 0x9A}).Build());
  });
  EXPECT_EQ(harness.display.identification[7], "");
}

TEST(ActuatorReply, ShowsTheStateAndEndsTheCommand) {
  DecoderHarness harness;
  harness.commandState = Command::ActuatorOn;
  harness.Run([&](DecoderContext& context) {
    ShowActuatorReply(context, PayloadBuilder({0x70, 0x09, 0x01, 0x2A}).Build());
  });
  EXPECT_EQ(harness.display.ioValue, "42");
  EXPECT_EQ(harness.commandState, Command::ActuatorAnswered);
  harness.commandState = Command::ActuatorOn;
  harness.Run([&](DecoderContext& context) {
    // Status 0 instead of 1: the state 7 is not shown, so 42 stays from the reply before, but the
    // command still ends.
    ShowActuatorReply(context, PayloadBuilder({0x70, 0x09, 0x00, 0x07}).Build());
  });
  EXPECT_EQ(harness.display.ioValue, "42");
  EXPECT_EQ(harness.commandState, Command::ActuatorAnswered);
  harness.Run([&](DecoderContext& context) {
    // A state of 0 that really arrived is shown as "0", unlike a state byte that is absent.
    ShowActuatorReply(context, PayloadBuilder({0x6F, 0x00, 0x09, 0x01, 0x00}).Build());
  });
  EXPECT_EQ(harness.display.ioValue, "0");
}

TEST(ActuatorReply, ReplyWithoutItsStateByteShowsNoState) {
  // Each reply is one byte too short: length 3 where 70 needs 4, and length 4 where 6F needs 5.
  const struct {
    const char* name;
    PayloadBuilder reply;
  } cases[] = {
      {"70 01 01 for type 100", PayloadBuilder({0x70, 0x01, 0x01})},
      {"6F without its state", PayloadBuilder({0x6F, 0x00, 0x09, 0x01})},
  };
  for (const auto& c : cases) {
    DecoderHarness harness;
    // Starting from "7" exposes a missing byte read as 0, which would replace it with "0".
    harness.display.ioValue = "7";
    harness.commandState = Command::ActuatorOn;
    harness.Run([&](DecoderContext& context) { ShowActuatorReply(context, c.reply.Build()); });
    EXPECT_EQ(harness.display.ioValue, "7") << c.name;
    EXPECT_EQ(harness.commandState, Command::ActuatorAnswered) << c.name;
  }
}

}  // namespace
}  // namespace kovir::common_steps_test
