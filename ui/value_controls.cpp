/*
 * Group box, panel, track bar, shape and image controls, each built with a default size, the
 * shared control properties and then each declared property through its setter. Setters return
 * early on an unchanged or out-of-range value; otherwise they store it and notify the peer under a
 * property group, so several setters share one notification such as Range or Brush. Only the track
 * bar has coupled state: setPosition keeps its position inside min..max, and setRange re-applies
 * the position after the range changes. makePeer passes each control to its backend factory.
 */
#include <algorithm>

#include "ui/backend.h"
#include "ui/controls.h"

namespace ui {

TGroupBox::TGroupBox(TWinControl* parent, Declared declared, const Properties& properties)
    : TWinControl(parent, declared) {
  setBounds(0, 0, 185, 105);
  applyControlProperties(properties);
}

std::unique_ptr<Peer> TGroupBox::makePeer(Backend& backend) {
  return backend.createGroupBox(*this);
}

TPanel::TPanel(TWinControl* parent, Declared declared, const Properties& properties)
    : TWinControl(parent, declared) {
  setBounds(0, 0, 185, 41);
  applyControlProperties(properties);
  applyProperty(properties.BevelOuter, [this](TBevelCut bevel) { setBevelOuter(bevel); });
}

// A bevel change is sent as a Brush change, the same group the shape's fill and pen use.
void TPanel::setBevelOuter(TBevelCut bevel) {
  if (bevel == bevelOuter_) {
    return;
  }
  bevelOuter_ = bevel;
  notify(Property::Brush);
}

std::unique_ptr<Peer> TPanel::makePeer(Backend& backend) {
  return backend.createPanel(*this);
}

// ---------------------------------------------------------------------------------------------

TTrackBar::TTrackBar(TWinControl* parent, Declared declared, const Properties& properties)
    : TControl(parent, declared) {
  focusable_ = true;
  setTabStop(true);
  setBounds(0, 0, 150, 45);
  applyControlProperties(properties);
  // The range first: a position outside the default 0..10 would be clamped otherwise.
  if (properties.Min || properties.Max) {
    // A bound that is not declared keeps its current value, and setRange then fixes the pair. With
    // only Min 20 declared, setRange(20, 10) makes the range 20..20.
    setRange(properties.Min.valueOr(min_), properties.Max.valueOr(max_));
  }
  applyProperty(properties.Position, [this](int position) { setPosition(position); });
  applyProperty(properties.Frequency, [this](int frequency) { setFrequency(frequency); });
  applyProperty(properties.TickMarks, [this](TTickMark marks) { setTickMarks(marks); });
  applyProperty(properties.TickStyle, [this](TTickStyle style) { setTickStyle(style); });
  applyProperty(properties.ThumbLength, [this](int length) { setThumbLength(length); });
  applyProperty(properties.Orientation,
                [this](TTrackBarOrientation orientation) { setOrientation(orientation); });
}

void TTrackBar::setRange(int min, int max) {
  // An inverted range collapses to its minimum: setRange(5, 2) gives 5..5.
  if (max < min) {
    max = min;
  }
  if (min == min_ && max == max_) {
    return;
  }
  min_ = min;
  max_ = max;
  notify(Property::Range);
  // Re-clamps the old position into the new range. With position 8 and a new range 0..5, the
  // position becomes 5, and Position is notified and OnChange fires.
  setPosition(position_);
}

void TTrackBar::setPosition(int position) {
  // Every path to the position clamps here, so keys and userSetPosition may pass values beyond the
  // ends.
  position = std::clamp(position, min_, max_);
  if (position == position_) {
    return;
  }
  position_ = position;
  notify(Property::Position);
  if (OnChange) {
    OnChange();
  }
}

void TTrackBar::setFrequency(int frequency) {
  // Values below 1 are ignored.
  if (frequency < 1 || frequency == frequency_) {
    return;
  }
  frequency_ = frequency;
  notify(Property::Range);
}

void TTrackBar::setTickMarks(TTickMark marks) {
  if (marks == tickMarks_) {
    return;
  }
  tickMarks_ = marks;
  notify(Property::Range);
}

void TTrackBar::setTickStyle(TTickStyle style) {
  if (style == tickStyle_) {
    return;
  }
  tickStyle_ = style;
  notify(Property::Range);
}

void TTrackBar::setThumbLength(int length) {
  if (length < 1 || length == thumbLength_) {
    return;
  }
  thumbLength_ = length;
  notify(Property::Range);
}

void TTrackBar::setOrientation(TTrackBarOrientation orientation) {
  if (orientation == orientation_) {
    return;
  }
  orientation_ = orientation;
  notify(Property::Range);
}

// Refused while the user cannot reach the control. Otherwise it clamps and fires OnChange exactly
// as a program change does.
bool TTrackBar::userSetPosition(int position) {
  if (!isUserReachable()) {
    return false;
  }
  setPosition(position);
  return true;
}

// Arrow keys move one step, Page Up and Page Down move a fifth of the range but at least one, and
// Home and End go to the ends; setPosition clamps each move. For 0..10 a page is 2; for 0..3 it is
// max(1, 0) = 1. The shift state is not read.
void TTrackBar::defaultKeyDown(Word key, TShiftState) {
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      setPosition(position_ - 1);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      setPosition(position_ + 1);
      break;
    case VK_PRIOR:
      setPosition(position_ - std::max(1, (max_ - min_) / 5));
      break;
    case VK_NEXT:
      setPosition(position_ + std::max(1, (max_ - min_) / 5));
      break;
    case VK_HOME:
      setPosition(min_);
      break;
    case VK_END:
      setPosition(max_);
      break;
    default:
      break;
  }
}

