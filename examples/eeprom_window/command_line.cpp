/*
 * Walks the arguments once, from left to right; a repeated option overwrites the earlier value.
 * The first bad argument stops the walk and returns its message, and options already applied stay
 * in state.
 */
#include "examples/eeprom_window/command_line.h"

#include <charconv>

namespace eeprom_window {

std::optional<std::string> applyCommandLine(std::span<const std::string> arguments,
                                            ProgramState& state) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--batch") {
      state.Batch = true;
      continue;
    }
    if (option != "--port" && option != "--text" && option != "--route") {
      return "unknown argument \"" + option + "\"";
    }
    // A value option given as the last argument has nothing after it to take.
    if (i + 1 == arguments.size()) {
      return option + " needs a value";
    }
    const std::string& value = arguments[++i];
    if (option == "--port") {
      int port = 0;
      // from_chars must use the whole value, so "7x" fails on its end pointer and "0" or "100"
      // fail on the range.
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
      if (error != std::errc() || end != value.data() + value.size() || port < 1 || port > 99) {
        return "--port takes a number from 1 to 99";
      }
      state.PortNumber = port;
    } else if (option == "--text") {
      if (value.empty() || value.size() > 16) {
        return "--text takes 1 to 16 characters";
      }
      state.Text = value;
    } else if (value == "callback" || value == "message") {
      state.Route = value == "callback" ? EventRoute::Callback : EventRoute::WindowMessage;
    } else {
      return "--route takes callback or message";
    }
  }
  return std::nullopt;
}

}  // namespace eeprom_window
