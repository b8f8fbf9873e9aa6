// The Test Anything Protocol, version 13: a test point per message and pass, and for a failure
// its code, text and bytes as YAML, which TAP harnesses show beside the point.

#include "vtbus/run_report_texts.h"
#include "vtbus/run_reports.h"
#include "vtbus/vtbus.h"

namespace vtbus {

namespace {

using reports::Verdict;

// A single-quoted YAML scalar: nothing inside is special but the quote.
std::string yamlText(const std::string& text) {
  return reports::quoted(reports::printable(text), '\'');
}

// The test point's description may hold no "#", which would start a directive.
std::string description(const ListRun& run, const RunResult& result) {
  std::string text = reports::messageName(run, result) + ": " +
                     reports::printable(run.Rows()[static_cast<std::size_t>(result.Row)].Text);
  for (char& c : text) {
    if (c == '#') {
      c = '_';
    }
  }
  return text;
}

void appendDiagnostics(const ListRun& run, const RunResult& result, std::string& out) {
  const RunRow& row = run.Rows()[static_cast<std::size_t>(result.Row)];
  out += "  ---\n";
  out += "  code: " + std::to_string(result.Code) + "\n";
  out += "  message: " + yamlText(reports::outcomeText(result)) + "\n";
  if (!result.Sent.empty()) {
    out += "  sent: " + yamlText(reports::byteText(result.Sent)) + "\n";
  }
  if (row.Expected) {
    out += "  expected: " + yamlText(reports::byteText(*row.Expected)) + "\n";
  }
  if (!result.Read.empty()) {
    out += "  read: " + yamlText(reports::byteText(result.Read)) + "\n";
  }
  out += "  ...\n";
}

}  // namespace

std::string tapReport(const ListRun& run) {
  std::string out = "TAP version 13\n1.." + std::to_string(run.Results().size()) + "\n";
  int number = 0;
  for (const RunResult& result : run.Results()) {
    const std::string point = std::to_string(++number) + " - " + description(run, result);
    switch (reports::verdictOf(result)) {
      case Verdict::Passed:
        out += "ok " + point;
        if (run.Rows()[static_cast<std::size_t>(result.Row)].IsRead &&
            !reports::isChecked(run, result)) {
          out += " (read, not checked)";
        }
        out += "\n";
        break;
      case Verdict::NotRun:
        out += "ok " + point + " # SKIP not run: " + reports::printable(result.Detail) + "\n";
        break;
      case Verdict::Failed:
      case Verdict::LinkLost:
        out += "not ok " + point + "\n";
        appendDiagnostics(run, result, out);
        break;
    }
  }
  return out;
}

}  // namespace vtbus
