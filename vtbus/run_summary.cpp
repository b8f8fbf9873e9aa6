// The summary a user reads on the terminal: what failed, where and how, then the totals.

#include <algorithm>
#include <filesystem>

#include "vtbus/run_report_texts.h"
#include "vtbus/run_reports.h"

namespace vtbus {

namespace {

using reports::Verdict;

constexpr std::string_view kExpectedLabel = "  expected ";
constexpr std::string_view kReadLabel = "  read     ";

std::string plural(int count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// "^^" under every byte that differs, or that only one of the two has.
std::string differenceMarks(const std::vector<std::uint8_t>& expected,
                            const std::vector<std::uint8_t>& read) {
  // The marks start with spaces as wide as the read label, and each byte then takes three columns,
  // "XX ", so every "^^" falls under its byte in the read line.
  std::string marks(kReadLabel.size(), ' ');
  const std::size_t length = std::max(expected.size(), read.size());
  for (std::size_t i = 0; i < length; ++i) {
    // A byte present on only one side counts as differing. Expected 48 65 against read 48 66 6C
    // marks the second and third bytes.
    const bool differs = i >= expected.size() || i >= read.size() || expected[i] != read[i];
    marks += differs ? "^^" : "  ";
    marks += ' ';
  }
  // Trailing spaces are cut. If nothing differs, find_last_not_of gives npos, npos + 1 wraps to 0,
  // and the whole string is erased.
  marks.erase(marks.find_last_not_of(' ') + 1);
  return marks;
}

void describeFailure(const ListRun& run, const RunResult& result, std::string& out) {
  const RunRow& row = run.Rows()[static_cast<std::size_t>(result.Row)];
  out += reports::messageName(run, result) + ": " + reports::printable(row.Text) + "\n";
  out += "  " + reports::printable(reports::outcomeText(result)) + "\n";
  if (row.Expected) {
    out += std::string(kExpectedLabel) + reports::byteText(*row.Expected) + "\n";
    // The read line and the marks appear only when the message was sent and something was read.
    if (result.SentAt && !result.Read.empty()) {
      out += std::string(kReadLabel) + reports::byteText(result.Read) + "\n";
      out += differenceMarks(*row.Expected, result.Read) + "\n";
    }
  }
}

// "rows 3 and 5" of the reads that hold no bytes to check.
std::string uncheckedRows(const ListRun& run) {
  std::vector<int> rows;
  for (std::size_t i = 0; i < run.Rows().size(); ++i) {
    if (run.Rows()[i].IsRead && !run.Rows()[i].Expected) {
      rows.push_back(static_cast<int>(i) + 1);
    }
  }
  // The rows {3, 5, 8} give "rows 3, 5 and 8", and a single row gives "row 3".
  std::string text = rows.size() == 1 ? "row " : "rows ";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      text += i + 1 == rows.size() ? " and " : ", ";
    }
    text += std::to_string(rows[i]);
  }
  return rows.empty() ? std::string() : text;
}

}  // namespace

std::string summaryReport(const ListRun& run) {
  // The file name is made printable, because the summary is read on a terminal.
  std::string out = reports::printable(std::filesystem::path(run.Path()).filename().string()) +
                    " on " + run.ModelName() + " at COM" + std::to_string(run.Port()) + ": " +
                    plural(static_cast<int>(run.Rows().size()), "message");
  if (run.Repetitions() > 1) {
    out += ", " + plural(run.Repetitions(), "repetition");
  }
  out += "\n";
  // Only the first not-run message's detail is printed, beside the count of every message that was
  // not run.
  const RunResult* firstNotRun = nullptr;
  for (const RunResult& result : run.Results()) {
    const Verdict verdict = reports::verdictOf(result);
    if (verdict == Verdict::Failed || verdict == Verdict::LinkLost) {
      describeFailure(run, result, out);
    } else if (verdict == Verdict::NotRun && firstNotRun == nullptr) {
      firstNotRun = &result;
    }
  }
  const reports::Totals totals = reports::totalsOf(run);
  if (const std::string rows = uncheckedRows(run); !rows.empty()) {
    out += "not checked: the reads of " + rows +
           ", whose list holds only the FF placeholders of a read not yet sent\n";
  }
  if (firstNotRun != nullptr) {
    out += plural(totals.NotRun, "message") +
           " not run: " + reports::printable(firstNotRun->Detail) + "\n";
  }
  // The summary passes only when nothing failed and nothing was left unrun. Reads that were not
  // checked still count as passed.
  if (totals.Failed == 0 && totals.NotRun == 0) {
    out += "passed: " + plural(totals.Messages, "message") + ", every check held\n";
  } else {
    out += "FAILED: " + std::to_string(totals.Failed) + " of " +
           plural(totals.Messages, "message") + " failed";
    if (totals.NotRun > 0) {
      out += ", " + std::to_string(totals.NotRun) + " not run";
    }
    out += ", " + std::to_string(totals.Passed) + " passed\n";
  }
  return out;
}

}  // namespace vtbus
