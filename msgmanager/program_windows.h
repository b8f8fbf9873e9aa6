#pragma once
// Every window of the Message Manager, owned here for the whole run and created in start-up
// order: the main window first, whose creation step runs before the other windows exist, then
// the status window, the setup dialog, the information windows, the two data dialogs, the
// chooser and the clock dialog, all hidden. Each window reaches the others (and the main
// window's program-wide state) through this object.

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

  TMain& Main() const { return *main_; }
  TForm2& Form2() const { return *form2_; }
  TForm4& Form4() const { return *form4_; }
  TAboutBox& AboutBox() const { return *aboutBox_; }
  TReadMe& ReadMe() const { return *readMe_; }
  TRevReport& RevReport() const { return *revReport_; }
  TForm7& Form7() const { return *form7_; }
  TForm8& Form8() const { return *form8_; }
  TForm9& Form9() const { return *form9_; }
  TWelcomeForm& WelcomeForm() const { return *welcomeForm_; }
  shared::TVarClkSelectForm& VarClkSelectForm() const { return *varClkSelectForm_; }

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
