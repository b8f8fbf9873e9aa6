/*
 * Upper-case hex, zero-padded to the width asked; a wider value such as 0x12345 keeps all five
 * digits.
 */
#include "adapters/hex_text.h"

#include <gtest/gtest.h>

namespace adapters {
namespace {

TEST(HexText, HasAtLeastTheDigitsAsked) {
  EXPECT_EQ(hexText(0x0A, 2), "0A");
  EXPECT_EQ(hexText(0, 4), "0000");
  EXPECT_EQ(hexText(0xEA60, 4), "EA60");
  EXPECT_EQ(hexText(0x12345, 4), "12345");
  EXPECT_EQ(hexByte(0x0A), "0A");
  EXPECT_EQ(hexByte(0xFF), "FF");
}

}  // namespace
}  // namespace adapters
