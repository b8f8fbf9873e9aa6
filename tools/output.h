#pragma once
// What `vantor` prints: the bus-scan and register-dump grids of the Linux I2C tools, the lines
// of bytes of the transfer tool, a register's value, the time-stamped lines of the slave, the
// port list.

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tools {

enum class ProbeResult { NotProbed, Absent, Present };

// The addresses a scan probes: below 0x08 and above 0x77 are reserved.
inline constexpr std::uint8_t kFirstProbed = 0x08;
inline constexpr std::uint8_t kLastProbed = 0x77;

std::string detectHeader();
// "50: 50 -- -- ..." for the sixteen addresses from `rowStart`; trailing blanks left out.
std::string detectRow(std::uint8_t rowStart, std::span<const ProbeResult, 16> results);

// One register of a dump: not asked for (a blank), asked for and not read (XX), or its value.
struct DumpCell {
  bool Asked = false;
  std::optional<std::uint16_t> Value;
};

// The register dump's grid of bytes: sixteen to a row, their characters beside them.
std::string byteDumpHeader();
std::string byteDumpRow(std::uint8_t rowStart, std::span<const DumpCell, 16> cells);
// Of words: eight to a row, the word of each register.
std::string wordDumpHeader();
std::string wordDumpRow(std::uint8_t rowStart, std::span<const DumpCell, 8> cells);

// A register's value as get prints it: "0x48", or a word "0x6548".
std::string valueText(std::uint16_t value, bool word);

// "0x50": an address, a register or a byte as the messages of the tool write them.
std::string hexByte(unsigned value);

// "0x48 0x69"
std::string byteLine(std::span<const std::uint8_t> bytes);

// "14:03:07.512" in local time.
std::string timeOfDay(const timespec& at);

// "14:03:07.512 write 0x01 0x02", "... general call 0x06", "... read 0x5a 0x5b".
std::string slaveEventLine(std::string_view stamp, std::string_view what,
                           std::span<const std::uint8_t> bytes);

// "COM3  /tmp/ports/COM3 -> /dev/pts/4  serial LX0012 (Vantor/LX)", and for a port that cannot
// be opened "COM1  /dev/ttyS0  cannot be opened: Permission denied".
std::string portLine(int number, std::string_view device, std::string_view target,
                     std::string_view serialNumber, std::string_view model,
                     std::string_view reason = {});

}  // namespace tools
