// The serial trace of a real tty driver (a pseudo-terminal): the device in the open line, and
// the system's own errors with their errno text.

#include <gtest/gtest.h>

#include <string>

#include "platform/pty.h"
#include "platform/serial_port.h"
#include "platform/tests/trace_fixture.h"

namespace platform::testing {
namespace {

using SerialTraceOnPty = TraceFixture;

TEST_F(SerialTraceOnPty, NamesTheDeviceAndTheSystemErrors) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.status().ok()) << pty.status().text();
  ASSERT_TRUE(pty.holdSlaveOpen().ok());
  // Tracing starts only once the terminal is ready, so the expected text holds the header and then
  // only the port's own lines.
  traceToFile();

  SerialPort port;
  ASSERT_TRUE(port.openPath(pty.slavePath(), {}).ok());
  SerialPort second;
  EXPECT_FALSE(second.openPath(pty.slavePath(), {}).ok());
  SerialPort missing;
  EXPECT_FALSE(missing.openPath("/nonexistent/tty", {}).ok());
  ASSERT_TRUE(pty.write({'*'}).ok());
  std::uint8_t buffer[16];
  // The single '*' sent by the master must come back as a read of one byte, traced as 2A.
  EXPECT_EQ(port.readTimeout(buffer, sizeof buffer, 2000).count, 1u);
  ASSERT_TRUE(port.close().ok());

  const std::string tty = pty.slavePath();
  // Lines are stamped 1 ms apart. The open line names the slave's path, the refused second open
  // shows flock's EBUSY with errno 16, and the missing path shows open's ENOENT with errno 2.
  // Default settings show xonlimit=0 and xofflimit=0.
  EXPECT_EQ(traceText(),
            header() + "14:02:03.001000 " + tty + " open    ok    " + tty + "\n" +
                "14:02:03.002000 " + tty +
                " set     ok    baud=19200 frame=8N1 xonxoff=on xon=11 xoff=13 xonlimit=0 "
                "xofflimit=0 txcontinue=off\n" +
                "14:02:03.003000 " + tty + " dtr     ok    on\n" + "14:02:03.004000 " + tty +
                " rts     ok    on\n" + "14:02:03.005000 " + tty + " open    error " + tty +
                " -- flock: Device or resource busy (16)\n" +
                "14:02:03.006000 /nonexistent/tty open    error /nonexistent/tty -- open: No "
                "such file or directory (2)\n" +
                "14:02:03.007000 " + tty + " read    ok    1: 2A\n" + "14:02:03.008000 " + tty +
                " close   ok\n");
}

}  // namespace
}  // namespace platform::testing
