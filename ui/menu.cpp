/*
 * Keeps a tree of menu items in step with its main menu: each item adds itself to its menu's or
 * parent item's list when built, and takes itself out when destroyed. When an item or menu is
 * destroyed, the objects that outlive it have their pointers back to it cleared. A user's click
 * goes through isUserReachable, which checks the item, its parent items and the owning form, while
 * click() runs the handler with no checks. findItem searches the whole tree.
 */
#include <algorithm>

#include "ui/application.h"
#include "ui/backend.h"
#include "ui/form.h"
#include "ui/menu.h"

namespace ui {

TComponent* TMenuItem::ownerFor(TComponent* holder, const Declared& declared) {
  if (holder == nullptr) {
    // Without a holder the item has no owner.
    return nullptr;
  }
  requireBuilt(holder, declared);
  // Items take the owner of their holder, so items under a menu owned by a form are owned by that
  // form; a holder with no owner becomes the owner itself.
  return holder->Owner() != nullptr ? holder->Owner() : holder;
}

TMenuItem::TMenuItem(TMainMenu* menu, Declared declared, const Properties& properties)
    : TComponent(ownerFor(menu, declared), declared), menu_(menu) {
  applyProperties(properties);
  if (menu_ != nullptr) {
    menu_->items_.push_back(this);
    menu_->notify(Property::Menu);
  }
}

TMenuItem::TMenuItem(TMenuItem* parent, Declared declared, const Properties& properties)
    : TComponent(ownerFor(parent, declared), declared),
      menu_(parent != nullptr ? parent->menu_ : nullptr),
      parentItem_(parent) {
  applyProperties(properties);
  // A sub-item joins only its parent's list, never the menu's top-level list.
  if (parentItem_ != nullptr) {
    parentItem_->items_.push_back(this);
    parentItem_->notify(Property::Menu);
  }
}

// Before the item joins its menu: the menu learns of it once, with its declared state.
void TMenuItem::applyProperties(const Properties& p) {
  caption_ = p.Caption.valueOr("");
  hint_ = p.Hint.valueOr("");
  checked_ = p.Checked.valueOr(false);
  enabled_ = p.Enabled.valueOr(true);
  visible_ = p.Visible.valueOr(true);
}

// Children are not deleted, only cut loose from this item; the item then leaves whichever list
// holds it, and removing a pointer that is not in the list does nothing.
TMenuItem::~TMenuItem() {
  for (TMenuItem* child : items_) {
    child->parentItem_ = nullptr;
  }
  if (parentItem_ != nullptr) {
    auto& siblings = parentItem_->items_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else if (menu_ != nullptr) {
    auto& top = menu_->items_;
    top.erase(std::remove(top.begin(), top.end(), this), top.end());
  }
}

// Each setter notifies only on a real change, so writing the current value sends nothing to the
// peer.
void TMenuItem::setCaption(const std::string& caption) {
  if (caption == caption_) {
    return;
  }
  caption_ = caption;
  notify(Property::Caption);
}

void TMenuItem::setChecked(bool checked) {
  if (checked == checked_) {
    return;
  }
  checked_ = checked;
  notify(Property::Checked);
}

void TMenuItem::setEnabled(bool enabled) {
  if (enabled == enabled_) {
    return;
  }
  enabled_ = enabled;
  notify(Property::Enabled);
}

void TMenuItem::setVisible(bool visible) {
  if (visible == visible_) {
    return;
  }
  visible_ = visible;
  notify(Property::Visible);
}

void TMenuItem::setHint(const std::string& hint) {
  if (hint == hint_) {
    return;
  }
  hint_ = hint;
  notify(Property::Hint);
}

void TMenuItem::click() {
  if (OnClick) {
    OnClick();
  }
}

bool TMenuItem::isUserReachable() const {
  // Walks up the parent items: under a disabled "File", its "Exit" is unreachable even when it is
  // enabled itself.
  for (const TMenuItem* item = this; item != nullptr; item = item->parentItem_) {
    if (!item->enabled_ || !item->visible_ || item->isSeparator()) {
      return false;
    }
  }
  // The form must also show this very menu, be visible and enabled, and accept input.
  TForm* form = OwnerForm();
  return form != nullptr && form->Visible() && form->Menu() == menu_ && form->Enabled() &&
         Application().acceptsUserInput(*form);
}

bool TMenuItem::userClick() {
  // Returns whether OnClick was run; a refused click runs nothing.
  if (!isUserReachable()) {
    return false;
  }
  click();
  return true;
}

std::unique_ptr<Peer> TMenuItem::makePeer(Backend& backend) {
  return backend.createMenuItem(*this);
}

// ---------------------------------------------------------------------------------------------

TMainMenu::TMainMenu(TForm* form, Declared declared) : TComponent(form, declared) {
  // A second main menu on the same form does not replace the first.
  if (form != nullptr && form->Menu() == nullptr) {
    form->setMenu(this);
  }
}

TMainMenu::~TMainMenu() {
  // Only top-level items are in this list; sub-items unlink through their parent instead.
  for (TMenuItem* item : items_) {
    item->menu_ = nullptr;
  }
  TForm* form = OwnerForm();
  // The form forgets the menu only when it still shows this one.
  if (form != nullptr && form->Menu() == this) {
    form->forgetMenu();
  }
}

namespace {
// Searches depth first: an item is checked before its sub-items, and the first match wins when
// names repeat.
TMenuItem* findIn(const std::vector<TMenuItem*>& items, const std::string& name) {
  for (TMenuItem* item : items) {
    if (item->Name() == name) {
      return item;
    }
    if (TMenuItem* found = findIn(item->Items(), name)) {
      return found;
    }
  }
  return nullptr;
}
}  // namespace

TMenuItem* TMainMenu::findItem(const std::string& name) const {
  return findIn(items_, name);
}

std::unique_ptr<Peer> TMainMenu::makePeer(Backend& backend) {
  return backend.createMainMenu(*this);
}

}  // namespace ui
