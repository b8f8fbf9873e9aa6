#include "msgcenter/rules/command_line.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "adapters/port_search.h"
#include "adapters/var_clock.h"

namespace msgcenter {
namespace {

using adapters::AdapterModel;

std::string upperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

std::string ignoredError(const std::string& argument) {
  return "Error: Command Line Argument \"" + argument + "\" Ignored";
}

// ---- Model conditions --------------------------------------------------------------------

using ModelCondition = bool (*)(AdapterModel);

bool anyModel(AdapterModel) {
  return true;
}
bool qxGroup(AdapterModel model) {
  return adapters::isQxGroup(model);
}
bool vantorOrVantorDU(AdapterModel model) {
  return model == AdapterModel::Vantor || model == AdapterModel::VantorDU;
}
bool frameHundredKilohertzModel(AdapterModel model) {
  return vantorOrVantorDU(model) || model == AdapterModel::VantorNX;
}
bool variableClockModel(AdapterModel model) {
  return model == AdapterModel::VarClk;
}
bool intMonitorModel(AdapterModel model) {
  return model == AdapterModel::VantorQX || model == AdapterModel::VantorLX ||
         model == AdapterModel::VantorKX;
}

// ---- Effects -----------------------------------------------------------------------------

struct Parse {
  const std::string& argument;  // as typed
  const std::string& upper;
  CommandLineWindow& window;
  ProgramState& state;
  bool& modelGiven;
  // AUTOOPEN is among the arguments: the port arguments are kept for the check after the last.
  bool autoOpen;
  std::vector<std::string>& namedPorts;

