#pragma once
// The adapter model as a main window shows it: one radio button per model in its device group.
// The model itself is the program state's: a button's click handler records it there, and the
// buttons only show it; no decision reads them.

#include <utility>
#include <vector>

#include "adapters/adapter_models.h"
#include "ui/controls.h"

namespace shared {

class ModelButtons {
 public:
  using Entry = std::pair<adapters::AdapterModel, ui::TRadioButton*>;
  // The program's buttons, each for its model; a program leaves out the models it never offers.
  explicit ModelButtons(std::vector<Entry> buttons);

  // The model's button; null when the program has none for it.
  ui::TRadioButton* button(adapters::AdapterModel model) const;
  // Checks the model's button, which runs its choice handler as a click does.
  void select(adapters::AdapterModel model) const;

 private:
  std::vector<Entry> buttons_;
};

}  // namespace shared
