#include "tools/command_line.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tools {

namespace {

struct SubcommandName {
  std::string_view Name;
  Subcommand Command;
};

constexpr SubcommandName kSubcommands[] = {
    {"ports", Subcommand::Ports},       {"detect", Subcommand::Detect},
    {"transfer", Subcommand::Transfer}, {"slave", Subcommand::Slave},
    {"run", Subcommand::Run},           {"help", Subcommand::Help},
};

std::optional<int> parsePort(std::string_view text) {
  if (text.size() > 3 && (text.substr(0, 3) == "COM" || text.substr(0, 3) == "com")) {
    text.remove_prefix(3);
  }
  const std::optional<unsigned long> port = parseNumber(text, 99);
  if (!port || *port == 0 || text.front() == '0') {
    return std::nullopt;
  }
  return static_cast<int>(*port);
}

}  // namespace

std::optional<std::uint32_t> parseBitRate(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  double scale = 1;
  if (text.back() == 'k' || text.back() == 'K') {
    scale = 1000;
    text.remove_suffix(1);
  }
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos ||
      text.front() == '.') {
    return std::nullopt;
  }
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end) * scale;
  if (end != copy.c_str() + copy.size() || value < 1 || value > 10e6 ||
      value != std::floor(value)) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<std::vector<std::uint8_t>> parseByteList(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find_first_of(" ,", at);
    const std::string_view word = text.substr(at, end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    if (word.empty()) {
      continue;
    }
    const std::optional<unsigned long> value = parseNumber(word, 0xFF);
    if (!value) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<std::uint8_t>(*value));
  }
  if (bytes.empty()) {
    return std::nullopt;
  }
  return bytes;
}

