#pragma once
// A 256-byte memory for the simulated bus that keeps a record of every message it sees: the
// fault soak compares that record with what the library was asked to send, so a write that
// never reached the bus, reached it twice or reached it changed does not go unnoticed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/bus.h"

namespace soak {

class RecordingMemory : public sim::I2cDevice {
 public:
  explicit RecordingMemory(std::uint8_t address) : address_(address) {}

  std::uint8_t address() const override { return address_; }

  // The first byte sets the address pointer, the rest are stored from it on, wrapping at 256.
  std::size_t write(const std::vector<std::uint8_t>& bytes) override {
    writes_.push_back(bytes);
    if (!bytes.empty()) {
      pointer_ = bytes[0];
      store(bytes.data() + 1, bytes.size() - 1);
    }
    return bytes.size();
  }
  // The next block of a message whose start came with write(): the bus was held in between.
  std::size_t writeMore(const std::vector<std::uint8_t>& bytes) override {
    writes_.back().insert(writes_.back().end(), bytes.begin(), bytes.end());
    store(bytes.data(), bytes.size());
    return bytes.size();
  }
  std::vector<std::uint8_t> read(std::size_t n) override {
    reads_.push_back(n);
    std::vector<std::uint8_t> out(n);
    for (std::uint8_t& b : out) {
      b = memory_[pointer_++];
    }
    return out;
  }

  std::array<std::uint8_t, 256>& contents() { return memory_; }
  // Every message written (address pointer first), and the length of every read, in order.
  const std::vector<std::vector<std::uint8_t>>& writes() const { return writes_; }
  const std::vector<std::size_t>& reads() const { return reads_; }

 private:
  void store(const std::uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      memory_[pointer_++] = bytes[i];
    }
  }

  std::uint8_t address_;
  std::uint8_t pointer_ = 0;
  std::array<std::uint8_t, 256> memory_{};
  std::vector<std::vector<std::uint8_t>> writes_;
  std::vector<std::size_t> reads_;
};

}  // namespace soak
