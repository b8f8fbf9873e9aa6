// The C interface of a list's run: the list read by the lists room's reader, sent by ListRun,
// its results and reports handed out, its files written by the list files' writer. No exception
// and no C++ type crosses it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "lists/cell_numbers.h"
#include "lists/list_file.h"
#include "vtbus/c_calls.h"
#include "vtbus/codes.h"
#include "vtbus/list_run.h"
#include "vtbus/run_reports.h"
#include "vtbus/vtbus.h"

// Loads a message-list file into a heap handle that holds a ListRun and the file's warning text,
// sends that run over an open bus, and gives out its results and reports through C types. Each
// export runs its work inside guarded and turns a failure into a code and a last-error text
// through refuse. The order of calls is VTBusRunLoad, then VTBusRunSend if wanted, then
// VTBusRunGetResult, VTBusRunReport or VTBusRunWriteReport, then VTBusRunFree. The strings and
// byte pointers handed out point into the handle's own storage, so they must not be used after
// VTBusRunFree.
struct VTBusRun {
  vtbus::ListRun Run;
  std::string Warning;
};

namespace {

using vtbus::Outcome;
// The guard, the refusal and the report every export has.
using namespace vtbus::c;

// The status's text is added after ": " only when the status is not ok, so a successful status
// leaves `text` as it is.
std::string withStatus(std::string_view text, const platform::Status& status) {
  return status.ok() ? std::string(text) : std::string(text) + ": " + status.text();
}

// The run's text of a report, or false for a kind there is none of.
bool reportText(const VTBusRun& run, int kind, std::string& text) {
  // VTBUS_REPORT_LIST gives the run's saved list instead of a report on results, so it is
  // available before anything is sent. The header check expects a version 1 list to come back in
  // version 2 form.
  switch (kind) {
    case VTBUS_REPORT_SUMMARY:
      text = vtbus::summaryReport(run.Run);
      return true;
    case VTBUS_REPORT_JUNIT:
      text = vtbus::junitReport(run.Run);
      return true;
    case VTBUS_REPORT_TAP:
      text = vtbus::tapReport(run.Run);
      return true;
    case VTBUS_REPORT_CSV:
      text = vtbus::csvReport(run.Run);
      return true;
    case VTBUS_REPORT_LIST:
      text = run.Run.savedList().Bytes;
      return true;
    default:
      return false;
  }
}

int unknownKind(int kind) {
  return refuse(VTBUS_ERR_OPTION, "no report of kind " + std::to_string(kind));
}

// 0 stands for a result that was never sent. Otherwise the value is whole microseconds since the
// wall clock's epoch, with any finer part truncated.
std::int64_t microsecondsOf(const std::optional<vtbus::WallTime>& at) {
  if (!at) {
    return 0;
  }
  return std::chrono::duration_cast<std::chrono::microseconds>(at->time_since_epoch()).count();
}

}  // namespace

