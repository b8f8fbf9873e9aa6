// Labels, edits and memos.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "ui/qt/conversions.h"
#include "ui/qt/peers.h"
#include "ui/qt/widget_peer.h"

namespace ui::qt {

namespace {

class LabelPeer final : public Peer, public WidgetPeer {
 public:
  LabelPeer(QtBackend& backend, TLabel& label)
      : WidgetPeer(backend, label, new QLabel(parentWidgetFor(label))), label_(label) {
    // Plain-text format makes Qt show a caption literally, so characters that look like markup are
    // not read as rich text.
    qLabel()->setTextFormat(Qt::PlainText);
  }

  void changed(Property property) override {
    // While this guard lives, isPushing() is true, and the widgets' change handlers in the edit
    // and memo peers return early, so changes the peer makes are not reported back as the user's.
    Pushing guard(*this);
    switch (property) {
      case Property::Caption:
        // Caption, alignment and font all change how much room the text needs, so these cases
        // recompute the bounds after updating the widget; an auto-sized label then follows its
        // text.
        qLabel()->setText(withoutAccessMarks(label_.Caption()));
        applyBounds();
        break;
      case Property::Alignment:
        applyAlignment();
        applyBounds();
        break;
      case Property::Bounds:
      case Property::Font:
        applyCommon(property);
        applyBounds();
        break;
      case Property::Color:
        applyCommon(property);
        // This runs after applyCommon has handled the colour, so a transparent label ends with no
        // background fill of its own.
        if (label_.Transparent()) {
          qLabel()->setAutoFillBackground(false);
        }
        break;
      default:
        applyCommon(property);
        break;
    }
  }

 private:
  QLabel* qLabel() const { return static_cast<QLabel*>(Widget()); }

  // Only taRightJustify and taCenter are mapped; any other value aligns left, and the text always
  // sits at the top.
  void applyAlignment() {
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (label_.Alignment() == taRightJustify) {
      horizontal = Qt::AlignRight;
    } else if (label_.Alignment() == taCenter) {
      horizontal = Qt::AlignHCenter;
    }
    qLabel()->setAlignment(horizontal | Qt::AlignTop);
    qLabel()->setWordWrap(label_.WordWrap());
  }

  // An auto-sized label is as large as its text, from its top-left corner; a word-wrapped one
  // keeps its width and grows downwards.
  void applyBounds() {
    if (!label_.AutoSize()) {
      Widget()->setGeometry(label_.Left(), label_.Top(), label_.Width(), label_.Height());
      return;
    }
    QSize size = qLabel()->sizeHint();
    // A word-wrapped auto-sized label 150 wide keeps width 150 and takes the height Qt needs for
    // the text at that width; with a width of 0 it falls back to the unwrapped size hint.
    if (label_.WordWrap() && label_.Width() > 0) {
      size = QSize(label_.Width(), qLabel()->heightForWidth(label_.Width()));
    }
    Widget()->setGeometry(label_.Left(), label_.Top(), size.width(), size.height());
  }

  TLabel& label_;
};

class EditPeer final : public Peer, public WidgetPeer {
 public:
  EditPeer(QtBackend& backend, TEdit& edit)
      : WidgetPeer(backend, edit, new QLineEdit(parentWidgetFor(edit)),
                   KeyRouting::ControlAndWidget),
        edit_(edit) {
    // Every change of the widget's text is the user's unless the peer made it: typing and
    // pasting, but also undo, an input method's commit and an assistive tool's new text, of
    // which Qt reports only some as edits.
    QObject::connect(lineEdit(), &QLineEdit::textChanged, [this](const QString& text) {
      if (isPushing()) {
        return;
      }
      edit_.userSetText(fromQString(text));
      // The control may refuse, cut or replace the typed text, so its text is pushed back; the
      // comparison below leaves the widget untouched when both already match.
      changed(Property::Text);  // refused, cut, or changed again by OnChange
    });
  }

  void changed(Property property) override {
    Pushing guard(*this);
    switch (property) {
      case Property::Caption:
      case Property::Text: {
        const QString text = toQString(edit_.Text());
        if (lineEdit()->text() != text) {  // keeps the caret where the user types
          lineEdit()->setText(text);
        }
        break;
      }
      case Property::ReadOnly:
        lineEdit()->setReadOnly(edit_.ReadOnly());
        break;
      case Property::MaxLength:
        // A maximum length of 0 or less means no limit set on the control, and the widget gets
        // 32767, QLineEdit's own default.
        lineEdit()->setMaxLength(edit_.MaxLength() > 0 ? edit_.MaxLength() : 32767);
        break;
      default:
        applyCommon(property);
        break;
    }
  }

