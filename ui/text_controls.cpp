/*
 * Label, single-line edit and memo controls, each built the same way: a default size, then the
 * shared control properties, then its own declared properties through the same setters used later.
 * Every setter returns early on a value equal to the current one; otherwise it stores the value
 * and notifies the peer, so a backend hears only of real changes. User input comes in through
 * userSetText, which refuses a control the user cannot reach or one that is read-only. Program
 * changes go straight to the setters. makePeer hands each control to the matching backend factory.
 */
#include "ui/backend.h"
#include "ui/controls.h"

namespace ui {

TLabel::TLabel(TWinControl* parent, Declared declared, const Properties& properties)
    : TControl(parent, declared) {
  setBounds(0, 0, 32, 13);
  applyControlProperties(properties);
  applyProperty(properties.WordWrap, [this](bool wrap) { setWordWrap(wrap); });
  applyProperty(properties.Alignment, [this](TAlignment alignment) { setAlignment(alignment); });
  applyProperty(properties.AutoSize, [this](bool autoSize) { setAutoSize(autoSize); });
  applyProperty(properties.Transparent, [this](bool transparent) { setTransparent(transparent); });
}

void TLabel::setAlignment(TAlignment alignment) {
  if (alignment == alignment_) {
    return;
  }
  alignment_ = alignment;
  notify(Property::Alignment);
}

void TLabel::setWordWrap(bool wrap) {
  if (wrap == wordWrap_) {
    return;
  }
  wordWrap_ = wrap;
  // Reported as an Alignment change, the same notification setAlignment sends; setAutoSize does
  // the same.
  notify(Property::Alignment);
}

void TLabel::setAutoSize(bool autoSize) {
  if (autoSize == autoSize_) {
    return;
  }
  autoSize_ = autoSize;
  notify(Property::Alignment);
}

void TLabel::setTransparent(bool transparent) {
  if (transparent == transparent_) {
    return;
  }
  transparent_ = transparent;
  notify(Property::Color);
}

std::unique_ptr<Peer> TLabel::makePeer(Backend& backend) {
  return backend.createLabel(*this);
}

// ---------------------------------------------------------------------------------------------

TEdit::TEdit(TWinControl* parent, Declared declared, const Properties& properties)
    : TControl(parent, declared) {
  focusable_ = true;
  setTabStop(true);
  setBounds(0, 0, 121, 21);
  applyControlProperties(properties);
  applyProperty(properties.Text, [this](const std::string& text) { setText(text); });
  applyProperty(properties.ReadOnly, [this](bool readOnly) { setReadOnly(readOnly); });
  applyProperty(properties.MaxLength, [this](int maxLength) { setMaxLength(maxLength); });
}

void TEdit::setText(const std::string& text) {
  // Equal text returns before OnChange, so OnChange fires only for a real change, whether it comes
  // from code or from userSetText.
  if (text == Text()) {
    return;
  }
  storeCaption(text);
  notify(Property::Text);
  if (OnChange) {
    OnChange();
  }
}

void TEdit::setReadOnly(bool readOnly) {
  if (readOnly == readOnly_) {
    return;
  }
  readOnly_ = readOnly;
  notify(Property::ReadOnly);
}

void TEdit::setMaxLength(int maxLength) {
  // Negative lengths are ignored. Zero is accepted, and userSetText treats it as no limit.
  if (maxLength < 0 || maxLength == maxLength_) {
    return;
  }
  maxLength_ = maxLength;
  notify(Property::MaxLength);
}

// Returns whether the input was taken. Text longer than a positive MaxLength is cut to its first
// MaxLength bytes: with MaxLength 5, "abcdefg" becomes "abcde".
bool TEdit::userSetText(const std::string& text) {
  if (!isUserReachable() || readOnly_) {
    return false;
  }
  if (maxLength_ > 0 && static_cast<int>(text.size()) > maxLength_) {
    setText(text.substr(0, static_cast<std::size_t>(maxLength_)));
  } else {
    setText(text);
  }
  return true;
}

std::unique_ptr<Peer> TEdit::makePeer(Backend& backend) {
  return backend.createEdit(*this);
}

// ---------------------------------------------------------------------------------------------

TMemo::TMemo(TWinControl* parent, Declared declared, const Properties& properties)
    : TControl(parent, declared) {
  focusable_ = true;
  setTabStop(true);
  setBounds(0, 0, 185, 89);
  // Every change to lines_, including the declared Lines assigned below, goes to the peer as an
  // item change and then to OnChange.
  lines_.setObserver([this](const StringsChange& change) {
    notifyItems(change);
    if (OnChange) {
      OnChange();
    }
  });
  applyControlProperties(properties);
  applyProperty(properties.Lines,
                [this](const std::vector<std::string>& lines) { lines_.assign(lines); });
  applyProperty(properties.ReadOnly, [this](bool readOnly) { setReadOnly(readOnly); });
  applyProperty(properties.ScrollBars, [this](TScrollStyle style) { setScrollBars(style); });
  applyProperty(properties.WordWrap, [this](bool wrap) { setWordWrap(wrap); });
}

void TMemo::setReadOnly(bool readOnly) {
  if (readOnly == readOnly_) {
    return;
  }
  readOnly_ = readOnly;
  notify(Property::ReadOnly);
}

void TMemo::setWordWrap(bool wrap) {
  if (wrap == wordWrap_) {
    return;
  }
  wordWrap_ = wrap;
  notify(Property::ScrollBars);
}

void TMemo::setScrollBars(TScrollStyle style) {
  if (style == scrollBars_) {
    return;
  }
  scrollBars_ = style;
  notify(Property::ScrollBars);
}

// The text goes to lines_ as one piece, and lines_ reports the change through the observer set in
// the constructor.
bool TMemo::userSetText(const std::string& text) {
  if (!isUserReachable() || readOnly_) {
    return false;
  }
  lines_.setText(text);
  return true;
}

std::unique_ptr<Peer> TMemo::makePeer(Backend& backend) {
  return backend.createMemo(*this);
}

}  // namespace ui
