// A list file is whatever the user picks: no bytes may crash the reader, reading in pieces must
// give what reading at once gives, and a list loaded from any file must save and load again as
// the same cells (an empty direction or stop cell comes back as a blank that means the same).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "msgcenter/rules/list_file.h"

namespace {

using msgcenter::ListFileReadResult;
using msgcenter::MessageRow;

void check(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

ListFileReadResult readInPieces(std::string_view bytes, std::size_t piece) {
  std::size_t offset = 0;
  return msgcenter::readListFile([&](std::span<char> buffer) -> long {
    const std::size_t count = std::min({piece, buffer.size(), bytes.size() - offset});
    std::memcpy(buffer.data(), bytes.data() + offset, count);
    offset += count;
    return static_cast<long>(count);
  });
}

ListFileReadResult saveAndLoad(const ListFileReadResult& loaded) {
  return msgcenter::parseListFile(
      msgcenter::formatListFile(loaded.contents.rows, true, false).bytes);
}

bool sameAfterSaving(const MessageRow& loaded, const MessageRow& again) {
  for (int column : {msgcenter::kDirectionColumn, msgcenter::kStopColumn}) {
    const std::string expected = loaded[column].empty() ? " " : loaded[column];
    if (again[column] != expected) {
      return false;
    }
  }
  return loaded[msgcenter::kAddressColumn] == again[msgcenter::kAddressColumn] &&
         loaded[msgcenter::kDataColumn] == again[msgcenter::kDataColumn] &&
         loaded[msgcenter::kDelayColumn] == again[msgcenter::kDelayColumn];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ListFileReadResult loaded = msgcenter::parseListFile(bytes);
  msgcenter::listFileWarning(loaded.contents);

  const ListFileReadResult inPieces = readInPieces(bytes, size == 0 ? 1 : 1 + data[0] % 13);
  check(inPieces.failure == loaded.failure);
  check(inPieces.contents.rows == loaded.contents.rows);
  check(inPieces.contents.options == loaded.contents.options);
  check(inPieces.contents.endOfSequence == loaded.contents.endOfSequence);

  for (const MessageRow& row : loaded.contents.rows) {
    check(row[msgcenter::kAddressColumn].size() == 2);
    check(row[msgcenter::kDirectionColumn].size() <= 1 && row[msgcenter::kStopColumn].size() <= 1);
    check(row[msgcenter::kDataColumn].size() <= msgcenter::kMaxDataFieldV2);
  }

  const ListFileReadResult again = saveAndLoad(loaded);
  check(again.failure == msgcenter::ListFileReadFailure::None && again.contents.endOfSequence);
  check(again.contents.rows.size() == loaded.contents.rows.size());
  for (std::size_t i = 0; i < loaded.contents.rows.size(); ++i) {
    check(sameAfterSaving(loaded.contents.rows[i], again.contents.rows[i]));
  }
  check(saveAndLoad(again).contents.rows == again.contents.rows);
  return 0;
}
