/*
 * Checks the path from a request's text to its data bytes, and from data bytes to a whole frame
 * with header and checksum. Expected frames are written out in full, so a change in byte order,
 * header choice or sum shows up here.
 */
#include "diagnostics/engine/kline_frame.h"

#include <gtest/gtest.h>

#include "diagnostics/engine/request_forms.h"

namespace kovir {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(KLineFrame, RequestTextsBecomeDataBytes) {
  struct Case {
    const char* text;
    Bytes bytes;
  };
  // A digit without a partner is dropped, and a pair with a bad digit goes as a whole: "2G 01"
  // leaves only 0x01.
  for (const Case& c : {Case{"21 01", {0x21, 0x01}}, Case{"1A90", {0x1A, 0x90}},
                        Case{"81", {0x81}}, Case{"10 c0", {0x10, 0xC0}},
                        Case{"21 0", {0x21}}, Case{"", {}}, Case{"2G 01", {0x01}},
                        Case{" 3B 01 7F ", {0x3B, 0x01, 0x7F}}}) {
    EXPECT_EQ(RequestOfText(c.text).bytes, c.bytes) << c.text;
  }
  // 600 digits would make 300 bytes; the result stops at 255.
  EXPECT_EQ(RequestOfText(std::string(600, 'A')).bytes.size(), 255u);
}

TEST(KLineFrame, HeadersAndChecksums) {
  struct Case {
    Bytes data;
    std::uint8_t target;
    std::uint8_t source;
    bool lengthByte;
    Bytes frame;
  };
  // In the first case 0x81 + 0x10 + 0xF1 + 0x81 is 0x203, so the checksum is 0x03.
  for (const Case& c : {
           Case{{0x81}, 0x10, 0xF1, false, {0x81, 0x10, 0xF1, 0x81, 0x03}},
           Case{{0x81}, 0x10, 0xFC, false, {0x81, 0x10, 0xFC, 0x81, 0x0E}},
           Case{{0x21, 0x01}, 0x10, 0xF1, false, {0x82, 0x10, 0xF1, 0x21, 0x01, 0xA5}},
           Case{{0x21, 0x01}, 0x01, 0xF1, true, {0x80, 0x01, 0xF1, 0x02, 0x21, 0x01, 0x96}},
           Case{{0x10, 0xC0}, 0x7A, 0xF1, false, {0x82, 0x7A, 0xF1, 0x10, 0xC0, 0xBD}},
       }) {
    EXPECT_EQ(BuildKLineFrame(c.data, c.target, c.source, c.lengthByte), c.frame);
  }
}

TEST(KLineFrame, DataLongerThanTheShortHeaderTakesTheLengthByte) {
  const Bytes data(64, 0x01);
  const Bytes frame = BuildKLineFrame(data, 0x10, 0xF1, false);
  // Four header bytes and the checksum surround the data.
  ASSERT_EQ(frame.size(), 64u + 5);
  EXPECT_EQ(frame[0], 0x80);
  EXPECT_EQ(frame[3], 64);
  EXPECT_EQ(BuildKLineFrame(Bytes(63, 0x01), 0x10, 0xF1, false)[0], 0xBF);
}

}  // namespace
}  // namespace kovir
