/*
 * Implements the button-like controls: push and bitmap buttons, check boxes, radio buttons and
 * radio groups. Each constructor sets the control's default size and focus, then applies the
 * declared properties after those defaults. Setters store a value and call notify with the
 * property that changed. OnClick runs where the control's state change counts as a click. The
 * user... methods first check isUserReachable and report whether they acted, while click,
 * setChecked and setItemIndex act without that check. Each makePeer asks the backend for its
 * matching peer kind.
 */
#include "ui/backend.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace ui {

TButton::TButton(TWinControl* parent, Declared declared, const Properties& properties)
    : TControl(parent, declared) {
  focusable_ = true;
  setTabStop(true);
  setBounds(0, 0, 75, 25);
  applyButtonProperties(properties);
}

void TButton::click() {
  if (modalResult_ != mrNone && OwnerForm() != nullptr) {
    // The form's ModalResult is set before OnClick runs, so the handler already sees it. An mrOk
    // button thus ends a modal form's loop, which waits for ModalResult.
    OwnerForm()->setModalResult(modalResult_);
  }
  if (OnClick) {
    OnClick();
  }
}

bool TButton::userClick() {
  // Refuses, and runs nothing, when the button cannot be reached, for example behind a modal form.
  if (!isUserReachable()) {
    return false;
  }
  click();
  return true;
}

void TButton::setModalResult(TModalResult result) {
  if (result == modalResult_) {
    return;
  }
  modalResult_ = result;
  notify(Property::ModalResult);
}

void TButton::setDefault(bool isDefault) {
  if (isDefault == default_) {
    return;
  }
  default_ = isDefault;
  notify(Property::Default);
}

void TButton::setCancel(bool isCancel) {
  if (isCancel == cancel_) {
    return;
  }
  cancel_ = isCancel;
  notify(Property::Default);
}

void TButton::defaultKeyDown(Word key, TShiftState) {
  // Both Space and Return click a focused button.
  if (key == VK_SPACE || key == VK_RETURN) {
    click();
  }
}

std::unique_ptr<Peer> TButton::makePeer(Backend& backend) {
  return backend.createButton(*this);
}

TBitBtn::TBitBtn(TWinControl* parent, Declared declared, const Properties& properties)
    : TButton(parent, declared) {
  // Kind goes first, so a declared caption or modal result overrides the kind's standard ones; the
  // glyph is applied last.
  applyProperty(properties.Kind, [this](TBitBtnKind kind) { setKind(kind); });
  applyButtonProperties(properties);
  applyProperty(properties.Glyph, [this](const std::string& glyph) { setGlyph(glyph); });
}

void TBitBtn::setKind(TBitBtnKind kind) {
  kind_ = kind;
  struct Standard {
    const char* caption;
    TModalResult result;
  };
  // Indexed by the kind's value, so its rows must follow the order of TBitBtnKind's values.
  static const Standard kStandard[] = {
      {"", mrNone},  {"OK", mrOk},       {"Cancel", mrCancel}, {"&Yes", mrYes},
      {"&No", mrNo}, {"&Close", mrNone}, {"&Help", mrNone},
  };
  const Standard& standard = kStandard[kind];
  // bkCustom keeps the caption and modal result it has, but Default and Cancel are recomputed for
  // every kind. bkClose sets "&Close" and mrNone, with neither flag.
  if (kind != bkCustom) {
    setCaption(standard.caption);
    setModalResult(standard.result);
  }
  setDefault(kind == bkOK || kind == bkYes);
  setCancel(kind == bkCancel || kind == bkNo);
  // Notified even when the kind did not change.
  notify(Property::Picture);
}

void TBitBtn::setGlyph(const std::string& glyph) {
  if (glyph == glyph_) {
    return;
  }
  glyph_ = glyph;
  notify(Property::Picture);
}

std::unique_ptr<Peer> TBitBtn::makePeer(Backend& backend) {
  return backend.createBitBtn(*this);
}

// ---------------------------------------------------------------------------------------------

TCheckBox::TCheckBox(TWinControl* parent, Declared declared, const Properties& properties)
    : TControl(parent, declared) {
  focusable_ = true;
  setTabStop(true);
  setBounds(0, 0, 97, 17);
  applyControlProperties(properties);
  applyProperty(properties.Checked, [this](bool checked) { setChecked(checked); });
}

// No change means no notify and no OnClick. Any change runs OnClick, whether it comes from code, a
// click or Space.
void TCheckBox::setChecked(bool checked) {
  if (checked == checked_) {
    return;
  }
  checked_ = checked;
  notify(Property::Checked);
  if (OnClick) {
    OnClick();
  }
}

