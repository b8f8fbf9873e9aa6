#pragma once
// What `vantor` prints: the bus-scan grid of the Linux I2C tools, the lines of bytes of the
// transfer tool, the time-stamped lines of the slave, the port list.

#include <cstdint>
#include <ctime>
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

// "0x48 0x69"
std::string byteLine(std::span<const std::uint8_t> bytes);

// "14:03:07.512" in local time.
std::string timeOfDay(const timespec& at);

// "14:03:07.512 write 0x01 0x02", "... general call 0x06", "... read 0x5a 0x5b".
std::string slaveEventLine(std::string_view stamp, std::string_view what,
                           std::span<const std::uint8_t> bytes);

// "COM3  /tmp/ports/COM3 -> /dev/pts/4  serial LX0012 (lx)"
std::string portLine(int number, std::string_view device, std::string_view target,
                     std::string_view serialNumber, std::string_view model);

}  // namespace tools
