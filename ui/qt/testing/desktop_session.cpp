/*
 * Runs a program under test on a private X display and drives it from outside, as a desktop user
 * would. startDisplay starts Xvfb and then a session bus from a generated config.
 * startAccessibility can add the accessibility bus, and launch starts the program with an
 * environment that points at these and at a screen-map file in the session folder. The wait and
 * click methods poll the map the program writes for a control's key, text and enabled state, then
 * act through xdotool at the spot's centre, while xprop and xwd read, set and capture windows. A
 * failure records its cause in failure_ with the keys on screen and the program's standard error.
 * The destructor stops the four processes in the reverse order of their start.
 */
#include "ui/qt/testing/desktop_session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/testing/poll_until.h"
#include "ui/qt/testing/xwd_image.h"

namespace ui::qt::testing {

namespace {

// The interval between checks in every poll of this session.
constexpr std::chrono::milliseconds kPoll{50};

// The condition click, doubleClick and turnWheel wait for: only an enabled spot is acted on.
bool usable(const ScreenSpot& spot) {
  return spot.Enabled;
}
// Qt takes two presses within its double-click interval (400 ms) as a double click; apart by
// this much, X delivers them as two presses all the same.
constexpr int kDoubleClickGapMs = 80;
// The pause between typed or pressed keys, passed to xdotool as --delay.
constexpr int kKeyGapMs = 30;
// A list of a few hundred items scrolls through in this many turns of the wheel.
constexpr int kMaxWheelTurns = 200;
// The screen map is rewritten once a change has been drawn: a turn that changes nothing in this
// time scrolled nothing.
constexpr std::chrono::milliseconds kWheelWait{600};
// Qt's lines per notch of the wheel (QApplication::wheelScrollLines()).
constexpr int kLinesPerNotch = 3;

// The program of this name on PATH, or "" when there is none.
std::string onPath(const std::string& name) {
  // With PATH unset, /usr/bin and /bin are searched. Empty entries are skipped rather than read as
  // the current folder, and the first executable match wins.
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = folder + "/" + name;
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return "";
}

// A title as xdotool's search takes it: a regular expression that matches exactly this text.
std::string exactPattern(const std::string& text) {
  // Each regular-expression metacharacter gets a backslash: "Save (1)" becomes "^Save \(1\)$", so
  // a title with brackets or dots matches only itself.
  std::string pattern = "^";
  for (const char c : text) {
    if (std::string_view(".^$*+?()[]{}|\\").find(c) != std::string_view::npos) {
      pattern += '\\';
    }
    pattern += c;
  }
  return pattern + "$";
}

template <class Done>
bool pollUntil(std::chrono::milliseconds wait, Done done) {
  // Fixes the poll interval at kPoll for every wait below.
  return platform::testing::pollUntil(wait, done, kPoll);
}

}  // namespace

// The map file lives in the session's own folder, so each session reads only what its program
// wrote.
DesktopSession::DesktopSession() : screenMap_(folder_.path() / "screen-map.txt") {}

DesktopSession::~DesktopSession() {
  program_.stop();
  accessibility_.stop();
  bus_.stop();
  server_.stop();
}

// Must run before launch, which refuses to start without display_. It also starts the session bus,
// so one call gives both.
bool DesktopSession::startDisplay() {
  const std::string xvfb = onPath("Xvfb");
  if (xvfb.empty()) {
    return fail("Xvfb is not installed (Debian package xvfb; scripts/setup.sh installs it)");
  }
  // Xvfb takes the first free display number and prints it on the descriptor it is given.
  if (!server_.spawn(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                            "-noreset"})) {
    return fail(server_.failure());
  }
  // The first line the server prints is its display number: "99" makes the display ":99".
  const std::string number = server_.line(kWait);
  if (number.empty()) {
    return fail("Xvfb did not name its display; it wrote: " + server_.errors());
  }
  display_ = ":" + number;
  return startBus();
}

