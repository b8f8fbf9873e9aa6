#include "vtbus/list_run.h"

#include "adapters/adapter_models.h"
#include "lists/cell_numbers.h"
#include "lists/list_message.h"
#include "platform/loop.h"
#include "vtbus/codes.h"
#include "vtbus/model_names.h"
#include "vtbus/vtbus.h"

namespace vtbus {

namespace {

constexpr std::size_t kDifferencesNamed = 4;

bool lastOption(const lists::ListFileContents& contents, lists::ListFileOption on,
                lists::ListFileOption off) {
  bool value = false;
  for (const lists::ListFileOption option : contents.Options) {
    if (option == on || option == off) {
      value = option == on;
    }
  }
  return value;
}

// The bytes a read row holds, or none when it holds none to check: a write, or a read of the
// placeholders the Message Center keeps for a read not yet sent.
std::optional<std::vector<std::uint8_t>> expectedBytes(const lists::OutgoingMessage& message,
                                                       const std::string& data) {
  if (!message.IsRead || lists::holdsOnlyPlaceholders(data)) {
    return std::nullopt;
  }
  return message.TransmitBytes;
}

// "byte 4 read 58, expected 6C; byte 7 read 00, expected 20" (bytes counted from 1).
std::string differenceText(const std::vector<std::uint8_t>& expected,
                           const std::vector<std::uint8_t>& read) {
  if (expected.size() != read.size()) {
    return "read " + std::to_string(read.size()) + " bytes, expected " +
           std::to_string(expected.size());
  }
  std::string text;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (read[i] == expected[i]) {
      continue;
    }
    if (++differing <= kDifferencesNamed) {
      text += (text.empty() ? "" : "; ") + std::string("byte ") + std::to_string(i + 1) + " read " +
              lists::upperHex(read[i], 2) + ", expected " + lists::upperHex(expected[i], 2);
    }
  }
  if (differing > kDifferencesNamed) {
    text += "; " + std::to_string(differing - kDifferencesNamed) + " more bytes differ";
  }
  return text;
}

// Why a row the Message Center would send cannot go out here, or none. An odd address is
// refused by the link library too. A data entry that is not hexadecimal the Message Center sends
// as 0xFF or as the characters it holds, depending on the model; a check neither sends bytes
// nobody wrote nor compares with them.
std::optional<std::string> busRefusal(const lists::OutgoingMessage& message, bool checked) {
  if ((message.Address & 1U) != 0) {
    return "the address " + lists::upperHex(message.Address, 2) +
           " has its read/write bit set: a list gives 8-bit addresses with bit 0 clear";
  }
  if (!message.IsRead || checked) {
    for (std::size_t i = 0; i < message.Entries.size(); ++i) {
      if (!lists::parseHexDigits(message.Entries[i])) {
        return "data byte " + std::to_string(i + 1) + " (\"" + message.Entries[i] +
               "\") is not hexadecimal";
      }
    }
  }
  return std::nullopt;
}

}  // namespace

ListRun::ListRun(std::string path, lists::ListFileContents contents)
    : path_(std::move(path)), contents_(std::move(contents)) {
  for (const lists::MessageRow& cells : contents_.Rows) {
    const lists::OutgoingMessage message = lists::readOutgoingMessage(cells);
    RunRow row;
    row.Address = cells[lists::kAddressColumn];
    row.Direction = cells[lists::kDirectionColumn];
    row.IsRead = message.IsRead;
    row.Text = lists::messageText(message);
    row.Expected = expectedBytes(message, cells[lists::kDataColumn]);
    rows_.push_back(std::move(row));
  }
}

