// JUnit XML, as continuous-integration servers read test results: <testsuites> with one
// <testsuite> per pass of the list and one <testcase> per message. A failed check or a bus fault
// is a <failure>, a lost link an <error>, a message after it <skipped>.

#include <cstdint>
#include <filesystem>

#include "vtbus/run_report_texts.h"
#include "vtbus/run_reports.h"
#include "vtbus/vtbus.h"

namespace vtbus {

namespace {

using reports::Verdict;

// The length of the UTF-8 sequence that starts `text` at `at`, or 0 when it is not one.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  // A lead byte below 0x80 is 1 byte, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is 4. A
  // continuation byte or anything from 0xF8 up gives 0.
  const std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
  // A sequence is rejected when it runs past the end of the text or begins with 0xC0 or 0xC1,
  // which are overlong two-byte leads.
  if (length == 0 || at + length > text.size() || (length == 2 && lead < 0xC2)) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    // Each following byte must have the form 10xxxxxx. With "C3 28", for example, C3 fails and
    // becomes "?", and 28 is then read anew as "(".
    if ((static_cast<std::uint8_t>(text[at + i]) & 0xC0) != 0x80) {
      return 0;
    }
  }
  return length;
}

// Text for an attribute or an element: the five special characters escaped, and what XML 1.0
// cannot hold (control characters, bytes that are not UTF-8, as a file name may have) as "?".
std::string xmlText(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8Length(text, at);
    // An invalid byte becomes one "?" and the scan resumes at the very next byte.
    if (length == 0) {
      out += '?';
      ++at;
      continue;
    }
    // Multi-byte sequences are copied unchanged, because only the single-byte characters can need
    // escaping.
    if (length > 1) {
      out.append(text.substr(at, length));
      at += length;
      continue;
    }
    const char c = text[at++];
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      // Tab, newline and carriage return are kept, because XML 1.0 allows them.
      case '\t':
      case '\n':
      case '\r':
        out += c;
        break;
      default:
        // Other bytes below 0x20 become "?". DEL (0x7F) is kept.
        out += static_cast<std::uint8_t>(c) < 0x20 ? '?' : c;
    }
  }
  return out;
}

std::string attribute(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + xmlText(value) + "\"";
}

// Totals.Failed counts link losses as well, so they are taken out of "failures". For example,
// Failed 5 with 2 link losses gives failures="3" errors="2".
std::string counts(const reports::Totals& totals, int errors) {
  return attribute("tests", std::to_string(totals.Messages)) +
         attribute("failures", std::to_string(totals.Failed - errors)) +
         attribute("errors", std::to_string(errors)) +
         attribute("skipped", std::to_string(totals.NotRun)) +
         attribute("time", reports::seconds(totals.DurationMs));
}

// A negative repetition counts link losses over every pass, which is what the <testsuites> totals
// use.
int errorsOf(const ListRun& run, int repetition) {
  int errors = 0;
  for (const RunResult& result : run.Results()) {
    if ((repetition < 0 || result.Repetition == repetition) &&
        reports::verdictOf(result) == Verdict::LinkLost) {
      ++errors;
    }
  }
  return errors;
}

// What the case shows beside its outcome: the bytes written, expected and read.
std::string bytesOf(const RunRow& row, const RunResult& result) {
  std::string text;
  if (!result.Sent.empty()) {
    text += "sent     " + reports::byteText(result.Sent) + "\n";
  }
  if (row.Expected) {
    text += "expected " + reports::byteText(*row.Expected) + "\n";
  }
  if (!result.Read.empty()) {
    text += "read     " + reports::byteText(result.Read) + "\n";
  }
  return text;
}

void appendCase(const ListRun& run, const RunResult& result, const std::string& className,
                std::string& out) {
  const RunRow& row = run.Rows()[static_cast<std::size_t>(result.Row)];
  out += "    <testcase" + attribute("name", reports::messageName(run, result) + ": " + row.Text) +
         attribute("classname", className) + attribute("time", reports::seconds(result.DurationMs));
  const std::string bytes = bytesOf(row, result);
  const Verdict verdict = reports::verdictOf(result);
  // A passed case with no bytes closes itself. Any bytes force a body so that they can go in
  // <system-out>.
  if (verdict == Verdict::Passed && bytes.empty()) {
    out += "/>\n";
    return;
  }
  out += ">\n";
  const std::string message = reports::outcomeText(result);
  // The failure's type is the numeric code as text.
  const std::string type = std::to_string(result.Code);
  switch (verdict) {
    case Verdict::Passed:
      break;
    case Verdict::Failed:
      out += "      <failure" + attribute("message", message) + attribute("type", type) + "/>\n";
      break;
    case Verdict::LinkLost:
      out += "      <error" + attribute("message", message) + attribute("type", type) + "/>\n";
      break;
    case Verdict::NotRun:
      // <skipped> carries only the detail and no type.
      out += "      <skipped" + attribute("message", "not run: " + result.Detail) + "/>\n";
      break;
  }
  if (!bytes.empty()) {
    out += "      <system-out>" + xmlText(bytes) + "</system-out>\n";
  }
  out += "    </testcase>\n";
}

// When the pass sent its first message; none when it sent nothing.
std::optional<WallTime> passStart(const ListRun& run, int repetition) {
  // This is the first result of the pass that has a send time, taken in the order of Results().
  for (const RunResult& result : run.Results()) {
    if (result.Repetition == repetition && result.SentAt) {
      return result.SentAt;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string junitReport(const ListRun& run) {
  const std::filesystem::path path(run.Path());
  const std::string listName = path.filename().string();
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<testsuites" + attribute("name", "vantor run " + listName) +
         counts(reports::totalsOf(run), errorsOf(run, -1)) + ">\n";
  // Passes are numbered from 0 here but from 1 in names. With more than one pass, "a.iml" gives
  // the suite "a.iml, repetition 2" and the class "a.repetition2".
  for (int repetition = 0; repetition < run.Repetitions(); ++repetition) {
    std::string suiteName = listName;
    std::string className = path.stem().string();
    if (run.Repetitions() > 1) {
      suiteName += ", repetition " + std::to_string(repetition + 1);
      className += ".repetition" + std::to_string(repetition + 1);
    }
    out += "  <testsuite" + attribute("name", suiteName) +
           counts(reports::totalsOf(run, repetition), errorsOf(run, repetition));
    // The timestamp is left out for a pass that sent nothing. It is written in local time without
    // milliseconds.
    if (const std::optional<WallTime> started = passStart(run, repetition)) {
      out += attribute("timestamp", reports::localTime(*started, false));
    }
    out += ">\n";
    out += "    <properties>\n";
    out += "      <property" + attribute("name", "list") + attribute("value", run.Path()) + "/>\n";
    out += "      <property" + attribute("name", "model") + attribute("value", run.ModelName()) +
           "/>\n";
    out += "      <property" + attribute("name", "port") +
           attribute("value", "COM" + std::to_string(run.Port())) + "/>\n";
    out += "    </properties>\n";
    // Each suite scans every result and keeps those of its own pass.
    for (const RunResult& result : run.Results()) {
      if (result.Repetition == repetition) {
        appendCase(run, result, className, out);
      }
    }
    out += "  </testsuite>\n";
  }
  out += "</testsuites>\n";
  return out;
}

}  // namespace vtbus
