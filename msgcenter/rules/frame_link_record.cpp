#include "msgcenter/rules/frame_link_record.h"

#include "adapters/log_file_path.h"
#include "msgcenter/rules/message_row.h"

namespace msgcenter {

namespace {

constexpr std::uint8_t kLogLevelWhenCreating = 3;
constexpr std::uint32_t kLogFileLines = 1000;
constexpr std::uint8_t kOwnSlaveAddress = 0xFE;
constexpr std::uint32_t kFixedBusTimeOutMs = 1000;
constexpr std::uint8_t kBitRate12_5kHz = 1;
constexpr std::uint8_t kBitRate100kHz = 2;
// Slave messages are fetched only to be dropped.
constexpr std::uint32_t kSlaveRxBufSize = 100;

}  // namespace

std::string logFilePath(std::string_view logFilesFolder) {
  return adapters::logFilePath(logFilesFolder, kLogFileName);
}

I2CLinkRecord frameLinkRecord(adapters::AdapterModel model, std::uint8_t comPortNo,
                              const LinkOptions& options, const char* logFileName,
                              I2CCallBack callBack) {
  I2CLinkRecord record{};
  record.ComPortNo = comPortNo;
  record.WmMsgNo = 0;
  record.CallBackFunc = callBack;
  record.LogFileName = logFileName;
  record.LogFileLevel = options.CreateLogFile ? kLogLevelWhenCreating : 0;
  record.LogFileSize = kLogFileLines;
  record.HostSlaveAddr = kOwnSlaveAddress;
  record.BusTimeOut = model == adapters::AdapterModel::VarClk
                          ? static_cast<std::uint32_t>(options.VarClockControl)
                          : kFixedBusTimeOutMs;
  record.MasterBitRate =
      options.FrameClock == adapters::FrameClock::k100kHz ? kBitRate100kHz : kBitRate12_5kHz;
  // Host-side buffers only (never sent to the adapter): they hold the largest message the
  // program builds, where the library's minimum of 512 would refuse a longer one.
  record.MasterRxBufSize = static_cast<std::uint32_t>(kMaxMessageBytes);
  record.MasterTxBufSize = static_cast<std::uint32_t>(kMaxMessageBytes);
  record.SlaveRxBufSize = kSlaveRxBufSize;
  return record;
}

}  // namespace msgcenter
