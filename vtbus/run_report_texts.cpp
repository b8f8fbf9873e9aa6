/*
 * Formats the pieces the run reports share: bytes as hex, local timestamps, control characters
 * escaped, quoted fields, seconds, a message's name and its outcome text. verdictOf is the one
 * place that sorts a result into passed, failed, link lost or not run. totalsOf counts those
 * verdicts over one pass or all of them, and these counts are the totals the JUnit attributes, the
 * summary's last line and similar figures rest on.
 */
#include "vtbus/run_report_texts.h"

#include <time.h>

#include <cstdio>

#include "lists/cell_numbers.h"
#include "vtbus/codes.h"
#include "vtbus/vtbus.h"

namespace vtbus::reports {

std::string byteText(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (!text.empty()) {
      text += ' ';
    }
    text += lists::upperHex(byte, 2);
  }
  return text;
}

std::string localTime(WallTime at, bool withMilliseconds) {
  const auto sinceEpoch = at.time_since_epoch();
  const std::time_t whole = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
  // The milliseconds are the sub-second remainder of the same duration, so 1234 ms after a whole
  // second gives 234.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  std::tm local{};
  // localtime_r converts into the local buffer.
  localtime_r(&whole, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  std::string result = text;
  if (withMilliseconds) {
    std::snprintf(text, sizeof text, ".%03d", static_cast<int>(millis));
    result += text;
  }
  return result;
}

std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // Control characters and DEL become "\xHH", so a tab turns into "\x09". Bytes from 0x80 up
    // pass through unchanged.
    if (code < 0x20 || code == 0x7F) {
      out += "\\x" + lists::upperHex(code, 2);
    } else {
      out += c;
    }
  }
  return out;
}

std::string quoted(const std::string& text, char quote) {
  std::string out(1, quote);
  for (const char c : text) {
    out += c;
    // Each quote inside is doubled, so quoted("it's", '\'') gives 'it''s'.
    if (c == quote) {
      out += quote;
    }
  }
  return out + quote;
}

std::string seconds(platform::Millis ms) {
  char text[32];
  // Milliseconds are split into whole seconds and a three-digit remainder, so 12 gives "0.012" and
  // 1500 gives "1.500".
  std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(ms / 1000),
                static_cast<long long>(ms % 1000));
  return text;
}

std::string messageName(const ListRun& run, const RunResult& result) {
  std::string number = std::to_string(result.Row + 1);
  // The width is the digit count of the number of rows. With 120 rows, Row 4 becomes "row 005".
  const std::size_t width = std::to_string(run.Rows().size()).size();
  if (number.size() < width) {
    number.insert(0, width - number.size(), '0');
  }
  std::string name = "row " + number;
  if (run.Repetitions() > 1) {
    name += ", repetition " + std::to_string(result.Repetition + 1);
  }
  return name;
}

std::string outcomeText(const RunResult& result) {
  std::string text = std::string(codeText(result.Code));
  // " (code N)" is added only when the code is not VTBUS_OK.
  if (result.Code != VTBUS_OK) {
    text += " (code " + std::to_string(result.Code) + ")";
  }
  if (!result.Detail.empty()) {
    text += ": " + result.Detail;
  }
  return text;
}

Verdict verdictOf(const RunResult& result) {
  // The order matters: a pass is tested first, then the not-run code, and only then the code's
  // class, where Link means the link was lost and every other class means a failure.
  if (result.passed()) {
    return Verdict::Passed;
  }
  if (result.Code == VTBUS_ERR_NOT_RUN) {
    return Verdict::NotRun;
  }
  return codeClass(result.Code) == CodeClass::Link ? Verdict::LinkLost : Verdict::Failed;
}

bool isChecked(const ListRun& run, const RunResult& result) {
  return run.Rows()[static_cast<std::size_t>(result.Row)].Expected.has_value();
}

Totals totalsOf(const ListRun& run, int repetition) {
  Totals totals;
  for (const RunResult& result : run.Results()) {
    // A negative repetition counts every pass.
    if (repetition >= 0 && result.Repetition != repetition) {
      continue;
    }
    ++totals.Messages;
    totals.DurationMs += result.DurationMs;
    switch (verdictOf(result)) {
      case Verdict::Passed: {
        ++totals.Passed;
        const RunRow& row = run.Rows()[static_cast<std::size_t>(result.Row)];
        // A read that passed without expected bytes is counted in NotChecked as well as in Passed.
        if (row.IsRead && !row.Expected) {
          ++totals.NotChecked;
        }
        break;
      }
      case Verdict::Failed:
      case Verdict::LinkLost:
        ++totals.Failed;
        break;
      case Verdict::NotRun:
        ++totals.NotRun;
        break;
    }
  }
  return totals;
}

}  // namespace vtbus::reports
