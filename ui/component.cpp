/*
 * Builds the ownership and parent links of components and controls, the property setters and the
 * gates on user input. Each constructor first checks that its owner or parent is already built,
 * using a registry of live component addresses, and then adds itself to that holder's list. Each
 * destructor clears those links in both directions. Setters store a value only when it changes and
 * then notify the attached peer. attachPeer replays every property through pushState, and each
 * user...() method first checks isUserReachable.
 */
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <typeinfo>
#include <unordered_set>

#include "ui/application.h"
#include "ui/backend.h"
#include "ui/control.h"
#include "ui/form.h"

namespace ui {

namespace {

// Every component whose construction has begun and not ended in its destructor. A member built
// before the parent it names finds that parent missing here; comparing the address is all the
// check does, so the parent's unbuilt storage is never read.
class BuiltComponents {
 public:
  void add(const TComponent* component) {
    std::lock_guard<std::mutex> lock(mutex_);
    built_.insert(component);
  }
  void remove(const TComponent* component) {
    std::lock_guard<std::mutex> lock(mutex_);
    built_.erase(component);
  }
  bool contains(const TComponent* component) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return built_.count(component) != 0;
  }

 private:
  // Guards the set, so add, remove and contains may be called from several threads at once.
  mutable std::mutex mutex_;
  std::unordered_set<const TComponent*> built_;
};

// Never destroyed: a form held in a static must still find it in its destructor at exit.
BuiltComponents& builtComponents() {
  static BuiltComponents* components = new BuiltComponents;
  return *components;
}

// "&GroupBox1" names the parent GroupBox1.
std::string_view parentName(std::string_view expression) {
  // Only leading '&' and spaces are removed, so "& GroupBox1 " becomes "GroupBox1 ". An empty
  // expression stays empty and adds no parent name to the message.
  while (!expression.empty() && (expression.front() == '&' || expression.front() == ' ')) {
    expression.remove_prefix(1);
  }
  return expression;
}

}  // namespace

void TComponent::requireBuilt(const TComponent* holder, const Declared& declared) {
  // A null holder is a top-level component, so there is nothing to check.
  if (holder == nullptr || builtComponents().contains(holder)) {
    return;
  }
  const std::string_view parentText = parentName(declared.Parent);
  // For example, Name "Button1" with Parent "&GroupBox1" gives "Button1 is declared before its
  // parent GroupBox1: declare a parent (or owner) before the components it holds".
  std::string message =
      declared.Name.empty() ? std::string("A component") : std::string(declared.Name);
  message += " is declared before its parent";
  if (!parentText.empty()) {
    message += " ";
    message += parentText;
  }
  message += ": declare a parent (or owner) before the components it holds";
  throw std::logic_error(message);
}

namespace {

// The owner is the parent's form, or the parent itself when it has no form. requireBuilt must run
// before parent->OwnerForm(), which reads the parent's storage.
TComponent* ownerFor(TWinControl* parent, const Declared& declared) {
  if (parent == nullptr) {
    return nullptr;
  }
  TComponent::requireBuilt(parent, declared);
  TForm* form = parent->OwnerForm();
  return form != nullptr ? static_cast<TComponent*>(form) : parent;
}

template <class T>
void eraseOne(std::vector<T*>& list, T* item) {
  // Removes only the first match and ignores an item that is absent.
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) {
    list.erase(it);
  }
}

}  // namespace

TComponent::TComponent(TComponent* owner, Declared declared) : owner_(owner), name_(declared.Name) {
  // Runs before this object is registered, so a component never counts as its own built owner.
  requireBuilt(owner_, declared);
  builtComponents().add(this);
  if (owner_ != nullptr) {
    owner_->components_.push_back(this);
    // The owner's form is inherited here, and TControl may overwrite it afterwards.
    form_ = owner_->form_;
  }
}

TComponent::~TComponent() {
  builtComponents().remove(this);
  peer_.reset();
  // Owned children are not deleted. Their owner_ is cleared so that their own destructors do not
  // erase from this vector once it is gone.
  for (TComponent* child : components_) {
    child->owner_ = nullptr;
  }
  if (owner_ != nullptr) {
    eraseOne(owner_->components_, this);
  }
}

TForm* TComponent::OwnerForm() const {
  return form_;
}

std::string className(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  // If demangling fails, the mangled name is used instead. std::free accepts the null result.
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled != nullptr) ? demangled : mangled;
  std::free(demangled);
  std::size_t cut = name.rfind("::");
  // Keeps the text after the last "::", so "ui::TButton" becomes "TButton".
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

std::string TComponent::ClassName() const {
  return className(typeid(*this));
}

void TComponent::attachPeer(Backend& backend) {
  // The old peer is destroyed before makePeer runs, so two peers never exist together.
  peer_.reset();
  peer_ = makePeer(backend);
  if (peer_) {
    pushState();
  }
}

void TComponent::detachPeer() {
  peer_.reset();
}

void TComponent::notify(Property property) const {
  if (peer_) {
    peer_->changed(property);
  }
}

void TComponent::notifyItems(const StringsChange& change) const {
  if (peer_) {
    peer_->itemsChanged(change);
  }
}

std::unique_ptr<Peer> TComponent::makePeer(Backend&) {
  return nullptr;
}

void TComponent::pushState() {
  // Sends every Property value from 0 through Menu, then an items Reset with index -1.
  for (int p = 0; p <= static_cast<int>(Property::Menu); ++p) {
    notify(static_cast<Property>(p));
  }
  notifyItems(StringsChange{StringsChangeKind::Reset, -1});
}

