/*
 * Routes the link library's events to one handler: callbacks through a file-wide pointer to the
 * newest route made, window messages matched on each route's number.
 */
#include "adapters/library_events.h"

namespace adapters {

namespace {

// The callback carries nothing but the event code, so it finds its program through this.
LibraryEventRoute* liveRoute = nullptr;

}  // namespace

LibraryEventRoute::LibraryEventRoute(std::uint32_t messageNumber, WideEventCode wide,
                                     Handler handler)
    : messageNumber_(messageNumber), wide_(wide), handler_(std::move(handler)) {
  liveRoute = this;
}

LibraryEventRoute::~LibraryEventRoute() {
  // Only the route the pointer names clears it, so destroying an older route leaves the newer one
  // reachable.
  if (liveRoute == this) {
    liveRoute = nullptr;
  }
}

I2CCallBack LibraryEventRoute::callBack() {
  return &LibraryEventRoute::deliverCallback;
}

void LibraryEventRoute::deliverCallback(std::uint32_t eventCode) {
  if (liveRoute != nullptr && liveRoute->handler_) {
    liveRoute->handler_(static_cast<std::uint16_t>(eventCode & 0xFFFF));
  }
}

void LibraryEventRoute::takeMessage(const platform::Message& message) const {
  if (message.msg != messageNumber_ || !handler_) {
    return;
  }
  // A parameter of 0x10005 is dropped here, or under Masked delivers code 5.
  if (message.wparam > 0xFFFF && wide_ == WideEventCode::Dropped) {
    return;
  }
  handler_(static_cast<std::uint16_t>(message.wparam & 0xFFFF));
}

}  // namespace adapters
