// vantor get, set and dump: a slave's registers, read and written as the Linux register tools
// do it.

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "tools/bus_session.h"
#include "tools/commands.h"
#include "tools/output.h"
#include "tools/progress.h"

namespace tools {

namespace {

// What a dump read: the value of each register of the range, or none.
struct DumpResult {
  RegisterRange Range;
  std::vector<DumpCell> Cells;  // one per register of the range
  Failure Stop;                 // a fault that ended the dump early
  Failure FirstFault;           // the first bus fault of a register, which the dump went past
  std::size_t Faults = 0;
};

// Reads each register of the range, or in mode i the whole range in one block read. In byte and
// word modes a bus-class fault marks that register and the loop goes on; any other failure stops
// the loop and keeps what was read so far.
DumpResult readRegisters(VTBus* bus, const CommandLine& line, std::FILE* terminal) {
  const RegisterRequest& request = line.Register;
  DumpResult dump;
  dump.Range = line.Range.value_or(RegisterRange{});
  // With the default range 0x00-0xFF this is 256.
  const std::size_t count = dump.Range.Last - dump.Range.First + 1U;
  dump.Cells.resize(count);
  const std::string what = "dump of " + hexByte(request.Address);
  if (request.Mode == DataMode::Block) {
    // A single library call gives no count to show, so the meter has a total of 0 and shows only
    // the seconds.
    const ProgressLine progress(ProgressMeter(what, 0, ""), terminal);
    const Exchange result =
        sendMessages(bus, blockReadMessages(request.Address, dump.Range.First, count));
    if (result.Outcome.Code != VTBUS_OK) {
      dump.Stop = result.Outcome;
      return dump;
    }
    for (std::size_t i = 0; i < count; ++i) {
      // The last message is the block read, so its bytes are the registers in order; cell i is
      // register First + i.
      dump.Cells[i] = DumpCell{true, result.Data.back()[i]};
    }
    return dump;
  }
  ProgressLine progress(ProgressMeter(what, count, "registers"), terminal);
  for (std::size_t i = 0; i < count; ++i) {
    RegisterRequest one = request;
    one.Register = static_cast<std::uint8_t>(dump.Range.First + i);
    const Exchange result = sendMessages(bus, getMessages(one));
    // Asked is set whether or not the read succeeded; only a good read sets Value.
    dump.Cells[i].Asked = true;
    if (result.Outcome.Code == VTBUS_OK) {
      dump.Cells[i].Value = valueOf(request.Mode, result.Data.back());
    } else if (VTBusCodeClass(result.Outcome.Code) == VTBUS_CLASS_BUS) {
      // As the Linux dump does: a register that does not read is marked, the others still are.
      if (dump.Faults++ == 0) {
        dump.FirstFault = result.Outcome;
        dump.FirstFault.Detail = hexByte(*one.Register) + ", " + result.Outcome.Detail;
      }
    } else {
      dump.Stop = result.Outcome;
      break;
    }
    progress.setDone(i + 1);
  }
  return dump;
}

// The grid of the registers that were asked for, in rows of sixteen bytes or eight words.
void printGrid(const DumpResult& dump, DataMode mode, Printer& out) {
  const bool words = mode == DataMode::Word;
  const unsigned perRow = words ? 8 : 16;
  out.line(words ? wordDumpHeader() : byteDumpHeader());
  const unsigned first = dump.Range.First;
  // Rows start on a multiple of perRow at or below First: First 0x13 in byte mode gives rows at
  // 0x10, 0x20 and so on, up to the row holding Last.
  for (unsigned rowStart = first - first % perRow; rowStart <= dump.Range.Last;
       rowStart += perRow) {
    // Sixteen cells fit either mode, and word mode passes on only the first eight; positions
    // outside the range keep their default cell.
    std::array<DumpCell, 16> row{};
    for (unsigned column = 0; column < perRow; ++column) {
      const unsigned reg = rowStart + column;
      if (reg >= first && reg <= dump.Range.Last) {
        row[column] = dump.Cells[reg - first];
      }
    }
    const auto rowAddress = static_cast<std::uint8_t>(rowStart);
    out.line(words ? wordDumpRow(rowAddress, std::span(row).first<8>())
                   : byteDumpRow(rowAddress, row));
  }
}

}  // namespace

// Opens the bus, sends one get and closes the bus before printing. JSON gets a line even on
// failure, with a null value and the error; plain text prints only a value that was read.
int runGet(const CommandLine& line, Printer& out) {
  const RegisterRequest& request = line.Register;
  VTBus* bus = nullptr;
  if (const int code = openBus(line, &bus)) {
    return report(lastFailure(code));
  }
  const Exchange result = sendMessages(bus, getMessages(request));
  VTBusClose(bus);
  std::optional<std::uint16_t> value;
  if (result.Outcome.Code == VTBUS_OK) {
    value = valueOf(request.Mode, result.Data.back());
  }
  if (line.Json) {
    out.line(jsonObject({{"address", jsonNumber(request.Address)},
                         {"register", request.Register ? jsonNumber(*request.Register) : kJsonNull},
                         {"mode", jsonString(modeName(request.Mode))},
                         {"value", value ? jsonNumber(*value) : kJsonNull},
                         {"error", failureJson(result.Outcome)}})
                 .Text);
  } else if (value) {
    out.line(valueText(*value, request.Mode == DataMode::Word));
  }
  out.flush();
  return value ? kExitOk : report(result.Outcome);
}

// Prints nothing on success; only a failed open or send is reported.
int runSet(const CommandLine& line, Printer&) {
  VTBus* bus = nullptr;
  if (const int code = openBus(line, &bus)) {
    return report(lastFailure(code));
  }
  const Exchange result = sendMessages(bus, setMessages(line.Register));
  VTBusClose(bus);
  return result.Outcome.Code == VTBUS_OK ? kExitOk : report(result.Outcome);
}

int runDump(const CommandLine& line, Printer& out) {
  const RegisterRequest& request = line.Register;
  VTBus* bus = nullptr;
  if (const int code = openBus(line, &bus)) {
    return report(lastFailure(code));
  }
  // With --trace no terminal is passed, so no progress line is drawn.
  const DumpResult dump = readRegisters(bus, line, line.Trace ? nullptr : progressTerminal());
  VTBusClose(bus);
  Failure failure = dump.Stop;
  // When nothing stopped the dump, skipped registers still fail the command with the first fault's
  // code. For example, 3 faults in 256 give "3 of 256 registers of 0x50 could not be read; the
  // first: " followed by the first register and its detail.
  if (failure.Code == VTBUS_OK && dump.Faults > 0) {
    failure = dump.FirstFault;
    failure.Detail = std::to_string(dump.Faults) + " of " + std::to_string(dump.Cells.size()) +
                     " registers of " + hexByte(request.Address) +
                     " could not be read; the first: " + dump.FirstFault.Detail;
  }
  if (line.Json) {
    std::vector<std::optional<std::uint16_t>> values;
    for (const DumpCell& cell : dump.Cells) {
      values.push_back(cell.Value);
    }
    out.line(jsonObject({{"address", jsonNumber(request.Address)},
                         {"mode", jsonString(modeName(request.Mode))},
                         {"first", jsonNumber(dump.Range.First)},
                         {"last", jsonNumber(dump.Range.Last)},
                         {"values", jsonNumbers(values)},
                         {"error", failureJson(failure)}})
                 .Text);
  } else if (dump.Cells.front().Asked) {
    printGrid(dump, request.Mode, out);
  }
  out.flush();
  return failure.Code == VTBUS_OK ? kExitOk : report(failure);
}

}  // namespace tools
