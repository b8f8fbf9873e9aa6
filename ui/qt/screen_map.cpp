/*
 * Converts screen spots to the tab-separated map text and back, and finds a spot by its key.
 * formatScreenMap escapes the key and the text so that neither can split a line or a field.
 * parseScreenMap takes only complete lines, splits each one with fieldsOf, checks the numbers with
 * readInt and undoes the escapes with unescaped.
 */
#include "ui/qt/screen_map.h"

#include <charconv>

namespace ui::qt {

namespace {

void appendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
        break;
    }
  }
}

std::string unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A trailing lone backslash is kept. After a backslash, any character other than t or n stands
    // for itself, so an escaped backslash yields one backslash.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
  }
  return out;
}

// "a\tb\t" splits into "a", "b" and an empty last field, so a spot with an empty text still has
// its seventh field.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) {
      return fields;
    }
    line.remove_prefix(tab + 1);
  }
}

bool readInt(std::string_view field, int& value) {
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The whole field must be a number: "12px", "" and values outside the int range all fail.
  return error == std::errc() && end == field.data() + field.size();
}

}  // namespace

std::string formatScreenMap(const std::vector<ScreenSpot>& spots) {
  std::string out;
  for (const ScreenSpot& spot : spots) {
    appendEscaped(out, spot.Key);
    for (const int number : {spot.Left, spot.Top, spot.Width, spot.Height}) {
      out += '\t';
      out += std::to_string(number);
    }
    // The enabled flag sits between the height and the text, so the text is always the last field.
    out += spot.Enabled ? "\t1\t" : "\t0\t";
    appendEscaped(out, spot.Text);
    out += '\n';
  }
  return out;
}

std::vector<ScreenSpot> parseScreenMap(std::string_view text) {
  std::vector<ScreenSpot> spots;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      break;  // a last line without its line feed is still being written
    }
    const std::vector<std::string_view> fields = fieldsOf(text.substr(0, end));
    text.remove_prefix(end + 1);
    ScreenSpot spot;
    // A malformed line is dropped and parsing carries on with the next; an empty key also marks a
    // line as malformed.
    if (fields.size() != 7 || fields[0].empty() || !readInt(fields[1], spot.Left) ||
        !readInt(fields[2], spot.Top) || !readInt(fields[3], spot.Width) ||
        !readInt(fields[4], spot.Height) || (fields[5] != "0" && fields[5] != "1")) {
      continue;
    }
    spot.Key = unescaped(fields[0]);
    spot.Enabled = fields[5] == "1";
    spot.Text = unescaped(fields[6]);
    spots.push_back(std::move(spot));
  }
  return spots;
}

// Returns a copy of the first spot whose key matches, or nullopt if no spot has that key.
std::optional<ScreenSpot> findSpot(const std::vector<ScreenSpot>& spots, std::string_view key) {
  for (const ScreenSpot& spot : spots) {
    if (spot.Key == key) {
      return spot;
    }
  }
  return std::nullopt;
}

}  // namespace ui::qt
