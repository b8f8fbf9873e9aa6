#pragma once
// A bus played by the test: it records every message it is given, with the time on the loop's
// clock, and answers each with the next scripted outcome (by default success, and a read gets
// the bytes scripted for it or zeros).

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/clock.h"
#include "vtbus/bus.h"
#include "vtbus/vtbus.h"

namespace vtbus::testing {

class ScriptedBus : public Bus {
 public:
  struct Sent {
    std::uint8_t Address = 0;  // 7-bit
    bool Read = false;
    std::vector<std::uint8_t> Bytes;  // a write's
    std::size_t Length = 0;
    bool Stop = true;
    platform::Millis At = 0;
  };
  struct Answer {
    int Code = VTBUS_OK;
    std::vector<std::uint8_t> Bytes;  // a read's
    platform::Millis TakesMs = 0;
  };

  explicit ScriptedBus(adapters::AdapterModel model = adapters::AdapterModel::Vantor, int port = 3)
      : Bus(settingsFor(model, port)) {}

  void script(Answer answer) { answers_.push_back(std::move(answer)); }
  const std::vector<Sent>& Messages() const { return sent_; }
  void close() override {}

 protected:
  Outcome runTransfer(std::span<const Message> messages, const TransferEnd& end,
                      std::size_t& completed) override {
    const Message& message = messages.front();
    sent_.push_back({message.Address, message.Read,
                     std::vector<std::uint8_t>(message.Output.begin(), message.Output.end()),
                     message.length(), end.Stop, platform::now()});
    Answer answer;
    if (!answers_.empty()) {
      answer = std::move(answers_.front());
      answers_.pop_front();
    }
    platform::sleep(answer.TakesMs);
    if (answer.Code == VTBUS_ERR_NOT_RESPONDING) {
      return loseLink("no answer from the adapter");
    }
    if (answer.Code != VTBUS_OK) {
      return Outcome::failure(answer.Code, "the script says " + std::to_string(answer.Code));
    }
    for (std::size_t i = 0; i < message.Input.size(); ++i) {
      message.Input[i] = i < answer.Bytes.size() ? answer.Bytes[i] : 0;
    }
    completed = 1;
    return Outcome::success();
  }

 private:
  static OpenSettings settingsFor(adapters::AdapterModel model, int port) {
    OpenSettings settings;
    settings.Model = model;
    settings.Port = port;
    return settings;
  }

  std::deque<Answer> answers_;
  std::vector<Sent> sent_;
};

}  // namespace vtbus::testing
