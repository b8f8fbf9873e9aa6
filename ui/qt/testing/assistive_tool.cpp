#include "ui/qt/testing/assistive_tool.h"
#include "platform/testing/poll_until.h"

#include <chrono>
#include <regex>

namespace ui::qt::testing {

namespace {

constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kRoot = "/org/a11y/atspi/accessible/root";
// The program's objects reach the registry a moment after its window shows.
constexpr auto kWait = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(50);
// A control sits a few levels below its window (the form's client area, a group box), and
// the object at a point a level or two below the control.
constexpr int kMaxDepth = 12;

// A text as GVariant's text format writes a string.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  return out + "'";
}

// The object references in gdbus's answer: "((':1.3', '/org/a11y/atspi/accessible/12'),)".
std::vector<std::pair<std::string, std::string>> referencesIn(const std::string& answer) {
  static const std::regex reference(R"(\('([^']*)', (?:objectpath )?'([^']*)'\))");
  std::vector<std::pair<std::string, std::string>> out;
  for (auto it = std::sregex_iterator(answer.begin(), answer.end(), reference);
       it != std::sregex_iterator(); ++it) {
    out.emplace_back((*it)[1], (*it)[2]);
  }
  return out;
}

}  // namespace

bool AssistiveTool::start() {
  address_ = desktop_.startAccessibility();
  return !address_.empty() || fail(desktop_.failure());
}

std::optional<std::string> AssistiveTool::call(const Reference& object, const std::string& method,
                                               const std::vector<std::string>& args) {
  std::vector<std::string> command{"call",          "--address", address_,   "--dest", object.bus,
                                   "--object-path", object.path, "--method", method};
  command.insert(command.end(), args.begin(), args.end());
  return desktop_.runTool("gdbus", command);
}

std::vector<AssistiveTool::Reference> AssistiveTool::children(const Reference& object) {
  std::vector<Reference> out;
  if (const auto answer = call(object, "org.a11y.atspi.Accessible.GetChildren")) {
    for (auto& [bus, path] : referencesIn(*answer)) {
      out.push_back({bus, path});
    }
  }
  return out;
}

// As a screen reader follows the pointer: the application windows, in each the object at the
// point (the bridge answers with the deepest one, a memo's viewport rather than the memo), and
// from there up to the first that offers the interface.
std::optional<AssistiveTool::Reference> AssistiveTool::accessibleAt(int x, int y,
                                                                    const std::string& interface) {
  const std::vector<std::string> point{std::to_string(x), std::to_string(y), "0"};  // screen
  const auto offers = [&](const Reference& object) {
    const auto interfaces = call(object, "org.a11y.atspi.Accessible.GetInterfaces");
    return interfaces && interfaces->find("'" + interface + "'") != std::string::npos;
  };
  // The object under the point now, or nullopt while none offers the interface.
  const auto lookUp = [&]() -> std::optional<Reference> {
    for (const Reference& application : children({kRegistry, kRoot})) {
      for (const Reference& window : children(application)) {
        const auto answer = call(window, "org.a11y.atspi.Component.GetAccessibleAtPoint", point);
        const auto references = answer ? referencesIn(*answer) : decltype(referencesIn("")){};
        if (references.empty() || references.front().second.ends_with("/null")) {
          continue;
        }
        Reference at{references.front().first, references.front().second};
        for (int depth = 0; depth < kMaxDepth && at.path != window.path; ++depth) {
          if (offers(at)) {
            return at;
          }
          const auto parent = call(at, "org.freedesktop.DBus.Properties.Get",
                                   {"org.a11y.atspi.Accessible", "Parent"});
          const auto up = parent ? referencesIn(*parent) : decltype(referencesIn("")){};
          if (up.empty()) {
            break;
          }
          at = {up.front().first, up.front().second};
        }
      }
    }
    return std::nullopt;
  };
  std::optional<Reference> found;
  if (!platform::testing::pollUntil(
          kWait, [&] { return (found = lookUp()).has_value(); }, kPoll)) {
    fail("no accessible object with " + interface + " is shown at " + std::to_string(x) + "," +
         std::to_string(y));
  }
  return found;
}

bool AssistiveTool::setText(int x, int y, const std::string& text) {
  const std::optional<Reference> object = accessibleAt(x, y, "org.a11y.atspi.EditableText");
  return object && (call(*object, "org.a11y.atspi.EditableText.SetTextContents", {quoted(text)}) ==
                        "(true,)\n" ||
                    fail("SetTextContents on " + object->path + " was refused"));
}

bool AssistiveTool::press(int x, int y) {
  const std::optional<Reference> object = accessibleAt(x, y, "org.a11y.atspi.Action");
  return object && (call(*object, "org.a11y.atspi.Action.DoAction", {"0"}) == "(true,)\n" ||
                    fail("DoAction on " + object->path + " was refused"));
}

bool AssistiveTool::fail(const std::string& what) {
  failure_ = what;
  return false;
}

}  // namespace ui::qt::testing
