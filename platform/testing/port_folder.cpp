/*
 * Lays out, under a temporary folder, a folder of COMn links and a fake sysfs tree, and points two
 * environment variables at them for the object's life. addPty links COMn to a pseudo-terminal's
 * slave and keeps the terminal in ptys_. describeUsb and describeBoardPort need that terminal to
 * name the tty folder they create.
 */
#include "platform/testing/port_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace platform::testing {

namespace fs = std::filesystem;

namespace {

void writeLine(const fs::path& path, const std::string& text) {
  // The stream is a temporary, so the file is flushed and closed at the end of the statement.
  std::ofstream(path) << text << "\n";
}

fs::path makeFolder(const fs::path& path) {
  fs::create_directories(path);
  return path;
}

}  // namespace

// Members start in declaration order: base_, then the folders, then the guards, so each variable
// names a folder that already exists.
PortFolder::PortFolder()
    : portDir_(makeFolder(base_.path() / "ports")),
      sysfsRoot_(makeFolder(base_.path() / "sys")),
      portDirVariable_("VANTOR_PORT_DIR", portDir_.string()),
      sysfsRootVariable_("VANTOR_SYSFS_ROOT", sysfsRoot_.string()) {
  fs::create_directories(sysfsRoot_ / "class" / "tty");
}

PortFolder::~PortFolder() = default;

fs::path PortFolder::portPath(int portNumber) const {
  return portDir_ / ("COM" + std::to_string(portNumber));
}

PseudoTerminal& PortFolder::addPty(int portNumber) {
  auto pty = std::make_unique<PseudoTerminal>();
  // EXPECT rather than ASSERT, so the link is made even when the terminal failed.
  EXPECT_TRUE(pty->status().ok()) << pty->status().text();
  EXPECT_TRUE(pty->holdSlaveOpen().ok());
  // create_symlink throws when COMn already exists.
  fs::create_symlink(pty->slavePath(), portPath(portNumber));
  PseudoTerminal& added = *pty;
  ptys_[portNumber] = std::move(pty);
  return added;
}

void PortFolder::addDanglingLink(int portNumber) {
  fs::create_symlink(base_.path() / "unplugged", portPath(portNumber));
}

fs::path PortFolder::ttyFolder(int portNumber, const fs::path& device, std::string& tty) {
  const auto pty = ptys_.find(portNumber);
  if (pty == ptys_.end()) {
    ADD_FAILURE() << "add the pty of port " << portNumber << " first";
    return {};
  }
  // Example: /dev/pts/3 becomes "pts/3", then "pts!3".
  tty = fs::path(pty->second->slavePath()).lexically_relative("/dev").string();
  std::replace(tty.begin(), tty.end(), '/', '!');
  const std::string usbName = device.filename().string();
  // Example for port 2: devices/usb1/1-2/1-2:1.0/tty/pts!3.
  const fs::path folder = device / (usbName + ":1.0") / "tty" / tty;
  fs::create_directories(folder);
  // The kernel's tty class entry points at the tty's folder, whose "device" is the interface.
  fs::create_directory_symlink("../..", folder / "device");
  // class/tty/TTY sits two levels below the root, so "../.." reaches the root before the relative
  // path follows.
  fs::create_directory_symlink(fs::path("../..") / folder.lexically_relative(sysfsRoot_),
                               sysfsRoot_ / "class" / "tty" / tty);
  return folder;
}

void PortFolder::describeUsb(int portNumber, const UsbIds& ids) {
  const fs::path device = sysfsRoot_ / "devices" / "usb1" / ("1-" + std::to_string(portNumber));
  std::string tty;
  // With no pty the failure is already recorded and no id files are written.
  if (ttyFolder(portNumber, device, tty).empty()) {
    return;
  }
  writeLine(device / "idVendor", ids.vendor);
  writeLine(device / "idProduct", ids.product);
  if (ids.serial) {
    writeLine(device / "serial", *ids.serial);
  }
}

void PortFolder::describeBoardPort(int portNumber) {
  std::string tty;
  // No id files are written here, so no USB device lies above the tty.
  ttyFolder(portNumber,
            sysfsRoot_ / "devices" / "platform" / ("serial8250-" + std::to_string(portNumber)),
            tty);
}

}  // namespace platform::testing
