#pragma once
// A message list sent on a bus and checked: each row one message, in order, as the Message
// Center's sequencer sends it (a message without a stop is followed by a repeated start; the
// row's delay, in whole 100 ms ticks, after it), the list as many times as asked. A read row
// that holds bytes is a check: the bytes read must equal them. A bus fault fails its message and
// the list goes on, as the Message Center's does with Stop On clear; a lost link ends the run.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lists/list_file.h"
#include "platform/clock.h"
#include "vtbus/bus.h"

namespace vtbus {

// One row of the list as the run sends and checks it.
struct RunRow {
  std::string Address;    // the list's 8-bit form, "A0"
  std::string Direction;  // "W", "R", or whatever else a list file held
  bool IsRead = false;
  // As the Message Center shows it going out: "[Start][xA0+R]...[stoP]".
  std::string Text;
  // The bytes a read row holds, which the bytes read must equal; none: a write, or a read that
  // holds only the placeholders of a read not yet sent (read, not checked).
  std::optional<std::vector<std::uint8_t>> Expected;
};

using WallTime = std::chrono::system_clock::time_point;

// What became of one message of one pass.
struct RunResult {
  int Row = 0;         // index in the list
  int Repetition = 0;  // from 0
  int Code = 0;        // 0, a code of the bus, or the run's own (VTBUS_ERR_MISMATCH, ...)
  std::string Detail;  // what went wrong, in words; empty when it passed
  bool Stop = false;
  std::vector<std::uint8_t> Sent;
  std::vector<std::uint8_t> Read;
  std::optional<WallTime> SentAt;  // none: not sent
  platform::Millis DurationMs = 0;

  bool passed() const { return Code == 0; }
};

// What the run tells its caller of each result as it comes: false stops the run after it.
using ResultHandler = std::function<bool(const RunResult&)>;

class ListRun {
 public:
  // The list as read from `path`; `contents` holds its rows and options.
  ListRun(std::string path, lists::ListFileContents contents);

  // The wall clock that stamps each message (the tests' own; the system's by default).
  void setWallClock(std::function<WallTime()> clock) { wallClock_ = std::move(clock); }

  // Sends the list `repeat` times on `bus` (open on the thread that calls). Returns 0 when every
  // message passed, VTBUS_ERR_CHECK when one failed and the link held, VTBUS_ERR_NOT_RUN when
  // `each` stopped the run, or the code of the link's loss.
  int send(Bus& bus, int repeat, const ResultHandler& each);

  const std::string& Path() const { return path_; }
  const std::vector<RunRow>& Rows() const { return rows_; }
  const std::vector<RunResult>& Results() const { return results_; }
  int Repetitions() const { return repetitions_; }
  // The model's short name and the port of the last send.
  const std::string& ModelName() const { return modelName_; }
  int Port() const { return port_; }
  // When the last send began.
  std::optional<WallTime> StartedAt() const { return startedAt_; }

  // The list as the Message Center's AUTOSAVE writes it after the same run: every read row holds
  // the bytes it read last, the options as the program keeps them for the model.
  lists::ListFileText savedList() const;

 private:
  RunResult sendRow(Bus& bus, int row, int repetition);
  RunResult checkRead(const RunRow& row, RunResult result) const;
  // Every message from the result at index `first` on is reported as not run, for `why`.
  void notRunFrom(std::size_t first, const std::string& why);

  std::string path_;
  lists::ListFileContents contents_;
  std::vector<RunRow> rows_;
  // The rows as the Message Center's grid holds them during the run: a read's data replaced by
  // the bytes read, so the next pass reads as many as came and a save holds them.
  std::vector<lists::MessageRow> cells_;
  std::vector<RunResult> results_;
  int repetitions_ = 0;
  std::string modelName_;
  int port_ = 0;
  bool sendOnIntKept_ = false;
  std::optional<WallTime> startedAt_;
  std::function<WallTime()> wallClock_ = [] { return std::chrono::system_clock::now(); };
};

}  // namespace vtbus
