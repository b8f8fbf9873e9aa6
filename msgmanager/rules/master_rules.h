#pragma once
// The master operations' rules: the data entry text and its bytes, the receive count's checks,
// the events pane's lines of an operation, the destination list, and the texts of the library's
// refusals.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "msgmanager/rules/program_state.h"

namespace msgmanager {

// The entry fields' lengths.
inline constexpr int kMasterDataLength = 69;
inline constexpr int kSlaveDataLength = 101;

// A data entry text's bytes into `txData`: a character other than "~" stands for its own code,
// "~" and two hexadecimal digits of either case for one byte. -1 for a text that is not valid:
// a "~" without two hexadecimal digits after it, or a character that is not printable (a
// carriage return would end the adapter's command early on the wire; write it as ~0D). The
// entry fields' lengths keep every text within `txData`.
int ParseDataText(std::string_view text, std::array<std::uint8_t, kTxDataSize>& txData);

// The receive count of "Bytes to Master Rx": 0 to 256, or the box that refuses it.
struct ReceiveCount {
  std::optional<unsigned> Count;
  std::string Refusal;  // the box's text (caption "Warning") when there is no count
};
ReceiveCount receiveCountOf(std::string_view text);

// "Master Tx bytes to write (3)"
std::string bytesToWriteLine(int count);
// "Master Rx bytes to read (0 = Variable Length)" or "Master Rx bytes to read (3)"
std::string bytesToReadLine(unsigned count);

// The destination list: 128 entries, entry i for the address 2 x i, "00 General Call" first and
// the named addresses with their names.
std::array<std::string, 128> destinationAddressItems();
inline constexpr int kDefaultDestinationIndex = 55;  // "6E A.b Default"
// "Target Address is 0x6E"
std::string targetAddressLine(std::uint8_t address);

// The events pane's text for a result the library refused an operation with.
std::string libraryResultText(std::uint32_t code);

// An integer as the programs read one from an edit: blanks before it, a sign, decimal digits,
// nothing after, within 32 bits; anything else is not an integer.
std::optional<std::int32_t> integerOf(std::string_view text);

}  // namespace msgmanager
