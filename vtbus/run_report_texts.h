#pragma once
// What the reports of a list's run say alike: bytes, times, a message's name and outcome.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vtbus/list_run.h"

namespace vtbus::reports {

// "48 65 6C": two upper-case hex digits a byte, as the list writes them.
std::string byteText(const std::vector<std::uint8_t>& bytes);
// "2024-05-02T14:03:07.512" in local time, or without the milliseconds.
std::string localTime(WallTime at, bool withMilliseconds);
// The text with its control characters written as "\xHH": a list file may hold any byte, and a
// line of them must not drive the terminal the summary and TAP are read on.
std::string printable(std::string_view text);
// `text` between two `quote` characters, each one inside doubled: CSV's and YAML's quoting.
std::string quoted(const std::string& text, char quote);
// "0.012": seconds from milliseconds, as JUnit gives a time.
std::string seconds(platform::Millis ms);

// "row 3", and "row 3, repetition 2" when the list ran more than once; the row's number is
// padded with zeros to the width of the largest, so the names sort in the list's order.
std::string messageName(const ListRun& run, const RunResult& result);
// "bytes read differ from the list's (code 910): byte 4 read 58, expected 6C".
std::string outcomeText(const RunResult& result);

// The kinds of outcome the totals count.
enum class Verdict { Passed, Failed, LinkLost, NotRun };
Verdict verdictOf(const RunResult& result);
bool isChecked(const ListRun& run, const RunResult& result);

struct Totals {
  int Messages = 0;
  int Passed = 0;
  int Failed = 0;  // a check failed, the link lost among them
  int NotRun = 0;
  int NotChecked = 0;  // reads that passed without a check
  platform::Millis DurationMs = 0;
};
Totals totalsOf(const ListRun& run, int repetition = -1);

}  // namespace vtbus::reports
