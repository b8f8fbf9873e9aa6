/*
 * Turns the master operation entries into bytes, counts and events pane lines, and maps library
 * result codes to text. integerOf parses every number typed into an edit. receiveCountOf builds on
 * it and adds the 0 to 256 range.
 */
#include "msgmanager/rules/master_rules.h"

#include <charconv>
#include <map>

#include "adapters/ascii_protocol.h"
#include "adapters/hex_text.h"

namespace msgmanager {

namespace {

// The limit is inclusive: 256 is accepted, 257 is refused.
constexpr unsigned kMaxReceiveCount = 256;

}  // namespace

// On failure txData is left untouched. On success only the first n bytes are overwritten and the
// rest keep earlier data, so callers must use the returned count. For example, "A~0D" gives 2.
int ParseDataText(std::string_view text, std::array<std::uint8_t, kTxDataSize>& txData) {
  const adapters::DecodedDataText decoded = adapters::decodeDataText(text);
  if (!decoded.isValid() || decoded.Bytes.size() > txData.size()) {
    return -1;
  }
  std::copy(decoded.Bytes.begin(), decoded.Bytes.end(), txData.begin());
  return static_cast<int>(decoded.Bytes.size());
}

// Empty or all-blank text finds no first character and gives no integer.
std::optional<std::int32_t> integerOf(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  text.remove_prefix(first);
  // The plus sign is removed here because std::from_chars does not accept a leading '+'. A '-'
  // right after it is refused, since from_chars would otherwise read "+-5" as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') {
      return std::nullopt;
    }
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Out-of-range values fail in from_chars. The whole rest of the text must be used up, so
  // trailing blanks or letters make it not an integer.
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

ReceiveCount receiveCountOf(std::string_view text) {
  const std::optional<std::int32_t> value = integerOf(text);
  // A negative number gets the "Invalid" box rather than the limit box. The cast below is safe
  // only after this check.
  if (!value || *value < 0) {
    return {std::nullopt, "Invalid \"Bytes to Master Rx\" Value"};
  }
  if (static_cast<unsigned>(*value) > kMaxReceiveCount) {
    return {std::nullopt, "\"Bytes to Master Rx\" > 256 Byte Limit"};
  }
  return {static_cast<unsigned>(*value), ""};
}

std::string bytesToWriteLine(int count) {
  return "Master Tx bytes to write (" + std::to_string(count) + ")";
}

std::string bytesToReadLine(unsigned count) {
  return count == 0 ? "Master Rx bytes to read (0 = Variable Length)"
                    : "Master Rx bytes to read (" + std::to_string(count) + ")";
}

// The name table is built once and kept for the whole run. Addresses without a name show only
// their two hex digits.
std::array<std::string, 128> destinationAddressItems() {
  static const std::map<int, std::string_view> kNames = {
      {0x00, "General Call"}, {0x10, "SMB Host"},     {0x12, "SMB Chrg"},
      {0x14, "SMB Selc"},     {0x16, "SMB Batt"},     {0x18, "SMB Alert"},
      {0x50, "A.b Host"},     {0x58, "SMB LCD Ctrl"}, {0x5A, "SMB CCFL Drv"},
      {0x6E, "A.b Default"},  {0x80, "SMB PCMCIA 0"}, {0x82, "SMB PCMCIA 1"},
      {0x84, "SMB PCMCIA 2"}, {0x86, "SMB PCMCIA 3"}, {0x88, "SMB VGA CTRL"}};
  std::array<std::string, 128> items;
  for (int i = 0; i < 128; ++i) {
    // Only even (8-bit, bit 0 clear) addresses are listed. For example, entry 55 is 0x6E.
    const int address = 2 * i;
    items[static_cast<std::size_t>(i)] = adapters::hexByte(static_cast<std::uint8_t>(address));
    if (const auto named = kNames.find(address); named != kNames.end()) {
      items[static_cast<std::size_t>(i)] += " " + std::string(named->second);
    }
  }
  return items;
}

std::string targetAddressLine(std::uint8_t address) {
  return "Target Address is 0x" + adapters::hexByte(address);
}

std::string libraryResultText(std::uint32_t code) {
  static const std::map<std::uint32_t, std::string_view> kTexts = {
      {769, "I2C Link is Already Open"},
      {770, "I2C Link Operation in Progress"},
      {771, "Log File Open Error"},
      {772, "Invalid Communication Port Number"},
      {773, "Invalid Open Parameter"},
      {774, "Invalid Windows Msg Number"},
      {775, "Invalid I2C Slave Address Assignment"},
      {776, "Invalid I2C Bit Rate Assignment"},
      {777, "Unable to Allocate Memory Buffer"},
      {801, "I2C Link Not Open"},
      {802, "I2C Link Operation in Progress"},
      {803, "Operation Not Accepted"},
      {804, "MasterTxRx Data Size > 12 Bytes"},
      {805, "System Failure, See Log File"},
      {806, "Invalid Nack/Stop Combination"},
      {807, "Requires Vantor Firmware Upgrade"},
      {817, "Null Pointer Argument Detected"},
      {2457, "Function Not Implemented"}};
  // Codes not in the table show as the raw code in hexadecimal.
  if (const auto text = kTexts.find(code); text != kTexts.end()) {
    return std::string(text->second);
  }
  return "Vantor DLL Return Code = 0x" + adapters::hexText(code, 4);
}

}  // namespace msgmanager