std::unique_ptr<Peer> TTrackBar::makePeer(Backend& backend) {
  return backend.createTrackBar(*this);
}

// ---------------------------------------------------------------------------------------------

TShape::TShape(TWinControl* parent, Declared declared, const Properties& properties)
    : TControl(parent, declared) {
  setBounds(0, 0, 65, 65);
  applyControlProperties(properties);
  applyProperty(properties.Shape, [this](TShapeType shape) { setShape(shape); });
  applyProperty(properties.BrushColor, [this](TColor color) { setBrushColor(color); });
  applyProperty(properties.BrushStyle, [this](TBrushStyle style) { setBrushStyle(style); });
  applyProperty(properties.PenColor, [this](TColor color) { setPenColor(color); });
  applyProperty(properties.PenWidth, [this](int width) { setPenWidth(width); });
}

void TShape::setShape(TShapeType shape) {
  if (shape == shape_) {
    return;
  }
  shape_ = shape;
  notify(Property::ShapeKind);
}

void TShape::setBrushColor(TColor color) {
  if (color == brushColor_) {
    return;
  }
  brushColor_ = color;
  notify(Property::Brush);
}

void TShape::setBrushStyle(TBrushStyle style) {
  if (style == brushStyle_) {
    return;
  }
  brushStyle_ = style;
  notify(Property::Brush);
}

void TShape::setPenColor(TColor color) {
  if (color == penColor_) {
    return;
  }
  penColor_ = color;
  notify(Property::Brush);
}

void TShape::setPenWidth(int width) {
  // A negative width is ignored; zero is accepted.
  if (width < 0 || width == penWidth_) {
    return;
  }
  penWidth_ = width;
  notify(Property::Brush);
}

std::unique_ptr<Peer> TShape::makePeer(Backend& backend) {
  return backend.createShape(*this);
}

TImage::TImage(TWinControl* parent, Declared declared, const Properties& properties)
    : TControl(parent, declared) {
  setBounds(0, 0, 105, 105);
  applyControlProperties(properties);
  applyProperty(properties.Picture, [this](const std::string& picture) { setPicture(picture); });
  applyProperty(properties.Stretch, [this](bool stretch) { setStretch(stretch); });
  applyProperty(properties.Center, [this](bool center) { setCenter(center); });
}

// The name is stored as given; nothing here looks the file up.
void TImage::setPicture(const std::string& picture) {
  if (picture == picture_) {
    return;
  }
  picture_ = picture;
  notify(Property::Picture);
}

void TImage::setStretch(bool stretch) {
  if (stretch == stretch_) {
    return;
  }
  stretch_ = stretch;
  notify(Property::Picture);
}

void TImage::setCenter(bool center) {
  if (center == center_) {
    return;
  }
  center_ = center;
  notify(Property::Picture);
}

std::unique_ptr<Peer> TImage::makePeer(Backend& backend) {
  return backend.createImage(*this);
}

}  // namespace ui