 private:
  QLineEdit* lineEdit() const { return static_cast<QLineEdit*>(Widget()); }
  TEdit& edit_;
};

class MemoPeer final : public Peer, public WidgetPeer {
 public:
  MemoPeer(QtBackend& backend, TMemo& memo)
      : WidgetPeer(backend, memo, new QPlainTextEdit(parentWidgetFor(memo)),
                   KeyRouting::ControlAndWidget),
        memo_(memo) {
    formTakesReturn_ = false;
    watchViewport();
    QObject::connect(textEdit(), &QPlainTextEdit::textChanged, [this] {
      if (isPushing()) {
        return;
      }
      // typing_ tells itemsChanged that the control's line notifications come from the widget's
      // own text; afterwards syncText writes back anything the control changed.
      ++typing_;
      memo_.userSetText(fromQString(textEdit()->toPlainText()));
      --typing_;
      syncText();
    });
  }

  void changed(Property property) override {
    Pushing guard(*this);
    switch (property) {
      case Property::ReadOnly:
        textEdit()->setReadOnly(memo_.ReadOnly());
        break;
      case Property::ScrollBars:
        applyScrollBars();
        break;
      default:
        applyCommon(property);
        break;
    }
  }

  void itemsChanged(const StringsChange& change) override {
    if (typing_ > 0) {
      return;  // the widget holds the text already
    }
    Pushing guard(*this);
    const int count = memo_.Lines().Count();
    // The event panes append a line at a time, thousands of times: add the one line.
    if (change.Kind == StringsChangeKind::Inserted && change.Index == count - 1 &&
        shownLines_ == count - 1) {
      appendLine(toQString(memo_.Lines()[change.Index]));
      return;
    }
    syncText();
  }

 private:
  QPlainTextEdit* textEdit() const { return static_cast<QPlainTextEdit*>(Widget()); }

  void appendLine(const QString& line) {
    // When the control holds only this line, it replaces whatever the widget held instead of being
    // added after it.
    if (memo_.Lines().Count() == 1) {
      textEdit()->setPlainText(line);
    } else {
      textEdit()->appendPlainText(line);
    }
    ++shownLines_;
    // Scrolls to the bottom so the newest line stays in view.
    textEdit()->verticalScrollBar()->setValue(textEdit()->verticalScrollBar()->maximum());
  }

  void syncText() {
    // shownLines_ is updated even when the widget's text already matches, so the append path's
    // count check stays correct.
    shownLines_ = memo_.Lines().Count();
    const QString text = toQString(memo_.Text());
    if (textEdit()->toPlainText() != text) {
      // syncText is also called from the textChanged handler, where no guard is active; without
      // this guard the new text would be taken as typing.
      Pushing guard(*this);
      textEdit()->setPlainText(text);
    }
  }

  void applyScrollBars() {
    const auto style = memo_.ScrollBars();
    // ssBoth turns on both bars, and any style not named here turns both off; bars are always on
    // or always off, never shown only when needed.
    const bool vertical = style == ssVertical || style == ssBoth;
    const bool horizontal = style == ssHorizontal || style == ssBoth;
    textEdit()->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
    textEdit()->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                        : Qt::ScrollBarAlwaysOff);
    textEdit()->setLineWrapMode(memo_.WordWrap() ? QPlainTextEdit::WidgetWidth
                                                 : QPlainTextEdit::NoWrap);
  }

  TMemo& memo_;
  int typing_ = 0;
  int shownLines_ = 0;  // lines of the control that the widget holds
};

}  // namespace

// Each factory returns a new peer bound to the given control and owned by the caller.
std::unique_ptr<Peer> makeLabelPeer(QtBackend& backend, TLabel& label) {
  return std::make_unique<LabelPeer>(backend, label);
}

std::unique_ptr<Peer> makeEditPeer(QtBackend& backend, TEdit& edit) {
  return std::make_unique<EditPeer>(backend, edit);
}

std::unique_ptr<Peer> makeMemoPeer(QtBackend& backend, TMemo& memo) {
  return std::make_unique<MemoPeer>(backend, memo);
}

}  // namespace ui::qt
