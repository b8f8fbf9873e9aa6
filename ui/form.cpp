/*
 * Implements the form window: its size with frame and menu bar, its visibility and activation
 * among the application's forms, its peers on the current backend, the modal loop and window-level
 * user input. show, hide and activate keep one form active across Application().Forms() and run
 * OnShow, OnHide, OnActivate and OnDeactivate; close and finishModal ask OnCloseQuery and OnClose.
 * showModal pushes the form onto the application's modal stack, lets the backend run a nested loop
 * until ModalResult is set and accepted, then gives the activation back to the form that had it.
 * Peers are made for the form and for every component found by recursing through Components().
 */
#include "ui/form.h"

#include <algorithm>
#include <stdexcept>

#include "ui/application.h"
#include "ui/backend.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/menu.h"

namespace ui {

namespace {

// Components in creation order, children of components (menu items of menu items) included.
void collect(const TComponent& owner, std::vector<TComponent*>& out) {
  // Pre-order: each component comes right before its own children, so detachPeers, walking the
  // list backwards, drops children before their owner.
  for (TComponent* c : owner.Components()) {
    out.push_back(c);
    collect(*c, out);
  }
}

TButton* findButton(const TForm& form, bool wantDefault) {
  std::vector<TComponent*> all;
  collect(form, all);
  // The first match in collect order wins when several buttons are marked Default or Cancel;
  // buttons failing isEffectivelyEnabled or isEffectivelyVisible are skipped.
  for (TComponent* c : all) {
    auto* button = dynamic_cast<TButton*>(c);
    if (button != nullptr && (wantDefault ? button->Default() : button->Cancel()) &&
        button->isEffectivelyEnabled() && button->isEffectivelyVisible()) {
      return button;
    }
  }
  return nullptr;
}

}  // namespace

TForm::TForm() : TWinControl(nullptr) {
  // A form is its own owner form, starts hidden and gets a 320 by 240 client area plus the frame,
  // so Width 336 and Height 279.
  setOwnerForm(this);
  storeVisible(false);
  setBounds(0, 0, 320 + kFrameWidth, 240 + kFrameHeight);
  Application().addForm(this);
}

FormDesign::FormDesign(TForm* form, const TForm::Properties& p) {
  // The form's dynamic type is already its own class while its members are built.
  std::string name = form->ClassName();
  // The size check keeps a class named just "T" from getting an empty name.
  if (name.size() > 1 && name.front() == 'T') {
    name.erase(0, 1);
  }
  form->setName(name);
  applyProperty(p.Caption, [form](const std::string& caption) { form->setCaption(caption); });
  applyProperty(p.Hint, [form](const std::string& hint) { form->setHint(hint); });
  applyProperty(p.ShowHint, [form](bool show) { form->setShowHint(show); });
  applyProperty(p.BorderStyle, [form](TFormBorderStyle style) { form->setBorderStyle(style); });
  applyProperty(p.BorderIcons, [form](TBorderIcons icons) { form->setBorderIcons(icons); });
  applyProperty(p.Position, [form](TPosition position) { form->setPosition(position); });
  applyProperty(p.Constraints,
                [form](const TSizeConstraints& limits) { form->setConstraints(limits); });
  applyProperty(p.Scaled, [form](bool scaled) { form->setScaled(scaled); });
  applyProperty(p.Font, [form](const TFont& font) { form->setFont(font); });
  applyProperty(p.Color, [form](TColor color) { form->setColor(color); });
  // Client size comes after BorderStyle and Constraints, so the declared style's frame counts and
  // the limits clamp the result: with bsNone, ClientWidth 344 makes the form 344 wide. A side left
  // out keeps its current client value.
  if (p.ClientWidth || p.ClientHeight) {
    form->setClientSize(p.ClientWidth.valueOr(form->ClientWidth()),
                        p.ClientHeight.valueOr(form->ClientHeight()));
  }
}

TForm::~TForm() {
  // A form destroyed while modal is taken off the modal stack, so the stack keeps no pointer to
  // it.
  if (modal_) {
    Application().modalForms_.erase(
        std::remove(Application().modalForms_.begin(), Application().modalForms_.end(), this),
        Application().modalForms_.end());
  }
  Application().removeForm(this);
}

FormPeer* TForm::formPeer() const {
  return static_cast<FormPeer*>(AttachedPeer());
}

int TForm::frameWidth() const {
  return borderStyle_ == bsNone ? 0 : kFrameWidth;
}

int TForm::frameHeight() const {
  // With bsNone only the menu bar row remains: a bsNone form with a menu has a frameHeight of 20.
  return (borderStyle_ == bsNone ? 0 : kFrameHeight) + (menu_ != nullptr ? kMenuBarHeight : 0);
}

int TForm::ClientWidth() const {
  // Clamped at zero, so a form smaller than its frame reports an empty client area, not a negative
  // one.
  return std::max(0, Width() - frameWidth());
}
int TForm::ClientHeight() const {
  return std::max(0, Height() - frameHeight());
}

void TForm::setClientSize(int width, int height) {
  setBounds(Left(), Top(), width + frameWidth(), height + frameHeight());
}

void TForm::setBounds(int left, int top, int width, int height) {
  const TSizeConstraints& c = constraints_;
  // Max limits apply first and min limits last, so with MinWidth 400 and MaxWidth 300 the width
  // becomes 400; a zero max means no upper limit.
  if (c.MaxWidth > 0) {
    width = std::min(width, c.MaxWidth);
  }
  if (c.MaxHeight > 0) {
    height = std::min(height, c.MaxHeight);
  }
  width = std::max(width, c.MinWidth);
  height = std::max(height, c.MinHeight);
  // Taken before TControl::setBounds changes Width and Height; a pure move does not run OnResize.
  bool resized = width != Width() || height != Height();
  TControl::setBounds(left, top, width, height);
  if (resized && OnResize) {
    OnResize();
  }
}

void TForm::setConstraints(const TSizeConstraints& constraints) {
  constraints_ = constraints;
  notify(Property::BorderStyle);
  // Re-applies the current bounds so the new limits hold at once, which may run OnResize;
  // constraints, position and border icons are all announced as Property::BorderStyle.
  setBounds(Left(), Top(), Width(), Height());
}

void TForm::setPosition(TPosition position) {
  if (position == position_) {
    return;
  }
  position_ = position;
  notify(Property::BorderStyle);
}

void TForm::setBorderStyle(TFormBorderStyle style) {
  if (style == borderStyle_) {
    return;
  }
  borderStyle_ = style;
  notify(Property::BorderStyle);
}

void TForm::setBorderIcons(TBorderIcons icons) {
  if (icons == borderIcons_) {
    return;
  }
  borderIcons_ = icons;
  notify(Property::BorderStyle);
}

void TForm::setMenu(TMainMenu* menu) {
  if (menu == menu_) {
    return;
  }
  // The client area keeps its size and the form grows by the menu bar: a form declares its
  // client size before the main menu it holds is built.
  const int clientWidth = ClientWidth();
  const int clientHeight = ClientHeight();
  menu_ = menu;
  // A client area of 344 by 190 with bsDialog has Height 229; once a menu is set, it becomes 249.
  setClientSize(clientWidth, clientHeight);
  notify(Property::Menu);
}

void TForm::forgetMenu() {
  // Unlike setMenu, the bounds stay as they are, so the client height grows by the menu bar row.
  menu_ = nullptr;
  notify(Property::Menu);
}

// Controls created after the form first had peers get theirs when it is shown again.
void TForm::ensurePeers() {
  Backend& b = backend();
  // The first call attaches the form's own peer and then one for every component; later calls
  // attach only components whose peer is still missing.
  if (!peersAttached_) {
    attachPeer(b);
  }
  std::vector<TComponent*> all;
  collect(*this, all);
  for (TComponent* c : all) {
    if (!peersAttached_ || c->AttachedPeer() == nullptr) {
      c->attachPeer(b);
    }
  }
  peersAttached_ = true;
}

void TForm::detachPeers() {
  std::vector<TComponent*> all;
  collect(*this, all);
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    (*it)->detachPeer();
  }
  // The form's own peer goes last, after all its components.
  detachPeer();
  peersAttached_ = false;
}

