#pragma once
// The main window: a port, a link to the adapter on it, and one exchange with the EEPROM at A0
// (write a text, point back at its start, read it back, compare). Its files are split by
// concern: main_window.cpp (creation, start-up, settings, close), main_window_link.cpp (the
// link, the library's events and the exchange).

#include <cstdint>
#include <string>

#include "adapters/library_events.h"
#include "examples/eeprom_window/program_state.h"
#include "platform/loop.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace eeprom_window {

class ProgramWindows;

class TMainWindow : public ui::TForm {
 public:
  // `windows` is the owner of every window; it outlives this one.
  explicit TMainWindow(ProgramWindows& windows);
  ~TMainWindow() override;

  UI_FORM({.Caption = "Vantor EEPROM Example",
           .ClientWidth = 384,
           .ClientHeight = 268,
           .BorderStyle = ui::bsSingle,
           .BorderIcons = ui::biSystemMenu | ui::biMinimize,
           .Position = ui::poScreenCenter});

  UI_CONTROL(ui::TLabel, PortLabel, this, {.Caption = "Port: COM", .Bounds = {12, 16, 52, 13}});
  UI_CONTROL(ui::TEdit, PortEdit, this,
             {.Text = "1",
              .Bounds = {66, 12, 36, 21},
              .Hint = "The number n of the adapter's port COMn",
              .MaxLength = 2});
  UI_CONTROL(ui::TButton, OpenLinkBtn, this,
             {.Caption = "Open Link", .Bounds = {116, 10, 80, 25}, .Default = true});
  UI_CONTROL(ui::TButton, CloseLinkBtn, this,
             {.Caption = "Close Link", .Bounds = {204, 10, 80, 25}, .Enabled = false});
  UI_CONTROL(ui::TButton, SettingsBtn, this,
             {.Caption = "Settings...",
              .Bounds = {292, 10, 80, 25},
              .Hint = "The text to write and how the library's events arrive"});
  UI_CONTROL(ui::TButton, RunBtn, this,
             {.Caption = "Write and Read Back",
              .Bounds = {12, 46, 140, 25},
              .Hint = "Writes the text into the EEPROM at A0 and reads it back",
              .Enabled = false});
  UI_CONTROL(ui::TLabel, StatusLabel, this, {.Caption = "Status:", .Bounds = {12, 84, 40, 13}});
  UI_CONTROL(ui::TEdit, StatusBox, this,
             {.Text = "Link closed", .Bounds = {56, 80, 316, 21}, .ReadOnly = true});
  UI_CONTROL(ui::TMemo, EventsMemo, this,
             {.Bounds = {12, 112, 360, 144},
              .Hint = "The library's events, one a line",
              .ReadOnly = true,
              .ScrollBars = ui::ssVertical});

  // Runs while the exchange waits for an event; the library's own time-outs are longer.
  UI_COMPONENT(ui::TTimer, WatchdogTimer, this, {.Enabled = false, .Interval = 3000});

  // The program-wide state; the other windows reach it through ProgramWindows.
  ProgramState State;

  // Shell (main_window.cpp).
  void FormCreate();
  void FormShow();
  void FormClose(ui::TCloseAction& action);
  void SettingsBtnClick();

  // The link and the exchange (main_window_link.cpp).
  void OpenLinkBtnClick();
  void CloseLinkBtnClick();
  void RunBtnClick();
  void WatchdogTimerTimer();
  // The one entry of the library's events, whichever way they arrive.
  void HandleLibraryEvent(std::uint32_t eventCode);
  bool AppMessageHandler(const platform::Message& message);

 private:
  void report(const std::string& line);
  void showLinkClosed();
  // Waits for the next event of the exchange, or ends it when the library refused the call.
  void awaitEvent(Step step, std::uint32_t result);
  // Ends the exchange; a batch run then closes the link and ends the program.
  void finishExchange(int outcome, const std::string& text);

  ProgramWindows& windows_;
  bool shownBefore_ = false;
  // The library's events by callback or by message 1024 (the first user message number).
  adapters::LibraryEventRoute libraryEvents_{
      1024, adapters::WideEventCode::Masked,
      [this](std::uint16_t eventCode) { HandleLibraryEvent(eventCode); }};
};

}  // namespace eeprom_window
