/*
 * Maps each status code to its text and its class, and checks at compile time that the bus's codes
 * equal the link library's codes of the same meaning. kCodes is the single table: rowOf searches
 * it, and codeText and codeClass use its row or a fallback for a code it does not list. Classes
 * group the codes; for example NOT_RESPONDING and OVERFLOW are Link, NOT_ACKNOWLEDGED is Bus,
 * ADDRESS is Request, and MISMATCH is Check.
 */
#include "vtbus/codes.h"

#include <array>

#include "vtbus/vtbus.h"
#include "vtlink/vtlink.h"

namespace vtbus {

// The bus passes the library's codes on unchanged; its header names them again so that a user of
// vtbus.h needs no other header.
static_assert(int{VTBUS_ERR_NOT_RESPONDING} == int{I2C_EV_NOT_RESPONDING});
// The names differ in places (NOT_ACKNOWLEDGED against SLAVE_NACK, PORT_OPEN against
// DATA_LINK_OPEN), but each pair must have the same value or the build fails. The bus codes that
// are not listed here have no library counterpart asserted.
static_assert(int{VTBUS_ERR_ADAPTER_BUSY} == int{I2C_EV_ADAPTER_BUSY});
static_assert(int{VTBUS_ERR_BUS_ERROR} == int{I2C_EV_BUS_ERROR});
static_assert(int{VTBUS_ERR_NOT_ACKNOWLEDGED} == int{I2C_EV_SLAVE_NACK});
static_assert(int{VTBUS_ERR_ARBITRATION_LOST} == int{I2C_EV_ARBITRATION_LOST});
static_assert(int{VTBUS_ERR_BUS_TIMEOUT} == int{I2C_EV_BUS_TIMEOUT});
static_assert(int{VTBUS_ERR_ALREADY_OPEN} == int{I2C_ERR_ALREADY_OPEN});
static_assert(int{VTBUS_ERR_IN_PROGRESS} == int{I2C_ERR_IN_PROGRESS});
static_assert(int{VTBUS_ERR_LOG_FILE} == int{I2C_ERR_LOG_FILE});
static_assert(int{VTBUS_ERR_PORT_NO} == int{I2C_ERR_PORT_NO});
static_assert(int{VTBUS_ERR_PORT_OPEN} == int{I2C_ERR_DATA_LINK_OPEN});
static_assert(int{VTBUS_ERR_ADDRESS} == int{I2C_ERR_ADDRESS});
static_assert(int{VTBUS_ERR_BIT_RATE} == int{I2C_ERR_BIT_RATE});
static_assert(int{VTBUS_ERR_ALLOCATION} == int{I2C_ERR_ALLOCATION});
static_assert(int{VTBUS_ERR_NOT_OPEN} == int{I2C_ERR_NOT_OPEN});
static_assert(int{VTBUS_ERR_BUSY} == int{I2C_ERR_BUSY});
static_assert(int{VTBUS_ERR_FRAME_TX} == int{I2C_ERR_FRAME_TX});
static_assert(int{VTBUS_ERR_LENGTH} == int{I2C_ERR_LENGTH});
static_assert(int{VTBUS_ERR_SYSTEM} == int{I2C_ERR_SYSTEM});
static_assert(int{VTBUS_ERR_NACK_STOP} == int{I2C_ERR_NACK_STOP});
static_assert(int{VTBUS_ERR_FIRMWARE} == int{I2C_ERR_FIRMWARE});
static_assert(int{VTBUS_ERR_NULL_POINTER} == int{I2C_ERR_NULL_POINTER});

namespace {

// One row of the table: a code, its fixed text and its class.
struct CodeRow {
  int Code;
  // The text views a string literal, so a view returned by codeText stays valid for the whole
  // program.
  std::string_view Text;
  CodeClass Class;
};

// Row order plays no part in a lookup, but the search stops at the first matching row, so a code
// listed twice would only ever give its first row.
constexpr std::array kCodes = {
    CodeRow{VTBUS_OK, "ok", CodeClass::Ok},
    CodeRow{VTBUS_ERR_NOT_RESPONDING, "adapter not responding, link closed", CodeClass::Link},
    CodeRow{VTBUS_ERR_ADAPTER_BUSY, "adapter busy", CodeClass::Bus},
    CodeRow{VTBUS_ERR_BUS_ERROR, "bus error", CodeClass::Bus},
    CodeRow{VTBUS_ERR_NOT_ACKNOWLEDGED, "addressed slave not acknowledging", CodeClass::Bus},
    CodeRow{VTBUS_ERR_ARBITRATION_LOST, "bus arbitration lost", CodeClass::Bus},
    CodeRow{VTBUS_ERR_BUS_TIMEOUT, "bus acquisition or byte transfer time-out", CodeClass::Bus},
    CodeRow{VTBUS_ERR_ALREADY_OPEN, "link already open", CodeClass::Link},
    CodeRow{VTBUS_ERR_IN_PROGRESS, "an operation is in progress", CodeClass::Link},
    CodeRow{VTBUS_ERR_LOG_FILE, "log file cannot be opened", CodeClass::Link},
    CodeRow{VTBUS_ERR_PORT_NO, "invalid port number", CodeClass::Request},
    CodeRow{VTBUS_ERR_PORT_OPEN, "port cannot be opened", CodeClass::Link},
    CodeRow{VTBUS_ERR_ADDRESS, "invalid I2C address", CodeClass::Request},
    CodeRow{VTBUS_ERR_BIT_RATE, "bit rate not offered by this model", CodeClass::Request},
    CodeRow{VTBUS_ERR_ALLOCATION, "buffer cannot be allocated", CodeClass::Link},
    CodeRow{VTBUS_ERR_NOT_OPEN, "link not open", CodeClass::Link},
    // The library's own master and slave requests are refused so only while the adapter has a
    // slave read of another master to serve.
    CodeRow{VTBUS_ERR_BUSY, "adapter busy with a slave request", CodeClass::Bus},
    CodeRow{VTBUS_ERR_FRAME_TX, "command frame not accepted by the data link", CodeClass::Link},
    CodeRow{VTBUS_ERR_LENGTH, "invalid length", CodeClass::Request},
    CodeRow{VTBUS_ERR_SYSTEM, "system failure", CodeClass::Link},
    CodeRow{VTBUS_ERR_NACK_STOP, "invalid Nack/stop combination", CodeClass::Request},
    CodeRow{VTBUS_ERR_FIRMWARE, "needs adapter firmware 2.00 or later", CodeClass::Request},
    CodeRow{VTBUS_ERR_NULL_POINTER, "null pointer argument", CodeClass::Request},
    CodeRow{VTBUS_ERR_MODEL, "unknown model", CodeClass::Request},
    CodeRow{VTBUS_ERR_UNSUPPORTED, "not possible on this model", CodeClass::Request},
    CodeRow{VTBUS_ERR_OPTION, "option not offered by this model", CodeClass::Request},
    CodeRow{VTBUS_ERR_THREAD, "called on another thread than the one that opened the bus",
            CodeClass::Request},
    CodeRow{VTBUS_ERR_INVALID_ARGUMENT, "adapter refused a command argument", CodeClass::Request},
    CodeRow{VTBUS_ERR_INVALID_COMMAND, "adapter does not know a command (wrong model?)",
            CodeClass::Link},
    CodeRow{VTBUS_ERR_OVERFLOW, "adapter input overflow, link closed", CodeClass::Link},
    CodeRow{VTBUS_ERR_NO_SLAVE_REQUEST, "no slave read waiting", CodeClass::Request},
    CodeRow{VTBUS_ERR_SHORT_REPLY, "adapter returned fewer bytes than were read", CodeClass::Link},
    CodeRow{VTBUS_ERR_CHECK, "a message of the list failed", CodeClass::Check},
    CodeRow{VTBUS_ERR_MISMATCH, "bytes read differ from the list's", CodeClass::Check},
    CodeRow{VTBUS_ERR_NOT_SENT, "row is no message that can be sent", CodeClass::Request},
    // The messages after a lost link: the loss itself is the link's code.
    CodeRow{VTBUS_ERR_NOT_RUN, "not run", CodeClass::Check},
    CodeRow{VTBUS_ERR_FILE, "file cannot be read or written", CodeClass::Request},
};

// A linear search of kCodes that returns null for a code absent from the table.
const CodeRow* rowOf(int code) {
  for (const CodeRow& row : kCodes) {
    if (row.Code == code) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace

std::string_view codeText(int code) {
  const CodeRow* row = rowOf(code);
  // A code absent from kCodes gives "unknown code" and not an empty text.
  return row != nullptr ? row->Text : "unknown code";
}

// A code nobody listed is treated as a lost link: whatever it was, the caller cannot go on as
// if the bus had answered.
CodeClass codeClass(int code) {
  const CodeRow* row = rowOf(code);
  // For example, codeClass(VTBUS_OK) gives CodeClass::Ok from its row, while an unlisted code
  // gives Link.
  return row != nullptr ? row->Class : CodeClass::Link;
}

}  // namespace vtbus
