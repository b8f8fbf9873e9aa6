#pragma once
// The ports a script can open, and those it cannot: the ports the programs' discovery finds for a
// model (the USB search for the USB models, with serial numbers; ports 1 to 99 for the others),
// or every port with the USB adapters among them named. Each with the device its number names
// and, when it cannot be opened, why and what the user can do about it: a user who is not yet
// in the serial ports' group sees the port and the way in, not "no port found".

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
  int Error = 0;       // 0: the port opens; else the errno value of its open
  std::string Reason;  // why it cannot be opened, in words; "" when it opens
  std::string Hint;    // what the user can do about it; may be ""
};

// In port order: the ports that exist, whether they open or not. A device the kernel keeps
// without hardware behind it (a serial port the board does not have) is left out, as are the
// numbers that name nothing.
std::vector<PortEntry> listPorts(std::optional<adapters::AdapterModel> model);

// Why `device` refused to open with `error`, in words ("Permission denied", "in use by another
// program", "it leads to /dev/ttyUSB0, which does not exist").
std::string openReason(int error, const std::string& device);

// What the user can do about a device that refused to open with `error`: for a permission, the
// group that grants it and how to join it; "" for other errors.
std::string openHint(int error, const std::string& device);

// What decides the hint for a device the user may not open.
struct DeviceAccess {
  std::string Device;
  std::string Group;          // the group the device belongs to
  bool GroupMayOpen = false;  // the group may read and write it
  // The system's lists have the user in the group, but this login began before they did.
  bool JoinedSinceLogin = false;
};

// The hint itself, apart from the system it reads: "add yourself to the group dialout ...".
std::string permissionHint(const DeviceAccess& access);

}  // namespace vtbus
