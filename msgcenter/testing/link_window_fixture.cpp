/*
 * Implements the link-window fixture's helpers. Virtual time moves only through the simulated
 * adapter's pass and passUntil. The start helpers run in a fixed order: create the window, choose
 * port 9, fill the list, then record the status line; startLinked adds the Open Link click. The
 * recorder wraps the DataBox change handler and appends timed texts to statusChanges_, which
 * statusLines, timeOf and countOf then search.
 */
#include "msgcenter/testing/link_window_fixture.h"

#include <gtest/gtest.h>

namespace msgcenter::testing {

sim::Adapter& LinkWindowTest::attachSimulator(const std::string& simModel) {
  return simulated_.attach(simModel, kSimPort);
}

void LinkWindowTest::pass(platform::Millis ms) {
  simulated_.pass(ms);
}

bool LinkWindowTest::passUntil(const std::function<bool()>& done, platform::Millis limitMs) {
  return simulated_.passUntil(done, limitMs);
}

void LinkWindowTest::choosePort9() {
  ui::TListBox& ports = form().ComPortListBox;
  // Port 9 may be listed with or without a leading space; if either form is already selected, the
  // list is left as it is.
  if (ports.SelectedText() == "9" || ports.SelectedText() == " 9") {
    return;
  }
  // Otherwise " 9" is put at the top and selected, so the chosen port matches the simulator
  // attached on kSimPort.
  ports.Items().insert(0, " 9");
  ports.setItemIndex(0);
}

TForm1& LinkWindowTest::startWithList(std::vector<std::string> arguments,
                                      const std::vector<std::string>& rows) {
  TForm1& window = start(std::move(arguments));
  choosePort9();
  fillList(rows);
  // Recording begins only after the window is shown and the list filled, so changes made while
  // starting are not in statusChanges_.
  startRecordingStatus(window);
  return window;
}

TForm1& LinkWindowTest::startLinked(std::vector<std::string> arguments,
                                    const std::vector<std::string>& rows) {
  TForm1& window = startWithList(std::move(arguments), rows);
  window.OpenLinkBtn.click();
  // This is EXPECT rather than ASSERT: a link that does not open within 5000 ms is reported, but
  // the window is still returned to the test.
  EXPECT_TRUE(passUntil([&window] { return window.CloseLinkBtn.Enabled(); }, 5000))
      << "the link did not open: " << window.DataBox.Text();
  return window;
}

void LinkWindowTest::startRecordingStatus(TForm1& window) {
  // The window's own handler (the console of a run without a window) still runs.
  window.DataBox.OnChange = [this, &window, own = window.DataBox.OnChange] {
    statusChanges_.push_back({platform::now(), window.DataBox.Text()});
    if (own) {
      own();
    }
  };
}

std::vector<std::string> LinkWindowTest::statusLines() const {
  std::vector<std::string> texts;
  for (const StatusChange& change : statusChanges_) {
    texts.push_back(change.text);
  }
  return texts;
}

platform::Millis LinkWindowTest::timeOf(const std::string& prefix, std::size_t from) const {
  // Searching from `from` lets a test find a later occurrence after skipping the changes it has
  // already checked.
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
  // isSending is polled after each time step; when the list is still running after limitMs (30000
  // by default), the check fails without stopping the test.
  EXPECT_TRUE(passUntil([this] { return !form().isSending(); }, limitMs))
      << "the list did not end: " << form().DataBox.Text();
}

}  // namespace msgcenter::testing
