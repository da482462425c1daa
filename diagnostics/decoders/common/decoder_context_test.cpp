#include "diagnostics/decoders/common/decoder_context.h"

#include <gtest/gtest.h>

#include "diagnostics/decoders/common/decoder_test_harness.h"
#include "platform/number_format.h"

namespace kovir::decoder_context_test {
namespace {

using testing::DecoderHarness;

// A decoder hands its message over and returns; the window shows it.
TEST(DecoderContextTest, UserMessagesAreQueuedForTheWindowInOrder) {
  DecoderHarness harness;
  harness.Run([](DecoderContext& context) {
    context.ShowUserMessage("Команда сброс: выполнена");
    context.ShowUserMessage("again");
  });
  EXPECT_EQ(harness.userMessages,
            (std::vector<std::string>{"Команда сброс: выполнена", "again"}));
}

// The wheel-size value text of the ABS unit, b[2] * 200 / 254 + 1700, in the user's format.
TEST(DecoderContextTest, ValueTextsUseTheDecimalSeparatorTheWindowSets) {
  DecoderHarness harness;
  EXPECT_EQ(harness.context.DecimalSeparator(), '.');
  harness.context.SetDecimalSeparator(',');
  EXPECT_EQ(FormatGeneral(127 * 200 / 254.0L + 1700, harness.context.DecimalSeparator()), "1800");
  EXPECT_EQ(FormatGeneral(1 * 200 / 254.0L + 1700, harness.context.DecimalSeparator()),
            "1700,7874015748");
}

}  // namespace
}  // namespace kovir::decoder_context_test