std::unique_ptr<Peer> TForm::makePeer(Backend& backend) {
  return backend.createForm(*this);
}

void TForm::pushState() {
  // A form peer learns its visibility through shown() and hidden() only.
  for (int p = 0; p <= static_cast<int>(Property::Menu); ++p) {
    if (static_cast<Property>(p) != Property::Visible) {
      notify(static_cast<Property>(p));
    }
  }
  if (Visible() && formPeer() != nullptr) {
    formPeer()->shown();
  }
}

void TForm::visibilityChanged() {
  if (FormPeer* p = formPeer()) {
    if (Visible()) {
      p->shown();
    } else {
      p->hidden();
    }
  }
}

void TForm::setVisible(bool visible) {
  if (visible) {
    show();
  } else {
    hide();
  }
}

void TForm::show() {
  // Showing a visible form again only raises and activates it; OnShow does not run twice.
  if (Visible()) {
    bringToFront();
    return;
  }
  ensurePeers();
  // Each show takes the next application-wide serial, so a form shown later has a larger
  // shownSerial_.
  shownSerial_ = ++Application().showSerial_;
  storeVisible(true);
  if (OnShow) {
    OnShow();
  }
  // OnShow may hide the form again; then it is not activated.
  if (Visible()) {
    activate();
  }
}

