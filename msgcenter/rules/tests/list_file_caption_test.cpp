/*
 * Checks that the caption keeps only the file name after the last slash, and keeps a bare name
 * unchanged.
 */
#include <gtest/gtest.h>

#include "msgcenter/rules/list_file.h"

namespace msgcenter {
namespace {

TEST(ListFileCaption, NamesTheFileWithoutItsFolder) {
  EXPECT_EQ(captionWithListFile("/home/tester/lists/test.iml"),
            "Orrin Systems Corp. - Vantor Message Center - [test.iml]");
  EXPECT_EQ(captionWithListFile("test.iml"),
            "Orrin Systems Corp. - Vantor Message Center - [test.iml]");
}

}  // namespace
}  // namespace msgcenter
