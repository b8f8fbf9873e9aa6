#pragma once
// Looking at a form as a reviewer does: its picture written where a person can open it, and the
// faults that make a window look unfinished, found before anyone has to look.

#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/form.h"

namespace ui::qt::testing {

// Where a test writes a form's picture for review: the folder VANTOR_RENDER_DIR names, else
// renders/ in the build folder; the folder is made when it is missing.
std::string renderPath(const std::string& file);

// Renders `form` with a title bar to renderPath(file); false when it could not be written.
bool saveForReview(TForm& form, const std::string& file);

// The faults of the controls below `parent` as the Qt backend shows them, one text each: a
// label, button, check box, radio button or group box whose text needs more width than it has,
// a control that reaches out of its parent, and visible siblings that overlap. Hidden controls
// do not count. Empty: nothing to see.
std::vector<std::string> layoutFaults(const TWinControl& parent);

}  // namespace ui::qt::testing
