#pragma once
// The lists room's helpers for writing list files and rows in tests, in the Message Center's
// tests' namespace.

#include "lists/testing/list_file_texts.h"

namespace msgcenter::testing {

using lists::testing::crlfLines;
using lists::testing::row;
using lists::testing::rowText;
using lists::testing::rowTexts;

}  // namespace msgcenter::testing
