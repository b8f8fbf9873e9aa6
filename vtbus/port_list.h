#pragma once
// The ports a script can open: those the programs' discovery finds for a model (the USB search
// for the USB models, with serial numbers; a probe of ports 1 to 99 for the others), or every
// port that opens, with the USB adapters among them named. Each with the device its number
// names.

#include <optional>
#include <string>
#include <vector>

#include "adapters/adapter_models.h"

namespace vtbus {

struct PortEntry {
  int Number = 0;
  std::string Device;  // platform::portDevicePath
  std::string Target;  // where Device leads when it is a link; else ""
  std::string SerialNumber;
  std::optional<adapters::AdapterModel> Model;  // a USB adapter's model
};

// In port order. Without a model: every port that opens.
std::vector<PortEntry> findPorts(std::optional<adapters::AdapterModel> model);

}  // namespace vtbus
