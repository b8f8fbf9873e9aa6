/*
 * A soak test talks to either link through the one SoakLink interface, so the same script can run
 * against both. ExportedLink forwards each call to the library's global I2C functions, which take
 * no link handle. ReadinessLink forwards to a vtlink::I2CLink that it owns and that was built for
 * readiness driving. The transfer calls of the two classes differ only in their target, and return
 * codes pass through unchanged. What differs is pass. One class only moves the virtual clock and
 * leaves the work to whatever runs on it; the other runs its own link's loop up to the deadline.
 */
#pragma once
// The link a soak drives: the library through its exports, on its 50 ms tick, or a link of the
// library's engine of its own on the line's readiness, as the bus API drives it. Both run the one
// engine; only the driver differs.

#include <cstdint>
#include <memory>

#include "platform/clock.h"
#include "vtlink/i2c_link.h"
#include "vtlink/vtlink.h"

namespace soak {

// Every call returns the library's status code as is, and a soak compares it against the library's
// constants. The rx calls queue a read, and the received bytes come out later through
// getMasterRxMsg or getSlaveRxMsg.
class SoakLink {
 public:
  virtual ~SoakLink() = default;
  // The record is passed by reference and handed on by address; neither class keeps its own copy
  // of it.
  virtual std::uint32_t open(const I2CLinkRecord& record) = 0;
  virtual std::uint32_t close() = 0;
  virtual std::uint32_t masterTx(std::uint32_t address, const void* data, std::uint32_t length,
                                 std::uint32_t stop) = 0;
  virtual std::uint32_t masterRxExt(std::uint32_t address, std::uint32_t length, std::uint32_t nack,
                                    std::uint32_t stop) = 0;
  virtual std::uint32_t masterTxRx(std::uint32_t address, const void* txData,
                                   std::uint32_t txLength, std::uint32_t rxLength,
                                   std::uint32_t stop) = 0;
  virtual std::uint32_t slaveTx(const void* data, std::uint32_t length) = 0;
  virtual std::uint32_t changeSlaveGCEnable(std::uint8_t enable) = 0;
  virtual std::uint32_t getStatus(I2CLinkRecord* out) = 0;
  virtual std::uint32_t getMasterRxMsg(std::uint32_t maxLength, void* destination) = 0;
  virtual std::uint32_t getSlaveRxMsg(std::uint32_t maxLength, void* destination) = 0;
  // Lets `ms` of the virtual clock pass with the link at work.
  virtual void pass(platform::VirtualClock& clock, platform::Millis ms) = 0;
};

// The state lives in the library and not in this object, since the calls carry no handle. Two
// ExportedLink objects would therefore drive the same link.
class ExportedLink final : public SoakLink {
 public:
  // Both leading arguments are zero. The EEPROM window passes the application's window handle in
  // the first one for message delivery, so here events depend only on what the record itself sets.
  std::uint32_t open(const I2CLinkRecord& record) override { return I2COpen(0, 0, &record); }
  std::uint32_t close() override { return I2CClose(); }
  std::uint32_t masterTx(std::uint32_t address, const void* data, std::uint32_t length,
                         std::uint32_t stop) override {
    return I2CMasterTx(address, data, length, stop);
  }
  std::uint32_t masterRxExt(std::uint32_t address, std::uint32_t length, std::uint32_t nack,
                            std::uint32_t stop) override {
    return I2CMasterRxExt(address, length, nack, stop);
  }
  std::uint32_t masterTxRx(std::uint32_t address, const void* txData, std::uint32_t txLength,
                           std::uint32_t rxLength, std::uint32_t stop) override {
    return I2CMasterTxRx(address, txData, txLength, rxLength, stop);
  }
  std::uint32_t slaveTx(const void* data, std::uint32_t length) override {
    return I2CSlaveTx(data, length);
  }
  std::uint32_t changeSlaveGCEnable(std::uint8_t enable) override {
    return I2CChangeSlaveGCEnable(enable);
  }
  std::uint32_t getStatus(I2CLinkRecord* out) override { return I2CGetStatus(out); }
  std::uint32_t getMasterRxMsg(std::uint32_t maxLength, void* destination) override {
    return I2CGetMasterRxMsg(maxLength, destination);
  }
  std::uint32_t getSlaveRxMsg(std::uint32_t maxLength, void* destination) override {
    return I2CGetSlaveRxMsg(maxLength, destination);
  }
  // Nothing is run directly. Moving the clock lets the library's own tick, registered on that
  // clock, do the work for the time that passes.
  void pass(platform::VirtualClock& clock, platform::Millis ms) override { clock.advance(ms); }
};

class ReadinessLink final : public SoakLink {
 public:
  std::uint32_t open(const I2CLinkRecord& record) override { return link_.open(0, 0, &record); }
  std::uint32_t close() override { return link_.close(); }
  std::uint32_t masterTx(std::uint32_t address, const void* data, std::uint32_t length,
                         std::uint32_t stop) override {
    return link_.masterTx(address, data, length, stop);
  }
  std::uint32_t masterRxExt(std::uint32_t address, std::uint32_t length, std::uint32_t nack,
                            std::uint32_t stop) override {
    return link_.masterRxExt(address, length, nack, stop);
  }
  std::uint32_t masterTxRx(std::uint32_t address, const void* txData, std::uint32_t txLength,
                           std::uint32_t rxLength, std::uint32_t stop) override {
    return link_.masterTxRx(address, txData, txLength, rxLength, stop);
  }
  std::uint32_t slaveTx(const void* data, std::uint32_t length) override {
    return link_.slaveTx(data, length);
  }
  std::uint32_t changeSlaveGCEnable(std::uint8_t enable) override {
    return link_.changeSlaveGCEnable(enable);
  }
  std::uint32_t getStatus(I2CLinkRecord* out) override { return link_.getStatus(out); }
  std::uint32_t getMasterRxMsg(std::uint32_t maxLength, void* destination) override {
    return link_.getMasterRxMsg(maxLength, destination);
  }
  std::uint32_t getSlaveRxMsg(std::uint32_t maxLength, void* destination) override {
    return link_.getSlaveRxMsg(maxLength, destination);
  }
  void pass(platform::VirtualClock& clock, platform::Millis ms) override {
    // The predicate never returns true, so runUntil only stops at the deadline. For example, with
    // now at 1000 and ms at 50, the link is served until 1050.
    link_.runUntil([] { return false; }, clock.now() + ms);
  }

 private:
  // The link is owned here and built for readiness driving, so each ReadinessLink has a link of
  // its own that is independent of the exported one.
  vtlink::I2CLink link_{vtlink::LinkDrive::Readiness};
};

}  // namespace soak
