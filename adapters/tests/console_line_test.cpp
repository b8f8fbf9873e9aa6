/*
 * Checks the console's line format and its idle-time flushing. The parameterised cases give
 * consoleLine a time of day and a status text and compare the whole line: zero-padded fields,
 * control characters spelt out as escapes, and bytes above ASCII left as they are. The fixture
 * runs IdleFlushedConsole on a virtual loop over a stream that counts its flushes. A test can then
 * show that lines go out unflushed, that one idle pass flushes them once, and that a console gone
 * before the loop idles leaves no handler behind.
 */
#include "adapters/console_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"
#include "platform/testing/loop_fixture.h"

namespace adapters {
namespace {

struct LineCase {
  std::string name;
  // Hours, minutes, seconds, milliseconds: {14, 2, 3, 45} becomes "14:02:03.045".
  TimeOfDay time;
  std::string status;
  std::string line;
};

class ConsoleLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ConsoleLine, IsTheTimeThenTheStatusOnOneLine) {
  EXPECT_EQ(consoleLine(GetParam().time, GetParam().status), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConsoleLine,
    ::testing::Values(
        LineCase{"Status", {14, 2, 3, 45}, "<<Link Open>>", "14:02:03.045 <<Link Open>>\n"},
        LineCase{"Midnight",
                 {0, 0, 0, 0},
                 "<<I2C Master Tx Complete>>",
                 "00:00:00.000 <<I2C Master Tx Complete>>\n"},
        LineCase{"LastMillisecondOfTheDay", {23, 59, 59, 999}, "x", "23:59:59.999 x\n"},
        LineCase{"Empty", {9, 5, 7, 1}, "", "09:05:07.001 \n"},
        // An adapter's unrecognised reply is shown as received; on a terminal its control
        // characters must not act.
        LineCase{"ControlCharactersAreSpeltOut",
                 {1, 2, 3, 4},
                 "A\x1B[2JB\x7F\t",
                 "01:02:03.004 A\\x1B[2JB\\x7F\\x09\n"},
        LineCase{"BytesAboveAsciiPassAsTheyAre",
                 {1, 2, 3, 4},
                 "caf\xC3\xA9",
                 "01:02:03.004 caf\xC3\xA9\n"}),
    platform::testing::caseName);

// A stream that keeps what it was given and counts its flushes.
class FlushCountingBuffer : public std::stringbuf {
 public:
  int Flushes() const { return flushes_; }

 protected:
  // std::ostream::flush calls the buffer's sync, so the count is the number of times the console
  // flushed.
  int sync() override {
    ++flushes_;
    return std::stringbuf::sync();
  }

 private:
  int flushes_ = 0;
};

class IdleFlushedConsoleTest : public platform::testing::VirtualLoopTest {
 protected:
  // Waits on the loop until a timer has run: the loop goes idle once, before the wait.
  void idleOnce() {
    bool ticked = false;
    // The timer gives the loop something to wait for, and the 100 ms limit fails the test if it
    // never fires.
    const platform::TimerId id = loop.setTimer(10, [&] { ticked = true; });
    ASSERT_TRUE(loop.runUntil([&] { return ticked; }, 100));
    loop.killTimer(id);
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> lines;
    std::istringstream in(buffer.str());
    for (std::string line; std::getline(in, line);) {
      // The stamp and its space are 13 characters, so "14:02:03.045 x" yields "x".
      lines.push_back(line.substr(13));  // after "hh:mm:ss.mmm "
    }
    return lines;
  }

  FlushCountingBuffer buffer;
  std::ostream out{&buffer};
};

TEST_F(IdleFlushedConsoleTest, ALineHasTheTimeOfNow) {
  IdleFlushedConsole console(out);
  console.writeLine("<<Link Closed>>");
  const std::string line = buffer.str();
  // 13 for the stamp and space, 15 for the text and 1 for the newline make 29.
  ASSERT_EQ(line.size(), 13u + 15u + 1u);
  // These are the positions of the hour, minute, second and millisecond digits.
  for (const std::size_t digit : {0u, 1u, 3u, 4u, 6u, 7u, 9u, 10u, 11u}) {
    EXPECT_TRUE(line[digit] >= '0' && line[digit] <= '9') << line;
  }
  EXPECT_EQ(line.substr(2, 1) + line.substr(5, 1) + line.substr(8, 1), "::.");
  EXPECT_EQ(line.substr(12), " <<Link Closed>>\n");
}

TEST_F(IdleFlushedConsoleTest, LinesGoOutInOrderAndAreFlushedOnceWhenTheLoopGoesIdle) {
  IdleFlushedConsole console(out);
  console.writeLine("<<I2C Master Tx Complete>>");
  console.writeLine("<<Sending [Start][x40+W][5A][stoP]>>");
  EXPECT_EQ(buffer.Flushes(), 0) << "nothing flushed on the busy path";
  EXPECT_EQ(texts(), (std::vector<std::string>{"<<I2C Master Tx Complete>>",
                                               "<<Sending [Start][x40+W][5A][stoP]>>"}));
  idleOnce();
  EXPECT_EQ(buffer.Flushes(), 1);
  idleOnce();
  EXPECT_EQ(buffer.Flushes(), 1) << "an idle loop with nothing new does not flush again";
  console.write("the run ends\n");
  console.flush();
  EXPECT_EQ(buffer.Flushes(), 2);
  // The last 13 characters are exactly the text given to write, newline included.
  EXPECT_EQ(buffer.str().substr(buffer.str().size() - 13), "the run ends\n");
}

TEST_F(IdleFlushedConsoleTest, GivesTheLoopsIdleHandlerBackWhenItGoes) {
  {
    IdleFlushedConsole console(out);
    console.writeLine("<<Link Closed>>");
  }
  idleOnce();
  // The line was already written, but the loop's idle pass no longer reaches the destroyed
  // console, so nothing flushes it.
  EXPECT_EQ(buffer.Flushes(), 0);
  EXPECT_EQ(texts(), std::vector<std::string>{"<<Link Closed>>"});
}

}  // namespace
}  // namespace adapters
