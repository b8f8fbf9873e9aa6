#pragma once
// What every Qt peer of a control shares: the widget, placed at the control's geometry inside
// its parent's widget, the properties every control has, and the input that reaches the control
// through its user...() methods (focus, mouse, keys). A peer owns its widget and deletes it
// when the control drops the peer.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "ui/control.h"

namespace ui::qt {

class QtBackend;

// How a key press on the widget is shared between the control and the widget.
enum class KeyRouting {
  Control,           // the control handles the key (its OnKeyDown, then its own reaction)
  ControlAndWidget,  // the control sees it, then the widget (typing and caret keys of edits)
};

class WidgetPeer : public QObject {
 public:
  WidgetPeer(QtBackend& backend, TControl& control, QWidget* widget,
             KeyRouting routing = KeyRouting::Control);
  ~WidgetPeer() override;

  WidgetPeer(const WidgetPeer&) = delete;
  WidgetPeer& operator=(const WidgetPeer&) = delete;

  QWidget* Widget() const { return widget_; }
  // Where the control's children go: the widget itself, or a form's client area.
  virtual QWidget* Container() const { return widget_; }
  TControl& Control() const { return control_; }

  // The properties every control has; false for one this does not handle.
  bool applyCommon(Property property);
  void applyHint();

  // While the peer writes the control's state into the widget, the widget's own signals are
  // the peer's doing, not the user's.
  bool isPushing() const { return pushing_ > 0; }
  class Pushing {
   public:
    explicit Pushing(WidgetPeer& peer) : peer_(peer) { ++peer_.pushing_; }
    ~Pushing() { --peer_.pushing_; }
    Pushing(const Pushing&) = delete;
    Pushing& operator=(const Pushing&) = delete;

   private:
    WidgetPeer& peer_;
  };

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A key press the control should see; true when the widget must not see it as well.
  virtual bool keyPressed(Word key, TShiftState shift);
  // Tab moves the focus, unless the control takes it (a grid that tabs between its cells).
  virtual bool wantsTab() const { return false; }
  // A scroll area (a memo) gets its mouse input on its viewport, not on itself: that is where
  // the peer must watch for presses, clicks and double-clicks.
  void watchViewport();
  // Mouse presses go to the control's OnMouseDown; a peer whose control raises it itself (a
  // list box's item click) turns this off.
  bool forwardMouseDown_ = true;
  bool forwardDoubleClick_ = true;
  // A press and a release of the left button inside the widget are the control's OnClick; the
  // release of a double-click's second press is not. Off for widgets that have a click of their
  // own (buttons, check boxes) or whose click is an item's (lists, grids, groups, tabs).
  bool clickOnRelease_ = true;
  // Enter and Escape go to the form (default and cancel buttons); a memo keeps Enter.
  bool formTakesReturn_ = true;
  // A button's widget clicks on its own (the space bar, a release); it takes a double-click as
  // two presses, each a click.
  void takesClicksItself() {
    clickOnRelease_ = false;
    forwardDoubleClick_ = false;
  }

 private:
  void applyBounds();
  void applyFont();
  // The control's colour and its font's colour, and nothing else of its own: a colour given
  // back to the default leaves the widget as it was before it was ever set.
  void applyPalette();
  bool mouseEvent(QObject* watched, QEvent* event);
  void takeFocusOnPress(const QWidget& receiver);

  QtBackend& backend_;
  TControl& control_;
  QPointer<QWidget> widget_;
  QPointer<QWidget> viewport_;
  KeyRouting routing_;
  bool orphan_ = false;
  int pushing_ = 0;
  bool pressed_ = false;         // the left button went down inside the widget
  bool secondOfDouble_ = false;  // ... as the second press of a double-click
};

// The Qt peer of a component, or nullptr when it has none on the Qt backend.
WidgetPeer* widgetPeerOf(const TComponent* component);
// The widget a new control's widget goes into.
QWidget* parentWidgetFor(const TControl& control);

}  // namespace ui::qt
