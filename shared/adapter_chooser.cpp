/*
 * Builds the start-up chooser's form and the placement of its picture buttons, and turns the
 * chooser's clicks into calls on the main window through the callbacks it was given.
 */
#include "shared/adapter_chooser.h"

namespace shared {

ui::TForm::Properties AdapterChooser::form() {
  return {.Caption = "Orrin Systems Corp. - Vantor Message Center",
          .ClientWidth = 672,
          .ClientHeight = 364,
          .BorderStyle = ui::bsDialog,
          .BorderIcons = 0,
          .Position = ui::poScreenCenter};
}

namespace {

constexpr int kButtonsPerRow = 4;
constexpr int kLeft = 12;
constexpr int kTop = 100;
constexpr int kStep = 165;  // the button's width and a gap of 12
constexpr int kRowStep = 112;

}  // namespace

// Slots fill rows of four from left to right. Slot 5 lands in column 1 of row 1, at left 12 + 165
// = 177 and top 100 + 112 = 212.
ui::TBitBtn::Properties AdapterChooser::pictureButton(adapters::AdapterModel model, int slot,
                                                      std::string hint, bool visible) {
  return {
      .Bounds = {kLeft + (slot % kButtonsPerRow) * kStep, kTop + (slot / kButtonsPerRow) * kRowStep,
                 kAdapterPictureWidth, kAdapterPictureHeight},
      .Hint = std::move(hint),
      .Visible = visible,
      .Glyph = std::string(adapterPicture(model))};
}

AdapterChooser::AdapterChooser(std::string_view title, MainWindow mainWindow)
    : mainWindow_(std::move(mainWindow)) {
  Label1.setCaption(std::string(title));
  ExitBtn.OnClick = [this] { ExitBtnClick(); };
}

// The main window is shown and given its model before OK is clicked, so the chooser ends through
// the hidden OK's mrOk only after the model is selected.
void AdapterChooser::choose(adapters::AdapterModel model) {
  mainWindow_.show();
  mainWindow_.selectModel(model);
  OkBtn.click();
}

void AdapterChooser::ExitBtnClick() {
  mainWindow_.close();  // the main window: the program ends
  close();
}

}  // namespace shared
