/*
 * Each control keeps a string list whose observer, installed in the constructor, passes every
 * change on to the peer through notifyItems and adjusts the selected index. Index setters turn any
 * out-of-range value into -1 and notify only on change. The user* methods need isUserReachable and
 * an in-range index, then set the index and fire the handlers. TTabSet runs OnClick from
 * setTabIndex itself, so a change made in code runs it too.
 */
#include "ui/backend.h"
#include "ui/controls.h"

namespace ui {

TListBox::TListBox(TWinControl* parent, Declared declared, const Properties& properties)
    : TControl(parent, declared) {
  focusable_ = true;
  setTabStop(true);
  setBounds(0, 0, 121, 97);
  // The observer is installed before the properties, so loading Items goes through itemsChanged.
  items_.setObserver([this](const StringsChange& change) { itemsChanged(change); });
  applyControlProperties(properties);
  applyProperty(properties.Sorted, [this](bool sorted) { setSorted(sorted); });
  applyProperty(properties.Items,
                [this](const std::vector<std::string>& items) { items_.assign(items); });
}

void TListBox::itemsChanged(const StringsChange& change) {
  // The selection stays on its item while others come and go, as a list box's does.
  int selected = itemIndex_;
  switch (change.Kind) {
    case StringsChangeKind::Reset:
      selected = -1;
      break;
    case StringsChangeKind::Inserted:
      // With item 3 selected, an insert at 1 moves the selection to 4; removing item 1 would move
      // it to 2, and removing item 3 clears it.
      if (selected >= change.Index) {
        ++selected;
      }
      break;
    case StringsChangeKind::Removed:
      if (selected == change.Index) {
        selected = -1;
      } else if (selected > change.Index) {
        --selected;
      }
      break;
    case StringsChangeKind::Changed:
      break;
  }
  // The peer gets the new list before the selection that refers to it.
  notifyItems(change);
  if (selected != itemIndex_) {
    itemIndex_ = selected;
    notify(Property::ItemIndex);
  }
}

void TListBox::setSorted(bool sorted) {
  if (sorted == items_.Sorted()) {
    return;
  }
  items_.setSorted(sorted);
  notify(Property::Sorted);
}

void TListBox::setItemIndex(int index) {
  if (index < -1 || index >= items_.Count()) {
    index = -1;
  }
  if (index == itemIndex_) {
    return;
  }
  itemIndex_ = index;
  notify(Property::ItemIndex);
}

std::string TListBox::SelectedText() const {
  // -1 means no selection and gives an empty string.
  return itemIndex_ < 0 ? "" : items_[itemIndex_];
}

bool TListBox::userClickItem(int index, TMouseButton button) {
  if (!isUserReachable() || index < 0 || index >= items_.Count()) {
    return false;
  }
  setItemIndex(index);
  if (OnMouseDown) {
    // Each button is reported with its matching shift state and position (0, 0), after the index
    // is set and before OnClick.
    OnMouseDown(button, button == mbLeft ? ssLeft : (button == mbRight ? ssRight : ssMiddle), 0, 0);
  }
  if (OnClick) {
    OnClick();
  }
  return true;
}

bool TListBox::userSelect(int index) {
  if (!isUserReachable() || index < 0 || index >= items_.Count()) {
    return false;
  }
  setItemIndex(index);
  if (OnClick) {
    OnClick();
  }
  return true;
}

void TListBox::defaultKeyDown(Word key, TShiftState) {
  int next = itemIndex_;
  if (key == VK_UP) {
    // With nothing selected (-1), both Up and Down go to item 0.
    next = itemIndex_ <= 0 ? 0 : itemIndex_ - 1;
  } else if (key == VK_DOWN) {
    next = itemIndex_ + 1;
  } else if (key == VK_HOME) {
    next = 0;
  } else if (key == VK_END) {
    // On an empty list this gives -1, which the check below refuses.
    next = items_.Count() - 1;
  } else {
    return;
  }
  if (next >= 0 && next < items_.Count() && next != itemIndex_) {
    // This goes through userSelect, so a key change runs OnClick just as a click does.
    userSelect(next);
  }
}

std::unique_ptr<Peer> TListBox::makePeer(Backend& backend) {
  return backend.createListBox(*this);
}

// ---------------------------------------------------------------------------------------------

TTabSet::TTabSet(TWinControl* parent, Declared declared, const Properties& properties)
    : TControl(parent, declared) {
  setBounds(0, 0, 185, 21);
  tabs_.setObserver([this](const StringsChange& change) {
    notifyItems(change);
    // Only an index left past the end is dropped. An insert or removal before the current tab
    // leaves the number as it is, and this reset runs no OnClick.
    if (tabIndex_ >= tabs_.Count()) {
      tabIndex_ = -1;
      notify(Property::ItemIndex);
    }
  });
  applyControlProperties(properties);
  applyProperty(properties.Tabs,
                [this](const std::vector<std::string>& tabs) { tabs_.assign(tabs); });
  // TabIndex is applied after Tabs, so it is checked against the loaded tabs.
  applyProperty(properties.TabIndex, [this](int index) { setTabIndex(index); });
}

void TTabSet::setTabIndex(int index) {
  if (index < -1 || index >= tabs_.Count()) {
    index = -1;
  }
  if (index == tabIndex_) {
    return;
  }
  tabIndex_ = index;
  notify(Property::ItemIndex);
  if (OnClick) {
    OnClick();
  }
}

bool TTabSet::userSelectTab(int index) {
  if (!isUserReachable() || index < 0 || index >= tabs_.Count()) {
    return false;
  }
  // Picking the tab that is already current returns true but runs no OnClick.
  setTabIndex(index);
  return true;
}

std::unique_ptr<Peer> TTabSet::makePeer(Backend& backend) {
  return backend.createTabSet(*this);
}

}  // namespace ui