bool TCheckBox::userClick() {
  if (!isUserReachable()) {
    return false;
  }
  setChecked(!checked_);
  return true;
}

void TCheckBox::defaultKeyDown(Word key, TShiftState) {
  if (key == VK_SPACE) {
    setChecked(!checked_);
  }
}

std::unique_ptr<Peer> TCheckBox::makePeer(Backend& backend) {
  return backend.createCheckBox(*this);
}

// ---------------------------------------------------------------------------------------------

TRadioButton::TRadioButton(TWinControl* parent, Declared declared, const Properties& properties)
    : TControl(parent, declared) {
  // Unlike the other controls there is no setTabStop(true): a radio button is a tab stop only
  // while checked.
  focusable_ = true;
  setBounds(0, 0, 113, 17);
  applyControlProperties(properties);
  // A button declared checked unchecks the siblings declared before it, as in the classic form.
  applyProperty(properties.Checked, [this](bool checked) { setChecked(checked); });
}

void TRadioButton::setChecked(bool checked) {
  if (checked == checked_) {
    return;
  }
  checked_ = checked;
  setTabStop(checked);  // Tab reaches a group of radio buttons at its checked one
  notify(Property::Checked);
  if (!checked) {
    return;
  }
  // Only TRadioButton siblings under the same parent are unchecked. Their setChecked(false)
  // returns before this walk and before OnClick, so nothing recurses.
  if (Parent() != nullptr) {
    // Copy: a sibling's unchecking runs no code, but keep the walk independent of the list.
    std::vector<TControl*> siblings = Parent()->Controls();
    for (TControl* sibling : siblings) {
      auto* radio = dynamic_cast<TRadioButton*>(sibling);
      if (radio != nullptr && radio != this) {
        radio->setChecked(false);
      }
    }
  }
  // Runs only on becoming checked; the unchecked siblings run no OnClick.
  if (OnClick) {
    OnClick();
  }
}

bool TRadioButton::userClick() {
  if (!isUserReachable()) {
    return false;
  }
  // Clicking a button that is already checked changes nothing, so OnClick does not run.
  setChecked(true);
  return true;
}

void TRadioButton::defaultKeyDown(Word key, TShiftState) {
  if (key == VK_SPACE) {
    setChecked(true);
  }
}

std::unique_ptr<Peer> TRadioButton::makePeer(Backend& backend) {
  return backend.createRadioButton(*this);
}

// ---------------------------------------------------------------------------------------------

TRadioGroup::TRadioGroup(TWinControl* parent, Declared declared, const Properties& properties)
    : TControl(parent, declared) {
  focusable_ = true;
  setTabStop(true);
  setBounds(0, 0, 185, 105);
  items_.setObserver([this](const StringsChange& change) {
    // When the items shrink below the selection, it is cleared to -1 before the change is passed
    // on, and OnClick does not run. Index 3 with two new items gives -1.
    if (itemIndex_ >= items_.Count()) {
      itemIndex_ = -1;
      notify(Property::ItemIndex);
    }
    notifyItems(change);
  });
  applyControlProperties(properties);
  // Items are applied before ItemIndex so the declared index falls in range.
  applyProperty(properties.Items,
                [this](const std::vector<std::string>& items) { items_.assign(items); });
  applyProperty(properties.Columns, [this](int columns) { setColumns(columns); });
  applyProperty(properties.ItemIndex, [this](int index) { setItemIndex(index); });
}

void TRadioGroup::setItemIndex(int index) {
  // Out-of-range values clear the selection: 5 with three items becomes -1. OnClick then runs only
  // for a real index.
  if (index < -1 || index >= items_.Count()) {
    index = -1;
  }
  if (index == itemIndex_) {
    return;
  }
  itemIndex_ = index;
  notify(Property::ItemIndex);
  if (index >= 0 && OnClick) {
    OnClick();
  }
}

void TRadioGroup::setColumns(int columns) {
  // Values below 1 are ignored, so the group keeps at least one column.
  if (columns < 1 || columns == columns_) {
    return;
  }
  columns_ = columns;
  notify(Property::Columns);
}

bool TRadioGroup::userSelect(int index) {
  // Unlike setItemIndex, a bad index is refused here instead of clearing the selection.
  if (!isUserReachable() || index < 0 || index >= items_.Count()) {
    return false;
  }
  setItemIndex(index);
  return true;
}

std::unique_ptr<Peer> TRadioGroup::makePeer(Backend& backend) {
  return backend.createRadioGroup(*this);
}

}  // namespace ui
