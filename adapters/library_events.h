#pragma once
// How the link library's events reach a program's one entry for them, by either of the library's
// two routes: the callback named in the link record, which carries nothing but the event code,
// and a window message on the program's message number, which the program's message hook sees
// before it is dispatched. Both end in the same handler on the main thread.

#include <cstdint>
#include <functional>

#include "platform/loop.h"
#include "vtlink/vtlink.h"

namespace adapters {

// What becomes of a window message whose parameter does not fit an event code (above 65535).
enum class WideEventCode {
  Masked,   // its low 16 bits are taken as the code
  Dropped,  // it reaches no event handling
};

class LibraryEventRoute {
 public:
  using Handler = std::function<void(std::uint16_t eventCode)>;

  // The newest route made is the one the library's callback reaches, until it goes (a program
  // has one, made with its main window).
  LibraryEventRoute(std::uint32_t messageNumber, WideEventCode wide, Handler handler);
  ~LibraryEventRoute();
  LibraryEventRoute(const LibraryEventRoute&) = delete;
  LibraryEventRoute& operator=(const LibraryEventRoute&) = delete;

  // The function for the record's `CallBackFunc`: it passes the low 16 bits of each event code
  // to the handler of the route that lives.
  static I2CCallBack callBack();

  // For the program's message hook: a message with the route's number carries an event code in
  // its first parameter. Every message goes on to its normal handling afterwards.
  void takeMessage(const platform::Message& message) const;

  std::uint32_t MessageNumber() const { return messageNumber_; }

 private:
  static void deliverCallback(std::uint32_t eventCode);

  std::uint32_t messageNumber_;
  WideEventCode wide_;
  Handler handler_;
};

}  // namespace adapters
