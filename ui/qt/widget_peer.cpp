#include "ui/qt/widget_peer.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/qt/conversions.h"
#include "ui/qt/qt_backend.h"

namespace ui::qt {

WidgetPeer::WidgetPeer(QtBackend& backend, TControl& control, QWidget* widget, KeyRouting routing)
    : backend_(backend), control_(control), widget_(widget), routing_(routing) {
  widget_->setObjectName(toQString(control.Name()));
  widget_->installEventFilter(this);
  // A control whose parent has no widget would otherwise pop up as a window of its own.
  orphan_ = widget_->parentWidget() == nullptr && control.Parent() != nullptr;
  backend_.addPeer(this);
}

WidgetPeer::~WidgetPeer() {
  backend_.removePeer(this);
  delete widget_.data();
}

bool WidgetPeer::applyCommon(Property property) {
  Pushing guard(*this);
  switch (property) {
    case Property::Bounds:
      applyBounds();
      return true;
    case Property::Enabled:
      widget_->setEnabled(control_.Enabled());
      return true;
    case Property::Visible:
      widget_->setVisible(control_.Visible() && !orphan_);
      return true;
    case Property::Hint:
      applyHint();
      return true;
    case Property::Font:
      applyFont();
      return true;
    case Property::Color:
      applyPalette();
      return true;
    case Property::TabOrder:
      backend_.tabOrderChanged(control_);
      return true;
    default:
      return false;
  }
}

// The tooltip follows the hint switches; the accessible description does not: a person who
// reads the window through a screen reader needs the description whether tooltips pop up or not.
void WidgetPeer::applyHint() {
  const bool show = control_.ShowHint() && Application().ShowHint();
  const QString hint = tooltipText(control_.Hint());
  widget_->setToolTip(show ? hint : QString());
  widget_->setAccessibleDescription(hint);
}

void WidgetPeer::applyBounds() {
  widget_->setGeometry(control_.Left(), control_.Top(), control_.Width(), control_.Height());
}

void WidgetPeer::applyFont() {
  if (control_.Font() == TFont{}) {
    // A control inherits its form's face; the form's window sets it.
    widget_->setFont(widget_->isWindow() ? backend_.DefaultFont() : QFont());
  } else {
    widget_->setFont(toQFont(control_.Font(), backend_.DefaultFont()));
  }
  applyPalette();
}

void WidgetPeer::applyPalette() {
  // A palette made afresh holds only the roles set below; every other role, and all of them
  // when none is set, comes from the parent as if the widget had never been given one. Setting
  // roles into the widget's own palette kept them after the colour went back to the default:
  // a check box's mark stayed lime.
  QPalette palette;
  const std::optional<QColor> color = toQColor(control_.Color());
  if (color) {
    palette.setColor(QPalette::Window, *color);
    palette.setColor(QPalette::Base, *color);
    palette.setColor(QPalette::Button, *color);
  }
  if (control_.Font() != TFont{}) {
    if (const std::optional<QColor> text = toQColor(control_.Font().Color)) {
      palette.setColor(QPalette::WindowText, *text);
      palette.setColor(QPalette::ButtonText, *text);
      palette.setColor(QPalette::Text, *text);
    }
  }
  widget_->setPalette(palette);
  widget_->setAutoFillBackground(color.has_value());
}

void WidgetPeer::watchViewport() {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data())) {
    viewport_ = area->viewport();
    viewport_->installEventFilter(this);
  }
}

bool WidgetPeer::keyPressed(Word key, TShiftState shift) {
  control_.userKeyDown(key, shift);
  return routing_ == KeyRouting::Control;
}