ParsedCommandLine parseCommandLine(std::span<const std::string> arguments) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.Line;
  const auto fail = [&parsed](std::string text) {
    parsed.Error = std::move(text);
    return parsed;
  };
  if (arguments.empty()) {
    return fail("no command given");
  }
  const std::string& first = arguments.front();
  if (first == "-h" || first == "--help") {
    line.Command = Subcommand::Help;
    return parsed;
  }
  if (first == "--version") {
    line.Command = Subcommand::Version;
    return parsed;
  }
  bool known = false;
  for (const SubcommandName& name : kSubcommands) {
    if (first == name.Name) {
      line.Command = name.Command;
      known = true;
    }
  }
  if (!known) {
    return fail("\"" + first + "\" is not a command (ports, detect, transfer, slave, run, help)");
  }
  const std::string command = first;
  std::vector<std::string> rest;
  std::optional<unsigned long> slaveAddress;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Options take their value as the next word or after "=".
    std::string name = argument;
    std::optional<std::string> inlineValue;
    if (argument.size() > 2 && argument.starts_with("--")) {
      if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
        name = argument.substr(0, equals);
        inlineValue = argument.substr(equals + 1);
      }
    }
    const auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) {
        return inlineValue;
      }
      if (i + 1 < arguments.size()) {
        return arguments[++i];
      }
      return std::nullopt;
    };
    const auto needsValue = [&](std::string_view what) {
      return command + ": " + name + " needs " + std::string(what);
    };
    if (name == "-h" || name == "--help") {
      line.Command = Subcommand::Help;
      return parsed;
    }
    if (name == "--trace") {
      line.Trace = true;
    } else if (name == "-m" || name == "--model") {
      const std::optional<std::string> model = value();
      if (!model || model->empty()) {
        return fail(needsValue("a model (vantor, qx, ...)"));
      }
      line.Link.Model = *model;
    } else if (name == "-p" || name == "--port") {
      const std::optional<std::string> text = value();
      const std::optional<int> port = text ? parsePort(*text) : std::nullopt;
      if (!port) {
        return fail(needsValue("a port number 1 to 99 (or COMn)"));
      }
      line.Link.Port = *port;
    } else if (name == "--bit-rate") {
      const std::optional<std::string> text = value();
      line.Link.BitRate = text ? parseBitRate(*text) : std::nullopt;
      if (!line.Link.BitRate) {
        return fail(needsValue("a rate in Hz, or with k: 100k, 400k, 12.5k"));
      }
    } else if (name == "--bus-timeout") {
      const std::optional<std::string> text = value();
      const std::optional<unsigned long> ms = text ? parseNumber(*text, 65535) : std::nullopt;
      if (!ms) {
        return fail(needsValue("milliseconds, 0 to 65535"));
      }
      line.Link.BusTimeOut = static_cast<std::int32_t>(*ms);
    } else if (name == "--baud") {
      const std::optional<std::string> text = value();
      const std::optional<unsigned long> baud = text ? parseNumber(*text, 1000000) : std::nullopt;
      if (!baud || *baud == 0) {
        return fail(needsValue("a serial rate: 19200, 57600 or 115200"));
      }
      line.Link.BaudRate = static_cast<std::uint32_t>(*baud);
    } else if (name == "--timeout") {
      const std::optional<std::string> text = value();
      const std::optional<unsigned long> ms = text ? parseNumber(*text, 3600000) : std::nullopt;
      if (!ms || *ms == 0) {
        return fail(needsValue("milliseconds, 1 or more"));
      }
      line.Link.ReplyTimeOut = static_cast<std::uint32_t>(*ms);
    } else if (name == "--read" && line.Command == Subcommand::Detect) {
      line.ReadProbe = true;
    } else if (name == "--address" && line.Command == Subcommand::Slave) {
      const std::optional<std::string> text = value();
      slaveAddress = text ? parseNumber(*text, 0xFF) : std::nullopt;
      if (!slaveAddress) {
        return fail(needsValue("a 7-bit address such as 0x38"));
      }
    } else if (name == "--respond" && line.Command == Subcommand::Slave) {
      const std::optional<std::string> text = value();
      const std::optional<std::vector<std::uint8_t>> bytes =
          text ? parseByteList(*text) : std::nullopt;
      if (!bytes) {
        return fail(needsValue("bytes such as \"0x5a 0x5b\" or 0x5a,0x5b"));
      }
      line.SlaveResponse = *bytes;
    } else if (name == "--no-general-call" && line.Command == Subcommand::Slave) {
      line.GeneralCall = false;
    } else if (name == "--repeat" && line.Command == Subcommand::Run) {
      const std::optional<std::string> text = value();
      const std::optional<unsigned long> count =
          text ? parseNumber(*text, kMostRepeats) : std::nullopt;
      if (!count || *count == 0) {
        return fail(needsValue("a count, 1 to " + std::to_string(kMostRepeats)));
      }
      line.Run.Repeat = static_cast<std::uint32_t>(*count);
    } else if ((name == "--save" || name == "--junit" || name == "--csv") &&
               line.Command == Subcommand::Run) {
      const std::optional<std::string> path = value();
      if (!path || path->empty()) {
        return fail(needsValue("a file name"));
      }
      (name == "--save"    ? line.Run.Save
       : name == "--junit" ? line.Run.Junit
                           : line.Run.Csv) = *path;
    } else if (name == "--tap" && line.Command == Subcommand::Run) {
      line.Run.Tap = true;
    } else if (name == "--") {
      rest.insert(rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                  arguments.end());
      break;
    } else if (name.starts_with("-") && name.size() > 1 && !(name[1] >= '0' && name[1] <= '9')) {
      return fail(command + ": unknown option \"" + argument + "\"");
    } else {
      rest.push_back(argument);
    }
  }
  if (line.Command == Subcommand::Help) {
    return parsed;
  }
  if (line.Command != Subcommand::Ports) {
    if (line.Link.Model.empty()) {
      return fail(command +
                  ": --model is required (vantor, vantor-du, varclk, nx, qx, lx, kx, "
                  "dorrit)");
    }
    if (line.Link.Port == 0) {
      return fail(command + ": --port is required (see 'vantor ports')");
    }
  }
  if (line.Command == Subcommand::Transfer) {
    ParsedTransfer transfer = parseTransfer(rest);
    if (!transfer.Error.empty()) {
      return fail(command + ": " + transfer.Error);
    }
    line.Messages = std::move(transfer.Messages);
    return parsed;
  }
  if (line.Command == Subcommand::Run) {
    if (rest.empty()) {
      return fail(command + ": the list file to run is missing");
    }
    line.Run.List = rest.front();
    rest.erase(rest.begin());
  }
  if (!rest.empty()) {
    return fail(command + ": unexpected \"" + rest.front() + "\"");
  }
  if (line.Command == Subcommand::Slave) {
    if (!slaveAddress) {
      return fail(command + ": --address is required (the adapter's own 7-bit address)");
    }
    if (*slaveAddress == 0 || *slaveAddress > 0x7F) {
      std::string text = command + ": --address is a 7-bit address, 0x01 to 0x7f";
      if (*slaveAddress > 0x7F) {
        char hint[80];
        std::snprintf(hint, sizeof hint, " (the 8-bit 0x%02lx is 0x%02lx)", *slaveAddress,
                      *slaveAddress >> 1U);
        text += hint;
      }
      return fail(text);
    }
    line.SlaveAddress = static_cast<std::uint8_t>(*slaveAddress);
  }
  return parsed;
}

}  // namespace tools
