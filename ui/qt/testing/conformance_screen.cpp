/*
 * Answers the "screen" facts of the conformance table by reading the Qt widgets behind the scene's
 * forms and controls. A key is a form or a form's control, then a dot and an aspect. qtScreenFact
 * splits the key at its last dot and finds the target through the scene. It reaches each
 * component's widget through its widget peer and reads the aspect from that widget, answering "?"
 * for a name or aspect it does not know. windowShowing finds the top-level widget a step acts on,
 * searching the application's top-level widgets when the name is a message box.
 */
#include "ui/qt/testing/conformance_screen.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>

#include "ui/qt/conversions.h"
#include "ui/qt/widget_peer.h"

namespace ui::qt::testing {

namespace {

using ui::testing::conformance::Scene;
using ui::testing::conformance::Target;

// Checked, Enabled and Visible all answer in this one-character form.
std::string flag(bool value) {
  return value ? "1" : "0";
}

// A component without a peer, or a peer with no widget, gives nullptr, which callers turn into
// "(no widget)", "" or a "0" flag.
QWidget* widgetOfControl(const TComponent& component) {
  WidgetPeer* peer = widgetPeerOf(&component);
  return peer != nullptr ? peer->Widget() : nullptr;
}

std::string textOf(const QWidget& widget) {
  // A memo's newlines become '|' so its whole text fits one value: the lines "a" and "b" read
  // "a|b". A widget of none of these four kinds reads "".
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&widget)) {
    return fromQString(memo->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('|')));
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
    return fromQString(edit->text());
  }
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    return fromQString(label->text());
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    return fromQString(button->text());
  }
  return {};
}

// The marker colours the cases paint with, as the widget's pixels show them: a lime background
// or mark, red text. Anti-aliased edges blend a colour with its surroundings, so a pixel counts
// when it is near the colour rather than equal to it.
std::string paintOf(QWidget& widget) {
  // The widget is rendered as it would be drawn, then converted to 32-bit RGB so every scanline
  // can be read as an array of QRgb.
  const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  bool lime = false;
  bool red = false;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int r = qRed(line[x]);
      const int g = qGreen(line[x]);
      const int b = qBlue(line[x]);
      // Both flags stay set once found, and the scan goes on over every pixel for the other
      // colour: (40,230,60) counts as lime, (200,60,50) as red, (150,150,150) as neither.
      lime = lime || (g > 200 && r < 90 && b < 90);
      red = red || (r > 180 && g < 90 && b < 90);
    }
  }
  // Both colours give "lime red", always in that order; neither gives "plain".
  std::string out = lime ? "lime" : "";
  if (red) {
    out += out.empty() ? "red" : " red";
  }
  return out.empty() ? "plain" : out;
}

// The control whose widget has the focus in this window: the focus may sit on a part of it
// (a grid's in-place editor).
std::string focusedControl(const TForm& form, const QWidget& window) {
  // Walks from the focus widget up through its parents, and at each level searches all of the
  // form's components, so the innermost widget that belongs to a component names the control. No
  // focus widget, or no widget in the chain owned by a component, gives "".
  for (const QWidget* focus = window.focusWidget(); focus != nullptr;
       focus = focus->parentWidget()) {
    for (TComponent* component : form.Components()) {
      if (widgetOfControl(*component) == focus) {
        return component->Name();
      }
    }
  }
  return "";
}

}  // namespace

QWidget* windowShowing(Scene& scene, const std::string& name) {
  // Any name with this prefix, whatever follows it, gives the first visible QMessageBox among the
  // top-level widgets, or nullptr when none is shown.
  if (name.starts_with("MessageBox")) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMessageBox*>(window) != nullptr && window->isVisible()) {
        return window;
      }
    }
    return nullptr;
  }
  // Only the part before the first dot is looked up: "Form1.Button1" answers the widget of Form1.
  // A name without a dot is looked up whole.
  const std::optional<Target> target = scene.find(name.substr(0, name.find('.')));
  return target ? widgetOfControl(*target->form) : nullptr;
}

std::string qtScreenFact(Scene& scene, const std::string& key) {
  // Application-wide keys, answered before the key is split at a dot.
  if (key == "WindowClass") {
    return fromQString(QGuiApplication::applicationName());
  }
  if (key == "WindowIcon") {
    QWidget* bench = widgetOfControl(scene.Bench);
    return bench != nullptr && !bench->windowIcon().isNull() ? "shown" : "none";
  }
  // "Form1.Edit1.Text" looks up "Form1.Edit1" and reads the aspect "Text". A key without a dot
  // looks up the whole key, then answers "?".
  const std::size_t dot = key.rfind('.');
  const std::optional<Target> target = scene.find(key.substr(0, dot));
  if (!target || dot == std::string::npos) {
    return "?";
  }
  const std::string aspect = key.substr(dot + 1);
  QWidget* window = widgetOfControl(*target->form);
  // A target without a control is the form itself, which answers only Visible and Focus.
  if (target->control == nullptr) {
    if (aspect == "Visible") {
      return flag(window != nullptr && window->isVisible());
    }
    if (aspect == "Focus") {
      // A hidden or missing window has no focused control and answers "".
      return window != nullptr && window->isVisible() ? focusedControl(*target->form, *window) : "";
    }
    return "?";
  }
  QWidget* widget = widgetOfControl(*target->control);
  if (widget == nullptr) {
    // Kept apart from "?" so that a control which has no widget is told from an aspect that is not
    // known.
    return "(no widget)";
  }
  if (aspect == "Text") {
    return textOf(*widget);
  }
  if (aspect == "Checked") {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button != nullptr ? flag(button->isChecked()) : "?";
  }
  if (aspect == "Enabled") {
    return flag(widget->isEnabled());
  }
  if (aspect == "Visible") {
    return flag(widget->isVisible());
  }
  if (aspect == "Paint") {
    return paintOf(*widget);
  }
  if (aspect == "Bold") {
    return widget->font().bold() ? "bold" : "normal";
  }
  if (aspect == "Tooltip") {
    return fromQString(widget->toolTip());
  }
  if (aspect == "Description") {
    // The accessible interface is the one an assistive tool reads. A widget without one answers
    // "".
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? fromQString(accessible->text(QAccessible::Description)) : "";
  }
  return "?";
}

}  // namespace ui::qt::testing
