#pragma once
// The setup dialog's rules: what each model shows, enables and checks when the dialog opens, the
// port list's entry as a port and its log file name, the rate the variable clock shows, the
// three edits checked as they change, and "OK", which writes the link record in a fixed order
// and stops at the first text that is not an integer.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "adapters/adapter_models.h"
#include "msgmanager/rules/program_state.h"
#include "vtlink/vtlink.h"

namespace msgmanager {

// ---- Opening the dialog, by model --------------------------------------------------------------

// The bit rate buttons: 12.5, 23, 86, 100 and 400 kHz, in this order.
inline constexpr std::size_t kBitRateCount = 5;

// What opening the dialog does to the bit rate buttons' check.
enum class BitRateCheckRule {
  Keep,
  Check100kHz,                   // "100 KHz", whatever was checked
  Check100kHzUnless12_5Checked,  // the frame-based pair: one of its two stays checked
  Check100kHzIf12_5Checked,      // the ASCII models cannot run at 12.5 kHz
};

struct SetupLayout {
  bool BaudRateGroupVisible = false;
  // The three speed buttons are shown again for the models that choose a speed.
  bool BaudRateButtonsShown = false;
  // "19,200" checked: the frame-based models and Vantor/NX run at that speed only.
  bool Baud19200Checked = false;
  bool BitRateButtonsVisible = true;
  // Applied only while the buttons are shown.
  std::array<bool, kBitRateCount> BitRateEnabled{};
  BitRateCheckRule BitRateCheck = BitRateCheckRule::Keep;
  // The variable clock's rate, its unit and "Edit Rate".
  bool VarClockVisible = false;
  // The time-out edit and its label.
  bool TimeOutVisible = false;
  bool IntMonitorVisible = false;
};

SetupLayout setupLayoutFor(adapters::AdapterModel model);

// ---- The port list ---------------------------------------------------------------------------

// The port number of a port list entry: leading blanks allowed; "None", " " and anything else
// that is not a number the record's port field can hold (0 to 255) give 0.
std::uint8_t portNumberOf(std::string_view entry);

// "LOG_COM3.TXT" for port 3: the log name a chosen port gives.
std::string logFileNameFor(int port);

// ---- The variable clock ------------------------------------------------------------------------

// The rate the control value gives, in decimal hertz: "451" for 0, "57787" for 254.
std::string varClockRateText(int varClockControl);

// ---- The checked edits -----------------------------------------------------------------------

struct IntegerEdit {
  std::int32_t Fallback;
  std::string_view Message;  // the information box's text when the edit holds no integer
};

inline constexpr IntegerEdit kTimeOutEdit{1000, "I2C Bus TimeOut is not an Integer"};
inline constexpr IntegerEdit kArbRetryEdit{1, "Master Arbitration Retries is not an Integer"};
inline constexpr IntegerEdit kLogFileSizeEdit{512, "Log File Size is not an Integer"};
inline constexpr IntegerEdit kMRxBufSizeEdit{512, "Master Rx Buf Size is not an Integer"};
inline constexpr IntegerEdit kMTxBufSizeEdit{512, "Master Tx Buf Size is not an Integer"};
inline constexpr IntegerEdit kSRxBufSizeEdit{512, "Slave Rx Buf Size is not an Integer"};
inline constexpr IntegerEdit kSTxBufSizeEdit{512, "Slave Tx Buf Size is not an Integer"};

// What an edit's text stores: its integer, or the fallback together with the box to show.
struct EditValue {
  std::int32_t Value = 0;
  std::string Refusal;  // empty when the text is an integer
};
EditValue editValueOf(std::string_view text, const IntegerEdit& edit);

// A change of a checked edit: nothing while it is empty (the user is typing over it).
std::optional<EditValue> changedEditValueOf(std::string_view text, const IntegerEdit& edit);

// ---- "OK" ------------------------------------------------------------------------------------

// The own address list holds "02" to "FE"; its entry 54 is "6E A.b Default".
inline constexpr int kDefaultOwnAddressIndex = 54;

// What "OK" reads from the dialog.
struct SetupValues {
  std::string PortEntry;  // the selected port list entry
  bool MasterRate12_5Checked = false;
  bool MasterRate100Checked = true;
  int LogFileLevel = 0;  // the checked level button, 0 for "Off"
  bool GeneralCallEnabled = true;
  std::uint32_t WmMsgNo = 0;  // the message number of "Messages", 0 for "Callbacks"
  std::string LogFolder;      // "" : the working folder
  std::string LogFileNameText;
  std::string LogFileSizeText = "1000";
  bool VarClockModel = false;
  int VarClockControl = 0;
  std::string TimeOutText = "1000";
  std::string MRxBufSizeText = "512";
  std::string MTxBufSizeText = "512";
  std::string SRxBufSizeText = "512";
  std::string STxBufSizeText = "512";
  int OwnAddressIndex = kDefaultOwnAddressIndex;  // the selected entry of the own address list
};

using LogNameBuffer = std::array<char, kLogNameBufferSize>;

// Writes the record from the dialog's values in the dialog's order; the log path goes into
// `logFileName`, which the record then points to. A text that is not an integer stores its
// fallback and ends the writing there, so the fields after it keep what they held: the box to
// show is returned.
std::optional<std::string> applySetup(const SetupValues& values, I2CLinkRecord& record,
                                      LogNameBuffer& logFileName);

}  // namespace msgmanager
