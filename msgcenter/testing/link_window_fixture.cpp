#include "msgcenter/testing/link_window_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/loop.h"

namespace msgcenter::testing {

namespace {

constexpr platform::Millis kStepMs = 2;
// Real time a reader may take to hand over what arrived; far beyond what it needs.
constexpr auto kHandOverPatience = std::chrono::seconds(10);

}  // namespace

sim::Adapter& LinkWindowTest::attachSimulator(const std::string& simModel) {
  adapter_.emplace(sim::AdapterOptions{.model = simModel});
  line_.emplace(*adapter_, kSimPort);
  auto toHost = adapter_->toHost;
  adapter_->toHost = [this, toHost](const std::vector<std::uint8_t>& bytes) {
    if (line_->port().hostOpen()) {
      sentBytes_ += bytes.size();
    }
    toHost(bytes);
  };
  return *adapter_;
}

void LinkWindowTest::settle() {
  const auto until = std::chrono::steady_clock::now() + kHandOverPatience;
  for (;;) {
    platform::Loop::current().processPending();
    const ProgramState& state = form().State;
    if (!state.ReaderRunning()) {
      // What a halted reader had not handed over never will be.
      sentBytes_ = state.ReceivedByteCount;
      return;
    }
    if (state.ReceivedByteCount >= sentBytes_) {
      return;
    }
    if (std::chrono::steady_clock::now() > until) {
      ADD_FAILURE() << "the reader handed over " << state.ReceivedByteCount << " of " << sentBytes_
                    << " bytes";
      sentBytes_ = state.ReceivedByteCount;
      return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

void LinkWindowTest::pass(platform::Millis ms) {
  for (platform::Millis passed = 0; passed < ms; passed += kStepMs) {
    clock().advance(kStepMs);
    settle();
  }
}

bool LinkWindowTest::passUntil(const std::function<bool()>& done, platform::Millis limitMs) {
  for (platform::Millis passed = 0; passed < limitMs && !done(); passed += kStepMs) {
    clock().advance(kStepMs);
    settle();
  }
  return done();
}

void LinkWindowTest::choosePort9() {
  ui::TListBox& ports = form().ComPortListBox;
  if (ports.SelectedText() == "9" || ports.SelectedText() == " 9") {
    return;
  }
  ports.Items().insert(0, " 9");
  ports.setItemIndex(0);
}

TForm1& LinkWindowTest::startWithList(std::vector<std::string> arguments,
                                      const std::vector<std::string>& rows) {
  TForm1& window = start(std::move(arguments));
  choosePort9();
  fillList(rows);
  window.DataBox.OnChange = [this, &window] {
    statusChanges_.push_back({platform::now(), window.DataBox.Text()});
  };
  return window;
}

TForm1& LinkWindowTest::startLinked(std::vector<std::string> arguments,
                                    const std::vector<std::string>& rows) {
  TForm1& window = startWithList(std::move(arguments), rows);
  window.OpenLinkBtn.click();
  EXPECT_TRUE(passUntil([&window] { return window.CloseLinkBtn.Enabled(); }, 5000))
      << "the link did not open: " << window.DataBox.Text();
  return window;
}

std::vector<std::string> LinkWindowTest::statusLines() const {
  std::vector<std::string> texts;
  for (const StatusChange& change : statusChanges_) {
    texts.push_back(change.text);
  }
  return texts;
}

platform::Millis LinkWindowTest::timeOf(const std::string& prefix, std::size_t from) const {
  for (std::size_t i = from; i < statusChanges_.size(); ++i) {
    if (statusChanges_[i].text.starts_with(prefix)) {
      return statusChanges_[i].at;
    }
  }
  return -1;
}

int LinkWindowTest::countOf(const std::string& prefix) const {
  int count = 0;
  for (const StatusChange& change : statusChanges_) {
    count += change.text.starts_with(prefix) ? 1 : 0;
  }
  return count;
}

void LinkWindowTest::sendList(platform::Millis limitMs) {
  form().MasterTxBtn.click();
  EXPECT_TRUE(passUntil([this] { return !form().isSending(); }, limitMs))
      << "the list did not end: " << form().DataBox.Text();
}

}  // namespace msgcenter::testing
