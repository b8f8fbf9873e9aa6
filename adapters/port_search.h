#pragma once
// Which numbered ports a model's adapter can be opened on: the USB search for the USB models
// (with each adapter's serial number), a probe of ports 1 to 99 for the others. Windows show the
// result in their port lists (shared/port_discovery.h); a tool without windows prints it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/adapter_models.h"

namespace adapters {

struct FoundPort {
  int Port = 0;
  // The port list's entry: USB ports 1 to 9 get a leading blank, so that sorted texts keep port
  // order (" 5" < "12").
  std::string EntryText;
  // The USB adapter's serial number (its instance name); empty for a port found by probing.
  std::string SerialNumber;
};

// True when port n can be opened for reading and writing without sharing; the port is closed
// again at once. A port that another program holds is not usable.
bool ProbePort(int portNumber);

// The ports `model` can be used on, in port order. `onFound` runs after each port found while
// ports 1 to 99 are probed, so a window can show progress during the scan.
std::vector<FoundPort> searchPorts(AdapterModel model, const std::function<void()>& onFound = {});

// The port number of a list entry: its decimal value, a leading blank ignored; "None", " " and
// anything else that is not a port number give 0.
int portNumberOfEntry(std::string_view entry);

}  // namespace adapters
