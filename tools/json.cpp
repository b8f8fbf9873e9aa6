/*
 * Builds JSON values as finished text, so that jsonArray and jsonObject only join the texts they
 * are given, with commas, inside brackets or braces. Escaping happens once, in jsonString, which
 * also quotes each member name of an object. An empty text becomes null only through
 * jsonStringOrNull.
 */
#include "tools/json.h"

#include <cstdio>

namespace tools {

Json jsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Only the quote and the backslash get a backslash; bytes from 0x80 up pass unchanged, so
    // UTF-8 text keeps its bytes.
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(byte));
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return {quoted + "\""};
}

Json jsonNumber(long long value) {
  return {std::to_string(value)};
}

Json jsonBool(bool value) {
  return {value ? "true" : "false"};
}

Json jsonStringOrNull(std::string_view text) {
  return text.empty() ? kJsonNull : jsonString(text);
}

Json jsonBytes(std::span<const std::uint8_t> bytes) {
  std::vector<Json> items;
  items.reserve(bytes.size());
  for (const std::uint8_t byte : bytes) {
    items.push_back(jsonNumber(byte));
  }
  return jsonArray(items);
}

Json jsonNumbers(std::span<const std::optional<std::uint16_t>> values) {
  std::vector<Json> items;
  items.reserve(values.size());
  for (const std::optional<std::uint16_t>& value : values) {
    items.push_back(value ? jsonNumber(*value) : kJsonNull);
  }
  return jsonArray(items);
}

Json jsonArray(const std::vector<Json>& items) {
  std::string text = "[";
  for (const Json& item : items) {
    // A comma goes before each item but the first, while the text is still just "[".
    text += (text.size() > 1 ? "," : "") + item.Text;
  }
  return {text + "]"};
}

Json jsonObject(std::initializer_list<std::pair<std::string_view, Json>> members) {
  std::string text = "{";
  for (const auto& [name, value] : members) {
    text += (text.size() > 1 ? "," : "") + jsonString(name).Text + ":" + value.Text;
  }
  return {text + "}"};
}

}  // namespace tools
