/*
 * Formats what the tool prints as strings and leaves the writing to the caller. The scan and dump
 * grids share one layout: a two-digit hex row label with a colon, then a cell per address, under a
 * header whose columns line up with those cells. The scan and word-dump rows drop trailing blanks,
 * while the byte-dump row keeps its blanks so that its characters start in one column on every
 * row.
 */
#include "tools/output.h"

#include <algorithm>
#include <cstdio>

namespace tools {

namespace {

std::string hex2(unsigned value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02x", value & 0xFFU);
  return text;
}

void trimRight(std::string& text) {
  // On an all-space text find_last_not_of gives npos, and npos + 1 wraps to 0, so all of it is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
}

}  // namespace

std::string detectHeader() {
  std::string line = "   ";
  for (unsigned column = 0; column < 16; ++column) {
    char text[4];
    // Each column is three characters, "  0" to "  f", the width of a " xx" cell after the
    // three-character "50:" label.
    std::snprintf(text, sizeof text, "  %x", column);
    line += text;
  }
  return line;
}

std::string detectRow(std::uint8_t rowStart, std::span<const ProbeResult, 16> results) {
  std::string line = hex2(rowStart) + ":";
  for (unsigned column = 0; column < 16; ++column) {
    switch (results[column]) {
      case ProbeResult::NotProbed:
        line += "   ";
        break;
      case ProbeResult::Absent:
        line += " --";
        break;
      case ProbeResult::Present:
        // The cell shows the address itself: in row 0x50, column 3 prints "53".
        line += " " + hex2(rowStart + column);
        break;
    }
  }
  trimRight(line);
  return line;
}

std::string byteDumpHeader() {
  return detectHeader() + "    0123456789abcdef";
}

std::string byteDumpRow(std::uint8_t rowStart, std::span<const DumpCell, 16> cells) {
  std::string line = hex2(rowStart) + ":";
  std::string characters;
  std::size_t shown = 0;  // the characters up to the last register asked for; a space read stays
  for (const DumpCell& cell : cells) {
    if (!cell.Asked) {
      line += "   ";
      characters += ' ';
      continue;
    }
    if (!cell.Value) {
      line += " XX";
      characters += 'X';
    } else {
      const unsigned byte = *cell.Value & 0xFFU;
      line += " " + hex2(byte);
      // The dump's convention: the two fill bytes of erased and cleared memory are dots, other
      // bytes that print nothing are question marks.
      characters += byte == 0x00 || byte == 0xFF  ? '.'
                    : byte < 0x20 || byte >= 0x7F ? '?'
                                                  : static_cast<char>(byte);
    }
    // Only asked cells move this mark, so the blanks of registers not asked after the last asked
    // one are cut, while a read 0x20 stays as a space.
    shown = characters.size();
  }
  // Four spaces part the grid from the characters.
  return line + "    " + characters.substr(0, shown);
}

std::string wordDumpHeader() {
  std::string line = "   ";
  for (unsigned column = 0; column < 8; ++column) {
    char text[8];
    // Each cell is five characters, "  0,8" to "  7,f", the width of a " xxxx" cell.
    std::snprintf(text, sizeof text, "  %x,%x", column, column + 8);
    line += text;
  }
  return line;
}

std::string wordDumpRow(std::uint8_t rowStart, std::span<const DumpCell, 8> cells) {
  std::string line = hex2(rowStart) + ":";
  for (const DumpCell& cell : cells) {
    if (!cell.Asked) {
      line += "     ";
    } else if (!cell.Value) {
      line += " XXXX";
    } else {
      // High byte first: 0x6548 prints "6548"; hex2 keeps only the low byte of what it is given.
      line += " " + hex2(*cell.Value >> 8U) + hex2(*cell.Value);
    }
  }
  trimRight(line);
  return line;
}

std::string valueText(std::uint16_t value, bool word) {
  char text[8];
  std::snprintf(text, sizeof text, word ? "0x%04x" : "0x%02x", static_cast<unsigned>(value));
  return text;
}

std::string hexByte(unsigned value) {
  return "0x" + hex2(value);
}

std::string byteLine(std::span<const std::uint8_t> bytes) {
  std::string line;
  for (const std::uint8_t byte : bytes) {
    line += (line.empty() ? "" : " ") + hexByte(byte);
  }
  return line;
}

std::string timeOfDay(const timespec& at) {
  tm local{};
  localtime_r(&at.tv_sec, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03ld", local.tm_hour, local.tm_min,
                local.tm_sec, at.tv_nsec / 1000000);
  return text;
}

std::string slaveEventLine(std::string_view stamp, std::string_view what,
                           std::span<const std::uint8_t> bytes) {
  std::string line = std::string(stamp) + " " + std::string(what);
  if (!bytes.empty()) {
    line += " " + byteLine(bytes);
  }
  return line;
}

std::string portLine(int number, std::string_view device, std::string_view target,
                     std::string_view serialNumber, std::string_view model,
                     std::string_view reason) {
  std::string line = "COM" + std::to_string(number);
  // Pads the name to at least six characters with at least one space after it: "COM3" becomes
  // "COM3  " and "COM12" becomes "COM12 ", so the devices line up.
  line.resize(std::max<std::size_t>(line.size() + 1, 6), ' ');
  line += std::string(device);
  if (!target.empty()) {
    line += " -> " + std::string(target);
  }
  if (!serialNumber.empty()) {
    line += "  serial " + std::string(serialNumber);
  }
  if (!model.empty()) {
    line += " (" + std::string(model) + ")";
  }
  if (!reason.empty()) {
    line += "  cannot be opened: " + std::string(reason);
  }
  return line;
}

}  // namespace tools