extern "C" {

int VTBusRunLoad(const char* Path, VTBusRun** Run) {
  return guarded([&] {
    // Path is checked for null before it is used to build a message or to open the file.
    if (Run == nullptr || Path == nullptr) {
      return refuse(VTBUS_ERR_NULL_POINTER, "no path or no place for the run given");
    }
    *Run = nullptr;
    lists::ListFileReadResult read = lists::readListFile(Path);
    if (read.Failure != lists::ListFileReadFailure::None) {
      // A list read in part would pass for a shorter one: nothing of it is sent.
      return refuse(VTBUS_ERR_FILE,
                    std::string(Path) + ": " +
                        withStatus(lists::readFailureMessage(read.Failure), read.Status));
    }
    // When there is no warning, the text is empty, so VTBusRunWarning returns "" rather than a
    // null pointer.
    std::string warning = lists::listFileWarning(read.Contents).value_or("");
    // Each carriage return becomes its own line feed, so "a\r\nb" becomes "a\n\nb".
    std::replace(warning.begin(), warning.end(), '\r', '\n');
    *Run = new VTBusRun{vtbus::ListRun(Path, std::move(read.Contents)), std::move(warning)};
    return report(Outcome::success());
  });
}

const char* VTBusRunWarning(const VTBusRun* Run) {
  // The text belongs to the handle and lives until VTBusRunFree. A null handle gets a static empty
  // string.
  return Run == nullptr ? "" : Run->Warning.c_str();
}

size_t VTBusRunMessageCount(const VTBusRun* Run) {
  return Run == nullptr ? 0 : Run->Run.Rows().size();
}

int VTBusRunSend(VTBusRun* Run, VTBus* Bus, uint32_t Repeat, VTBusRunCallback Callback,
                 void* Context) {
  return guarded([&] {
    if (const int refused = checkBus(Bus)) {
      return refused;
    }
    if (Run == nullptr) {
      return refuse(VTBUS_ERR_NULL_POINTER, "no run given");
    }
    // Repeat is cast to int for send, so any value above INT32_MAX is refused along with 0 instead
    // of wrapping to a negative count.
    if (Repeat < 1 || Repeat > static_cast<uint32_t>(INT32_MAX)) {
      return refuse(VTBUS_ERR_LENGTH, "a list runs 1 or more times");
    }
    if (Run->Run.Rows().empty()) {
      return refuse(VTBUS_ERR_NOT_SENT,
                    Run->Run.Path() + " holds no messages (No I2C Messages To Transmit)");
    }
    // The handler ignores the result it is passed. It builds the record by position through
    // VTBusRunGetResult, so the nth call reports results[index] in the same form a caller gets
    // after the run.
    std::size_t index = 0;
    vtbus::ResultHandler each;
    // With no callback, `each` stays empty.
    if (Callback != nullptr) {
      each = [&](const vtbus::RunResult&) {
        VTBusRunResult result{};
        VTBusRunGetResult(Run, index++, &result);
        // A callback return of 0 becomes true and any other value becomes false.
        return Callback(&result, Context) == 0;
      };
    }
    const int code = Run->Run.send(*Bus->Bus, static_cast<int>(Repeat), each);
    if (code == VTBUS_OK) {
      return report(Outcome::success());
    }
    // The text of a lost link is the failed message's; a failed check is told by the results.
    const std::vector<vtbus::RunResult>& results = Run->Run.Results();
    // The first result that did not pass may also be a message that was not run. Its zero-based
    // Row is shown one-based, so Row 2 gives "row 3: " and its detail. When every result passed,
    // the text is codeText(code).
    const auto failed =
        std::find_if(results.begin(), results.end(),
                     [](const vtbus::RunResult& result) { return !result.passed(); });
    std::string text = std::string(vtbus::codeText(code));
    if (failed != results.end()) {
      text = "row " + std::to_string(failed->Row + 1) + ": " + failed->Detail;
    }
    return refuse(code, text);
  });
}

size_t VTBusRunResultCount(const VTBusRun* Run) {
  return Run == nullptr ? 0 : Run->Run.Results().size();
}

int VTBusRunGetResult(const VTBusRun* Run, size_t Index, VTBusRunResult* Result) {
  return guarded([&] {
    if (Run == nullptr || Result == nullptr) {
      return refuse(VTBUS_ERR_NULL_POINTER, "no run or no result record given");
    }
    const std::vector<vtbus::RunResult>& results = Run->Run.Results();
    if (Index >= results.size()) {
      return refuse(VTBUS_ERR_LENGTH, "the run has " + std::to_string(results.size()) +
                                          " results; there is none at " + std::to_string(Index));
    }
    const vtbus::RunResult& result = results[Index];
    // A result names its row by the zero-based index into Rows().
    const vtbus::RunRow& row = Run->Run.Rows()[static_cast<std::size_t>(result.Row)];
    *Result = VTBusRunResult{};
    Result->Row = static_cast<uint32_t>(result.Row + 1);
    Result->Repetition = static_cast<uint32_t>(result.Repetition + 1);
    Result->Code = result.Code;
    // The row's address text is read as hex digits. Text that cannot be parsed gives 0, and the
    // value is truncated to 8 bits.
    Result->Address = static_cast<uint8_t>(lists::parseHexDigits(row.Address).value_or(0));
    Result->Read = row.IsRead ? 1 : 0;
    Result->Stop = result.Stop ? 1 : 0;
    Result->Checked = row.Expected ? 1 : 0;
    Result->Time = microsecondsOf(result.SentAt);
    Result->Duration = static_cast<uint32_t>(result.DurationMs);
    // These pointers reach into the row and result held by the handle. They are not copies.
    Result->Message = row.Text.c_str();
    Result->Detail = result.Detail.c_str();
    Result->Sent = result.Sent.data();
    Result->SentLength = result.Sent.size();
    Result->Got = result.Read.data();
    Result->GotLength = result.Read.size();
    if (row.Expected) {
      Result->Expected = row.Expected->data();
      Result->ExpectedLength = row.Expected->size();
    }
    return report(Outcome::success());
  });
}

int VTBusRunReport(const VTBusRun* Run, int Kind, char* Text, size_t Size, size_t* Length) {
  return guarded([&] {
    // Text may be null only when Size is 0, which lets a caller ask for the length first and then
    // allocate.
    if (Run == nullptr || Length == nullptr || (Text == nullptr && Size > 0)) {
      return refuse(VTBUS_ERR_NULL_POINTER, "no run, no length or no buffer given");
    }
    std::string text;
    if (!reportText(*Run, Kind, text)) {
      return unknownKind(Kind);
    }
    *Length = text.size();
    if (Size > 0) {
      const std::size_t n = std::min(text.size(), Size - 1);
      std::memcpy(Text, text.data(), n);
      Text[n] = '\0';
    }
    return report(Outcome::success());
  });
}

int VTBusRunWriteReport(const VTBusRun* Run, int Kind, const char* Path) {
  return guarded([&] {
    if (Run == nullptr || Path == nullptr) {
      return refuse(VTBUS_ERR_NULL_POINTER, "no run or no path given");
    }
    std::string text;
    if (!reportText(*Run, Kind, text)) {
      return unknownKind(Kind);
    }
    const lists::ListFileWriteResult written = lists::writeListFile(Path, text);
    if (written.Failure != lists::ListFileWriteFailure::None) {
      return refuse(VTBUS_ERR_FILE,
                    std::string(Path) + ": " +
                        withStatus(lists::writeFailureMessage(written.Failure), written.Status));
    }
    return report(Outcome::success());
  });
}

void VTBusRunFree(VTBusRun* Run) {
  // Deleting a null pointer does nothing, so VTBusRunFree(NULL) is allowed.
  delete Run;
}

}  // extern "C"
