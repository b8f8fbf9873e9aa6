#pragma once
// A port folder (VANTOR_PORT_DIR) and a sysfs tree (VANTOR_SYSFS_ROOT) of the test's own, both
// set in the environment while the object lives and put back after. Without entries it
// guarantees that no port number reaches a real device; entries are links to
// pseudo-terminals, links to nothing (an unplugged adapter), and USB descriptions laid out as
// the kernel lays out a USB serial adapter:
//   ROOT/devices/usb1/1-N/{idVendor,idProduct,serial}
//   ROOT/devices/usb1/1-N/1-N:1.0/tty/TTY            (TTY: "pts!3" for /dev/pts/3)
//   ROOT/class/tty/TTY -> ../../devices/usb1/1-N/1-N:1.0/tty/TTY
// A vantor-sim started meanwhile publishes its port in the same folder.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/pty.h"
#include "platform/testing/env_guard.h"
#include "platform/testing/temp_dir.h"

namespace platform::testing {

// The files of a USB device, as text: ids in hexadecimal as the kernel writes them.
struct UsbIds {
  std::string vendor = "7d21";
  std::string product;
  std::optional<std::string> serial;  // no serial file when absent
};

class PortFolder {
 public:
  PortFolder();
  ~PortFolder();
  PortFolder(const PortFolder&) = delete;
  PortFolder& operator=(const PortFolder&) = delete;

  // COMn -> a new pseudo-terminal, whose master side is the "adapter". The slave side is
  // held open, so the master never sees a hang-up between two openers.
  PseudoTerminal& addPty(int portNumber);
  // COMn -> a path that does not exist (an unplugged adapter).
  void addDanglingLink(int portNumber);
  // Port n (added with addPty) hangs below a USB device with these files.
  void describeUsb(int portNumber, const UsbIds& ids);
  // Port n (added with addPty) has a sysfs entry without a USB device above it, as a serial
  // port on the main board has.
  void describeBoardPort(int portNumber);

  const std::filesystem::path& portDir() const { return portDir_; }
  const std::filesystem::path& sysfsRoot() const { return sysfsRoot_; }
  std::filesystem::path portPath(int portNumber) const;

 private:
  // The tty's folder, and its kernel name; fails the test when the port has no pty.
  std::filesystem::path ttyFolder(int portNumber, const std::filesystem::path& device,
                                  std::string& tty);

  TempDir base_;
  std::filesystem::path portDir_;
  std::filesystem::path sysfsRoot_;
  EnvGuard portDirVariable_;
  EnvGuard sysfsRootVariable_;
  std::map<int, std::unique_ptr<PseudoTerminal>> ptys_;
};

}  // namespace platform::testing