// A bus that starts no service by itself: whatever runs on it, the session started, and
// stopping the session ends it all.
bool DesktopSession::startBus() {
  const std::string daemon = onPath("dbus-daemon");
  if (daemon.empty()) {
    return fail(
        "dbus-daemon is not installed (Debian package dbus-daemon; scripts/setup.sh "
        "installs it)");
  }
  // The bus listens in a socket folder inside the session folder. Its policy lets any client own
  // any name and send to any destination.
  const std::filesystem::path sockets = folder_.path() / "bus";
  std::filesystem::create_directories(sockets);
  const std::filesystem::path config = folder_.path() / "session-bus.conf";
  std::ofstream(config)
      << ("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
          " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
          "<busconfig>\n"
          "  <type>session</type>\n"
          "  <listen>unix:dir=" +
          sockets.string() +
          "</listen>\n"
          "  <auth>EXTERNAL</auth>\n"
          "  <policy context=\"default\">\n"
          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
          "    <allow eavesdrop=\"true\"/>\n"
          "    <allow own=\"*\"/>\n"
          "  </policy>\n"
          "</busconfig>\n");
  if (!bus_.spawn(daemon, {"--config-file=" + config.string(), "--nofork", "--nopidfile",
                           "--print-address=1"})) {
    return fail(bus_.failure());
  }
  // --print-address=1 makes the daemon print its address on standard output, and the first line
  // read is that address.
  busAddress_ = bus_.line(kWait);
  if (busAddress_.empty()) {
    return fail("the session bus named no address; it wrote: " + bus_.errors());
  }
  return true;
}