  void reportError(std::string text) const {
    state.ErrorText = std::move(text);
    window.showErrorWindow();
  }
};

using Effect = void (*)(const Parse&);

template <AdapterModel model>
void selectModel(const Parse& parse) {
  parse.window.selectModel(model);
  parse.modelGiven = true;
}

template <int baud>
void checkBaudRate(const Parse& parse) {
  parse.window.checkBaudRate(baud);
}

template <adapters::FrameClock clock>
void checkFrameClock(const Parse& parse) {
  parse.window.checkFrameClock(clock);
}

template <adapters::AsciiClock clock>
void checkAsciiClock(const Parse& parse) {
  parse.window.checkAsciiClock(clock);
}

template <OptionBox box>
void checkOptionBox(const Parse& parse) {
  parse.window.checkOptionBox(box);
}

// The port list entry a port argument (in upper case) names. USB ports 1 to 9 are listed with a
// leading blank (" 5") so that they sort before "12"; the user still types COM5. "None" and the
// closing " " are not ports and match nothing.
std::optional<int> portEntryOf(const std::vector<std::string>& entries, std::string_view upper) {
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const std::string& entry = entries[index];
    if (adapters::portNumberOfEntry(entry) == 0) {
      continue;
    }
    const std::string_view number =
        std::string_view(entry).substr(std::min(entry.find_first_not_of(' '), entry.size()));
    if (upper == "COM" + upperCase(number)) {
      return static_cast<int>(index);
    }
  }
  return std::nullopt;
}

void selectPort(const Parse& parse) {
  if (parse.autoOpen) {
    parse.namedPorts.push_back(parse.argument);
    return;
  }
  if (const std::optional<int> index = portEntryOf(parse.window.PortEntries(), parse.upper)) {
    parse.window.selectPortEntry(*index);
    return;
  }
  parse.reportError("Error: ComPort \"" + parse.argument + "\" NOT Found, Ignored");
}

// Opening the first port listed instead of a missing one would send the list to whatever
// adapter sits there, and report success. False, with the error window shown, when a port named
// is not in the list; otherwise the last one named is selected.
bool selectNamedPort(const std::vector<std::string>& namedPorts, CommandLineWindow& window,
                     ProgramState& state) {
  const std::vector<std::string> entries = window.PortEntries();
  std::optional<int> last;
  for (const std::string& argument : namedPorts) {
    last = portEntryOf(entries, upperCase(argument));
    if (!last) {
      state.ErrorText = "Error: ComPort \"" + argument + "\" NOT Found, Link Not Opened";
      window.showErrorWindow();
      return false;
    }
  }
  if (last) {
    window.selectPortEntry(*last);
  }
  return true;
}

// The decimal number between "VCLOCK=" and "HZ"; anything else counts as 0. A number too large
// for any counter is taken as the large rate it means, not as 0.
std::int64_t requestedRate(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  constexpr std::int64_t kSaturated = std::numeric_limits<std::uint32_t>::max();
  std::int64_t value = 0;
  for (char c : text) {
    value = std::min(value * 10 + (c - '0'), kSaturated);
  }
  return negative ? -value : value;
}

void setVariableClock(const Parse& parse) {
  constexpr std::string_view kPrefix = "VCLOCK=";
  const std::size_t hz = parse.upper.find("HZ", kPrefix.size());
  std::int64_t rate =
      requestedRate(std::string_view(parse.upper).substr(kPrefix.size(), hz - kPrefix.size()));
  const auto outOfRange = [&](std::uint32_t used) {
    parse.reportError("Error: Command Line Argument \"" + parse.argument +
                      "\" OUT-OF-RANGE. Using " + std::to_string(used) + "Hz");
    return used;
  };
  if (rate < adapters::kMinVarClockRateHz) {
    rate = outOfRange(adapters::kMinVarClockRateHz);
  } else if (rate > adapters::kMaxVarClockRateHz) {
    rate = outOfRange(adapters::kMaxVarClockRateHz);
  }
  if (const std::optional<int> control =
          adapters::varClockControlFor(static_cast<std::uint32_t>(rate))) {
    parse.state.VarClockControl = *control;
  } else {
    parse.reportError(ignoredError(parse.argument));
  }
}

// File names keep the case they were typed in. The whole rest of the argument is the name:
// Linux paths may be far longer than 255 characters, and a name cut short would load or
// overwrite a different file.
constexpr std::size_t kFileKeywordLength = 9;  // "AUTOLOAD=" and "AUTOSAVE="
void setAutoLoad(const Parse& parse) {
  parse.state.AutoLoadFileName = parse.argument.substr(kFileKeywordLength);
}
void setAutoSave(const Parse& parse) {
  parse.state.AutoSaveFileName = parse.argument.substr(kFileKeywordLength);
}
void setAutoLoadWhole(const Parse& parse) {
  parse.state.AutoLoadFileName = parse.argument;
}
void setAutoOpen(const Parse& parse) {
  parse.state.AutoOpenPending = true;
}
void setAutoSend(const Parse& parse) {
  parse.state.NextStep = DeferredStep::AutoSendPending;
}
void setAutoExit(const Parse& parse) {
  parse.state.AutoExitMode = true;
}

// ---- The keyword table -------------------------------------------------------------------

enum class Match { Whole, Prefix, Contains, PrefixAndHz };

struct KeywordRow {
  std::string_view keyword;
  Match match;
  ModelCondition condition;
  Effect effect;
};

using enum AdapterModel;
using enum OptionBox;
using adapters::AsciiClock;
using adapters::FrameClock;

constexpr std::array kKeywordTable = {
    KeywordRow{"VANTOR/NX", Match::Whole, anyModel, selectModel<VantorNX>},
    KeywordRow{"VANTOR/QX", Match::Whole, anyModel, selectModel<VantorQX>},
    KeywordRow{"VANTOR/LX", Match::Whole, anyModel, selectModel<VantorLX>},
    KeywordRow{"DORRIT", Match::Whole, anyModel, selectModel<Dorrit>},
    KeywordRow{"VANTOR/KX", Match::Whole, anyModel, selectModel<VantorKX>},
    KeywordRow{"VANTOR", Match::Whole, anyModel, selectModel<Vantor>},
    KeywordRow{"VARIABLE", Match::Whole, anyModel, selectModel<VarClk>},
    KeywordRow{"VANTORDLL/USB", Match::Whole, anyModel, selectModel<VantorDU>},
    KeywordRow{"COM", Match::Prefix, anyModel, selectPort},
    KeywordRow{"BAUD19200", Match::Whole, anyModel, checkBaudRate<19200>},
    KeywordRow{"BAUD57600", Match::Whole, qxGroup, checkBaudRate<57600>},
    KeywordRow{"BAUD115200", Match::Whole, qxGroup, checkBaudRate<115200>},
    KeywordRow{"CLOCK12.5K", Match::Whole, vantorOrVantorDU, checkFrameClock<FrameClock::k12_5kHz>},
    KeywordRow{"CLOCK23K", Match::Whole, qxGroup, checkAsciiClock<AsciiClock::k23kHz>},
    KeywordRow{"CLOCK86K", Match::Whole, qxGroup, checkAsciiClock<AsciiClock::k86kHz>},
    KeywordRow{"CLOCK100K", Match::Whole, frameHundredKilohertzModel,
               checkFrameClock<FrameClock::k100kHz>},
    KeywordRow{"CLOCK100K", Match::Whole, qxGroup, checkAsciiClock<AsciiClock::k100kHz>},
    KeywordRow{"CLOCK400K", Match::Whole, qxGroup, checkAsciiClock<AsciiClock::k400kHz>},
    KeywordRow{"VCLOCK=", Match::PrefixAndHz, variableClockModel, setVariableClock},
    KeywordRow{"MONITOR/INT", Match::Whole, intMonitorModel, checkOptionBox<IntMonitor>},
    KeywordRow{"STOPONBUSY", Match::Whole, anyModel, checkOptionBox<StopOnBusy>},
    KeywordRow{"STOPONARBLOSS", Match::Whole, anyModel, checkOptionBox<StopOnArbLoss>},
    KeywordRow{"STOPONNAK", Match::Whole, anyModel, checkOptionBox<StopOnNak>},
    KeywordRow{"BEEPONBUSY", Match::Whole, anyModel, checkOptionBox<BeepOnBusy>},
    KeywordRow{"BEEPONARBLOSS", Match::Whole, anyModel, checkOptionBox<BeepOnArbLoss>},
    KeywordRow{"BEEPONNAK", Match::Whole, anyModel, checkOptionBox<BeepOnNak>},
    // The window's click rule clears it again unless the model has an /INT line.
    KeywordRow{"BEEPON/INT", Match::Whole, anyModel, checkOptionBox<BeepOnAlert>},
    KeywordRow{"AUTOLOAD=", Match::Prefix, anyModel, setAutoLoad},
    KeywordRow{"AUTOSAVE=", Match::Prefix, anyModel, setAutoSave},
    KeywordRow{".IML", Match::Contains, anyModel, setAutoLoadWhole},
    KeywordRow{"AUTOOPEN", Match::Whole, anyModel, setAutoOpen},
    KeywordRow{"AUTOSEND", Match::Whole, anyModel, setAutoSend},
    KeywordRow{"AUTOEXIT", Match::Whole, anyModel, setAutoExit},
};

bool keywordMatches(const KeywordRow& row, std::string_view upper) {
  switch (row.match) {
    case Match::Whole:
      return upper == row.keyword;
    case Match::Prefix:
      return upper.starts_with(row.keyword);
    case Match::Contains:
      return upper.find(row.keyword) != std::string_view::npos;
    case Match::PrefixAndHz:
      return upper.starts_with(row.keyword) &&
             upper.find("HZ", row.keyword.size()) != std::string_view::npos;
  }
  return false;
}

}  // namespace

