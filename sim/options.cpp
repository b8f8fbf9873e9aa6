/*
 * Turns vantor-sim's command-line words into SimOptions, or into nullopt with a message in error.
 * parseOptions walks the words once, taking each value either after '=' or from the next word,
 * checking it with the helpers above and filling the adapter's and the port's settings; --help and
 * --version end the walk at once. Checks that need every option, such as the required port, the
 * firmware's model and the USB description, run after the walk. helpText is the usage text that
 * names these options.
 */
#include "sim/options.h"

#include <cstdio>

#include "sim/bus_address.h"
#include "sim/hex_words.h"

namespace sim {

namespace {

// Upper bound for --reply-delay; the help text quotes the same 60000.
constexpr long kMaxReplyDelayMs = 60000;

// "213" or "2.13".
std::optional<int> parseVersion(const std::string& text) {
  long value = 0;
  const auto dot = text.find('.');
  if (dot == std::string::npos) {
    if (parseDecimal(text, 1, 65535, value)) {
      return static_cast<int>(value);
    }
    return std::nullopt;
  }
  long major = 0;
  long minor = 0;
  const std::string minorText = text.substr(dot + 1);
  // The minor part must be exactly two digits, so "2.13" gives 2 * 100 + 13 = 213 and "2.5" is
  // refused rather than read as 2.05 or 2.50; a total of 0, as in "0.00", is refused like "0"
  // without a dot.
  if (!parseDecimal(text.substr(0, dot), 0, 655, major) || minorText.size() != 2 ||
      !parseDecimal(minorText, 0, 99, minor) || major * 100 + minor == 0) {
    return std::nullopt;
  }
  return static_cast<int>(major * 100 + minor);
}

// Builds the value one hexadecimal digit at a time: "0204" gives ((0 * 16 + 2) * 16 + 0) * 16 + 4
// = 0x204. At most four digits keep it within 16 bits, so the cast loses nothing.
std::optional<std::uint16_t> parseHex16(const std::string& text) {
  std::string digits = text;
  // The prefix is stripped only when at least one character follows it.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits = digits.substr(2);
  }
  if (digits.empty() || digits.size() > 4) {
    return std::nullopt;
  }
  unsigned value = 0;
  for (char c : digits) {
    std::uint8_t digit = 0;
    if (!parseHexByte(std::string(1, c), digit)) {
      return std::nullopt;
    }
    value = value * 16 + digit;
  }
  return static_cast<std::uint16_t>(value);
}

// A scheduled command's address in the old 8-bit habit is refused at the start, not in the
// middle of a run when its time comes.
bool scheduledAddressesHold(const std::vector<ScheduledCommand>& schedule, std::string& error) {
  // Only "write" and "read" followed by an address word are checked here; other commands, and a
  // bare "write", pass untouched. The error from parseBusAddress is prefixed with the whole
  // command.
  for (const auto& item : schedule) {
    const std::vector<std::string> words = splitWords(item.command);
    if (words.size() >= 2 && (words[0] == "write" || words[0] == "read") &&
        !parseBusAddress(words[1], error)) {
      error = "schedule command \"" + item.command + "\": " + error;
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<SimOptions> parseOptions(const std::vector<std::string>& args,
                                       const std::string& sysfsRoot, std::string& error) {
  SimOptions options;
  bool firmwareGiven = false;
  bool usbAsked = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // A word splits at its first '=' only when it starts with "--": "--port=7" gives name "--port"
    // and value "7", while "-h=x" stays one word and is refused as unknown.
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // Help and version return at once with what was parsed so far: later words, even invalid ones,
    // go unread, and the required --port is not checked.
    if (name == "--help" || name == "-h") {
      options.help = true;
      return options;
    }
    if (name == "--version") {
      options.version = true;
      return options;
    }
    // --pace is the only flag without a value, so "--pace=..." is refused.
    if (name == "--pace") {
      if (value) {
        error = "--pace takes no value";
        return std::nullopt;
      }
      options.pace = true;
      continue;
    }
    const bool known = name == "--model" || name == "--port" || name == "--firmware" ||
                       name == "--slave-address" || name == "--schedule" ||
                       name == "--usb-product" || name == "--serial" || name == "--reply-delay";
    if (!known) {
      error = "unknown option \"" + name + "\" (see --help)";
      return std::nullopt;
    }
    // A value not given with '=' is the next word, whatever it is: in "--port --pace" the word
    // "--pace" is checked as the port number.
    if (!value) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return std::nullopt;
      }
      value = args[++i];
    }
    if (name == "--model") {
      if (findModel(*value) == nullptr) {
        error = "unknown model \"" + *value +
                "\"; one of vantor, vantor-du, varclk, nx, qx, lx, kx, dorrit";
        return std::nullopt;
      }
      options.adapter.model = *value;
    } else if (name == "--port") {
      long port = 0;
      if (!parseDecimal(*value, 1, 99, port)) {
        error = "--port takes a number from 1 to 99";
        return std::nullopt;
      }
      options.port = static_cast<int>(port);
    } else if (name == "--firmware") {
      const auto version = parseVersion(*value);
      if (!version) {
        error = "--firmware takes the version as 213 or 2.13";
        return std::nullopt;
      }
      options.adapter.firmwareVersion = *version;
      firmwareGiven = true;
    } else if (name == "--slave-address") {
      const std::optional<std::uint8_t> address = parseOwnAddress(*value, error);
      if (!address) {
        return std::nullopt;
      }
      options.adapter.slaveAddress = wireAddress(*address);
    } else if (name == "--schedule") {
      auto schedule = parseSchedule(*value, error);
      if (!schedule || !scheduledAddressesHold(*schedule, error)) {
        return std::nullopt;
      }
      // Each --schedule appends its commands after earlier ones; any other option given twice
      // keeps its last value.
      options.schedule.insert(options.schedule.end(), schedule->begin(), schedule->end());
    } else if (name == "--reply-delay") {
      long ms = 0;
      if (!parseDecimal(*value, 0, kMaxReplyDelayMs, ms)) {
        error = "--reply-delay takes milliseconds from 0 to " + std::to_string(kMaxReplyDelayMs);
        return std::nullopt;
      }
      options.adapter.replyDelayMs = ms;
    } else if (name == "--usb-product") {
      const auto product = parseHex16(*value);
      if (!product || *product == 0) {
        error = "--usb-product takes a product number in hexadecimal, for example 0204";
        return std::nullopt;
      }
      options.usbProduct = *product;
      usbAsked = true;
    } else {
      // The only known name left here is --serial. Its text is taken as given; an empty one is
      // replaced by the default below when a USB description is made.
      options.usbSerial = *value;
      usbAsked = true;
    }
  }
  // --port stores only 1 to 99, so a port of 0 here cannot have come from --port.
  if (options.port == 0) {
    error = "--port N is required";
    return std::nullopt;
  }
  // Dereferenced without a check because --model stores only names that findModel knows.
  const ModelInfo& model = *findModel(options.adapter.model);
  // Checked after the walk, so the order of --model and --firmware on the command line does not
  // matter.
  if (firmwareGiven && model.ascii) {
    error = "--firmware applies to the frame models (vantor, vantor-du, varclk)";
    return std::nullopt;
  }
  if (usbAsked && sysfsRoot.empty()) {
    error = "a USB description needs VANTOR_SYSFS_ROOT, the folder to write it in";
    return std::nullopt;
  }
  // A USB description is made when one was asked for, or for a model with its own product number
  // while a sysfs root is set. An explicit --usb-product wins over the model's number.
  if (usbAsked || (model.usbProduct != 0 && !sysfsRoot.empty())) {
    if (options.usbProduct == 0) {
      options.usbProduct = model.usbProduct;
    }
    // Reached only through --serial on a model whose product number is 0, since --usb-product
    // refuses 0.
    if (options.usbProduct == 0) {
      error = "--serial needs --usb-product for a model that is not a USB model";
      return std::nullopt;
    }
    if (options.usbSerial.empty()) {
      char serial[16];
      // Port 7 gives "SIM0007"; a port of at most 99 keeps it well within the buffer.
      std::snprintf(serial, sizeof serial, "SIM%04d", options.port);
      options.usbSerial = serial;
    }
  }
  return options;
}

// The text quotes ranges checked above, such as 1 to 99 for --port and at most 60000 for
// --reply-delay, and the model names listed in the --model error.
std::string helpText() {
  return R"(Usage: vantor-sim --port N [options]

Plays one adapter on a pseudo-terminal and publishes it as COMN in the folder named by
VANTOR_PORT_DIR. Prints "ready COMN" when the port exists; removes it again on "quit",
SIGINT, SIGTERM or SIGHUP. The end of standard input does not stop it.

Options:
  --model M            vantor (default), vantor-du, varclk: frame protocol;
                       nx, qx, lx, kx, dorrit: ASCII protocol
  --port N             port number, 1 to 99 (required)
  --firmware V         frame models: firmware version as 213 or 2.13 (default 2.13);
                       below 2.00 the adapter lacks 0x15, 0x23, 0x24 and 0x25
  --slave-address A    the adapter's own 7-bit slave address until the host sets one,
                       0x01 to 0x7f (default 0x38 on the frame models, 0x7f on the
                       ASCII ones)
  --reply-delay MS     how long after the host's command the answer leaves, in
                       milliseconds (default 2, the adapter's own processing; 0 answers
                       at once, to measure the host alone; at most 60000)
  --schedule S         commands to run later: "MS:COMMAND;MS:COMMAND", MS milliseconds
                       after the port is ready
  --usb-product HEX    describe the port as a USB device of vendor 7d21 with this
                       product number under VANTOR_SYSFS_ROOT (the USB models vantor-du,
                       lx, kx and dorrit are described by default when it is set)
  --serial TEXT        the USB serial number (default SIM and the port, e.g. SIM0007)
  --pace               every byte crosses the port at the rate the host has set, in
                       both directions, as on a wire (10 bits a character: 19,200 baud
                       carries 1,920 bytes a second); without it a write passes at once
  -h, --help           this text
  --version            the suite's version

Addresses are 7-bit, 0x00 to 0x7f, as the vantor tool takes them: 0x50 (hexadecimal), 80
(decimal) or 0120 (octal); an 8-bit address such as 0xa0 is refused with its 7-bit form. The
answers and events name them as 0x50. Data bytes (HH) are two hexadecimal digits.

Commands, on standard input one per line or in --schedule; each is answered with one line
that begins with "ok" or "error:":
  write ADDR [HH ...]  another master writes the bytes to ADDR (the adapter's own slave
                       address, or a device of the bus)
  read ADDR N          another master reads N bytes from ADDR; when the adapter has served
                       them a line "event read ADDR HH ..." follows
  gc [HH ...]          another master sends a general call with the bytes
  int on|off           assert or release the /INT input
  fault NAME [on|off|once]   inject a fault; NAME alone is once:
                       silence (on/off)  the adapter neither answers nor listens
                       lose              the first byte of an adapter transmission is lost
                       corrupt           the middle byte of a transmission has bit 0 flipped
                       slow on [MS]      answers leave MS ms late (default 1500)
                       busy, arbitration, bus-error, timeout, nack
                                         master transfers fail so
                       repeat-ack        frame models: a frame is answered with the last
                                         acknowledgement again and not taken
                       double-ack        frame models: a frame is acknowledged twice
                       overflow          ASCII models: a command line is lost, "/I90"
  faults               the faults in force
  eeprom               the 256 bytes of the EEPROM at 0x50
  eeprom AT HH ...     store bytes in the EEPROM directly
  io [in HH]           the I/O port at 0x20: its latch; set the levels on its pins
  log TEXT             frame models: send TEXT as an adapter log frame (0x86)
  help                 the command list
  quit                 withdraw the port and end

The bus: a 256-byte EEPROM at 0x50, an I/O port at 0x20; no other address acknowledges.
)";
}

}  // namespace sim
