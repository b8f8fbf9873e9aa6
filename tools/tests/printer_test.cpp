#include "tools/printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tools {
namespace {

// Output to a full disk is lost: the printer must know it, and say so in the system's words.
TEST(Printer, KeepsTheFailureOfAFullDisk) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  Printer out(full);
  EXPECT_TRUE(out.line("0x48 0x65"));  // buffered: the disk has not been asked yet
  EXPECT_FALSE(out.flush());
  EXPECT_TRUE(out.failed());
  EXPECT_EQ(out.failure(), "No space left on device");
  EXPECT_FALSE(out.line("more")) << "a failed output stays failed";
  std::fclose(full);
}

}  // namespace
}  // namespace tools