void ParseCommandLine(std::span<const std::string> arguments, CommandLineWindow& window,
                      ProgramState& state) {
  state.NextStep = DeferredStep::None;
  state.AutoLoadFileName.clear();
  bool modelGiven = false;
  // No row above AUTOOPEN's can take its text, so it is known before the first argument.
  const bool autoOpen = std::any_of(arguments.begin(), arguments.end(), [](const std::string& a) {
    return upperCase(a) == "AUTOOPEN";
  });
  std::vector<std::string> namedPorts;
  window.selectModel(AdapterModel::Vantor);

  for (const std::string& argument : arguments) {
    const std::string upper = upperCase(argument);
    const Parse parse{argument, upper, window, state, modelGiven, autoOpen, namedPorts};
    const auto row =
        std::find_if(kKeywordTable.begin(), kKeywordTable.end(), [&](const KeywordRow& r) {
          return keywordMatches(r, upper) && r.condition(window.SelectedModel());
        });
    if (row == kKeywordTable.end()) {
      parse.reportError(ignoredError(argument));
    } else {
      row->effect(parse);
    }
  }

  if (!modelGiven) {
    window.showAdapterChooser();
  }
  if (!state.AutoLoadFileName.empty()) {
    window.openList();
    state.AutoLoadFileName.clear();
  }
  if (state.AutoOpenPending) {
    if (selectNamedPort(namedPorts, window, state)) {
      window.openLink();  // the link events carry the chain on
    } else {
      state.NextStep = DeferredStep::None;  // nothing of AUTOSEND is left to do
      state.RunReports.note(RunReport::LinkLost);
      window.endRunWithoutLink();
    }
    return;
  }
  if (!state.AutoSaveFileName.empty()) {
    window.saveList();
    state.AutoSaveFileName.clear();
  }
  if (state.AutoExitMode) {
    state.deferStep(DeferredStep::AutoExitQuitPending);
    window.startTimer1();
  }
}

bool asksForUsage(std::span<const std::string> arguments) {
  return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
    return argument == "--help" || argument == "-h";
  });
}

}  // namespace msgcenter
