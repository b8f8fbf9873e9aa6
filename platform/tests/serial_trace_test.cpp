// The serial trace on the in-memory line: its layout byte for byte, how it folds reads that
// bring nothing, and the environment switch.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory_port.h"
#include "platform/serial_port.h"
#include "platform/testing/case_name.h"
#include "platform/testing/port_folder.h"
#include "platform/tests/trace_fixture.h"

namespace platform::testing {
namespace {

// The fixture publishes this number, and the trace names it COM7, padded to the width of its
// column.
constexpr int kPort = 7;
using Bytes = std::vector<std::uint8_t>;

const char* const kSettings19200 =
    "baud=19200 frame=8N1 xonxoff=on xon=11 xoff=13 xonlimit=102 xofflimit=409 txcontinue=off";

// Only the two limits differ from the defaults, so the trace shows xonlimit=102 and xofflimit=409
// beside the default 19200 baud and 8N1 frame.
LineSettings frameLinkSettings() {
  LineSettings settings;
  settings.xonLimit = 102;
  settings.xoffLimit = 409;
  return settings;
}

class SerialTrace : public TraceFixture {
 protected:
  void SetUp() override {
    TraceFixture::SetUp();
    far_ = MemoryPort::publish(kPort);
    ASSERT_NE(far_, nullptr);
  }
  // The port closes and the far side unpublishes before the trace fixture tears down; most tests
  // have already closed the port, and this close covers a test that stops early.
  void TearDown() override {
    port_.close();
    far_.reset();
    TraceFixture::TearDown();
  }

  // Non-blocking reads whose results are ignored; on a quiet line each one brings nothing and so
  // feeds the trace's folding.
  void readNothing(int times) {
    std::uint8_t buffer[16];
    for (int i = 0; i < times; ++i) {
      port_.readNonBlocking(buffer, sizeof buffer);
    }
  }

  // Open, settings and both modem lines, at 1 to 4 ms past the start.
  static std::string openLines() {
    return std::string("14:02:03.001000 COM7   open    ok    in-memory line\n") +
           "14:02:03.002000 COM7   set     ok    " + kSettings19200 + "\n" +
           "14:02:03.003000 COM7   dtr     ok    on\n"
           "14:02:03.004000 COM7   rts     ok    on\n";
  }

