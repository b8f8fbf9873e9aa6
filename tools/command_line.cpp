#include "tools/command_line.h"

namespace tools {

namespace {

// An option as the user wrote it, found in the table: `-m`, `--model`, or none.
struct OptionWord {
  const OptionRow* Row = nullptr;
  std::string Shown;                 // the name as typed, for the messages
  std::optional<std::string> Value;  // given in the same word: --model=qx, -mqx
  std::string Rest;                  // short flags bundled after this one: -jr
};

bool looksLikeOption(const std::string& word) {
  // "-" alone and negative numbers are words.
  return word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9');
}

const OptionRow* longOption(std::string_view name) {
  for (const OptionRow& row : optionRows()) {
    if (row.Long == name) {
      return &row;
    }
  }
  return nullptr;
}

// A short letter may mean another option in another command (-r), so the command's own comes
// first.
const OptionRow* shortOption(char letter, const CommandRow& command) {
  const OptionRow* any = nullptr;
  for (const OptionRow& row : optionRows()) {
    if (row.Short == letter && row.Short != '\0') {
      if (takesOption(command, row.Id)) {
        return &row;
      }
      any = &row;
    }
  }
  return any;
}

// Reads the option that `word` begins; its Row stays null for an unknown option.
OptionWord readOption(const std::string& word, const CommandRow& command) {
  OptionWord option;
  if (word.starts_with("--")) {
    const std::size_t equals = word.find('=');
    option.Shown = word.substr(0, equals);
    if (equals != std::string::npos) {
      option.Value = word.substr(equals + 1);
    }
    option.Row = longOption(std::string_view(option.Shown).substr(2));
    return option;
  }
  option.Shown = word.substr(0, 2);
  option.Row = shortOption(word[1], command);
  if (word.size() > 2 && option.Row != nullptr) {
    if (option.Row->Value.empty()) {
      option.Rest = "-" + word.substr(2);
    } else {
      option.Value = word.substr(2);
    }
  }
  return option;
}

}  // namespace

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
    return parsed;
  }
  if (first == "--version") {
    line.Command = Subcommand::Version;
    return parsed;
  }
  const CommandRow* command = commandNamed(first);
  if (command == nullptr) {
    std::string names;
    for (const CommandRow& row : commandRows()) {
      names += (names.empty() ? "" : ", ") + std::string(row.Name);
    }
    return fail("\"" + first + "\" is not a command (" + names + ")");
  }
  line.Command = command->Command;
  const std::string prefix = std::string(command->Name) + ": ";
  std::vector<std::string> words;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--") {
      words.insert(words.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                   arguments.end());
      break;
    }
    if (!looksLikeOption(arguments[i])) {
      words.push_back(arguments[i]);
      continue;
    }
    // One word may hold several short flags and end in an option with its value: -jmqx.
    for (std::string word = arguments[i]; !word.empty();) {
      OptionWord option = readOption(word, *command);
      if (option.Row == nullptr) {
        return fail(prefix + "unknown option \"" + option.Shown + "\"");
      }
      if (!takesOption(*command, option.Row->Id)) {
        return fail(prefix + option.Shown + " is not an option of " + std::string(command->Name));
      }
      if (option.Row->Value.empty() && option.Value) {
        return fail(prefix + option.Shown + " takes no value");
      }
      if (!option.Row->Value.empty() && !option.Value) {
        if (i + 1 == arguments.size()) {
          // What the option needs is what it says of an empty value.
          return fail(prefix + option.Shown + " " + option.Row->Apply("", line));
        }
        option.Value = arguments[++i];
      }
      if (std::string error = option.Row->Apply(option.Value.value_or(""), line); !error.empty()) {
        return fail(prefix + option.Shown + " " + error);
      }
      if (option.Row->Id == OptionId::Help) {
        return parsed;
      }
      word = option.Rest;
    }
  }
  if (command->OpensLink) {
    if (line.Link.Model.empty()) {
      return fail(prefix +
                  "--model is required (vantor, vantor-du, varclk, nx, qx, lx, kx, dorrit)");
    }
    if (line.Link.Port == 0) {
      return fail(prefix + "--port is required (see 'vantor ports')");
    }
  }
  if (std::string error = command->Finish(words, line); !error.empty()) {
    return fail(prefix + error);
  }
  return parsed;
}

}  // namespace tools
