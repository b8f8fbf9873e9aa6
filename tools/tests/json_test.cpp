#include "tools/json.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tools {
namespace {

// Texts from the system (device paths, the library's messages) may hold anything: the object
// must stay JSON.
TEST(Json, AnObjectKeepsItsMembersInOrderAndEscapesItsTexts) {
  const std::vector<std::optional<std::uint16_t>> values = {0x48, std::nullopt, 0x6548};
  const std::uint8_t bytes[] = {0, 255};
  EXPECT_EQ(jsonObject({{"device", jsonString("/tmp/\"a\\b\"\n\x01")},
                        {"target", jsonStringOrNull("")},
                        {"usable", jsonBool(false)},
                        {"data", jsonBytes(bytes)},
                        {"values", jsonNumbers(values)},
                        {"none", jsonArray({})}})
                .Text,
            R"({"device":"/tmp/\"a\\b\"\u000a\u0001","target":null,"usable":false,)"
            R"("data":[0,255],"values":[72,null,25928],"none":[]})");
}

}  // namespace
}  // namespace tools
