/*
 * Parses "MS:COMMAND;MS:COMMAND" text into timed commands and hands them out as time passes.
 * parseSchedule splits the text at semicolons, trims each item and checks it, keeping the order
 * given. Scheduler sorts its copy by offset and measures every offset from the start time it is
 * given. due() removes the commands it returns from the front, so each is returned once, and
 * nextDue() gives the front command's absolute time, which the serving loop uses to know how long
 * it may sleep.
 */
#include "sim/schedule.h"

#include <algorithm>
#include <cctype>

namespace sim {

namespace {

// Only spaces and tabs are stripped; an all-blank item becomes "", which the caller skips.
std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return "";
  }
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::vector<ScheduledCommand>> parseSchedule(const std::string& text,
                                                           std::string& error) {
  std::vector<ScheduledCommand> out;
  std::size_t begin = 0;
  // `<=` lets the text after the last ';' still be read. For "10:a;" the second pass takes an
  // empty item at the end and skips it, and begin then passes the size.
  while (begin <= text.size()) {
    std::size_t end = text.find(';', begin);
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::string item = trim(text.substr(begin, end - begin));
    begin = end + 1;
    if (item.empty()) {
      continue;  // a trailing ";" or an empty item
    }
    const auto colon = item.find(':');
    const std::string time = trim(item.substr(0, colon == std::string::npos ? 0 : colon));
    // Digits only, so there is no sign and std::stoll gets nothing it can reject; nine digits at
    // most always fit in a long long.
    if (colon == std::string::npos || time.empty() || time.size() > 9 ||
        !std::all_of(time.begin(), time.end(), [](unsigned char c) { return std::isdigit(c); })) {
      error = "schedule item \"" + item + "\" is not MS:COMMAND";
      return std::nullopt;
    }
    const std::string command = trim(item.substr(colon + 1));
    if (command.empty()) {
      error = "schedule item \"" + item + "\" has no command";
      return std::nullopt;
    }
    // For " 250 : int assert" this stores {250, "int assert"}.
    out.push_back({std::stoll(time), command});
  }
  return out;
}

Scheduler::Scheduler(std::vector<ScheduledCommand> commands, platform::Millis start)
    : commands_(std::move(commands)), start_(start) {
  // A stable sort, so commands with the same offset keep the order they were given in.
  std::stable_sort(commands_.begin(), commands_.end(),
                   [](const auto& a, const auto& b) { return a.at < b.at; });
}

std::vector<std::string> Scheduler::due(platform::Millis now) {
  std::vector<std::string> out;
  auto it = commands_.begin();
  // The list is sorted, so the first command that is not due ends the scan. With start_ 1000, an
  // offset of 250 is due once now reaches 1250.
  while (it != commands_.end() && start_ + it->at <= now) {
    out.push_back(it->command);
    ++it;
  }
  // Dropping the returned prefix is what makes each command come out only once.
  commands_.erase(commands_.begin(), it);
  return out;
}

std::optional<platform::Millis> Scheduler::nextDue() const {
  if (commands_.empty()) {
    return std::nullopt;
  }
  return start_ + commands_.front().at;
}

}  // namespace sim
