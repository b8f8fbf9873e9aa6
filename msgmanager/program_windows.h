#pragma once
// Every window of the Message Manager, owned here for the whole run and created in start-up
// order: the main window first, whose creation step runs before the other windows exist, then
// the status window, the setup dialog, the information windows, the two data dialogs, the
// chooser and the clock dialog, all hidden. The main window reaches the others through this
// object; every other window is given what it edits or shows (the state, a control, a window it
// opens) when it is made, and knows no other window.

#include <memory>

namespace shared {
class TVarClkSelectForm;
}

namespace msgmanager {

class TAboutBox;
class TForm2;
class TForm4;
class TForm7;
class TForm8;
class TForm9;
class TMain;
class TReadMe;
class TRevReport;
class TWelcomeForm;

class ProgramWindows {
 public:
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  // Each window by its role; the classes carry the system's names.
  TMain& MainWindow() const { return *main_; }
  TForm2& StatusWindow() const { return *form2_; }
  TForm4& Setup() const { return *form4_; }
  TAboutBox& AboutBox() const { return *aboutBox_; }
  TReadMe& ReadMe() const { return *readMe_; }
  TRevReport& RevisionReport() const { return *revReport_; }
  TForm7& QuickStart() const { return *form7_; }
  TForm8& SlaveDataEditor() const { return *form8_; }
  TForm9& MasterDataEditor() const { return *form9_; }
  TWelcomeForm& Chooser() const { return *welcomeForm_; }
  shared::TVarClkSelectForm& VarClockDialog() const { return *varClkSelectForm_; }

 private:
  // Made one after the other, so that each window's creation step runs before the next exists.
  std::unique_ptr<TMain> main_;
  std::unique_ptr<TForm2> form2_;
  std::unique_ptr<TForm4> form4_;
  std::unique_ptr<TAboutBox> aboutBox_;
  std::unique_ptr<TReadMe> readMe_;
  std::unique_ptr<TRevReport> revReport_;
  std::unique_ptr<TForm7> form7_;
  std::unique_ptr<TForm8> form8_;
  std::unique_ptr<TForm9> form9_;
  std::unique_ptr<TWelcomeForm> welcomeForm_;
  std::unique_ptr<shared::TVarClkSelectForm> varClkSelectForm_;
};

}  // namespace msgmanager
