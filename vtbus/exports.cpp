// The C interface of libvtbus.so: checks what a C caller can get wrong (null pointers, the
// thread, flags), turns the caller's buffers into messages, and keeps each failure's text for
// VTBusLastError. No exception and no C++ type crosses it.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "vtbus/bus.h"
#include "vtbus/c_calls.h"
#include "vtbus/codes.h"
#include "vtbus/model_names.h"
#include "vtbus/port_list.h"
#include "vtbus/vtbus.h"

namespace vtbus::c {

namespace {

// Each thread keeps its own failure text, so VTBusLastError only ever shows failures of calls made
// on the calling thread. report empties it on success, so an old failure never outlives a later
// good call.
thread_local std::string lastError;

}  // namespace

// The pointer stays valid until the next report on the same thread assigns lastError again.
const char* lastErrorText() {
  return lastError.c_str();
}

// Every entry point ends here. The code returned to C and the text kept for VTBusLastError come
// from one Outcome, so they always agree. A success clears the text rather than leaving an older
// failure's.
int report(const Outcome& outcome) {
  lastError = outcome.isOk() ? std::string() : outcome.Text;
  return outcome.Code;
}

int refuse(int code, std::string text) {
  return report(Outcome::failure(code, std::move(text)));
}

// Returns VTBUS_OK, which is zero, when the bus may be used, and a refusal code otherwise. That is
// why callers write `if (const int refused = checkBus(...))`. A bus used on a thread other than
// the one that opened it is refused.
int checkBus(const VTBus* bus) {
  if (bus == nullptr || !bus->Bus) {
    return refuse(VTBUS_ERR_NULL_POINTER, "no bus given");
  }
  if (!bus->Bus->isOwnThread()) {
    return refuse(VTBUS_ERR_THREAD,
                  "a bus is used on the thread that opened it: its waits run that thread's "
                  "message loop");
  }
  return VTBUS_OK;
}

}  // namespace vtbus::c

