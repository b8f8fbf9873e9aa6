/*
 * Finds usable ports in one of two ways. When the model's table row names a USB product, the
 * candidates are the USB adapters found for it; otherwise every port number in the platform's
 * range is a candidate. Either way, each candidate must pass ProbePort, so only ports that are
 * free at that moment are reported. portNumberOfEntry turns a list entry back into a port number.
 */
#include "adapters/port_search.h"

#include <algorithm>
#include <charconv>

#include "platform/port_names.h"
#include "platform/serial_port.h"
#include "platform/usb.h"

namespace adapters {

namespace {

std::string usbEntryText(int portNumber) {
  std::string text = std::to_string(portNumber);
  return portNumber <= 9 ? " " + text : text;
}

}  // namespace

bool ProbePort(int portNumber) {
  if (portNumber < platform::kFirstPort || portNumber > platform::kLastPort)
    return false;
  platform::SerialPort port;
  if (!port.open(portNumber, platform::LineSettings{}).ok())
    return false;
  port.close();
  return true;
}

std::vector<FoundPort> searchPorts(AdapterModel model, const std::function<void()>& onFound) {
  std::vector<FoundPort> found;
  if (const std::optional<std::uint16_t> product = modelInfo(model).UsbProduct) {
    for (const platform::UsbAdapter& adapter : platform::findUsbAdapters(*product)) {
      if (ProbePort(adapter.port))
        found.push_back({adapter.port, usbEntryText(adapter.port), adapter.instance});
    }
    // USB adapters come back in the platform's own order, so the result is sorted by port number;
    // the probing path is already ascending.
    std::sort(found.begin(), found.end(),
              [](const FoundPort& a, const FoundPort& b) { return a.Port < b.Port; });
    return found;
  }
  for (int n = platform::kFirstPort; n <= platform::kLastPort; ++n) {
    if (!ProbePort(n))
      continue;
    found.push_back({n, std::to_string(n), {}});
    // Only the probing path reports progress; the USB path never calls onFound.
    if (onFound)
      onFound();
  }
  return found;
}

int portNumberOfEntry(std::string_view entry) {
  const std::size_t first = entry.find_first_not_of(' ');
  // An empty or all-blank entry gives 0.
  if (first == std::string_view::npos)
    return 0;
  const std::string_view digits = entry.substr(first);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Only the whole text as a plain decimal number counts (no sign, nothing after it).
  if (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '-') {
    return 0;
  }
  return value;
}

}  // namespace adapters
