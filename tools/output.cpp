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
  text.erase(text.find_last_not_of(' ') + 1);
}

}  // namespace

std::string detectHeader() {
  std::string line = "   ";
  for (unsigned column = 0; column < 16; ++column) {
    char text[4];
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
        line += " " + hex2(rowStart + column);
        break;
    }
  }
  trimRight(line);
  return line;
}

std::string byteLine(std::span<const std::uint8_t> bytes) {
  std::string line;
  for (const std::uint8_t byte : bytes) {
    line += (line.empty() ? "0x" : " 0x") + hex2(byte);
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
                     std::string_view serialNumber, std::string_view model) {
  std::string line = "COM" + std::to_string(number);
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
  return line;
}

}  // namespace tools