int ListRun::send(Bus& bus, int repeat, const ResultHandler& each) {
  cells_ = contents_.Rows;
  results_.clear();
  repetitions_ = repeat;
  modelName_ = std::string(shortName(bus.Settings().Model));
  port_ = bus.Settings().Port;
  // Send On /INT stays checked only on a model with an /INT input; its click rule takes it
  // back for the others, and the save then says so.
  sendOnIntKept_ = adapters::modelInfo(bus.Settings().Model).IntControls &&
                   lastOption(contents_, lists::ListFileOption::SendOnIntOn,
                              lists::ListFileOption::SendOnIntOff);
  startedAt_ = wallClock_();
  bool failed = false;
  for (int repetition = 0; repetition < repeat; ++repetition) {
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
      results_.push_back(sendRow(bus, row, repetition));
      // What the rest of the pass needs of the result, taken before the results grow.
      const int code = results_.back().Code;
      const bool sent = results_.back().SentAt.has_value();
      failed = failed || code != VTBUS_OK;
      const bool goOn = !each || each(results_.back());
      if (codeClass(code) == CodeClass::Link) {
        notRunFrom(results_.size(), "the link was lost before");
        return code;
      }
      if (!goOn) {
        notRunFrom(results_.size(), "the run was stopped before");
        return VTBUS_ERR_NOT_RUN;
      }
      const bool last = repetition + 1 == repeat && row + 1 == static_cast<int>(rows_.size());
      const std::uint32_t ticks = lists::delayTicksOf(cells_[static_cast<std::size_t>(row)]);
      if (sent && ticks > 0 && !last) {
        // The loop runs meanwhile, so the adapter's reports keep coming during the pause.
        platform::Loop::current().runUntil([] { return false; },
                                           platform::Millis{ticks} * lists::kDelayTickMs);
      }
    }
  }
  return failed ? VTBUS_ERR_CHECK : VTBUS_OK;
}

RunResult ListRun::sendRow(Bus& bus, int row, int repetition) {
  lists::MessageRow& cells = cells_[static_cast<std::size_t>(row)];
  const lists::OutgoingMessage message = lists::readOutgoingMessage(cells);
  RunResult result;
  result.Row = row;
  result.Repetition = repetition;
  result.Stop = message.DoStop;
  std::optional<std::string> refusal = lists::unsendableReason(cells, message, row);
  if (!refusal) {
    refusal = busRefusal(message, rows_[static_cast<std::size_t>(row)].Expected.has_value());
  }
  if (refusal) {
    result.Code = VTBUS_ERR_NOT_SENT;
    result.Detail = std::move(*refusal);
    return result;
  }
  Message busMessage{.Address = static_cast<std::uint8_t>(message.Address >> 1),
                     .Read = message.IsRead};
  if (message.IsRead) {
    result.Read.resize(message.ByteCount());
    busMessage.Input = result.Read;
  } else {
    result.Sent = message.TransmitBytes;
    busMessage.Output = result.Sent;
  }
  result.SentAt = wallClock_();
  const platform::Millis start = platform::now();
  std::size_t completed = 0;
  const Outcome outcome =
      bus.transfer(std::span(&busMessage, 1), TransferEnd{.Stop = message.DoStop}, completed);
  result.DurationMs = platform::now() - start;
  if (!outcome.isOk()) {
    result.Code = outcome.Code;
    result.Detail = outcome.Text;
    result.Read.clear();
    return result;
  }
  if (message.IsRead) {
    cells[lists::kDataColumn] = lists::dataTextOf(result.Read);
    return checkRead(rows_[static_cast<std::size_t>(row)], std::move(result));
  }
  return result;
}

RunResult ListRun::checkRead(const RunRow& row, RunResult result) const {
  if (row.Expected && *row.Expected != result.Read) {
    result.Code = VTBUS_ERR_MISMATCH;
    result.Detail = differenceText(*row.Expected, result.Read);
  }
  return result;
}

void ListRun::notRunFrom(std::size_t first, const std::string& why) {
  const std::size_t perPass = rows_.size();
  for (std::size_t index = first; index < perPass * static_cast<std::size_t>(repetitions_);
       ++index) {
    RunResult result;
    result.Row = static_cast<int>(index % perPass);
    result.Repetition = static_cast<int>(index / perPass);
    result.Code = VTBUS_ERR_NOT_RUN;
    result.Detail = why;
    results_.push_back(std::move(result));
  }
}

lists::ListFileText ListRun::savedList() const {
  const std::vector<lists::MessageRow>& rows = cells_.empty() ? contents_.Rows : cells_;
  return lists::formatListFile(rows,
                               lastOption(contents_, lists::ListFileOption::AutoRepeatOn,
                                          lists::ListFileOption::AutoRepeatOff),
                               sendOnIntKept_);
}

}  // namespace vtbus
