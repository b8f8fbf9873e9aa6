// The diagnostic log file: header, levels, line shape, second open and the rewind.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"
#include "vtlink/log_recorder.h"
#include "vtlink/tests/log_test_file.h"

namespace vtlink {
namespace {

// The title passed to `open`; the first header line is this title followed by the weekday, month,
// day and year.
const char* const kTitle = "Orrin Vantor Win32 DLL Log File";

// Each test gets a fresh temporary directory. `lines()` re-reads the file and checks every line
// ends in CR LF; `bodies()` drops each line's 13-character "hh:mm:ss Ln: " prefix.
class LogRecorderTest : public testing::Test {
 protected:
  std::string path() const { return (dir_.path() / "vtlink.log").string(); }
  std::vector<std::string> lines() const { return test::readLogLines(path()); }
  std::vector<std::string> bodies() const { return test::logBodies(lines()); }

  test::TempDir dir_;
  LogRecorder log_;
};

// `open` writes four header lines, `write` adds one and `close` adds the end marker, six lines in
// all. Each line carries the L1 tag, even though the configured level is 3.
TEST_F(LogRecorderTest, HeaderAndEndLines) {
  ASSERT_TRUE(log_.open(path().c_str(), 3, 100, kTitle));
  log_.write(1, "Data Link: Opening Link Service.");
  log_.close();
  auto all = lines();
  ASSERT_EQ(all.size(), 6u);
  for (const auto& line : all) {
    // Each line starts with a 24-hour "hh:mm:ss" stamp.
    EXPECT_TRUE(std::regex_match(line, std::regex(R"([0-2]\d:[0-5]\d:[0-5]\d L1: .*)"))) << line;
  }
  EXPECT_TRUE(std::regex_match(
      all[0], std::regex(R"(.{8} L1: Orrin Vantor Win32 DLL Log File )"
                         R"((Sun|Mon|Tue|Wed|Thu|Fri|Sat) )"
                         R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123]\d \d{4}\.)")))
      << all[0];
  auto body = bodies();
  EXPECT_EQ(body[1], "Logging Level = 3.");
  EXPECT_EQ(body[2], "Rewind Log File at 100 Lines.");
  EXPECT_EQ(body[3], "----- START OF LOG -----.");
  EXPECT_EQ(body[4], "Data Link: Opening Link Service.");
  EXPECT_EQ(body[5], "----- END OF LOG -----.");
}

TEST_F(LogRecorderTest, DayOfMonthIsPaddedWithASpace) {
  ASSERT_TRUE(log_.open(path().c_str(), 1, 20, kTitle));
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char day[4];
  // "%2d" gives " 9" for the ninth and "19" for the nineteenth. The header ends with the day, a
  // space, a four-digit year and a period, so its last eight characters start with the day's two
  // places.
  std::snprintf(day, sizeof day, "%2d", local.tm_mday);
  std::string header = lines().at(0);
  // "... Log File Thu Aug  9 2004." : the day sits in two places before the year.
  EXPECT_EQ(header.substr(header.size() - 8, 3), std::string(day) + " ") << header;
}

// One open-and-write run. `configured` and `rewindLimit` go to `open`, and `lineLevel` is the
// level of the single written line.
struct LevelCase {
  const char* name;
  int configured;
  int rewindLimit;
  int lineLevel;
  const char* headerLevel;  // the second header line
  const char* headerLimit;  // the third header line
  const char* tag;          // the written line's tag, or nullptr when it is left out
};

class LogLevelTest : public LogRecorderTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(LogLevelTest, BoundsLevelsAndLimit) {
  const LevelCase& c = GetParam();
  ASSERT_TRUE(log_.open(path().c_str(), c.configured, c.rewindLimit, kTitle));
  log_.write(c.lineLevel, "Comm Link: Rx Data = [%02X].", 0x5B);
  auto all = lines();
  // `substr(8)` skips only the time stamp and keeps the " L1: " tag, which header lines always
  // carry.
  EXPECT_EQ(all.at(1).substr(8), std::string(" L1: ") + c.headerLevel);
  EXPECT_EQ(all.at(2).substr(8), std::string(" L1: ") + c.headerLimit);
  if (c.tag == nullptr) {
    EXPECT_EQ(all.size(), 4u);
  } else {
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[4].substr(8), std::string(c.tag) + "Comm Link: Rx Data = [5B].");
  }
}

// The expectations show the bounds: a configured level above 4 is logged as 4, and a limit below
// 20 as 20. A line level is clamped into 1..4 before it is compared, so 9 is written as L4 at
// level 4 but left out at level 3.
INSTANTIATE_TEST_SUITE_P(
    Levels, LogLevelTest,
    testing::Values(LevelCase{"SevenActsAsFour", 7, 100, 4, "Logging Level = 4.",
                              "Rewind Log File at 100 Lines.", " L4: "},
                    LevelCase{"LimitFiveBecomesTwenty", 1, 5, 1, "Logging Level = 1.",
                              "Rewind Log File at 20 Lines.", " L1: "},
                    LevelCase{"LineAboveLevelLeftOut", 2, 100, 3, "Logging Level = 2.",
                              "Rewind Log File at 100 Lines.", nullptr},
                    LevelCase{"LineAtLevelWritten", 2, 100, 2, "Logging Level = 2.",
                              "Rewind Log File at 100 Lines.", " L2: "},
                    LevelCase{"LineLevelZeroIsOne", 1, 100, 0, "Logging Level = 1.",
                              "Rewind Log File at 100 Lines.", " L1: "},
                    LevelCase{"LineLevelNineIsFour", 4, 100, 9, "Logging Level = 4.",
                              "Rewind Log File at 100 Lines.", " L4: "},
                    LevelCase{"LineLevelNineLeftOutBelowFour", 3, 100, 9, "Logging Level = 3.",
                              "Rewind Log File at 100 Lines.", nullptr}),
    platform::testing::caseName);

// A null path, an empty path or level 0 each leave logging off. In every case `open` still returns
// true, and `write` and `close` create nothing.
TEST_F(LogRecorderTest, LoggingOffCreatesNoFile) {
  struct Off {
    const char* name;
    const char* path;
    int level;
  };
  const std::string named = path();
  for (const Off& off :
       {Off{"no path", nullptr, 4}, Off{"empty path", "", 4}, Off{"level 0", named.c_str(), 0}}) {
    SCOPED_TRACE(off.name);
    LogRecorder recorder;
    EXPECT_TRUE(recorder.open(off.path, off.level, 100, kTitle));
    EXPECT_FALSE(recorder.isOpen());
    recorder.write(1, "nothing");
    recorder.close();
    // Only the level-0 case names this path, but no case may create it.
    EXPECT_FALSE(std::ifstream(named).good());
  }
}

// The parent directory does not exist, so the file cannot be created; `open` returns false and the
// recorder stays closed.
TEST_F(LogRecorderTest, UnwritableFileFailsTheOpen) {
  EXPECT_FALSE(log_.open((dir_.path() / "missing" / "vtlink.log").c_str(), 4, 100, kTitle));
  EXPECT_FALSE(log_.isOpen());
}

// The leftover line is longer than the new content, so truncation is needed for it to vanish.
// Appending or overwriting in place would leave its text behind.
TEST_F(LogRecorderTest, OpenStartsTheFileAnew) {
  {
    std::ofstream old(path());
    old << "left over from an earlier run, much longer than anything written below\n";
  }
  ASSERT_TRUE(log_.open(path().c_str(), 1, 100, kTitle));
  EXPECT_EQ(lines().size(), 4u);
  EXPECT_EQ(test::readFile(path()).find("left over"), std::string::npos);
}

// The stamp and tag take 13 of the 80 characters, leaving 67 for the message; the 100-character
// message keeps its first 67.
TEST_F(LogRecorderTest, LinesAreCutAtEightyCharacters) {
  ASSERT_TRUE(log_.open(path().c_str(), 1, 100, kTitle));
  const std::string fits(67, 'a');
  const std::string hundred(100, 'b');
  log_.write(1, "%s", fits.c_str());
  log_.write(1, "%s", hundred.c_str());
  // This message ends in a line feed. After the cut it must still make exactly one line, the same
  // as the line above.
  log_.write(1, "%s\n", hundred.c_str());
  auto all = lines();
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all[4].substr(8), " L1: " + fits);
  EXPECT_EQ(all[5].size(), 80u);
  EXPECT_EQ(all[5].substr(8), " L1: " + std::string(67, 'b'));
  // The line feed that ends the message is the line's own, and the cut does not lose it.
  EXPECT_EQ(all[6].substr(8), all[5].substr(8));
}

// A trailing line feed in a message ends the line without adding an empty one, which
// `readLogLines` would flag.
TEST_F(LogRecorderTest, MessageEndingInLineFeedMakesOneLine) {
  ASSERT_TRUE(log_.open(path().c_str(), 1, 100, kTitle));
  log_.write(1, "I2C Link: I2CClose().\n");
  log_.write(1, "I2C Link: I2CClose() Successful.");
  auto body = bodies();
  ASSERT_EQ(body.size(), 6u);
  EXPECT_EQ(body[4], "I2C Link: I2CClose().");
  EXPECT_EQ(body[5], "I2C Link: I2CClose() Successful.");
}

// Adapter text arrives in a log line as it came; a line break inside it must not start a line
// of its own, which would look like a line of the library and throw off the rewind count.
TEST_F(LogRecorderTest, LineBreakInsideAMessageStaysOnItsLine) {
  ASSERT_TRUE(log_.open(path().c_str(), 1, 100, kTitle));
  // The 11 counted characters include the CR LF. Each of the two becomes a space, which gives
  // "boot  ready".
  log_.write(1, "Vantor Log: %.*s.", 11, "boot\r\nready");
  auto body = bodies();
  ASSERT_EQ(body.size(), 5u);
  EXPECT_EQ(body[4], "Vantor Log: boot  ready.");
}

// A second `open` while a file is open returns true. It keeps the first file, level and limit, and
// records a notice at L2 instead of opening the other file.
TEST_F(LogRecorderTest, SecondOpenKeepsTheFirstFile) {
  ASSERT_TRUE(log_.open(path().c_str(), 2, 100, kTitle));
  const std::string other = (dir_.path() / "other.log").string();
  EXPECT_TRUE(log_.open(other.c_str(), 4, 20, "Another Title"));
  log_.write(3, "not at level 2");
  log_.write(2, "still the first file");
  EXPECT_FALSE(std::ifstream(other).good());
  EXPECT_EQ(log_.level(), 2);
  auto body = bodies();
  // Four header lines, the notice and the level-2 message; the level-3 message is left out.
  ASSERT_EQ(body.size(), 6u);
  EXPECT_EQ(body[1], "Logging Level = 2.");
  EXPECT_EQ(lines()[4].substr(8), " L2: Log Recorder: NOTICE - Log File Already Open.");
  EXPECT_EQ(body[5], "still the first file");
}

// Messages as long as the rewind line, so a newer pass overwrites older lines exactly.
std::string numbered(int i) {
  return formatMessage("Message number %010d.", i);
}

TEST_F(LogRecorderTest, RewindsBehindTheHeaderAndKeepsThePreviousTail) {
  ASSERT_TRUE(log_.open(path().c_str(), 1, 20, kTitle));
  ASSERT_EQ(numbered(1).size(), std::string("Log File rewind count = 1.").size());
  for (int i = 1; i <= 40; ++i) {
    log_.write(1, "%s", numbered(i).c_str());
  }
  // The header and 15 messages fill the first pass; every later pass holds the rewind line and
  // 19 messages. Forty messages are two rewinds and six lines into the third pass.
  std::vector<std::string> expected = {"Log File rewind count = 2."};
  // Pass three wrote its rewind line and messages 35–40 over pass two's rewind line and 16–21.
  // Because the lengths are equal, pass two's 22–34 follow intact with no partial line.
  for (int i = 35; i <= 40; ++i) {
    expected.push_back(numbered(i));
  }
  for (int i = 22; i <= 34; ++i) {
    expected.push_back(numbered(i));
  }
  auto body = bodies();
  // The four header lines come first, and the rewind never touches them.
  ASSERT_EQ(body.size(), 4 + expected.size());
  EXPECT_EQ(body[3], "----- START OF LOG -----.");
  EXPECT_EQ(std::vector<std::string>(body.begin() + 4, body.end()), expected);
}

// Pass one writes 15 lines of 60 characters. Pass two writes 19 short lines that end before pass
// one's bytes do, so pass one's tail is still in the file.
TEST_F(LogRecorderTest, RewindCutsWhatThePassBeforeLeft) {
  ASSERT_TRUE(log_.open(path().c_str(), 1, 20, kTitle));
  const std::string longText(60, 'L');
  for (int i = 1; i <= 15; ++i) {
    log_.write(1, "%s", longText.c_str());
  }
  for (int i = 16; i <= 34; ++i) {
    log_.write(1, "short %d", i);
  }
  // The second pass is shorter than the first, so the first one's tail still shows.
  EXPECT_NE(test::readFile(path()).find(longText), std::string::npos);
  // This message starts pass three. The rewind removes what pass one left beyond the end of pass
  // two, so the long text disappears.
  log_.write(1, "short 35");
  auto body = bodies();
  EXPECT_EQ(body.at(4), "Log File rewind count = 2.");
  EXPECT_EQ(body.at(5), "short 35");
  EXPECT_EQ(test::readFile(path()).find(longText), std::string::npos);
}

}  // namespace
}  // namespace vtlink
