#pragma once
// The headless backend with a person at it, for the conformance table: the person gives a
// case's input through the controls' user...() methods, as the Qt backend's widgets do, and
// where a step opens a modal form or a message box the next steps are given inside it, as a
// person acts on the window that came up. The model's own editing of text (what Ctrl+A, a
// paste, Backspace and Ctrl+Z do to an edit) is played here, since no widget does it.
//
//   Scene scene;
//   auto& person = static_cast<HeadlessPerson&>(
//       useBackend(std::make_unique<HeadlessPerson>(scene, row)));
//   Outcome outcome = person.play();

#include <string>
#include <vector>

#include "ui/headless.h"
#include "ui/testing/conformance_cases.h"

namespace ui::testing::conformance {

class HeadlessPerson : public HeadlessBackend {
 public:
  HeadlessPerson(Scene& scene, const ConformanceCase& c);

  // Shows the bench, runs the setup and the steps, reads the state after the last one, and
  // closes what is still shown.
  Outcome play();

  void runModal(TForm& form, const std::function<bool()>& done) override;
  TModalResult runMessage(const MessageRequest& request) override;

 private:
  bool stepsLeft() const { return next_ < case_.steps.size(); }
  void performNext();
  // Reads the state once: the first time the steps run out, wherever that is.
  void capture();

  void clickOn(const Target& target);
  void doubleClickOn(const Target& target);
  void pressKey(TForm& window, const std::string& key);
  // The edit or memo with the focus in `window` gets `inserted` at its caret (in place of its
  // text when all of it is selected), as the widget's editing does; `newRun` starts what Ctrl+Z
  // takes back.
  void editText(TForm& window, const std::string& inserted, bool newRun);
  std::string textOf(const TControl& control) const;
  bool setText(TControl& control, const std::string& text);
  TForm* windowNamed(const std::string& name);
  void problem(const std::string& what) { outcome_.problems.push_back(what); }

  Scene& scene_;
  const ConformanceCase& case_;
  std::size_t next_ = 0;
  bool captured_ = false;
  Outcome outcome_;
  // The editing state of the control with the focus: all of its text selected, the text before
  // the last run of typing (what Ctrl+Z brings back), the clipboard.
  bool allSelected_ = false;
  const TControl* runOf_ = nullptr;
  std::string beforeRun_;
  std::string clipboard_;
};

}  // namespace ui::testing::conformance