  // Test environment: ports are found only as in-memory lines.
  PortFolder ports_;
  std::shared_ptr<MemoryPort> far_;
  SerialPort port_;
};

TEST_F(SerialTrace, WritesOneLinePerOperationInAFixedLayout) {
  traceToFile();
  ASSERT_TRUE(port_.open(kPort, frameLinkSettings()).ok());
  // Opening a port object that is already open fails with EBUSY, traced as an open error against
  // COM7.
  EXPECT_EQ(port_.open(kPort, frameLinkSettings()).error, EBUSY);
  const Bytes reset{0x1B, 0x1B, 0x1B};
  ASSERT_TRUE(port_.write(reset.data(), reset.size()).ok());
  far_->write({'I'});
  std::uint8_t buffer[16];
  EXPECT_EQ(port_.readTimeout(buffer, sizeof buffer, 100).count, 1u);
  // Four empty reads give one "none within 0 ms" line and then one line for the other three. That
  // line is stamped .011 because the clock moved 1 ms for each folded read.
  readNothing(4);
  far_->write({'+', '0'});
  EXPECT_EQ(port_.readTimeout(buffer, sizeof buffer, 100).count, 2u);
  ASSERT_TRUE(port_.setBaud(115200).ok());
  // The refused rate is traced with the requested settings and the error text with errno 22.
  EXPECT_EQ(port_.setBaud(12345).error, EINVAL);
  ASSERT_TRUE(port_.setDtr(false).ok());
  far_->setModemLines(kModemCts | kModemRlsd);
  std::uint32_t bits = 0;
  ASSERT_TRUE(port_.modemStatus(bits).ok());
  ASSERT_TRUE(port_.modemStatus(bits).ok());  // unchanged: not written again
  const Bytes command{'/', 'O'};
  // A write given a timeout is traced with "within 500 ms"; the earlier write without one is not.
  ASSERT_TRUE(port_.write(command.data(), command.size(), 500).ok());
  ASSERT_TRUE(port_.close().ok());

  EXPECT_EQ(traceText(),
            header() + openLines() +
                "14:02:03.005000 COM7   open    error COM7 -- open: Device or resource busy (16)\n"
                "14:02:03.006000 COM7   write   ok    3: 1B 1B 1B\n"
                "14:02:03.007000 COM7   read    ok    1: 49\n"
                "14:02:03.008000 COM7   read    none  within 0 ms\n"
                "14:02:03.011000 COM7   read    none  3 more\n"
                "14:02:03.012000 COM7   read    ok    2: 2B 30\n"
                "14:02:03.013000 COM7   set     ok    baud=115200 frame=8N1 xonxoff=on xon=11 "
                "xoff=13 xonlimit=102 xofflimit=409 txcontinue=off\n"
                "14:02:03.014000 COM7   set     error baud=12345 frame=8N1 xonxoff=on xon=11 "
                "xoff=13 xonlimit=102 xofflimit=409 txcontinue=off -- baud rate: Invalid "
                "argument (22)\n"
                "14:02:03.015000 COM7   dtr     ok    off\n"
                "14:02:03.016000 COM7   modem   ok    CTS RLSD\n"
                "14:02:03.017000 COM7   write   ok    2 within 500 ms: 2F 4F\n"
                "14:02:03.018000 COM7   close   ok\n");
}

// A reader that times out every 100 ms for an hour must not write 36,000 lines, yet the trace
// should still show that the port was being read.
TEST_F(SerialTrace, FoldsAQuietRunAndStillShowsItEveryTenSeconds) {
  // Each trace stamp now moves one second, so the ten-second rule shows in whole seconds.
  setClockStep(1000000);
  traceToFile();
  ASSERT_TRUE(port_.open(kPort, frameLinkSettings()).ok());
  // The 25 empty reads trace as one line, then "10 more" at :18 and again at :28 as each ten
  // seconds pass, then the last 4 when close ends the run: 1 + 10 + 10 + 4 = 25.
  readNothing(25);
  ASSERT_TRUE(port_.close().ok());

  EXPECT_EQ(traceText(), header() + "14:02:04.000000 COM7   open    ok    in-memory line\n" +
                             "14:02:05.000000 COM7   set     ok    " + kSettings19200 + "\n" +
                             "14:02:06.000000 COM7   dtr     ok    on\n"
                             "14:02:07.000000 COM7   rts     ok    on\n"
                             "14:02:08.000000 COM7   read    none  within 0 ms\n"
                             "14:02:18.000000 COM7   read    none  10 more\n"
                             "14:02:28.000000 COM7   read    none  10 more\n"
                             "14:02:32.000000 COM7   read    none  4 more\n"
                             "14:02:33.000000 COM7   close   ok\n");
}

// An unplugged adapter makes every read fail; the reader retries every 10 ms.
TEST_F(SerialTrace, FoldsReadsThatFailAlikeAndKeepsTheirError) {
  traceToFile();
  ASSERT_TRUE(port_.open(kPort, frameLinkSettings()).ok());
  // Unpublishing the far side makes every later read fail with EIO.
  far_.reset();
  // Four failing reads fold like empty ones: the first line carries the error, and the "3 more"
  // line repeats it.
  readNothing(4);
  ASSERT_TRUE(port_.close().ok());

  EXPECT_EQ(traceText(),
            header() + openLines() +
                "14:02:03.005000 COM7   read    error within 0 ms -- read: Input/output error (5)\n"
                "14:02:03.008000 COM7   read    error 3 more -- read: Input/output error (5)\n"
                "14:02:03.009000 COM7   close   ok\n");
}

struct SwitchCase {
  const char* name;
  std::optional<std::string> value;  // "{dir}" stands for the test's folder
  bool toStderr;
  bool toFile;
  const char* warning;  // on standard error before the trace, "{dir}" as above
};

class SerialTraceSwitch : public SerialTrace, public ::testing::WithParamInterface<SwitchCase> {
 protected:
  // Replaces each "{dir}", five characters long, with the test folder's path, searching again from
  // the start after every replacement.
  std::string inDir(std::string text) const {
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}")) {
      text.replace(at, 5, dir_.string());
    }
    return text;
  }
};

TEST_P(SerialTraceSwitch, SendsTheTraceWhereTheVariableSays) {
  const SwitchCase& c = GetParam();
  // The trace file already holds an earlier session, so the expected text checks that a new trace
  // is appended and that a disabled trace leaves the file untouched.
  const std::string earlier = "an earlier session\n";
  { std::ofstream(traceFile_, std::ios::binary) << earlier; }
  std::string stderrText;
  {
    StderrCapture captured(dir_ / "stderr.txt");
    traceTo(c.value ? std::optional<std::string>(inDir(*c.value)) : std::nullopt);
    ASSERT_TRUE(port_.open(kPort, frameLinkSettings()).ok());
    ASSERT_TRUE(port_.close().ok());
    // Standard error is read while the capture is still in scope.
    stderrText = captured.text();
  }
  const std::string session = header() + openLines() + "14:02:03.005000 COM7   close   ok\n";
  EXPECT_EQ(stderrText, inDir(c.warning) + (c.toStderr ? session : ""));
  EXPECT_EQ(traceText(), earlier + (c.toFile ? session : ""));
}

// Unset, empty and 0 trace nowhere, and 1 sends the trace to standard error. A file name appends
// the trace to that file. A file that cannot be opened brings a warning, and the trace then goes
// to standard error.
INSTANTIATE_TEST_SUITE_P(
    Values, SerialTraceSwitch,
    ::testing::Values(SwitchCase{"Unset", std::nullopt, false, false, ""},
                      SwitchCase{"Empty", "", false, false, ""},
                      SwitchCase{"Zero", "0", false, false, ""},
                      SwitchCase{"One", "1", true, false, ""},
                      SwitchCase{"FileName", "{dir}/trace.txt", false, true, ""},
                      SwitchCase{
                          "UnopenableFile", "{dir}/missing/trace.txt", true, false,
                          "VANTOR_TRACE: cannot open \"{dir}/missing/trace.txt\": No such file or "
                          "directory; the serial trace goes to standard error\n"}),
    caseName);

}  // namespace
}  // namespace platform::testing
