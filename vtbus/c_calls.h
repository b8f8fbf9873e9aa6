#pragma once
// What every export of libvtbus.so does alike: the handle a C caller holds, the failure's text
// kept for VTBusLastError, the checks of a handle, and the guard that lets no exception out.

#include <exception>
#include <memory>
#include <new>
#include <string>

#include "vtbus/bus.h"
#include "vtbus/vtbus.h"

struct VTBus {
  std::unique_ptr<vtbus::Bus> Bus;
};

namespace vtbus::c {

// Keeps the outcome's text for VTBusLastError (none after a success) and returns its code.
int report(const Outcome& outcome);
int refuse(int code, std::string text);
// The text VTBusLastError gives the calling thread.
const char* lastErrorText();
// The checks every call on an open bus starts with; 0 when the call may go on.
int checkBus(const VTBus* bus);

// Every export runs its body here, so nothing thrown inside reaches a C caller.
template <typename Body>
int guarded(Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return refuse(VTBUS_ERR_ALLOCATION, "out of memory");
  } catch (const std::exception& error) {
    return refuse(VTBUS_ERR_SYSTEM, error.what());
  } catch (...) {
    return refuse(VTBUS_ERR_SYSTEM, "unexpected failure");
  }
}

}  // namespace vtbus::c
