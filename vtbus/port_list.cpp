#include "vtbus/port_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "adapters/port_search.h"
#include "platform/port_names.h"
#include "platform/usb.h"

namespace vtbus {

namespace {

PortEntry entryFor(int number) {
  PortEntry entry;
  entry.Number = number;
  entry.Device = platform::portDevicePath(number);
  std::error_code error;
  if (std::filesystem::is_symlink(entry.Device, error)) {
    const std::filesystem::path target = std::filesystem::canonical(entry.Device, error);
    if (!error) {
      entry.Target = target.string();
    }
  }
  return entry;
}

}  // namespace

std::vector<PortEntry> findPorts(std::optional<adapters::AdapterModel> model) {
  std::vector<PortEntry> entries;
  if (model) {
    for (const adapters::FoundPort& found : adapters::searchPorts(*model)) {
      PortEntry entry = entryFor(found.Port);
      entry.SerialNumber = found.SerialNumber;
      if (adapters::hasUsbDiscovery(*model)) {
        entry.Model = model;
      }
      entries.push_back(std::move(entry));
    }
    return entries;
  }
  for (int number = platform::kFirstPort; number <= platform::kLastPort; ++number) {
    if (adapters::ProbePort(number)) {
      entries.push_back(entryFor(number));
    }
  }
  for (const adapters::AdapterModelInfo& info : adapters::adapterModels()) {
    if (!info.UsbProduct) {
      continue;
    }
    for (const platform::UsbAdapter& adapter : platform::findUsbAdapters(*info.UsbProduct)) {
      const auto entry = std::find_if(entries.begin(), entries.end(),
                                      [&](const PortEntry& e) { return e.Number == adapter.port; });
      if (entry != entries.end()) {
        entry->SerialNumber = adapter.instance;
        entry->Model = info.Model;
      }
    }
  }
  return entries;
}

}  // namespace vtbus
