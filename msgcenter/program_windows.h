#pragma once
// Every window of the Message Center, owned here for the whole run and created in start-up
// order: the main window first, whose creation step runs before the other windows exist, then
// the chooser, the message editor, the information windows, the clock dialog and the error
// window, all hidden. The main window reaches the others through this object; every other
// window is given what it edits or shows (the state, a window it opens) when it is made, and
// knows no other window.

#include <memory>
#include <string>
#include <vector>

namespace shared {
class TVarClkSelectForm;
}

namespace msgcenter {

class TAboutBox;
class TEditMsgDlg;
class TErrForm;
class TForm1;
class TForm2;
class TForm4;
class TReadMe;
class TRevReport;

class ProgramWindows {
 public:
  // `arguments`: the command line, which the main window applies when it is first shown.
  explicit ProgramWindows(std::vector<std::string> arguments = {});
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  // Each window by its role; the classes carry the system's names.
  TForm1& MainWindow() const { return *form1_; }
  TForm2& Chooser() const { return *form2_; }
  TEditMsgDlg& MessageEditor() const { return *editMsgDlg_; }
  TAboutBox& AboutBox() const { return *aboutBox_; }
  TRevReport& RevisionReport() const { return *revReport_; }
  TReadMe& ReadMe() const { return *readMe_; }
  TForm4& QuickStart() const { return *form4_; }
  shared::TVarClkSelectForm& VarClockDialog() const { return *varClkSelectForm_; }
  TErrForm& ErrorWindow() const { return *errForm_; }

 private:
  // Made one after the other, so that each window's creation step runs before the next exists.
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm2> form2_;
  std::unique_ptr<TEditMsgDlg> editMsgDlg_;
  std::unique_ptr<TAboutBox> aboutBox_;
  std::unique_ptr<TRevReport> revReport_;
  std::unique_ptr<TReadMe> readMe_;
  std::unique_ptr<TForm4> form4_;
  std::unique_ptr<shared::TVarClkSelectForm> varClkSelectForm_;
  std::unique_ptr<TErrForm> errForm_;
};

}  // namespace msgcenter
