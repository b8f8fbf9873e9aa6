#pragma once
// The JSON that `vantor --json` prints: one object per command, on one line, so that a script
// reads it with one `jq` or `json.loads`. Values are built as JSON text and put together here.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tools {

// A JSON value, as its text.
struct Json {
  std::string Text;
};

inline const Json kJsonNull{"null"};

Json jsonString(std::string_view text);
Json jsonNumber(long long value);
Json jsonBool(bool value);
// A string, or null when there is none: "" counts as none.
Json jsonStringOrNull(std::string_view text);
// [72,101,108]
Json jsonBytes(std::span<const std::uint8_t> bytes);
// A value per item, or null for an item without one.
Json jsonNumbers(std::span<const std::optional<std::uint16_t>> values);
Json jsonArray(const std::vector<Json>& items);
// {"name":value,...}, in the order given.
Json jsonObject(std::initializer_list<std::pair<std::string_view, Json>> members);

}  // namespace tools
