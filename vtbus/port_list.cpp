/*
 * Lists the ports a script could open, each with its device path, where a link leads, and for a
 * port that fails to open, the errno, a reason in words and a hint. listPorts probes by opening
 * and closing each candidate: only the ports a USB search finds for a USB model, otherwise every
 * number in the platform's range. When no model is given, it also tags the entries that a USB
 * search finds, for each USB product, with serial number and model. openHint reads the device's
 * group and the process's groups to choose among permissionHint's three texts.
 */
#include "vtbus/port_list.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/port_names.h"
#include "platform/serial_port.h"
#include "platform/usb.h"

namespace vtbus {

namespace {

namespace fs = std::filesystem;

// The kernel keeps device nodes for serial ports the machine does not have; opening one says so
// with one of these. Such a port is no more there for the user than a number without a device.
bool meansNoHardware(int error) {
  return error == EIO || error == ENXIO || error == ENODEV;
}

PortEntry probe(int number) {
  PortEntry entry;
  entry.Number = number;
  entry.Device = platform::portDevicePath(number);
  std::error_code error;
  // Target is set only when the link resolves. A dangling link leaves it empty, and openReason
  // names where that link leads.
  if (fs::is_symlink(entry.Device, error)) {
    const fs::path target = fs::canonical(entry.Device, error);
    if (!error) {
      entry.Target = target.string();
    }
  }
  platform::SerialPort port;
  // The port opens with default line settings and closes at once; only whether it opens matters.
  const platform::Status status = port.open(number, platform::LineSettings{});
  if (status.ok()) {
    port.close();
    return entry;
  }
  entry.Error = status.error;
  entry.Reason = openReason(status.error, entry.Device);
  entry.Hint = openHint(status.error, entry.Device);
  return entry;
}

// Whether a port that failed to open is shown at all: the entry must be there (a port folder's
// link to an unplugged adapter is), and something other than missing hardware must stop it.
bool exists(const PortEntry& entry) {
  // A port that opened is always kept. A missing path or a hardware-missing errno hides the port.
  // Any other failure keeps the port only if the node itself exists, and lstat counts a dangling
  // link as existing.
  if (entry.Error == 0) {
    return true;
  }
  if (entry.Device.empty() || meansNoHardware(entry.Error)) {
    return false;
  }
  struct stat info {};
  return ::lstat(entry.Device.c_str(), &info) == 0;
}

std::string groupName(gid_t group) {
  std::vector<char> buffer(4096);
  struct group record {};
  struct group* found = nullptr;
  // If the lookup fails, including when the 4096-byte buffer is too small, the numeric gid stands
  // in as the name.
  if (::getgrgid_r(group, &record, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return std::to_string(group);
  }
  return found->gr_name;
}

bool processHasGroup(gid_t group) {
  // These are the groups this process holds now, fixed when the login began: the effective gid,
  // then the supplementary list, whose size getgroups(0, nullptr) reports.
  if (::getegid() == group) {
    return true;
  }
  const int count = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
  const int got = ::getgroups(static_cast<int>(groups.size()), groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// The system's lists (/etc/group and what the name service adds) have the user in `group`.
bool listedInGroup(gid_t group) {
  std::vector<char> buffer(4096);
  struct passwd record {};
  struct passwd* user = nullptr;
  if (::getpwuid_r(::geteuid(), &record, buffer.data(), buffer.size(), &user) != 0 ||
      user == nullptr) {
    return false;
  }
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  // When 64 slots are too few, getgrouplist returns -1 and sets count to the size it needs, so a
  // second call with that size follows.
  if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<std::size_t>(count));
    if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
      return false;
    }
  }
  // Only the first count entries are filled, so only those are searched.
  return std::find(groups.begin(), groups.begin() + count, group) != groups.begin() + count;
}

}  // namespace

std::vector<PortEntry> listPorts(std::optional<adapters::AdapterModel> model) {
  std::vector<PortEntry> entries;
  // For a USB model, only the ports the USB search finds are listed. They are sorted so they come
  // in port order.
  if (model && adapters::hasUsbDiscovery(*model)) {
    for (const platform::UsbAdapter& adapter :
         platform::findUsbAdapters(*adapters::modelInfo(*model).UsbProduct)) {
      PortEntry entry = probe(adapter.port);
      entry.SerialNumber = adapter.instance;
      entry.Model = model;
      entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const PortEntry& a, const PortEntry& b) { return a.Number < b.Number; });
    return entries;
  }
  for (int number = platform::kFirstPort; number <= platform::kLastPort; ++number) {
    if (PortEntry entry = probe(number); exists(entry)) {
      entries.push_back(std::move(entry));
    }
  }
  // With a model that has no USB discovery, the scan result stands without tags.
  if (model) {
    return entries;
  }
  // Only ports already kept by the scan are tagged. A USB adapter whose port was left out adds no
  // entry.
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

std::string openReason(int error, const std::string& device) {
  switch (error) {
    case EBUSY:
      return "in use by another program";
    case ENOTTY:
      return "not a serial port";
    // ENOENT on a link means the link's target is gone, so the reason names that target. Any other
    // case uses strerror's text.
    case ENOENT: {
      std::error_code failure;
      if (fs::is_symlink(device, failure)) {
        return "it leads to " + fs::read_symlink(device, failure).string() +
               ", which does not exist";
      }
      break;
    }
    default:
      break;
  }
  return std::strerror(error);
}

std::string openHint(int error, const std::string& device) {
  // Only permission errors get a hint; all others get "".
  if (error != EACCES && error != EPERM) {
    return "";
  }
  DeviceAccess access;
  access.Device = device;
  struct stat info {};
  // If stat fails, access keeps its defaults, and GroupMayOpen false yields the owner-only text.
  if (::stat(device.c_str(), &info) == 0) {
    access.Group = groupName(info.st_gid);
    // The group must have both read and write; read alone still counts as owner-only.
    access.GroupMayOpen = (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    // This is true when the system's lists have the user in the group but this process does not
    // hold it.
    access.JoinedSinceLogin = !processHasGroup(info.st_gid) && listedInGroup(info.st_gid);
  }
  return permissionHint(access);
}

std::string permissionHint(const DeviceAccess& access) {
  // The checks run in order: owner-only first, then joined after login, otherwise the advice to
  // join the group.
  if (!access.GroupMayOpen) {
    return "only the owner of " + access.Device +
           " may open it; serial ports are opened through the group dialout (sudo adduser "
           "$USER dialout, then log out and in again)";
  }
  if (access.JoinedSinceLogin) {
    return "you are in the group " + access.Group +
           ", but this login began before you joined it: log out and in again (or start a "
           "shell in the group with 'newgrp " +
           access.Group + "')";
  }
  return "add yourself to the group " + access.Group + ": sudo adduser $USER " + access.Group +
         ", then log out and in again";
}

}  // namespace vtbus
