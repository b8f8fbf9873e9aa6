/*
 * Maps adapter models to radio buttons in the order given. select checks the first button listed
 * for a model and does nothing for a model with none.
 */
#include "shared/model_buttons.h"

namespace shared {

ModelButtons::ModelButtons(std::vector<Entry> buttons) : buttons_(std::move(buttons)) {}

ui::TRadioButton* ModelButtons::button(adapters::AdapterModel model) const {
  for (const auto& [entryModel, button] : buttons_) {
    if (entryModel == model) {
      return button;
    }
  }
  return nullptr;
}

void ModelButtons::select(adapters::AdapterModel model) const {
  if (ui::TRadioButton* chosen = button(model)) {
    chosen->setChecked(true);
  }
}

}  // namespace shared
