/*
 * Opens and drives a serial port through a detail::Line. For a port number, a published in-memory
 * line is used if there is one; otherwise the number's device path is opened, and openPath opens a
 * given path directly. Each open refuses a port already open and checks the settings before
 * touching anything. start then applies the settings and drives DTR and RTS, closing the line
 * again if any step fails. The cached settings, dtr and rts change only after the line accepts a
 * change, results go to the port trace, and operations on a closed port fail with EBADF.
 */
#include "platform/serial_port.h"

#include <array>
#include <cerrno>

#include "platform/line.h"
#include "platform/port_names.h"
#include "platform/serial_trace.h"

namespace platform {

namespace detail {

bool isStandardBaud(int baud) {
  // Only these eight rates pass; e.g. 14400 is refused.
  constexpr std::array kRates{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  for (int rate : kRates) {
    if (rate == baud) {
      return true;
    }
  }
  return false;
}

Status validateSettings(const LineSettings& s) {
  // Fields are checked in order and the first failure names the error; e.g. 9600 baud with 9 data
  // bits fails as "data bits".
  if (!isStandardBaud(s.baud)) {
    return Status::failure(EINVAL, "baud rate");
  }
  if (s.dataBits < 5 || s.dataBits > 8) {
    return Status::failure(EINVAL, "data bits");
  }
  if (s.parity != 'n' && s.parity != 'e' && s.parity != 'o') {
    return Status::failure(EINVAL, "parity");
  }
  if (s.stopBits != 1 && s.stopBits != 2) {
    return Status::failure(EINVAL, "stop bits");
  }
  return Status::success();
}

}  // namespace detail

namespace {

constexpr const char* kMemoryDevice = "in-memory line";

}  // namespace

struct SerialPort::Impl {
  std::unique_ptr<detail::Line> line;
  LineSettings settings;
  bool dtr = false;
  bool rts = false;
  detail::PortTrace trace;

  // A second open leaves the open port as it is; the refusal goes into its trace.
  Status refuseSecondOpen(const std::string& wanted) {
    const Status busy = Status::failure(EBUSY, "open");
    // Recorded without trace.begin, so the refusal lands in the open port's trace.
    trace.opened(wanted, busy);
    return busy;
  }

  // Settings are checked before a device is touched, so a refused value opens nothing.
  Status checkSettings(const LineSettings& wanted) {
    Status s = detail::validateSettings(wanted);
    if (!s) {
      // Only a refusal is traced here; accepted settings are traced once start applies them.
      trace.settings(wanted, s);
    }
    return s;
  }

  Status openDevice(const std::string& path, const LineSettings& wanted) {
    Status status;
    std::unique_ptr<detail::Line> opened = detail::openTermiosLine(path, status);
    if (!opened) {
      trace.opened(path, status);
      return status;
    }
    return start(std::move(opened), path, wanted);
  }

