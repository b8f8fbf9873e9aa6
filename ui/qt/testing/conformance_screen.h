#pragma once
// What the Qt backend's widgets show, for the "screen ..." lines of the conformance table
// (ui/testing/conformance_cases.h): a text as the widget holds it, a check mark, whether the
// widget is enabled and shown and has the focus, the marker colours its pixels show, its font,
// tooltip and accessible description, and the application's window class and icon.

#include <QWidget>
#include <string>

#include "ui/testing/conformance_scene.h"

namespace ui::qt::testing {

std::string qtScreenFact(ui::testing::conformance::Scene& scene, const std::string& key);

// The top-level widget a name of the scene or "MessageBox..." is shown in, or nullptr.
QWidget* windowShowing(ui::testing::conformance::Scene& scene, const std::string& name);

}  // namespace ui::qt::testing
