#pragma once
// An assistive tool on a desktop session's accessibility bus, doing what a screen reader, an
// on-screen keyboard or a desktop test driver does through AT-SPI: it finds the control shown at
// a point of the screen (the registry's applications, their windows, then the child at the point
// down to the deepest that can do what is asked), and sets its text (EditableText.SetTextContents)
// or does its first action (Action.DoAction: a button's press, a check box's toggle). It talks to
// the bus with gdbus, as any client of the bus could.
//
//   DesktopSession desktop;
//   ASSERT_TRUE(desktop.startDisplay());
//   AssistiveTool tool(desktop);
//   ASSERT_TRUE(tool.start()) << tool.failure();     // before the program is launched
//   ... launch, waitForWindow ...
//   const auto spot = desktop.waitForSpot("Form9.SendData2");
//   ASSERT_TRUE(tool.setText(spot->centerX(), spot->centerY(), "~05"));

#include <optional>
#include <string>
#include <vector>

#include "ui/qt/testing/desktop_session.h"

namespace ui::qt::testing {

class AssistiveTool {
 public:
  explicit AssistiveTool(DesktopSession& desktop) : desktop_(desktop) {}

  // Starts the session's accessibility bus (DesktopSession::startAccessibility).
  bool start();
  bool setText(int x, int y, const std::string& text);
  bool press(int x, int y);

  const std::string& failure() const { return failure_; }

 private:
  // An object on the bus: the connection that serves it and its path.
  struct Reference {
    std::string bus;
    std::string path;
  };
  // The deepest object at the point that offers `interface` ("org.a11y.atspi.EditableText"): a
  // memo's text is its own, not its viewport's.
  std::optional<Reference> accessibleAt(int x, int y, const std::string& interface);
  std::optional<std::string> call(const Reference& object, const std::string& method,
                                  const std::vector<std::string>& args = {});
  std::vector<Reference> children(const Reference& object);
  bool fail(const std::string& what);

  DesktopSession& desktop_;
  std::string address_;
  std::string failure_;
};

}  // namespace ui::qt::testing