  Status start(std::unique_ptr<detail::Line> opened, const std::string& device,
               const LineSettings& wanted) {
    trace.opened(device, Status::success());
    Status s = opened->apply(wanted);
    trace.settings(wanted, s);
    if (!s) {
      // The line is closed without being stored, so a failed apply leaves the port closed.
      trace.closed(opened->close());
      return s;
    }
    line = std::move(opened);
    settings = wanted;
    // Both lines are driven to the asked state at once, as a port's line control does on open.
    s = line->setModemLine(true, wanted.dtr);
    trace.modemLine("dtr", wanted.dtr, s);
    // RTS is tried only if DTR succeeded; if either fails, the line is closed and reset and dtr
    // and rts keep their old values.
    if (s) {
      s = line->setModemLine(false, wanted.rts);
      trace.modemLine("rts", wanted.rts, s);
    }
    if (!s) {
      trace.closed(line->close());
      line.reset();
      return s;
    }
    dtr = wanted.dtr;
    rts = wanted.rts;
    return Status::success();
  }
};

SerialPort::SerialPort() : impl_(std::make_unique<Impl>()) {}

SerialPort::~SerialPort() {
  close();
}

Status SerialPort::open(int portNumber, const LineSettings& settings) {
  if (isOpen()) {
    return impl_->refuseSecondOpen(portName(portNumber));
  }
  impl_->trace.begin(portName(portNumber));
  if (Status s = impl_->checkSettings(settings); !s) {
    return s;
  }
  Status status;
  // A null result with a failed status, e.g. EBUSY while another host holds the line, ends the
  // open without trying a device.
  if (std::unique_ptr<detail::Line> memory = detail::openMemoryLine(portNumber, status)) {
    return impl_->start(std::move(memory), kMemoryDevice, settings);
  }
  if (!status) {
    impl_->trace.opened(kMemoryDevice, status);
    return status;
  }
  const std::string path = portDevicePath(portNumber);
  // An empty path means the number maps to no device, reported as ENOENT.
  if (path.empty()) {
    status = Status::failure(ENOENT, "open");
    impl_->trace.opened("no device has this number", status);
    return status;
  }
  return impl_->openDevice(path, settings);
}

Status SerialPort::openPath(const std::string& path, const LineSettings& settings) {
  if (isOpen()) {
    return impl_->refuseSecondOpen(path);
  }
  impl_->trace.begin(path);
  if (Status s = impl_->checkSettings(settings); !s) {
    return s;
  }
  return impl_->openDevice(path, settings);
}

bool SerialPort::isOpen() const {
  return impl_->line != nullptr;
}

Status SerialPort::close() {
  if (!impl_->line) {
    return Status::success();
  }
  Status s = impl_->line->close();
  // Reset even when close fails, so the port counts as closed either way.
  impl_->line.reset();
  impl_->trace.closed(s);
  return s;
}

Status SerialPort::setBaud(int baud) {
  LineSettings wanted = impl_->settings;
  wanted.baud = baud;
  // The rate is checked before the open state, so a non-standard rate gives EINVAL even on a
  // closed port; it is traced only when open.
  if (!detail::isStandardBaud(baud)) {
    const Status refused = Status::failure(EINVAL, "baud rate");
    if (impl_->line) {
      impl_->trace.settings(wanted, refused);
    }
    return refused;
  }
  if (!impl_->line) {
    return Status::failure(EBADF, "set baud rate");
  }
  const Status s = impl_->line->apply(wanted);
  impl_->trace.settings(wanted, s);
  if (!s) {
    return s;
  }
  // Only the baud changes; the other cached fields come from the current settings.
  impl_->settings = wanted;
  return Status::success();
}

const LineSettings& SerialPort::settings() const {
  return impl_->settings;
}

ReadResult SerialPort::readNonBlocking(std::uint8_t* buf, std::size_t n) {
  return readTimeout(buf, n, 0);
}

ReadResult SerialPort::readTimeout(std::uint8_t* buf, std::size_t n, Millis timeoutMs) {
  if (!impl_->line) {
    return {Status::failure(EBADF, "read"), 0};
  }
  // A zero-length read returns a default ReadResult without touching the line or the trace.
  if (n == 0) {
    return {};
  }
  // Any negative time-out becomes -1, meaning no limit; 0 only looks, which is what
  // readNonBlocking uses.
  const Millis timeout = timeoutMs < 0 ? -1 : timeoutMs;
  ReadResult result = impl_->line->read(buf, n, timeout);
  impl_->trace.read(buf, result, timeout);
  return result;
}

Status SerialPort::write(const std::uint8_t* data, std::size_t n, Millis timeoutMs) {
  if (!impl_->line) {
    return Status::failure(EBADF, "write");
  }
  Status s = impl_->line->write(data, n, timeoutMs);
  impl_->trace.wrote(data, n, timeoutMs, s);
  return s;
}

Status SerialPort::setDtr(bool on) {
  if (!impl_->line) {
    return Status::failure(EBADF, "set DTR");
  }
  Status s = impl_->line->setModemLine(true, on);
  impl_->trace.modemLine("dtr", on, s);
  if (!s) {
    return s;
  }
  // Cached only after the line accepts it, so dtr() reports the last state the line took.
  impl_->dtr = on;
  return Status::success();
}

Status SerialPort::setRts(bool on) {
  if (!impl_->line) {
    return Status::failure(EBADF, "set RTS");
  }
  Status s = impl_->line->setModemLine(false, on);
  impl_->trace.modemLine("rts", on, s);
  if (!s) {
    return s;
  }
  impl_->rts = on;
  return Status::success();
}

bool SerialPort::dtr() const {
  return impl_->dtr;
}

bool SerialPort::rts() const {
  return impl_->rts;
}

Status SerialPort::modemStatus(std::uint32_t& bits) {
  // Cleared first, so a closed port leaves no stale bits.
  bits = 0;
  if (!impl_->line) {
    return Status::failure(EBADF, "get modem status");
  }
  Status s = impl_->line->modemStatus(bits);
  impl_->trace.modemStatus(bits, s);
  return s;
}

}  // namespace platform