namespace {

using vtbus::Outcome;
using vtbus::c::checkBus;
using vtbus::c::guarded;
using vtbus::c::refuse;
using vtbus::c::report;

// Joins the short names with ", ". For example, models A and B give "A, B". The list goes into the
// text that refuses an unknown model name.
std::string modelList() {
  std::string text;
  for (const vtbus::ModelName& row : vtbus::modelNames()) {
    text += (text.empty() ? "" : ", ") + std::string(row.Name);
  }
  return text;
}

// The accepted flags depend on the direction: a write takes VTBUS_NO_STOP only, a read takes
// VTBUS_NO_NACK as well. Any other bit is refused before the bus is touched. Each flag turns off
// one end action, so flags 0 end with a stop and a NACK on the last read byte.
int transferOne(VTBus* bus, const vtbus::Message& message, uint32_t flags) {
  const uint32_t known = message.Read ? (VTBUS_NO_STOP | VTBUS_NO_NACK) : VTBUS_NO_STOP;
  if ((flags & ~known) != 0) {
    return refuse(VTBUS_ERR_UNSUPPORTED, "unknown flags " + std::to_string(flags & ~known));
  }
  const vtbus::TransferEnd end{.Stop = (flags & VTBUS_NO_STOP) == 0,
                               .Nack = (flags & VTBUS_NO_NACK) == 0};
  // The count of completed messages is not passed back: single-message calls report only the code.
  std::size_t completed = 0;
  return report(bus->Bus->transfer(std::span(&message, 1), end, completed));
}

// Copies at most N-1 bytes and always ends the field with a zero, cutting longer text. For
// example, a 10-byte text in a char[8] field keeps its first 7 bytes.
template <std::size_t N>
void copyText(char (&field)[N], const std::string& text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

// The record starts zeroed, so a field with no text, such as Model when the entry has none, reads
// as an empty string.
VTBusPort portRecord(const vtbus::PortEntry& entry) {
  VTBusPort port{};
  port.Number = entry.Number;
  copyText(port.Device, entry.Device);
  copyText(port.Target, entry.Target);
  copyText(port.SerialNumber, entry.SerialNumber);
  if (entry.Model) {
    copyText(port.Model, std::string(vtbus::shortName(*entry.Model)));
  }
  return port;
}

// The checks and the search both port lists share; 0 when `entries` holds the ports.
int listPortsFor(const char* model, const void* records, size_t maxRecords, size_t* count,
                 std::vector<vtbus::PortEntry>& entries) {
  // records may be null only when maxRecords is 0. That lets a caller first ask for the count
  // alone, then allocate.
  if (count == nullptr || (records == nullptr && maxRecords > 0)) {
    return refuse(VTBUS_ERR_NULL_POINTER, "no count or no port records given");
  }
  *count = 0;
  // A null model means no filter: listPorts gets an empty optional and lists every model's ports.
  std::optional<adapters::AdapterModel> named;
  if (model != nullptr) {
    named = vtbus::modelNamed(model);
    if (!named) {
      return refuse(VTBUS_ERR_MODEL,
                    "no model named \"" + std::string(model) + "\"; models: " + modelList());
    }
  }
  entries = vtbus::listPorts(named);
  return VTBUS_OK;
}

}  // namespace

extern "C" {

// A null Options is ignored. Size marks the record as filled here so VTBusOpen can tell it apart.
// The values come from a default OpenRequest, so the C defaults match the C++ ones.
void VTBusDefaultOptions(VTBusOptions* Options) {
  if (Options == nullptr) {
    return;
  }
  const vtbus::OpenRequest defaults;
  *Options = VTBusOptions{};
  Options->Size = sizeof(VTBusOptions);
  Options->BitRate = defaults.BitRate;
  Options->BusTimeOut = defaults.BusTimeOut;
  Options->OwnAddress = defaults.OwnAddress;
  Options->GeneralCall = defaults.GeneralCall ? 1 : 0;
  Options->BaudRate = defaults.BaudRate;
  Options->ReplyTimeOut = defaults.ReplyTimeOut;
}

// *Bus is set to null before any other check, so on every later failure the caller holds null
// rather than a stale pointer. A null Options means the defaults of OpenRequest.
int VTBusOpen(const char* Model, int Port, const VTBusOptions* Options, VTBus** Bus) {
  return guarded([&] {
    if (Bus == nullptr) {
      return refuse(VTBUS_ERR_NULL_POINTER, "no place for the bus given");
    }
    *Bus = nullptr;
    if (Model == nullptr) {
      return refuse(VTBUS_ERR_NULL_POINTER, "no model given");
    }
    const std::optional<adapters::AdapterModel> model = vtbus::modelNamed(Model);
    if (!model) {
      return refuse(VTBUS_ERR_MODEL,
                    "no model named \"" + std::string(Model) + "\"; models: " + modelList());
    }
    vtbus::OpenRequest request;
    if (Options != nullptr) {
      // A Size below this build's record size means the record was not filled by
      // VTBusDefaultOptions. It is refused rather than reading fields the caller may never have
      // set.
      if (Options->Size < sizeof(VTBusOptions)) {
        return refuse(VTBUS_ERR_OPTION, "options not filled by VTBusDefaultOptions");
      }
      request.BitRate = Options->BitRate;
      request.BusTimeOut = Options->BusTimeOut;
      request.OwnAddress = Options->OwnAddress;
      request.GeneralCall = Options->GeneralCall != 0;
      request.BaudRate = Options->BaudRate;
      request.ReplyTimeOut = Options->ReplyTimeOut;
    }
    std::unique_ptr<vtbus::Bus> bus;
    const Outcome opened = vtbus::openBus(*model, Port, request, bus);
    // A handle is allocated only on success. The caller owns it and gives it back through
    // VTBusClose.
    if (opened.isOk()) {
      *Bus = new VTBus{std::move(bus)};
    }
    return report(opened);
  });
}

// Closing null succeeds and does nothing. A bus used on another thread is refused and is neither
// closed nor freed.
int VTBusClose(VTBus* Bus) {
  return guarded([&] {
    if (Bus == nullptr) {
      return report(Outcome::success());
    }
    if (const int refused = checkBus(Bus)) {
      return refused;
    }
    // The link is closed before the handle and the Bus it holds are freed.
    Bus->Bus->close();
    delete Bus;
    return report(Outcome::success());
  });
}

int VTBusWrite(VTBus* Bus, uint8_t Address, const void* Data, size_t Length, uint32_t Flags) {
  return guarded([&] {
    if (const int refused = checkBus(Bus)) {
      return refused;
    }
    // A null pointer with length 0 is allowed: it gives an empty span, a write of no bytes.
    if (Data == nullptr && Length > 0) {
      return refuse(VTBUS_ERR_NULL_POINTER, "no data given");
    }
    vtbus::Message message{.Address = Address};
    message.Output = std::span(static_cast<const std::uint8_t*>(Data), Length);
    return transferOne(Bus, message, Flags);
  });
}

int VTBusRead(VTBus* Bus, uint8_t Address, void* Data, size_t Length, uint32_t Flags) {
  return guarded([&] {
    if (const int refused = checkBus(Bus)) {
      return refused;
    }
    if (Data == nullptr && Length > 0) {
      return refuse(VTBUS_ERR_NULL_POINTER, "no buffer given");
    }
    vtbus::Message message{.Address = Address, .Read = true};
    message.Input = std::span(static_cast<std::uint8_t*>(Data), Length);
    return transferOne(Bus, message, Flags);
  });
}

int VTBusWriteRead(VTBus* Bus, uint8_t Address, const void* TxData, size_t TxLength, void* RxData,
                   size_t RxLength) {
  return guarded([&] {
    if (const int refused = checkBus(Bus)) {
      return refused;
    }
    if ((TxData == nullptr && TxLength > 0) || (RxData == nullptr && RxLength > 0)) {
      return refuse(VTBUS_ERR_NULL_POINTER, "no data or no buffer given");
    }
    // Both messages run as one transfer with a default TransferEnd: TxData is written to the
    // address, then RxData is read from the same address.
    vtbus::Message messages[2] = {{.Address = Address}, {.Address = Address, .Read = true}};
    messages[0].Output = std::span(static_cast<const std::uint8_t*>(TxData), TxLength);
    messages[1].Input = std::span(static_cast<std::uint8_t*>(RxData), RxLength);
    std::size_t completed = 0;
    return report(Bus->Bus->transfer(messages, vtbus::TransferEnd{}, completed));
  });
}

// *Completed is zeroed first, so it is defined even when a check refuses the call. After the
// transfer it holds how many messages finished, for example 1 when the second of three failed.
int VTBusTransfer(VTBus* Bus, VTBusMessage* Messages, size_t Count, size_t* Completed) {
  return guarded([&] {
    if (Completed != nullptr) {
      *Completed = 0;
    }
    if (const int refused = checkBus(Bus)) {
      return refused;
    }
    if (Messages == nullptr && Count > 0) {
      return refuse(VTBUS_ERR_NULL_POINTER, "no messages given");
    }
    std::vector<vtbus::Message> messages;
    for (std::size_t i = 0; i < Count; ++i) {
      const VTBusMessage& given = Messages[i];
      // Only VTBUS_MSG_READ is known per message. Messages are counted from 1 in refusal texts.
      // Checking stops at the first bad message, and since the transfer only starts after the
      // loop, nothing goes on the bus if any message is refused.
      if ((given.Flags & ~VTBUS_MSG_READ) != 0) {
        return refuse(VTBUS_ERR_UNSUPPORTED, "message " + std::to_string(i + 1) +
                                                 ": unknown flags " + std::to_string(given.Flags));
      }
      if (given.Data == nullptr && given.Length > 0) {
        return refuse(VTBUS_ERR_NULL_POINTER,
                      "message " + std::to_string(i + 1) + ": no data or buffer given");
      }
      vtbus::Message message{.Address = given.Address, .Read = (given.Flags & VTBUS_MSG_READ) != 0};
      if (message.Read) {
        message.Input = std::span(given.Data, given.Length);
      } else {
        message.Output = std::span(given.Data, given.Length);
      }
      messages.push_back(message);
    }
    std::size_t completed = 0;
    const int code = report(Bus->Bus->transfer(messages, vtbus::TransferEnd{}, completed));
    if (Completed != nullptr) {
      *Completed = completed;
    }
    return code;
  });
}

int VTBusSetSlaveResponse(VTBus* Bus, const void* Data, size_t Length) {
  return guarded([&] {
    if (const int refused = checkBus(Bus)) {
      return refused;
    }
    if (Data == nullptr && Length > 0) {
      return refuse(VTBUS_ERR_NULL_POINTER, "no data given");
    }
    return report(
        Bus->Bus->setSlaveResponse(std::span(static_cast<const std::uint8_t*>(Data), Length)));
  });
}

// Event is zeroed before the wait. Its fields are filled even when the wait fails. Data receives
// at most Size bytes, while Event->Length gives the full length, so a caller can see a cut copy:
// 10 bytes with Size 4 copies 4 and reports Length 10.
int VTBusWaitSlave(VTBus* Bus, int TimeOutMs, VTBusSlaveEvent* Event, void* Data, size_t Size) {
  return guarded([&] {
    if (const int refused = checkBus(Bus)) {
      return refused;
    }
    if (Event == nullptr || (Data == nullptr && Size > 0)) {
      return refuse(VTBUS_ERR_NULL_POINTER, "no event or no buffer given");
    }
    *Event = VTBusSlaveEvent{};
    vtbus::SlaveEvent event;
    const Outcome outcome = Bus->Bus->waitSlave(TimeOutMs, event);
    Event->Kind = static_cast<uint32_t>(event.Kind);
    Event->Length = static_cast<uint32_t>(event.Bytes.size());
    if (Size > 0) {
      std::memcpy(Data, event.Bytes.data(), std::min(Size, event.Bytes.size()));
    }
    return report(outcome);
  });
}

int VTBusFindPorts(const char* Model, VTBusPort* Ports, size_t MaxPorts, size_t* Count) {
  return guarded([&] {
    std::vector<vtbus::PortEntry> entries;
    if (const int refused = listPortsFor(Model, Ports, MaxPorts, Count, entries)) {
      return refused;
    }
    // Only ports whose entry has no error are kept. *Count is the number found, which can exceed
    // MaxPorts; only the first MaxPorts records are written.
    std::erase_if(entries, [](const vtbus::PortEntry& entry) { return entry.Error != 0; });
    for (std::size_t i = 0; i < entries.size() && i < MaxPorts; ++i) {
      Ports[i] = portRecord(entries[i]);
    }
    *Count = entries.size();
    return report(Outcome::success());
  });
}

// Unlike VTBusFindPorts, every entry is kept along with its Error, Reason and Hint.
int VTBusListPorts(const char* Model, VTBusPortState* Ports, size_t MaxPorts, size_t* Count) {
  return guarded([&] {
    std::vector<vtbus::PortEntry> entries;
    if (const int refused = listPortsFor(Model, Ports, MaxPorts, Count, entries)) {
      return refused;
    }
    for (std::size_t i = 0; i < entries.size() && i < MaxPorts; ++i) {
      VTBusPortState& state = Ports[i];
      state = VTBusPortState{};
      state.Port = portRecord(entries[i]);
      state.Error = entries[i].Error;
      copyText(state.Reason, entries[i].Reason);
      copyText(state.Hint, entries[i].Hint);
    }
    *Count = entries.size();
    return report(Outcome::success());
  });
}

// Index counts from 0. An Index at or past the count is refused with VTBUS_ERR_MODEL, so a caller
// can enumerate until that code comes back.
int VTBusGetModel(size_t Index, VTBusModelInfo* Info) {
  return guarded([&] {
    if (Info == nullptr) {
      return refuse(VTBUS_ERR_NULL_POINTER, "no model record given");
    }
    const auto names = vtbus::modelNames();
    if (Index >= names.size()) {
      return refuse(VTBUS_ERR_MODEL, "there are " + std::to_string(names.size()) + " models");
    }
    const vtbus::ModelName& row = names[Index];
    const adapters::AdapterModelInfo& info = adapters::modelInfo(row.Model);
    // Both texts are literals of the tables, so they end in a zero.
    Info->Name = row.Name.data();
    Info->Caption = info.Caption.data();
    Info->Frame = info.Transport == adapters::Transport::Frame ? 1 : 0;
    Info->Usb = info.UsbProduct ? 1 : 0;
    return report(Outcome::success());
  });
}

const char* VTBusCodeText(int Code) {
  return vtbus::codeText(Code).data();
}

// Link is also the fallback: any class value not named in the switch maps to VTBUS_CLASS_LINK.
int VTBusCodeClass(int Code) {
  switch (vtbus::codeClass(Code)) {
    case vtbus::CodeClass::Ok:
      return VTBUS_CLASS_OK;
    case vtbus::CodeClass::Bus:
      return VTBUS_CLASS_BUS;
    case vtbus::CodeClass::Request:
      return VTBUS_CLASS_REQUEST;
    case vtbus::CodeClass::Check:
      return VTBUS_CLASS_CHECK;
    case vtbus::CodeClass::Link:
      break;
  }
  return VTBUS_CLASS_LINK;
}

// The text of the last failed call on this thread, or an empty string after a success.
const char* VTBusLastError(void) {
  return vtbus::c::lastErrorText();
}

}  // extern "C"
