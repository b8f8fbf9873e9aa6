#include "msgmanager/rules/setup_rules.h"

#include <algorithm>
#include <limits>

#include "adapters/log_file_path.h"
#include "adapters/var_clock.h"
#include "msgmanager/rules/master_rules.h"

namespace msgmanager {

using adapters::AdapterModel;

namespace {

constexpr std::array<bool, kBitRateCount> kOnly100kHz = {false, false, false, true, false};
constexpr std::array<bool, kBitRateCount> kFramePair = {true, false, false, true, false};
constexpr std::array<bool, kBitRateCount> kAsciiClocks = {false, true, true, true, true};

// Vantor/QX, Vantor/LX and Dorrit: the speed buttons and the four ASCII clocks; `baudGroup` and
// `intMonitor` are what differ between them.
SetupLayout asciiClockLayout(bool baudGroup, bool intMonitor) {
  return {.BaudRateGroupVisible = baudGroup,
          .BaudRateButtonsShown = true,
          .BitRateEnabled = kAsciiClocks,
          .BitRateCheck = BitRateCheckRule::Check100kHzIf12_5Checked,
          .TimeOutVisible = true,
          .IntMonitorVisible = intMonitor};
}

// One of "OK"'s checked texts and the record field it fills (the record is packed, so its fields
// are written by name, never bound to a reference).
struct IntegerStep {
  std::string_view Text;
  const IntegerEdit& Edit;
  void (*Store)(I2CLinkRecord& record, std::uint32_t value);
};

}  // namespace

SetupLayout setupLayoutFor(AdapterModel model) {
  switch (model) {
    case AdapterModel::Vantor:
    case AdapterModel::VantorDU:
      return {.Baud19200Checked = true,
              .BitRateEnabled = kFramePair,
              .BitRateCheck = BitRateCheckRule::Check100kHzUnless12_5Checked,
              .TimeOutVisible = true};
    case AdapterModel::VarClk:
      return {.Baud19200Checked = true, .BitRateButtonsVisible = false, .VarClockVisible = true};
    case AdapterModel::VantorNX:
      return {.Baud19200Checked = true,
              .BitRateEnabled = kOnly100kHz,
              .BitRateCheck = BitRateCheckRule::Check100kHz};
    case AdapterModel::VantorQX:
      return asciiClockLayout(true, true);
    case AdapterModel::VantorLX:
      return asciiClockLayout(false, true);
    case AdapterModel::Dorrit:
    case AdapterModel::VantorKX:  // not offered by this program; as the other USB model
      return asciiClockLayout(false, false);
  }
  return {};
}

std::uint8_t portNumberOf(std::string_view entry) {
  const std::optional<std::int32_t> value = integerOf(entry);
  if (!value || *value < 0 || *value > std::numeric_limits<std::uint8_t>::max()) {
    return 0;
  }
  return static_cast<std::uint8_t>(*value);
}

std::string logFileNameFor(int port) {
  return "LOG_COM" + std::to_string(port) + ".TXT";
}

std::string varClockRateText(int varClockControl) {
  return std::to_string(adapters::varClockRateHz(varClockControl));
}

EditValue editValueOf(std::string_view text, const IntegerEdit& edit) {
  if (const std::optional<std::int32_t> value = integerOf(text)) {
    return {.Value = *value};
  }
  return {.Value = edit.Fallback, .Refusal = std::string(edit.Message)};
}

std::optional<EditValue> changedEditValueOf(std::string_view text, const IntegerEdit& edit) {
  if (text.empty()) {
    return std::nullopt;
  }
  return editValueOf(text, edit);
}

std::optional<std::string> applySetup(const SetupValues& values, I2CLinkRecord& record,
                                      LogNameBuffer& logFileName) {
  record.ComPortNo = portNumberOf(values.PortEntry);
  if (values.MasterRate12_5Checked) {
    record.MasterBitRate = 1;
  } else if (values.MasterRate100Checked) {
    record.MasterBitRate = 2;
  }
  record.LogFileLevel = static_cast<std::uint8_t>(values.LogFileLevel);
  record.SlaveRxGCEnable = values.GeneralCallEnabled ? 1 : 0;
  record.WmMsgNo = values.WmMsgNo;

  // The buffer holds 257 characters: a path that long at most. A longer name alone (the edit
  // takes 20 characters; only code could give more) is cut rather than written past its end.
  const std::string path = adapters::logFilePath(values.LogFolder, values.LogFileNameText);
  const std::size_t length = std::min(path.size(), logFileName.size() - 1);
  std::copy_n(path.begin(), length, logFileName.begin());
  logFileName[length] = '\0';
  record.LogFileName = logFileName.data();

  // The variable clock model's control value travels where the time-out would; as a number's
  // text it always reads as an integer.
  const std::string varClockText = std::to_string(values.VarClockControl);
  const std::array<IntegerStep, 6> steps = {{
      {values.LogFileSizeText, kLogFileSizeEdit,
       [](I2CLinkRecord& r, std::uint32_t v) { r.LogFileSize = v; }},
      {values.VarClockModel ? varClockText : values.TimeOutText, kTimeOutEdit,
       [](I2CLinkRecord& r, std::uint32_t v) { r.BusTimeOut = v; }},
      {values.MRxBufSizeText, kMRxBufSizeEdit,
       [](I2CLinkRecord& r, std::uint32_t v) { r.MasterRxBufSize = v; }},
      {values.MTxBufSizeText, kMTxBufSizeEdit,
       [](I2CLinkRecord& r, std::uint32_t v) { r.MasterTxBufSize = v; }},
      {values.SRxBufSizeText, kSRxBufSizeEdit,
       [](I2CLinkRecord& r, std::uint32_t v) { r.SlaveRxBufSize = v; }},
      {values.STxBufSizeText, kSTxBufSizeEdit,
       [](I2CLinkRecord& r, std::uint32_t v) { r.SlaveTxBufSize = v; }},
  }};
  for (const IntegerStep& step : steps) {
    // The fallback is stored before the box, so an ended "OK" leaves it behind.
    const EditValue value = editValueOf(step.Text, step.Edit);
    step.Store(record, static_cast<std::uint32_t>(value.Value));
    if (!value.Refusal.empty()) {
      return value.Refusal;
    }
  }
  record.HostSlaveAddr = static_cast<std::uint8_t>((values.OwnAddressIndex + 1) * 2);
  return std::nullopt;
}

}  // namespace msgmanager
