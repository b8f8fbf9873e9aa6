// A table of the run for a spreadsheet or a script: RFC 4180, one line per message and pass.

#include <iterator>

#include "vtbus/codes.h"
#include "vtbus/run_report_texts.h"
#include "vtbus/run_reports.h"
#include "vtbus/vtbus.h"

namespace vtbus {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A field with a comma, a quote or a line break goes in quotes.
std::string field(const std::string& text) {
  return text.find_first_of(",\"\r\n") == std::string::npos ? text : reports::quoted(text, '"');
}

}  // namespace

std::string csvReport(const ListRun& run) {
  std::string out = "time,repetition,row,address,direction,sent,read,expected,code,outcome,detail";
  out += kLineEnd;
  for (const RunResult& result : run.Results()) {
    const RunRow& row = run.Rows()[static_cast<std::size_t>(result.Row)];
    const std::string fields[] = {
        result.SentAt ? reports::localTime(*result.SentAt, true) : std::string(),
        std::to_string(result.Repetition + 1),
        std::to_string(result.Row + 1),
        row.Address,
        row.Direction,
        reports::byteText(result.Sent),
        reports::byteText(result.Read),
        row.Expected ? reports::byteText(*row.Expected) : std::string(),
        std::to_string(result.Code),
        std::string(codeText(result.Code)),
        result.Detail,
    };
    for (std::size_t i = 0; i < std::size(fields); ++i) {
      out += (i == 0 ? "" : ",") + field(fields[i]);
    }
    out += kLineEnd;
  }
  return out;
}

}  // namespace vtbus