std::string DesktopSession::startAccessibility() {
  // The result is the accessibility bus address, or "" after fail has recorded why.
  static const char* const kLauncher = "/usr/libexec/at-spi-bus-launcher";
  if (::access(kLauncher, X_OK) != 0) {
    fail(
        "at-spi-bus-launcher is not installed (Debian package at-spi2-core; scripts/setup.sh "
        "installs it)");
    return "";
  }
  if (!accessibility_.spawn(kLauncher, {"--launch-immediately"},
                            {"DISPLAY=" + display_, "DBUS_SESSION_BUS_ADDRESS=" + busAddress_,
                             "HOME=" + (folder_.path() / "home").string()})) {
    fail(accessibility_.failure());
    return "";
  }
  std::string address;
  // Asks the session bus for the accessibility bus address again and again until it answers or
  // kWait runs out, because the launcher registers its name some time after it starts.
  pollUntil(kWait, [&] {
    const std::optional<std::string> answer =
        runTool("gdbus", {"call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                          "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"});
    // ('unix:path=/tmp/...,guid=...',)
    if (answer && answer->find('\'') != std::string::npos) {
      const std::size_t open = answer->find('\'');
      // The address is the text between the first two single quotes: "('unix:path=/x,guid=y',)"
      // gives "unix:path=/x,guid=y".
      address = answer->substr(open + 1, answer->find('\'', open + 1) - open - 1);
    }
    return !address.empty();
  });
  if (address.empty()) {
    fail("the accessibility bus did not come up; its launcher wrote: " + accessibility_.errors());
  }
  return address;
}

bool DesktopSession::launch(const std::string& program, const std::vector<std::string>& args,
                            const std::vector<std::string>& environment) {
  // The program needs the display, so startDisplay must come first.
  if (display_.empty()) {
    return fail("launch before startDisplay");
  }
  const std::filesystem::path home = folder_.path() / "home";
  const std::filesystem::path runtime = folder_.path() / "runtime";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(runtime);
  // The runtime folder is made owner-only, as the XDG base directory rules ask of XDG_RUNTIME_DIR.
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  // xcb puts Qt on the X display, and HOME and the XDG folders sit inside the session folder so
  // the program's settings stay apart from the user's.
  std::vector<std::string> variables{"DISPLAY=" + display_,
                                     "DBUS_SESSION_BUS_ADDRESS=" + busAddress_,
                                     "QT_QPA_PLATFORM=xcb",
                                     "VANTOR_UI",
                                     "WAYLAND_DISPLAY",
                                     std::string(kScreenMapVariable) + "=" + screenMap_.string(),
                                     "HOME=" + home.string(),
                                     "XDG_DATA_HOME=" + (home / ".local/share").string(),
                                     "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                     "XDG_RUNTIME_DIR=" + runtime.string()};
  if (accessibility_.running()) {
    // Qt reads the desktop's switch for a screen reader once, when it starts, and a bus without
    // a desktop's settings store keeps it off: Qt's own switch turns its bridge on.
    variables.push_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
  }
  // The caller's entries come last, after the session's own.
  variables.insert(variables.end(), environment.begin(), environment.end());
  if (!program_.spawn(program, args, variables)) {
    return fail(program_.failure());
  }
  return true;
}

// The file is read again on each call, so every poll sees what the program last wrote.
std::vector<ScreenSpot> DesktopSession::ScreenMap() const {
  return parseScreenMap(platform::testing::readFile(screenMap_));
}

bool DesktopSession::waitForWindow(const std::string& title, Wait wait) {
  const bool found = pollUntil(wait, [&] {
    // The poll ends as soon as xdotool's search succeeds for a visible window with exactly this
    // title.
    return xdotool({"search", "--onlyvisible", "--name", exactPattern(title)});
  });
  return found || fail("no window \"" + title + "\" was shown");
}

std::optional<std::string> DesktopSession::windowId(const std::string& title) {
  const std::optional<std::string> ids =
      runTool("xdotool", {"search", "--onlyvisible", "--name", exactPattern(title)});
  if (!ids || ids->empty()) {
    return std::nullopt;
  }
  // When several windows share the title, the first id printed is used.
  return ids->substr(0, ids->find('\n'));
}

bool DesktopSession::waitForFocus(const std::string& title, Wait wait) {
  const bool focused = pollUntil(wait, [&] {
    const std::optional<std::string> window = windowId(title);
    const std::optional<std::string> focus = runTool("xdotool", {"getwindowfocus"});
    // Focus counts only when the first line of getwindowfocus equals the window's id.
    return window && focus && focus->substr(0, focus->find('\n')) == *window;
  });
  return focused || fail("the window \"" + title + "\" did not get the keyboard");
}

std::optional<std::string> DesktopSession::windowProperty(const std::string& title,
                                                          const std::string& name) {
  const std::optional<std::string> window = windowId(title);
  if (!window) {
    fail("no window \"" + title + "\" is shown");
    return std::nullopt;
  }
  const std::optional<std::string> printed = runTool("xprop", {"-id", *window, name});
  // "WM_CLASS(STRING) = "msgmanager", "msgmanager"", or "WM_CLASS:  not found."
  const std::size_t equals = printed ? printed->find(" = ") : std::string::npos;
  if (equals == std::string::npos) {
    return std::nullopt;
  }
  std::string value = printed->substr(equals + 3);
  while (!value.empty() && value.back() == '\n') {
    value.pop_back();
  }
  return value;
}

bool DesktopSession::setWindowProperty(const std::string& title, const std::string& name,
                                       const std::string& value) {
  const std::optional<std::string> window = windowId(title);
  // "8s" sets the property as an 8-bit string.
  return (window && runTool("xprop", {"-id", *window, "-f", name, "8s", "-set", name, value})) ||
         fail("could not set " + name + " on the window \"" + title + "\"");
}

std::optional<std::string> DesktopSession::runTool(const std::string& tool,
                                                   const std::vector<std::string>& args) {
  // The tool is looked up on PATH at each call, and it runs with only DISPLAY and the bus address
  // set.
  const std::string program = onPath(tool);
  if (program.empty()) {
    failure_ = tool + " is not installed (scripts/setup.sh installs what the desktop tests use)";
    return std::nullopt;
  }
  platform::testing::ChildProcess child;
  if (!child.spawn(program, args,
                   {"DISPLAY=" + display_, "DBUS_SESSION_BUS_ADDRESS=" + busAddress_})) {
    return std::nullopt;
  }
  // The child's input is closed so a tool that reads standard input does not wait on it.
  child.endInput();
  std::string printed;
  // Collects lines until the first empty one, each read waiting up to kWait. An exit code other
  // than 0 throws the output away and gives nullopt.
  for (std::string line = child.line(kWait); !line.empty(); line = child.line(kWait)) {
    printed += line + "\n";
  }
  if (child.exitCode(kWait) != 0) {
    return std::nullopt;
  }
  return printed;
}

std::optional<ScreenSpot> DesktopSession::waitForSpot(const std::string& key, Wait wait) {
  std::optional<ScreenSpot> spot;
  // The lookup is assigned inside the poll, so spot holds the last one that was seen.
  if (pollUntil(wait, [&] { return (spot = findSpot(ScreenMap(), key)).has_value(); })) {
    return spot;
  }
  fail("\"" + key + "\" was not shown");
  return std::nullopt;
}

std::optional<ScreenSpot> DesktopSession::waitForSpot(
    const std::string& key, const std::function<bool(const ScreenSpot&)>& until, Wait wait) {
  std::optional<ScreenSpot> spot;
  if (pollUntil(wait, [&] {
        spot = findSpot(ScreenMap(), key);
        return spot && until(*spot);
      })) {
    return spot;
  }
  // The message tells the last state that was seen: its text and whether it was disabled, or that
  // it was not shown at all.
  fail("\"" + key + "\" did not come to what was awaited" +
       (spot ? "; it shows \"" + spot->Text + "\"" + (spot->Enabled ? "" : ", disabled")
             : "; it was not shown"));
  return std::nullopt;
}

bool DesktopSession::waitForText(const std::string& key, const std::string& text, Wait wait) {
  std::optional<ScreenSpot> spot;
  const bool shown = pollUntil(wait, [&] {
    spot = findSpot(ScreenMap(), key);
    return spot && spot->Text == text;
  });
  return shown || fail("\"" + key + "\" did not show \"" + text + "\"" +
                       (spot ? "; it shows \"" + spot->Text + "\"" : "; it was not shown"));
}

bool DesktopSession::waitForGone(const std::string& key, Wait wait) {
  const bool gone = pollUntil(wait, [&] { return !findSpot(ScreenMap(), key); });
  return gone || fail("\"" + key + "\" was still shown");
}

// A user waits until the control can be used: a press on a control still disabled (a button
// while the program starts up) would be lost, and the test would wait for what never comes.
bool DesktopSession::click(const std::string& key) {
  // Waits until the control is enabled, since a press on a disabled control is lost.
  const std::optional<ScreenSpot> spot = waitForSpot(key, usable);
  return spot && clickAt(spot->centerX(), spot->centerY());
}

bool DesktopSession::doubleClick(const std::string& key) {
  const std::optional<ScreenSpot> spot = waitForSpot(key, usable);
  return spot && clickAt(spot->centerX(), spot->centerY(), 2);
}

// Button 1 is pressed `clicks` times, kDoubleClickGapMs apart, so two clicks fall within Qt's
// double-click interval.
bool DesktopSession::clickAt(int x, int y, int clicks) {
  // The server takes the move and the presses in the order they were sent, so the presses land
  // where the pointer went. (Waiting for the move with --sync hangs when the pointer is
  // already there.)
  return xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat",
                  std::to_string(clicks), "--delay", std::to_string(kDoubleClickGapMs), "1"}) ||
         fail("xdotool could not click at " + std::to_string(x) + "," + std::to_string(y));
}

bool DesktopSession::clickItem(const std::string& list, const std::string& text) {
  const std::optional<ScreenSpot> box = waitForSpot(list);
  if (!box) {
    return false;
  }
  // The list's items are the spots whose keys start with the list's key and "[".
  const std::string prefix = list + "[";
  const auto items = [&] {
    std::vector<ScreenSpot> shown;
    for (ScreenSpot& spot : ScreenMap()) {
      if (spot.Key.starts_with(prefix)) {
        shown.push_back(std::move(spot));
      }
    }
    return shown;
  };
  // X reports a wheel turned down as presses of button 5, up as presses of button 4.
  for (const char* wheel : {"5", "4"}) {
    // Scrolls down for up to kMaxWheelTurns turns, then up for as many, so an item above the view
    // is found as well as one below.
    for (int turn = 0; turn < kMaxWheelTurns; ++turn) {
      const std::vector<ScreenSpot> shown = items();
      for (const ScreenSpot& item : shown) {
        if (item.Text == text) {
          return clickAt(item.centerX(), item.centerY());
        }
      }
      // A notch scrolls three lines: as many notches as leave one line shown before and after,
      // so that no item is passed over unseen.
      const int notches = std::max(1, (static_cast<int>(shown.size()) - 2) / kLinesPerNotch);
      if (!xdotool({"mousemove", std::to_string(box->centerX()), std::to_string(box->centerY()),
                    "click", "--repeat", std::to_string(notches), "--delay", "10", wheel})) {
        return fail("xdotool could not turn the wheel over " + list);
      }
      // The list is at its end when a turn shows no other items.
      if (!pollUntil(kWheelWait, [&] { return items() != shown; })) {
        break;
      }
    }
  }
  // Reached only when neither direction showed an item with this text.
  return fail("no item of " + list + " shows \"" + text + "\"");
}

bool DesktopSession::typeText(const std::string& text) {
  return xdotool({"type", "--delay", std::to_string(kKeyGapMs), text}) ||
         fail("xdotool could not type \"" + text + "\"");
}

bool DesktopSession::turnWheel(const std::string& key, int notches) {
  // The sign of notches picks the direction and its size the count of presses: -2 gives two
  // presses of button 4.
  const std::optional<ScreenSpot> spot = waitForSpot(key, usable);
  // X reports a wheel turned down as presses of button 5, up as presses of button 4.
  return (spot &&
          xdotool({"mousemove", std::to_string(spot->centerX()), std::to_string(spot->centerY()),
                   "click", "--repeat", std::to_string(std::abs(notches)), "--delay", "10",
                   notches > 0 ? "5" : "4"})) ||
         fail("xdotool could not turn the wheel over " + key);
}

QImage DesktopSession::captureWindow(const std::string& title) {
  const std::optional<std::string> window = windowId(title);
  const std::filesystem::path file = folder_.path() / "capture.xwd";
  // Each capture writes capture.xwd in the session folder, replacing the one before.
  if (!window || !runTool("xwd", {"-silent", "-id", *window, "-out", file.string()})) {
    fail("could not capture the window \"" + title + "\" (Debian package x11-apps has xwd)");
    return {};
  }
  QImage image = imageFromXwd(platform::testing::readFile(file));
  if (image.isNull()) {
    fail("xwd wrote a picture of a kind this reader does not know");
  }
  return image;
}

std::string DesktopSession::programUnderTest(const std::string& built) {
  // When this variable names a folder, the program of the same file name in that folder is tested
  // instead: "/opt/x/bin" and "build/app" give "/opt/x/bin/app".
  const char* installed = std::getenv("VANTOR_INSTALLED_PROGRAMS");
  if (installed == nullptr || *installed == '\0') {
    return built;
  }
  return (std::filesystem::path(installed) / std::filesystem::path(built).filename()).string();
}

std::string DesktopSession::desktopEntryUnderTest(const std::string& source) {
  const char* installed = std::getenv("VANTOR_INSTALLED_PROGRAMS");
  if (installed == nullptr || *installed == '\0') {
    return source;
  }
  // The entry is looked for in share/applications beside the programs' folder: "/opt/x/bin" and
  // "src/app.desktop" give "/opt/x/share/applications/app.desktop".
  return (std::filesystem::path(installed).parent_path() / "share/applications" /
          std::filesystem::path(source).filename())
      .string();
}

// Gives the value of the first line that starts with the key and "=", so "Name" never matches
// "Name[de]=". A file that cannot be read, or a missing key, gives "".
std::string DesktopSession::desktopEntryValue(const std::string& entry, const std::string& key) {
  std::ifstream file(entry);
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(key + "=")) {
      return line.substr(key.size() + 1);
    }
  }
  return "";
}