// A press gives the control the focus before the press is its own, as the classic window
// system has it. In the active window Qt does so itself; a window that has not got the keyboard
// yet (the press asks for it) gets its focus widget only once it has it, after the press and its
// click.
void WidgetPeer::takeFocusOnPress(const QWidget& receiver) {
  const QWidget* focusing =
      receiver.focusProxy() != nullptr ? receiver.focusProxy() : widget_.data();
  if (!receiver.window()->isActiveWindow() && (focusing->focusPolicy() & Qt::ClickFocus) != 0 &&
      !control_.Focused()) {
    control_.userSetFocus();
  }
}

bool WidgetPeer::mouseEvent(QObject* watched, QEvent* event) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  auto* receiver = static_cast<QWidget*>(watched);
  // A press a child widget did not take comes on to its parent: it is the child's, not the
  // parent's (a click on a label in a group box clicks the label, not the group box).
  if (receiver->childAt(mouse->position().toPoint()) != nullptr) {
    return false;
  }
  const bool left = mouse->button() == Qt::LeftButton;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      pressed_ = left;
      secondOfDouble_ = false;
      takeFocusOnPress(*receiver);
      if (forwardMouseDown_) {
        const QPoint at = mouse->position().toPoint();
        control_.userMouseDown(mouseButton(mouse->button()),
                               shiftState(mouse->modifiers(), mouse->buttons()), at.x(), at.y());
      }
      break;
    }
    case QEvent::MouseButtonDblClick: {
      // Qt gives the second press of a double-click as the double-click alone; the control
      // raises OnDblClick and then the press's OnMouseDown, as the classic controls do (a
      // button takes the press as a second click).
      pressed_ = left;
      secondOfDouble_ = true;
      if (forwardDoubleClick_) {
        control_.userDblClick();
      }
      if (forwardMouseDown_) {
        const QPoint at = mouse->position().toPoint();
        control_.userMouseDown(mouseButton(mouse->button()),
                               shiftState(mouse->modifiers(), mouse->buttons()) | ssDouble, at.x(),
                               at.y());
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      const bool inside = receiver->rect().contains(mouse->position().toPoint());
      if (clickOnRelease_ && left && pressed_ && !secondOfDouble_ && inside) {
        control_.userClick();
      }
      pressed_ = false;
      break;
    }
    default:
      break;
  }
  return false;
}

bool WidgetPeer::eventFilter(QObject* watched, QEvent* event) {
  if ((watched != widget_ && watched != viewport_) || isPushing()) {
    return false;
  }
  switch (event->type()) {
    case QEvent::FocusIn:
      if (watched == widget_) {
        control_.userSetFocus();
      }
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      return mouseEvent(watched, event);
    case QEvent::KeyPress: {
      if (watched != widget_) {
        return false;
      }
      auto* key = static_cast<QKeyEvent*>(event);
      const Word vk = virtualKey(*key);
      // Tab moves the focus as Qt does it; the focus change reaches the form through FocusIn.
      if (vk == 0 || (vk == VK_TAB && !wantsTab()) || (vk >= '0' && vk <= 'Z')) {
        return false;
      }
      const TShiftState shift = shiftState(key->modifiers());
      const bool formKey = vk == VK_ESCAPE || (vk == VK_RETURN && formTakesReturn_);
      if (formKey && control_.OwnerForm() != nullptr) {
        // The form gives the key to the focused control first, then to its default or
        // cancel button.
        control_.OwnerForm()->userKeyDown(vk, shift);
        return true;
      }
      if (!keyPressed(vk, shift)) {
        // The widget handles the key too (caret keys of an edit), but its parents must not
        // see it again if it ignores it: the control had it already.
        static_cast<QObject*>(widget_.data())->event(event);
      }
      return true;
    }
    default:
      return false;
  }
}

WidgetPeer* widgetPeerOf(const TComponent* component) {
  return component == nullptr ? nullptr : dynamic_cast<WidgetPeer*>(component->AttachedPeer());
}

QWidget* parentWidgetFor(const TControl& control) {
  WidgetPeer* parent = widgetPeerOf(control.Parent());
  return parent != nullptr ? parent->Container() : nullptr;
}

}  // namespace ui::qt
