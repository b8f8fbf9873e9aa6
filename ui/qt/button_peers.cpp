// Buttons, bit buttons, check boxes and radio buttons.

#include <QCheckBox>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "ui/qt/conversions.h"
#include "ui/qt/peers.h"
#include "ui/qt/widget_peer.h"

namespace ui::qt {

namespace {

class ButtonPeer : public Peer, public WidgetPeer {
 public:
  ButtonPeer(QtBackend& backend, TButton& button)
      : WidgetPeer(backend, button, new QPushButton(parentWidgetFor(button))), button_(button) {
    takesClicksItself();
    auto* widget = pushButton();
    widget->setAutoDefault(false);
    QObject::connect(widget, &QPushButton::clicked, [this] {
      if (!isPushing()) {
        button_.userClick();
      }
    });
  }

  void changed(Property property) override {
    Pushing guard(*this);
    switch (property) {
      case Property::Caption:
        pushButton()->setText(toQString(button_.Caption()));
        break;
      case Property::Default:
        pushButton()->setDefault(button_.Default());
        break;
      case Property::Picture:
        applyPicture();
        break;
      default:
        applyCommon(property);
        break;
    }
  }

 protected:
  QPushButton* pushButton() const { return static_cast<QPushButton*>(Widget()); }
  virtual void applyPicture() {}

 private:
  TButton& button_;
};

// Room a push button's frame takes on each side, which a glyph must leave free.
constexpr int kGlyphFrame = 4;

class BitBtnPeer final : public ButtonPeer {
 public:
  BitBtnPeer(QtBackend& backend, TBitBtn& button) : ButtonPeer(backend, button), bit_(button) {}

  void changed(Property property) override {
    ButtonPeer::changed(property);
    if (property == Property::Bounds && !glyph_.isNull()) {
      fitGlyph();
    }
  }

 private:
  void applyPicture() override {
    glyph_ = bit_.Glyph().empty() ? QPixmap() : loadPicture(bit_.Glyph());
    if (glyph_.isNull()) {
      const int standard = pushButton()->style()->pixelMetric(QStyle::PM_ButtonIconSize);
      pushButton()->setIconSize(QSize(standard, standard));
      pushButton()->setIcon(standardIcon());
      return;
    }
    pushButton()->setIcon(QIcon(glyph_));
    fitGlyph();
  }

  // A glyph shows at its own size, as a picture drawn for the button should, and smaller only
  // where the button is smaller: at the style's icon size a picture button's picture was a
  // speck.
  void fitGlyph() {
    const QSize room =
        pushButton()->size().shrunkBy(QMargins(kGlyphFrame, kGlyphFrame, kGlyphFrame, kGlyphFrame));
    pushButton()->setIconSize(glyph_.size().boundedTo(room.expandedTo(QSize(1, 1))));
  }

  QIcon standardIcon() const {
    QStyle* style = pushButton()->style();
    switch (bit_.Kind()) {
      case bkOK:
        return style->standardIcon(QStyle::SP_DialogOkButton);
      case bkCancel:
        return style->standardIcon(QStyle::SP_DialogCancelButton);
      case bkYes:
        return style->standardIcon(QStyle::SP_DialogYesButton);
      case bkNo:
        return style->standardIcon(QStyle::SP_DialogNoButton);
      case bkClose:
        return style->standardIcon(QStyle::SP_DialogCloseButton);
      case bkHelp:
        return style->standardIcon(QStyle::SP_DialogHelpButton);
      default:
        return {};
    }
  }

  TBitBtn& bit_;
  QPixmap glyph_;
};

class CheckBoxPeer final : public Peer, public WidgetPeer {
 public:
  CheckBoxPeer(QtBackend& backend, TCheckBox& box)
      : WidgetPeer(backend, box, new QCheckBox(parentWidgetFor(box))), box_(box) {
    takesClicksItself();
    // Every change of the mark that the peer did not make is the user's: a click and the space
    // bar, but also an assistive tool's toggle, which is no click.
    QObject::connect(checkBox(), &QCheckBox::toggled, [this] {
      if (isPushing()) {
        return;
      }
      box_.userClick();
      // The control may have refused, or its handler set another value.
      changed(Property::Checked);
    });
  }

  void changed(Property property) override {
    Pushing guard(*this);
    switch (property) {
      case Property::Caption:
        checkBox()->setText(toQString(box_.Caption()));
        break;
      case Property::Checked:
        checkBox()->setChecked(box_.Checked());
        break;
      default:
        applyCommon(property);
        break;
    }
  }

 private:
  QCheckBox* checkBox() const { return static_cast<QCheckBox*>(Widget()); }
  TCheckBox& box_;
};

class RadioButtonPeer final : public Peer, public WidgetPeer {
 public:
  RadioButtonPeer(QtBackend& backend, TRadioButton& radio)
      : WidgetPeer(backend, radio, new QRadioButton(parentWidgetFor(radio))), radio_(radio) {
    takesClicksItself();
    // The control unchecks its siblings; Qt must not do it behind the controls' backs.
    radioButton()->setAutoExclusive(false);
    QObject::connect(radioButton(), &QRadioButton::toggled, [this] {
      if (isPushing()) {
        return;
      }
      radio_.userClick();
      changed(Property::Checked);
    });
  }

  void changed(Property property) override {
    Pushing guard(*this);
    switch (property) {
      case Property::Caption:
        radioButton()->setText(toQString(radio_.Caption()));
        break;
      case Property::Checked:
        radioButton()->setChecked(radio_.Checked());
        break;
      default:
        applyCommon(property);
        break;
    }
  }

 private:
  QRadioButton* radioButton() const { return static_cast<QRadioButton*>(Widget()); }
  TRadioButton& radio_;
};

}  // namespace

std::unique_ptr<Peer> makeButtonPeer(QtBackend& backend, TButton& button) {
  return std::make_unique<ButtonPeer>(backend, button);
}

std::unique_ptr<Peer> makeBitBtnPeer(QtBackend& backend, TBitBtn& button) {
  return std::make_unique<BitBtnPeer>(backend, button);
}

std::unique_ptr<Peer> makeCheckBoxPeer(QtBackend& backend, TCheckBox& box) {
  return std::make_unique<CheckBoxPeer>(backend, box);
}

std::unique_ptr<Peer> makeRadioButtonPeer(QtBackend& backend, TRadioButton& radio) {
  return std::make_unique<RadioButtonPeer>(backend, radio);
}

}  // namespace ui::qt
