#pragma once
// A program on a real X server, driven as a user drives it: an X server of the test's own
// (Xvfb, on a display number it finds free), the program started on it with the Qt backend,
// and the mouse and keyboard worked through the server (xdotool). Where to click comes from
// the program's screen map (ui/qt/screen_map.h): a test names a control, a grid cell, a list
// item or a menu item, and the session clicks at its centre.
//
//   platform::testing::PortFolder ports;          // the program's COM ports, if it needs any
//   DesktopSession desktop;
//   ASSERT_TRUE(desktop.startDisplay()) << desktop.failure();
//   ASSERT_TRUE(desktop.launch(program, {"VANTOR/QX"})) << desktop.failure();
//   ASSERT_TRUE(desktop.waitForWindow("Orrin Systems Corp. - Vantor Message Center"));
//   ASSERT_TRUE(desktop.doubleClick("Form1.MsgStrGrid[1,0]")) << desktop.failure();
//   ASSERT_TRUE(desktop.waitForText("Form1.DataBox", "<<Vantor Link Closed>>"));
//
// The session has a message bus of its own (the program's session bus, which Qt would otherwise
// start for itself and leave running), and on demand an accessibility bus with its registry, on
// which an assistive tool reaches the program's controls (assistive_tool.h).
//
// Every wait has a limit. failure() tells what went wrong, with the program's standard error
// and the keys on its screen map. The program, the buses and the X server are stopped with the
// session, and the kernel ends them should the test itself die.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_dir.h"
#include "ui/qt/screen_map.h"

namespace ui::qt::testing {

class DesktopSession {
 public:
  using Wait = std::chrono::milliseconds;
  static constexpr Wait kWait{10000};

  // The program a test starts: the one built (`built`, its path), or with
  // VANTOR_INSTALLED_PROGRAMS naming a folder (/usr/bin), the one of that name installed there.
  static std::string programUnderTest(const std::string& built);
  // The desktop entry that goes with it: `source` in the checkout, or the installed one of that
  // name (share/applications beside the programs' folder).
  static std::string desktopEntryUnderTest(const std::string& source);
  // The value of a key of a desktop entry file ("StartupWMClass"), or "" when it has none.
  static std::string desktopEntryValue(const std::string& entry, const std::string& key);

  DesktopSession();
  // Stops the program, then the X server.
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // Starts Xvfb on a free display, and the session's message bus. False when either is missing
  // or does not start.
  bool startDisplay();
  const std::string& Display() const { return display_; }
  const std::string& SessionBus() const { return busAddress_; }
  // Starts the accessibility bus on the session bus, as a desktop does for a screen reader;
  // programs launched after it offer their controls there. The bus address, or "" (failure()).
  std::string startAccessibility();

  // Starts `program` with `args` on the display with the Qt backend. It gets a home, data,
  // configuration and run-time folder of the session's own (so it reads and writes no user
  // files) and inherits the rest of the environment (a PortFolder's VANTOR_PORT_DIR among it);
  // `environment` changes it further ("NAME=value", or "NAME" to remove one).
  bool launch(const std::string& program, const std::vector<std::string>& args,
              const std::vector<std::string>& environment = {});
  // The folder the program's home and data folders are in; a test's files may go there too.
  const std::filesystem::path& Folder() const { return folder_.path(); }

  // Waits until a window with exactly this title is shown on the X server.
  bool waitForWindow(const std::string& title, Wait wait = kWait);
  // Waits until the window with this title has the keyboard.
  bool waitForFocus(const std::string& title, Wait wait = kWait);
  // A property of the window with this title as xprop prints it after "=" ("\"msgmanager\",
  // \"msgmanager\"" for WM_CLASS), or nullopt when the window or the property is missing.
  std::optional<std::string> windowProperty(const std::string& title, const std::string& name);
  // Sets a text property on the window with this title: the program sees it after every input
  // given before, in order.
  bool setWindowProperty(const std::string& title, const std::string& name,
                         const std::string& value);
  // Waits until the screen map has the spot; then the spot.
  std::optional<ScreenSpot> waitForSpot(const std::string& key, Wait wait = kWait);
  // Waits until the screen map has the spot and `until` holds for it (a text only partly
  // known, a button enabled); then the spot.
  std::optional<ScreenSpot> waitForSpot(const std::string& key,
                                        const std::function<bool(const ScreenSpot&)>& until,
                                        Wait wait = kWait);
  // Waits until the spot shows exactly `text`.
  bool waitForText(const std::string& key, const std::string& text, Wait wait = kWait);
  // Waits until no spot has this key (a window closed, a control hidden).
  bool waitForGone(const std::string& key, Wait wait = kWait);
  // The screen map as last written.
  std::vector<ScreenSpot> ScreenMap() const;

  // Moves the pointer to the spot's centre (once it is shown and enabled) and presses the left
  // button.
  bool click(const std::string& key);
  bool doubleClick(const std::string& key);
  bool clickAt(int x, int y, int clicks = 1);
  // Clicks the item of a list box ("EditMsgDlg.DestAddrListBox") that shows `text`, turning
  // the mouse wheel over the list, down and then up, until the item is in view.
  bool clickItem(const std::string& list, const std::string& text);
  // Types text, or presses keys by their X names ("Tab", "Return", "alt+f"), into the window
  // that has the keyboard.
  bool typeText(const std::string& text);
  bool pressKeys(const std::vector<std::string>& keys);
  // Turns the mouse wheel over the spot's centre, `notches` towards the user (down the text),
  // or away from the user when negative.
  bool turnWheel(const std::string& key, int notches);
  // Scrolls a memo shown at its top a few lines down with the wheel: true once its
  // "<key>[scroll]" spot shows it moved.
  bool scrollDown(const std::string& memo);
  // What the window with this title shows, as the X server has it (xwd): its pixels, to look
  // at or to save for a review. A null image when it cannot be taken (failure()).
  QImage captureWindow(const std::string& title);

  // Waits for the program to end by itself; its exit code, or -1.
  int waitForExit(Wait wait = kWait);
  // What the program wrote on standard error so far.
  std::string ProgramErrors() const { return program_.errors(); }

  // What went wrong last, with what would help to see why.
  const std::string& failure() const { return failure_; }
  bool fail(const std::string& what);

  // Runs a tool of the desktop (xprop, gdbus) in the session, with its display and session
  // bus; what it printed, or nullopt when it failed.
  std::optional<std::string> runTool(const std::string& tool, const std::vector<std::string>& args);

 private:
  bool xdotool(const std::vector<std::string>& args);
  std::optional<std::string> windowId(const std::string& title);
  bool startBus();

  platform::testing::TempDir folder_;
  platform::testing::ChildProcess server_;
  platform::testing::ChildProcess bus_;
  platform::testing::ChildProcess accessibility_;
  platform::testing::ChildProcess program_;
  std::string display_;
  std::string busAddress_;
  std::filesystem::path screenMap_;
  std::string failure_;
};

}  // namespace ui::qt::testing
