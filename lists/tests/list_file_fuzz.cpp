// A list file is whatever the user picks: no bytes may crash the reader, reading in pieces must
// give what reading at once gives, a list loaded from any file must save and load again as the
// same cells (an empty direction or stop cell comes back as a blank that means the same), and
// every row it holds reads as a message a sender can decide on.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "lists/list_file.h"
#include "lists/list_message.h"

namespace {

using lists::ListFileReadResult;
using lists::MessageRow;

void check(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

ListFileReadResult readInPieces(std::string_view bytes, std::size_t piece) {
  std::size_t offset = 0;
  return lists::readListFile([&](std::span<char> buffer) -> long {
    const std::size_t count = std::min({piece, buffer.size(), bytes.size() - offset});
    std::memcpy(buffer.data(), bytes.data() + offset, count);
    offset += count;
    return static_cast<long>(count);
  });
}

ListFileReadResult saveAndLoad(const ListFileReadResult& loaded) {
  return lists::parseListFile(lists::formatListFile(loaded.Contents.Rows, true, false).Bytes);
}

bool sameAfterSaving(const MessageRow& loaded, const MessageRow& again) {
  for (int column : {lists::kDirectionColumn, lists::kStopColumn}) {
    const std::string expected = loaded[column].empty() ? " " : loaded[column];
    if (again[column] != expected) {
      return false;
    }
  }
  return loaded[lists::kAddressColumn] == again[lists::kAddressColumn] &&
         loaded[lists::kDataColumn] == again[lists::kDataColumn] &&
         loaded[lists::kDelayColumn] == again[lists::kDelayColumn];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ListFileReadResult loaded = lists::parseListFile(bytes);
  lists::listFileWarning(loaded.Contents);

  const ListFileReadResult inPieces = readInPieces(bytes, size == 0 ? 1 : 1 + data[0] % 13);
  check(inPieces.Failure == loaded.Failure);
  check(inPieces.Contents.Rows == loaded.Contents.Rows);
  check(inPieces.Contents.Options == loaded.Contents.Options);
  check(inPieces.Contents.EndOfSequence == loaded.Contents.EndOfSequence);

  for (const MessageRow& row : loaded.Contents.Rows) {
    const lists::OutgoingMessage message = lists::readOutgoingMessage(row);
    check(message.TransmitBytes.size() == message.Entries.size());
    check(lists::messageText(message).starts_with("[Start][x" + row[lists::kAddressColumn]));
    lists::unsendableReason(row, message, 0);
    lists::delayTicksOf(row);
    check(row[lists::kAddressColumn].size() == 2);
    check(row[lists::kDirectionColumn].size() <= 1 && row[lists::kStopColumn].size() <= 1);
    check(row[lists::kDataColumn].size() <= lists::kMaxDataFieldV2);
  }

  const ListFileReadResult again = saveAndLoad(loaded);
  check(again.Failure == lists::ListFileReadFailure::None && again.Contents.EndOfSequence);
  check(again.Contents.Rows.size() == loaded.Contents.Rows.size());
  for (std::size_t i = 0; i < loaded.Contents.Rows.size(); ++i) {
    check(sameAfterSaving(loaded.Contents.Rows[i], again.Contents.Rows[i]));
  }
  check(saveAndLoad(again).Contents.Rows == again.Contents.Rows);
  return 0;
}
