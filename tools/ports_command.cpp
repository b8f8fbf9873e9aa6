// vantor ports: every port there is, and for each that cannot be opened why, with what the user
// can do about it said once for all the ports it concerns.

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tools/bus_session.h"
#include "tools/commands.h"
#include "tools/output.h"

namespace tools {

namespace {

// Room for one state per port number 1 to 99.
constexpr std::size_t kMaxPorts = 99;

// The model's name as the library knows it, for the port list.
std::string captionOf(const std::string& name) {
  VTBusModelInfo info{};
  // Walks the library's models by index until VTBusGetModel stops returning VTBUS_OK; a name it
  // does not know is shown as it stands.
  for (std::size_t i = 0; VTBusGetModel(i, &info) == VTBUS_OK; ++i) {
    if (name == info.Name) {
      return info.Caption;
    }
  }
  return name;
}

Json portJson(const VTBusPortState& state) {
  const VTBusPort& port = state.Port;
  return jsonObject({{"port", jsonNumber(port.Number)},
                     {"name", jsonString("COM" + std::to_string(port.Number))},
                     {"device", jsonString(port.Device)},
                     {"target", jsonStringOrNull(port.Target)},
                     {"serial", jsonStringOrNull(port.SerialNumber)},
                     {"model", jsonStringOrNull(port.Model)},
                     {"usable", jsonBool(state.Error == 0)},
                     {"errno", state.Error == 0 ? kJsonNull : jsonNumber(state.Error)},
                     {"reason", jsonStringOrNull(state.Reason)},
                     {"hint", jsonStringOrNull(state.Hint)}});
}

std::string portText(const VTBusPortState& state) {
  const VTBusPort& port = state.Port;
  // A port without a model gets no caption, so portLine leaves out the parentheses.
  const std::string caption = port.Model[0] != '\0' ? captionOf(port.Model) : std::string();
  return portLine(port.Number, port.Device, port.Target, port.SerialNumber, caption, state.Reason);
}

}  // namespace

int runPorts(const CommandLine& line, Printer& out) {
  std::vector<VTBusPortState> ports(kMaxPorts);
  std::size_t count = 0;
  const char* model = line.Link.Model.empty() ? nullptr : line.Link.Model.c_str();
  // A failed listing ends the command through report before anything is printed.
  if (const int code = VTBusListPorts(model, ports.data(), ports.size(), &count)) {
    return report(lastFailure(code));
  }
  // The list is cut to the states the buffer holds, even if count is larger.
  ports.resize(std::min(count, ports.size()));
  if (line.Json) {
    std::vector<Json> items;
    for (const VTBusPortState& state : ports) {
      items.push_back(portJson(state));
    }
    out.line(jsonArray(items).Text);
  } else {
    for (const VTBusPortState& state : ports) {
      out.line(portText(state));
    }
  }
  // The list is written out before the hints go to standard error, so it comes first when both
  // streams reach one terminal.
  out.flush();
  // Ports that share a hint are gathered under it, so each hint is printed once, as in "vantor:
  // COM1, COM2: hint"; the map prints the hints in sorted order.
  std::map<std::string, std::string> portsOfHint;
  std::size_t usable = 0;
  for (const VTBusPortState& state : ports) {
    if (state.Error == 0) {
      ++usable;
    } else if (state.Hint[0] != '\0') {
      std::string& names = portsOfHint[state.Hint];
      names += (names.empty() ? "COM" : ", COM") + std::to_string(state.Port.Number);
    }
  }
  for (const auto& [hint, names] : portsOfHint) {
    std::fprintf(stderr, "vantor: %s: %s\n", names.c_str(), hint.c_str());
  }
  // One usable port is enough for success; hints alone never fail the command.
  if (usable > 0) {
    return kExitOk;
  }
  // With no usable port the exit is a link fault, and the message says whether no port was listed
  // or none could be opened, names the model asked for, and names VANTOR_PORT_DIR when it is set
  // and not empty.
  std::string text = ports.empty() ? "no port found" : "no port can be opened";
  if (model != nullptr) {
    text += " for " + line.Link.Model;
  }
  if (const char* folder = std::getenv("VANTOR_PORT_DIR"); folder != nullptr && *folder) {
    text += std::string(" (ports are the entries COMn in VANTOR_PORT_DIR=") + folder + ")";
  }
  std::fprintf(stderr, "vantor: %s\n", text.c_str());
  return kExitLinkFault;
}

}  // namespace tools
