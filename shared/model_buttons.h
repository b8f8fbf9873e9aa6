#pragma once
// The adapter model as a main window holds it: one radio button per model in its device group,
// the checked one being the model chosen. There is no other record of the model; both programs
// ask their buttons through this.

#include <optional>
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

  // The model whose button is checked; none before a first choice.
  std::optional<adapters::AdapterModel> checkedModel() const;
  // The model's button; null when the program has none for it.
  ui::TRadioButton* button(adapters::AdapterModel model) const;
  // Checks the model's button, which runs its choice handler as a click does.
  void select(adapters::AdapterModel model) const;

 private:
  std::vector<Entry> buttons_;
};

}  // namespace shared
