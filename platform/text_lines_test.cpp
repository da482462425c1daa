/*
 * Checks the splitter on short literals, whose storage outlives the views being compared.
 */
#include "platform/text_lines.h"

#include <gtest/gtest.h>

namespace kovir {
namespace {

TEST(TextLines, EveryKindOfLineEndEndsALine) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(SplitTextLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  // The middle CR LF gives an empty line, the final one gives none.
  EXPECT_EQ(SplitTextLines("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
  EXPECT_EQ(SplitTextLines("\n"), (Lines{""}));
  EXPECT_EQ(SplitTextLines("a\n\r"), (Lines{"a", ""})) << "LF CR is two line ends";
  EXPECT_TRUE(SplitTextLines("").empty());
}

}  // namespace
}  // namespace kovir