// ---------------------------------------------------------------------------------------------

TControl::TControl(TWinControl* parent, Declared declared)
    : TComponent(ownerFor(parent, declared), declared), parent_(parent) {
  if (parent_ != nullptr) {
    // Takes the form directly from the parent, overriding the one copied from the owner.
    setOwnerForm(parent_->OwnerForm());
    parent_->controls_.push_back(this);
  }
}

TControl::~TControl() {
  TForm* form = OwnerForm();
  // Skipped when this control is the form itself, so the form never clears its own activeControl_
  // while it is being destroyed.
  if (form != nullptr && form != this && form->activeControl_ == this) {
    form->activeControl_ = nullptr;
  }
  if (parent_ != nullptr) {
    eraseOne(parent_->controls_, this);
  }
}

void TControl::setBounds(int left, int top, int width, int height) {
  // Negative sizes become 0, so setBounds(5, 5, -3, 10) stores {5, 5, 0, 10}. Equal bounds send no
  // notification.
  TRect next{left, top, std::max(0, width), std::max(0, height)};
  if (next == bounds_) {
    return;
  }
  bounds_ = next;
  notify(Property::Bounds);
}

void TControl::setCaption(const std::string& caption) {
  if (caption == caption_) {
    return;
  }
  caption_ = caption;
  notify(Property::Caption);
}

void TControl::setEnabled(bool enabled) {
  if (enabled == enabled_) {
    return;
  }
  enabled_ = enabled;
  notify(Property::Enabled);
}

void TControl::setVisible(bool visible) {
  storeVisible(visible);
}

// visibilityChanged is virtual; its default only notifies Visible, and kinds may add more
// handling.
void TControl::storeVisible(bool visible) {
  if (visible == visible_) {
    return;
  }
  visible_ = visible;
  visibilityChanged();
}

bool TControl::isEffectivelyEnabled() const {
  // The walk includes the form itself, so a disabled form makes every control on it not
  // effectively enabled.
  for (const TControl* c = this; c != nullptr; c = c->parent_) {
    if (!c->enabled_) {
      return false;
    }
  }
  return true;
}

bool TControl::isEffectivelyVisible() const {
  // Stops at the form, so the form's own Visible never counts here; for a form itself the result
  // is true. isUserReachable checks form->Visible() separately.
  for (const TControl* c = this; c != nullptr && c != OwnerForm(); c = c->parent_) {
    if (!c->visible_) {
      return false;
    }
  }
  return true;
}

bool TControl::isUserReachable() const {
  TForm* form = OwnerForm();
  return form != nullptr && form->Visible() && Application().acceptsUserInput(*form) &&
         isEffectivelyEnabled() && isEffectivelyVisible();
}

void TControl::setHint(const std::string& hint) {
  if (hint == hint_) {
    return;
  }
  hint_ = hint;
  notify(Property::Hint);
}

void TControl::setShowHint(bool show) {
  if (show == showHint_) {
    return;
  }
  // ShowHint and Hint share one notification, as TabStop and TabOrder share TabOrder.
  showHint_ = show;
  notify(Property::Hint);
}

void TControl::setFont(const TFont& font) {
  if (font == font_) {
    return;
  }
  font_ = font;
  notify(Property::Font);
}

void TControl::setColor(TColor color) {
  if (color == color_) {
    return;
  }
  color_ = color;
  notify(Property::Color);
}

void TControl::setTabOrder(int order) {
  if (order == tabOrder_) {
    return;
  }
  tabOrder_ = order;
  notify(Property::TabOrder);
}

void TControl::setTabStop(bool stop) {
  if (stop == tabStop_) {
    return;
  }
  tabStop_ = stop;
  notify(Property::TabOrder);
}

bool TControl::canFocus() const {
  return focusable_ && OwnerForm() != nullptr && isEffectivelyEnabled() && isEffectivelyVisible();
}

// Does not check that the form is shown; userSetFocus adds isUserReachable for user input.
bool TControl::setFocus() {
  if (!canFocus()) {
    return false;
  }
  OwnerForm()->setActiveControl(this);
  return true;
}

bool TControl::Focused() const {
  TForm* form = OwnerForm();
  return form != nullptr && form->ActiveControl() == this;
}

bool TControl::userClick() {
  if (!isUserReachable()) {
    return false;
  }
  if (OnClick) {
    OnClick();
  }
  return true;
}

bool TControl::userDblClick() {
  if (!isUserReachable()) {
    return false;
  }
  if (OnDblClick) {
    OnDblClick();
  }
  return true;
}

bool TControl::userMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!isUserReachable()) {
    return false;
  }
  if (OnMouseDown) {
    OnMouseDown(button, shift, x, y);
  }
  return true;
}

bool TControl::userKeyDown(Word key, TShiftState shift) {
  if (!isUserReachable()) {
    return false;
  }
  if (OnKeyDown) {
    OnKeyDown(key, shift);
  }
  // OnKeyDown receives key by reference, so a handler that sets it to 0 suppresses defaultKeyDown.
  if (key != 0) {
    defaultKeyDown(key, shift);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------

TWinControl::TWinControl(TWinControl* parent, Declared declared) : TControl(parent, declared) {}

TWinControl::~TWinControl() {
  // Child controls are not deleted; their parent_ is cleared so that their ~TControl skips erasing
  // from this vector.
  for (TControl* child : controls_) {
    child->parent_ = nullptr;
  }
}

}  // namespace ui