void TForm::hide() {
  if (modal_) {
    // Hiding a modal form ends its modal loop; the loop does the hiding.
    if (modalResult_ == mrNone) {
      setModalResult(mrCancel);
    }
    return;
  }
  if (!Visible()) {
    return;
  }
  storeVisible(false);
  // active_ is cleared before OnDeactivate, so the handler already sees the form as inactive.
  bool wasActive = active_;
  active_ = false;
  if (wasActive && OnDeactivate) {
    OnDeactivate();
  }
  if (OnHide) {
    OnHide();
  }
}

void TForm::activate() {
  // An already active form is left alone, so OnActivate runs once per activation; every other
  // active form is deactivated first, and its OnDeactivate runs.
  if (active_) {
    return;
  }
  for (TForm* other : Application().Forms()) {
    if (other != this && other->active_) {
      other->active_ = false;
      if (other->OnDeactivate) {
        other->OnDeactivate();
      }
    }
  }
  active_ = true;
  if (OnActivate) {
    OnActivate();
  }
}

void TForm::bringToFront() {
  if (FormPeer* p = formPeer()) {
    p->bringToFront();
  }
  if (Visible()) {
    activate();
  }
}

void TForm::repaint() {
  if (FormPeer* p = formPeer()) {
    p->repaint();
  }
}

void TForm::close() {
  if (modal_) {
    if (modalResult_ == mrNone) {
      setModalResult(mrCancel);
    }
    return;
  }
  bool canClose = true;
  // OnCloseQuery can veto by clearing canClose; OnClose can then choose caNone to keep the form.
  // Any other action, caFree and caMinimize included, hides the form here.
  if (OnCloseQuery) {
    OnCloseQuery(canClose);
  }
  if (!canClose) {
    return;
  }
  TCloseAction action = caHide;
  if (OnClose) {
    OnClose(action);
  }
  if (action == caNone) {
    return;
  }
  hide();
  if (Application().MainForm() == this) {
    Application().terminate();
  }
}

bool TForm::finishModal() {
  // OnClose runs only when OnCloseQuery allowed closing; a refusal from either puts ModalResult
  // back to mrNone and notifies, so the loop goes on until a new result is set.
  bool canClose = true;
  if (OnCloseQuery) {
    OnCloseQuery(canClose);
  }
  TCloseAction action = caHide;
  if (canClose && OnClose) {
    OnClose(action);
  }
  if (!canClose || action == caNone) {
    modalResult_ = mrNone;
    notify(Property::ModalResult);
    return false;
  }
  return true;
}

TModalResult TForm::showModal() {
  if (modal_) {
    throw std::logic_error(ClassName() + " is already shown modally");
  }
  if (Visible()) {
    throw std::logic_error("cannot show the visible form " + ClassName() + " modally");
  }
  TForm* previouslyActive = nullptr;
  // The last active form in Forms() order is remembered, to get the activation back after the
  // loop.
  for (TForm* form : Application().Forms()) {
    if (form->active_) {
      previouslyActive = form;
    }
  }
  modalResult_ = mrNone;
  modal_ = true;
  Application().modalForms_.push_back(this);
  show();

  bool finished = false;
  // The predicate the backend polls: once true it stays true; termination ends the loop without
  // asking the handlers, and a set ModalResult ends it only when finishModal accepts.
  auto done = [this, &finished] {
    if (finished) {
      return true;
    }
    if (Application().Terminated()) {
      finished = true;
    } else if (modalResult_ != mrNone) {
      finished = finishModal();
    }
    return finished;
  };
  // A result already set, as by OnShow, is checked first, so no backend loop runs then.
  if (!done()) {
    backend().runModal(*this, done);
  }
  if (modalResult_ == mrNone) {
    modalResult_ = mrCancel;  // the application ended, or the backend gave up on the form
  }
  TModalResult result = modalResult_;

  auto& stack = Application().modalForms_;
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  // modal_ is cleared before hide(); while it is set, hide would only set a modal result instead
  // of hiding.
  modal_ = false;
  hide();
  // The window that was active before gets the activation back, if it still shows.
  auto& forms = Application().Forms();
  // The remembered form may have been destroyed during the loop, so it is looked up in Forms()
  // before use.
  bool stillThere = std::find(forms.begin(), forms.end(), previouslyActive) != forms.end();
  if (stillThere && previouslyActive->Visible()) {
    previouslyActive->activate();
  }
  return result;
}