bool DesktopSession::scrollDown(const std::string& memo) {
  const std::string scroll = memo + "[scroll]";
  // The memo's scroll spot shows "0/..." at the top. The method waits for the top, turns three
  // notches down, then waits until the text no longer starts with "0/".
  const auto atTop = [](const ScreenSpot& spot) { return spot.Text.starts_with("0/"); };
  return waitForSpot(scroll, atTop) && turnWheel(memo, 3) &&
         waitForSpot(scroll, [&](const ScreenSpot& spot) { return !atTop(spot); });
}

bool DesktopSession::pressKeys(const std::vector<std::string>& keys) {
  // The keys are pressed one after another, kKeyGapMs apart, in the order given.
  std::vector<std::string> args{"key", "--delay", std::to_string(kKeyGapMs)};
  args.insert(args.end(), keys.begin(), keys.end());
  return xdotool(args) || fail("xdotool could not press the keys");
}

int DesktopSession::waitForExit(Wait wait) {
  return program_.exitCode(wait);
}

bool DesktopSession::xdotool(const std::vector<std::string>& args) {
  // Looked up once for the process and kept in a static.
  static const std::string program = onPath("xdotool");
  if (program.empty()) {
    failure_ = "xdotool is not installed (Debian package xdotool; scripts/setup.sh installs it)";
    return false;
  }
  platform::testing::ChildProcess tool;
  // xdotool needs only the display, not the bus.
  if (!tool.spawn(program, args, {"DISPLAY=" + display_})) {
    return false;
  }
  tool.endInput();
  return tool.exitCode(kWait) == 0;
}

bool DesktopSession::fail(const std::string& what) {
  // Replaces any earlier failure. fail always returns false, so callers can write `return done ||
  // fail(...)`.
  failure_ = what;
  // Windows and controls; their cells and items would drown them.
  std::string keys;
  for (const ScreenSpot& spot : ScreenMap()) {
    // Keys with "[" are cells, items and scroll states; leaving them out keeps the list of windows
    // and controls short.
    if (spot.Key.find('[') == std::string::npos) {
      keys += (keys.empty() ? "" : " ") + spot.Key;
    }
  }
  if (!keys.empty()) {
    failure_ += "\non the screen: " + keys;
  }
  if (const std::string errors = program_.errors(); !errors.empty()) {
    failure_ += "\nthe program's standard error:\n" + errors;
  }
  return false;
}

}  // namespace ui::qt::testing
