/*
 * Builds the status window's 28 text lines from the library's link status record, each line a
 * fixed label followed by one field of the record. Most fields go through std::to_string, and four
 * local helpers format the rest: hexadecimal codes, versions kept in hundredths, the callback's
 * address at full pointer width, and the log file name read only up to a bound. Nothing is shared
 * between calls, and each call returns a new vector.
 */
#include "msgmanager/rules/status_lines.h"

#include <cstdint>
#include <cstring>

#include "adapters/hex_text.h"

namespace msgmanager {
namespace {

std::string hex(std::uint32_t value) {
  // The 2 is the smallest digit count the adapter helper is asked for, so 0x5 comes out as 05
  // while a wider value keeps every digit it needs.
  return adapters::hexText(value, 2);
}

// 213 is 2.13, 5 is 0.05.
std::string version(std::uint32_t value) {
  // The value counts hundredths: 1007 gives 10 and 7, and since 7 is below 10 the ".0" keeps the
  // zero, giving "10.07"; 120 gives "1.20".
  const std::uint32_t hundredths = value % 100;
  return std::to_string(value / 100) + (hundredths < 10 ? ".0" : ".") + std::to_string(hundredths);
}

// The pointer is written as hex digits by hand, so the width is fixed by the platform rather than
// by any formatting library.
std::string address(I2CCallBack callBack) {
  auto value = reinterpret_cast<std::uintptr_t>(callBack);
  // Two hex digits per byte gives 16 digits on a 64-bit build and 8 on a 32-bit one. Digits the
  // value never reaches stay '0', so 0x1A shows as 000000000000001A.
  std::string text(2 * sizeof value, '0');
  // The loop fills from the right. Each pass writes the lowest nibble and shifts the value down
  // four bits, and it stops after exactly as many digits as the string holds.
  for (auto digit = text.rbegin(); digit != text.rend(); ++digit, value >>= 4) {
    *digit = "0123456789ABCDEF"[value & 0xF];
  }
  return text;
}

// The name is read no further than the line shows, so a name without its terminator is not
// followed into whatever memory lies behind it.
std::string logFileName(const char* name) {
  // A std::string cannot be built from a null pointer, so a null name gets its own text instead.
  if (name == nullptr) {
    return "null pointer";
  }
  // strnlen stops at the first terminator or after kStatusLogNameLength (256) characters. A
  // 300-character name with no terminator therefore shows only its first 256.
  return {name, strnlen(name, kStatusLogNameLength)};
}

}  // namespace

std::vector<std::string> statusLines(const I2CLinkRecord& record) {
  using std::to_string;
  // The list has 28 entries, matching kStatusLineCount, but nothing here checks that the two
  // agree. A new line must be added in both places. The API version is shown plain, unlike the
  // other two versions.
  return {
      "Using Comport  " + to_string(record.ComPortNo),
      "Log File Size = " + to_string(record.LogFileSize),
      "Log File Name = " + logFileName(record.LogFileName),
      "Log File Level = " + to_string(record.LogFileLevel),
      "WmMsgNo = " + to_string(record.WmMsgNo),
      "CallBack Func Addr = " + address(record.CallBackFunc),
      "Host Slave Address = 0x" + hex(record.HostSlaveAddr),
      "Bus TimeOut (Msec) = " + to_string(record.BusTimeOut),
      "Master Bit Rate Code = " + to_string(record.MasterBitRate),
      "Master Rx Buffer Size = " + to_string(record.MasterRxBufSize),
      "Master Tx Buffer Size = " + to_string(record.MasterTxBufSize),
      "Master Arbitration Retries = " + to_string(record.MasterArbRetry),
      "Slave Rx General Call Enabled = " + to_string(record.SlaveRxGCEnable),
      "Slave Rx Buffer Size = " + to_string(record.SlaveRxBufSize),
      "Slave Tx Buffer Size = " + to_string(record.SlaveTxBufSize),
      "Master Status Code = 0x" + hex(record.MasterStatus),
      "Slave Status Code = 0x" + hex(record.SlaveStatus),
      "Link Status Code = 0x" + hex(record.LinkStatus),
      "Master Tx Byte Count = " + to_string(record.MasterTxByteCount),
      // The size before the flag, the other way round from the record.
      "Master Rx Message Size = " + to_string(record.MasterRxMsgSize),
      "Master Rx Message Present = " + to_string(record.MasterRxMsgPresent),
      "Slave Tx Message Req. = " + to_string(record.SlaveTxMsgReq),
      "Slave Rx Message Present = " + to_string(record.SlaveRxMsgPresent),
      "Slave Rx Message Size = " + to_string(record.SlaveRxMsgSize),
      "Slave Rx General Call Detect = " + to_string(record.SlaveRxGCDetect),
      "DLL Version = " + version(record.DllVersion),
      "API Version = " + to_string(record.ApiVersion),
      "Firmware Version = " + version(record.FirmwareVersion),
  };
}

}  // namespace msgmanager