void TForm::setModalResult(TModalResult result) {
  // Setting the same value again sends no notification.
  if (result == modalResult_) {
    return;
  }
  modalResult_ = result;
  notify(Property::ModalResult);
}

void TForm::setActiveControl(TControl* control) {
  if (control == activeControl_) {
    return;
  }
  TControl* previous = activeControl_;
  // The new control is stored and notified before OnExit and OnEnter run, so both handlers see the
  // new focus.
  activeControl_ = control;
  notify(Property::Focus);
  if (previous != nullptr && previous->OnExit) {
    previous->OnExit();
  }
  if (control != nullptr && control->OnEnter) {
    control->OnEnter();
  }
}

TButton* TForm::DefaultButton() const {
  return findButton(*this, true);
}
TButton* TForm::CancelButton() const {
  return findButton(*this, false);
}

bool TForm::userClose() {
  // Does nothing and returns false when the form is hidden, acceptsUserInput refuses it, or the
  // window has no close box (bsNone or no biSystemMenu); true does not mean close() went through.
  if (!Visible() || !Application().acceptsUserInput(*this) || borderStyle_ == bsNone ||
      (borderIcons_ & biSystemMenu) == 0) {
    return false;
  }
  close();
  return true;
}

bool TForm::userResize(int width, int height) {
  // Only bsSizeable and bsSizeToolWin frames can be dragged; the new size still passes through the
  // constraints in setBounds.
  if (!Visible() || !Application().acceptsUserInput(*this) ||
      (borderStyle_ != bsSizeable && borderStyle_ != bsSizeToolWin)) {
    return false;
  }
  setBounds(Left(), Top(), width, height);
  return true;
}

void TForm::userActivate() {
  if (Visible() && Application().acceptsUserInput(*this)) {
    activate();
  }
}

bool TForm::userKeyDown(Word key, TShiftState shift) {
  if (!Visible() || !Application().acceptsUserInput(*this) || !Enabled()) {
    return false;
  }
  TControl* target = activeControl_;
  if (target != nullptr && target->isUserReachable() && target->OnKeyDown) {
    target->OnKeyDown(key, shift);
  }
  // A key of zero goes no further: no default or cancel button, no Tab move and no default
  // handling.
  if (key == 0) {
    return true;
  }
  // Enter stays with a focused button or memo; elsewhere it presses the default button when there
  // is one, else it falls through to the control's default handling.
  bool ownsReturn =
      dynamic_cast<TButton*>(target) != nullptr || dynamic_cast<TMemo*>(target) != nullptr;
  if (key == VK_RETURN && !ownsReturn) {
    if (TButton* button = DefaultButton()) {
      button->click();
      return true;
    }
  }
  if (key == VK_ESCAPE) {
    if (TButton* button = CancelButton()) {
      button->click();
      return true;
    }
  }
  auto* grid = dynamic_cast<TStringGrid*>(target);
  if (key == VK_TAB && (grid == nullptr || !grid->hasOption(goTabs))) {
    std::vector<TControl*> order = TabOrderList();
    if (!order.empty()) {
      auto it = std::find(order.begin(), order.end(), target);
      std::ptrdiff_t at = it == order.end() ? -1 : it - order.begin();
      std::ptrdiff_t n = static_cast<std::ptrdiff_t>(order.size());
      // With n = 3, Tab from index 2 wraps to 0 and Shift+Tab from index 0 wraps to 2; with no
      // focused control in the list (at = -1), Tab goes to the first and Shift+Tab to the last.
      std::ptrdiff_t next = (shift & ssShift) != 0 ? (at <= 0 ? n - 1 : at - 1) : (at + 1) % n;
      order[static_cast<std::size_t>(next)]->setFocus();
    }
    // Tab is consumed even when no control has a tab stop.
    return true;
  }
  if (target != nullptr && target->isUserReachable()) {
    target->defaultKeyDown(key, shift);
  }
  return true;
}

namespace {
void addTabStops(const TWinControl& parent, std::vector<TControl*>& out) {
  std::vector<TControl*> children = parent.Controls();
  // stable_sort keeps the Controls() order for equal TabOrder values.
  std::stable_sort(children.begin(), children.end(),
                   [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
  for (TControl* child : children) {
    if (child->TabStop() && child->canFocus()) {
      out.push_back(child);
    }
    // A container's own tab stops follow it at once, and it is searched even when it is not a tab
    // stop itself, so the list is depth-first.
    if (auto* container = dynamic_cast<TWinControl*>(child)) {
      addTabStops(*container, out);
    }
  }
}
}  // namespace

std::vector<TControl*> TForm::TabOrderList() const {
  std::vector<TControl*> out;
  addTabStops(*this, out);
  return out;
}

}  // namespace ui
