#include "ui/qt/testing/desktop_session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace ui::qt::testing {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPoll{50};

bool usable(const ScreenSpot& spot) {
  return spot.Enabled;
}
// Qt takes two presses within its double-click interval (400 ms) as a double click; apart by
// this much, X delivers them as two presses all the same.
constexpr int kDoubleClickGapMs = 80;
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
  const auto deadline = Clock::now() + wait;
  for (;;) {
    if (done()) {
      return true;
    }
    if (Clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
}

}  // namespace

DesktopSession::DesktopSession() : screenMap_(folder_.path() / "screen-map.txt") {}

DesktopSession::~DesktopSession() {
  program_.stop();
  server_.stop();
}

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
  const std::string number = server_.line(kWait);
  if (number.empty()) {
    return fail("Xvfb did not name its display; it wrote: " + server_.errors());
  }
  display_ = ":" + number;
  return true;
}

bool DesktopSession::launch(const std::string& program, const std::vector<std::string>& args,
                            const std::vector<std::string>& environment) {
  if (display_.empty()) {
    return fail("launch before startDisplay");
  }
  const std::filesystem::path home = folder_.path() / "home";
  const std::filesystem::path runtime = folder_.path() / "runtime";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  std::vector<std::string> variables{"DISPLAY=" + display_,
                                     "QT_QPA_PLATFORM=xcb",
                                     "VANTOR_UI",
                                     "WAYLAND_DISPLAY",
                                     std::string(kScreenMapVariable) + "=" + screenMap_.string(),
                                     "HOME=" + home.string(),
                                     "XDG_DATA_HOME=" + (home / ".local/share").string(),
                                     "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                     "XDG_RUNTIME_DIR=" + runtime.string()};
  variables.insert(variables.end(), environment.begin(), environment.end());
  if (!program_.spawn(program, args, variables)) {
    return fail(program_.failure());
  }
  return true;
}

std::vector<ScreenSpot> DesktopSession::ScreenMap() const {
  return parseScreenMap(platform::testing::readFile(screenMap_));
}

bool DesktopSession::waitForWindow(const std::string& title, Wait wait) {
  const bool found = pollUntil(wait, [&] {
    return xdotool({"search", "--onlyvisible", "--name", exactPattern(title)});
  });
  return found || fail("no window \"" + title + "\" was shown");
}

std::optional<ScreenSpot> DesktopSession::waitForSpot(const std::string& key, Wait wait) {
  std::optional<ScreenSpot> spot;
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
  const std::optional<ScreenSpot> spot = waitForSpot(key, usable);
  return spot && clickAt(spot->centerX(), spot->centerY());
}

bool DesktopSession::doubleClick(const std::string& key) {
  const std::optional<ScreenSpot> spot = waitForSpot(key, usable);
  return spot && clickAt(spot->centerX(), spot->centerY(), 2);
}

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
  return fail("no item of " + list + " shows \"" + text + "\"");
}

bool DesktopSession::typeText(const std::string& text) {
  return xdotool({"type", "--delay", std::to_string(kKeyGapMs), text}) ||
         fail("xdotool could not type \"" + text + "\"");
}

bool DesktopSession::pressKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"key", "--delay", std::to_string(kKeyGapMs)};
  args.insert(args.end(), keys.begin(), keys.end());
  return xdotool(args) || fail("xdotool could not press the keys");
}

int DesktopSession::waitForExit(Wait wait) {
  return program_.exitCode(wait);
}

bool DesktopSession::xdotool(const std::vector<std::string>& args) {
  static const std::string program = onPath("xdotool");
  if (program.empty()) {
    failure_ = "xdotool is not installed (Debian package xdotool; scripts/setup.sh installs it)";
    return false;
  }
  platform::testing::ChildProcess tool;
  if (!tool.spawn(program, args, {"DISPLAY=" + display_})) {
    return false;
  }
  tool.endInput();
  return tool.exitCode(kWait) == 0;
}

bool DesktopSession::fail(const std::string& what) {
  failure_ = what;
  // Windows and controls; their cells and items would drown them.
  std::string keys;
  for (const ScreenSpot& spot : ScreenMap()) {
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
