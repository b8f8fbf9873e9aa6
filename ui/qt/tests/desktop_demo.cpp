// A small program on the control layer for the desktop session's own test: a button, an edit,
// a list longer than it shows, a radio group, a grid and a menu, each reporting what the user did
// on a label.

#include <string>
#include <vector>

#include "ui/qt/qt_backend.h"
#include "ui/ui.h"

namespace {

// More than the list shows at once.
std::vector<std::string> choices() {
  std::vector<std::string> items;
  for (int i = 1; i <= 40; ++i) {
    items.push_back("choice " + std::to_string(i));
  }
  return items;
}

class TDemoForm : public ui::TForm {
 public:
  TDemoForm() {
    CountBtn.OnClick = [this] { report("clicks " + std::to_string(++clicks_)); };
    Choices.OnClick = [this] { report("item " + std::to_string(Choices.ItemIndex())); };
    Speed.OnClick = [this] { report("speed " + Speed.Items()[Speed.ItemIndex()]); };
    Grid.OnDblClick = [this] {
      report("cell " + std::to_string(Grid.Col()) + "," + std::to_string(Grid.Row()));
    };
    MenuFileGreet.OnClick = [] { ui::messageBox("Hello, desktop", "Greeting"); };
    MenuFileExit.OnClick = [this] { close(); };
  }

  UI_FORM({.Caption = "Desktop Demo",
           .ClientWidth = 360,
           .ClientHeight = 250,
           .Position = ui::poScreenCenter});
  UI_CONTROL(ui::TLabel, Report, this, {.Caption = "nothing yet", .Bounds = {12, 10, 200, 16}});
  UI_CONTROL(ui::TButton, CountBtn, this, {.Caption = "Count", .Bounds = {240, 6, 100, 25}});
  UI_CONTROL(ui::TEdit, Entry, this, {.Bounds = {12, 36, 200, 21}});
  UI_CONTROL(ui::TListBox, Choices, this, {.Bounds = {12, 64, 100, 60}, .Items = choices()});
  UI_CONTROL(ui::TRadioGroup, Speed, this,
             {.Caption = "Speed", .Bounds = {124, 64, 100, 60}, .Items = {"slow", "fast"}});
  UI_CONTROL(ui::TStringGrid, Grid, this,
             {.Bounds = {12, 132, 336, 106}, .ColCount = 3, .RowCount = 20});
  UI_COMPONENT(ui::TMainMenu, MainMenu1, this);
  UI_COMPONENT(ui::TMenuItem, MenuFile, &MainMenu1, {.Caption = "&File"});
  UI_COMPONENT(ui::TMenuItem, MenuFileGreet, &MenuFile, {.Caption = "&Greet"});
  UI_COMPONENT(ui::TMenuItem, MenuFileExit, &MenuFile, {.Caption = "E&xit"});

 private:
  void report(const std::string& text) { Report.setCaption(text); }
  int clicks_ = 0;
};

}  // namespace

int main() {
  ui::qt::registerQtBackend();
  ui::Application().initialize();
  TDemoForm form;
  ui::Application().createForm(form);
  return ui::Application().run();
}
