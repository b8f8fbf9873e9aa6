// List boxes, track bars, shapes and images.

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSlider>

#include "ui/qt/conversions.h"
#include "ui/qt/peers.h"
#include "ui/qt/widget_peer.h"

namespace ui::qt {

namespace {

// A click on an item goes to the control, which selects it and raises OnMouseDown and OnClick;
// the widget only shows the selection the control then holds.
class ListWidget : public QListWidget {
 public:
  ListWidget(QWidget* parent, TListBox& list) : QListWidget(parent), list_(list) {}

 protected:
  // Qt's own press handling is skipped, so a press never selects a row itself; the selection is
  // set only by setCurrentRow from the control's ItemIndex in ListBoxPeer.
  void mousePressEvent(QMouseEvent* event) override {
    setFocus(Qt::MouseFocusReason);
    // Before the click also in a window that gets the keyboard only after the press, when Qt
    // gives the focus.
    if (!isActiveWindow()) {
      list_.userSetFocus();
    }
    // A press below the last item gives an invalid index: it takes the focus but raises no item
    // click.
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid()) {
      list_.userClickItem(at.row(), mouseButton(event->button()));
    }
  }
  // Qt gives the second press of a double-click as the double-click alone: OnDblClick, then the
  // press's OnMouseDown, as the classic list box raises them.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    if (indexAt(at).isValid() && event->button() == Qt::LeftButton) {
      list_.userDblClick();
      // The shift state is always ssLeft | ssDouble, whatever modifier keys are held.
      list_.userMouseDown(mbLeft, ssLeft | ssDouble, at.x(), at.y());
    }
  }
  // Empty: a drag across rows does not move the selection, and a release raises nothing.
  void mouseMoveEvent(QMouseEvent*) override {}
  void mouseReleaseEvent(QMouseEvent*) override {}

 private:
  TListBox& list_;
};

class ListBoxPeer final : public Peer, public WidgetPeer {
 public:
  ListBoxPeer(QtBackend& backend, TListBox& list)
      : WidgetPeer(backend, list, new ListWidget(parentWidgetFor(list), list)), list_(list) {
    // The list widget raises the press, its click and the double-click itself. Turning the peer's
    // forwarding off keeps the shared event filter from raising each of them a second time.
    forwardMouseDown_ = false;
    takesClicksItself();
    listWidget()->setSelectionMode(QAbstractItemView::SingleSelection);
  }

  void changed(Property property) override {
    Pushing guard(*this);
    switch (property) {
      case Property::ItemIndex:
        // An ItemIndex of -1 leaves no current row, and clearSelection makes sure no row stays
        // highlighted.
        listWidget()->setCurrentRow(list_.ItemIndex(), QItemSelectionModel::ClearAndSelect);
        if (list_.ItemIndex() < 0) {
          listWidget()->clearSelection();
        }
        break;
      case Property::Sorted:
        break;  // the control keeps its items in order and tells each change
      default:
        applyCommon(property);
        break;
    }
  }

  // The list has changed before this runs, so items[change.Index] is the new text: Inserted at 1
  // after add("b") on a sorted ["a", "c"] puts "b" at row 1.
  void itemsChanged(const StringsChange& change) override {
    Pushing guard(*this);
    QListWidget* w = listWidget();
    const TStrings& items = list_.Items();
    switch (change.Kind) {
      case StringsChangeKind::Inserted:
        w->insertItem(change.Index, toQString(items[change.Index]));
        break;
      case StringsChangeKind::Removed:
        // takeItem hands the item back to the caller, which must delete it.
        delete w->takeItem(change.Index);
        break;
      case StringsChangeKind::Changed:
        w->item(change.Index)->setText(toQString(items[change.Index]));
        break;
      case StringsChangeKind::Reset:
        w->clear();
        for (const std::string& item : items.Strings()) {
          w->addItem(toQString(item));
        }
        break;
    }
    // Inserts and removals move or drop rows under Qt's selection, so after every change it is set
    // back to the control's ItemIndex.
    w->setCurrentRow(list_.ItemIndex(), QItemSelectionModel::ClearAndSelect);
  }

 private:
  QListWidget* listWidget() const { return static_cast<QListWidget*>(Widget()); }
  TListBox& list_;
};

class TrackBarPeer final : public Peer, public WidgetPeer {
 public:
  TrackBarPeer(QtBackend& backend, TTrackBar& bar)
      : WidgetPeer(backend, bar, new QSlider(parentWidgetFor(bar))), bar_(bar) {
    clickOnRelease_ = false;
    // A user move goes to the control first, then the slider shows the Position the control holds
    // afterwards. The Pushing guard makes that setValue, and any setValue from changed, return
    // early at the check below.
    QObject::connect(slider(), &QSlider::valueChanged, [this](int value) {
      if (isPushing()) {
        return;
      }
      bar_.userSetPosition(value);
      Pushing guard(*this);
      slider()->setValue(bar_.Position());
    });
  }

  void changed(Property property) override {
    Pushing guard(*this);
    switch (property) {
      case Property::Range:
        applyRange();
        break;
      case Property::Position:
        slider()->setValue(bar_.Position());
        break;
      default:
        applyCommon(property);
        break;
    }
  }

 private:
  QSlider* slider() const { return static_cast<QSlider*>(Widget()); }

  // Runs under changed's Pushing guard, so a value Qt clamps in setRange never reaches the
  // control; setValue then restores the control's Position.
  void applyRange() {
    QSlider* s = slider();
    s->setOrientation(bar_.Orientation() == trVertical ? Qt::Vertical : Qt::Horizontal);
    s->setRange(bar_.Min(), bar_.Max());
    s->setValue(bar_.Position());
    s->setTickInterval(bar_.Frequency());
    // A fifth of the span, at least 1: Min 0 and Max 100 give 20, while Max 3 gives 0, which is
    // raised to 1.
    s->setPageStep(std::max(1, (bar_.Max() - bar_.Min()) / 5));
    QSlider::TickPosition ticks = QSlider::NoTicks;
    // tsNone hides the ticks whatever TickMarks says.
    if (bar_.TickStyle() != tsNone) {
      switch (bar_.TickMarks()) {
        case tmBottomRight:
          ticks = QSlider::TicksBelow;
          break;
        case tmTopLeft:
          ticks = QSlider::TicksAbove;
          break;
        case tmBoth:
          ticks = QSlider::TicksBothSides;
          break;
      }
    }
    s->setTickPosition(ticks);
  }

  TTrackBar& bar_;
};

QColor shapeColor(TColor color, QColor fallback) {
  return toQColor(color).value_or(fallback);
}

class ShapeWidget : public QWidget {
 public:
  ShapeWidget(QWidget* parent, const TShape& shape) : QWidget(parent), shape_(shape) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A negative width counts as 0, which draws no outline.
    const int pen = std::max(0, shape_.PenWidth());
    painter.setPen(pen > 0 ? QPen(shapeColor(shape_.PenColor(), Qt::black), pen) : Qt::NoPen);
    if (shape_.BrushStyle() == bsClear) {
      painter.setBrush(Qt::NoBrush);
    } else {
      painter.setBrush(shapeColor(shape_.BrushColor(), Qt::white));
    }
    // The stroke is centred on the edge, so the area is inset by half the pen, plus half a pixel
    // on the right and bottom. For example, 100 x 50 with a pen of 4 gives 2, 2, 95.5 x 45.5.
    QRectF area = QRectF(rect()).adjusted(pen / 2.0, pen / 2.0, -pen / 2.0 - 0.5, -pen / 2.0 - 0.5);
    const auto kind = shape_.Shape();
    // Squares and circles use the largest centred square: 95.5 x 45.5 gives a 45.5 side.
    const bool square = kind == stSquare || kind == stRoundSquare || kind == stCircle;
    if (square) {
      const qreal side = std::min(area.width(), area.height());
      area = QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    }
    switch (kind) {
      case stEllipse:
      case stCircle:
        painter.drawEllipse(area);
        break;
      case stRoundRect:
      case stRoundSquare: {
        // A 45.5 side rounds its corners by 11.375.
        const qreal radius = std::min(area.width(), area.height()) / 4;
        painter.drawRoundedRect(area, radius, radius);
        break;
      }
      default:
        painter.drawRect(area);
        break;
    }
  }

 private:
  const TShape& shape_;
};

class ShapePeer final : public Peer, public WidgetPeer {
 public:
  ShapePeer(QtBackend& backend, TShape& shape)
      : WidgetPeer(backend, shape, new ShapeWidget(parentWidgetFor(shape), shape)) {}

  void changed(Property property) override {
    // Only these two schedule a repaint; every other property goes to applyCommon.
    if (property == Property::ShapeKind || property == Property::Brush) {
      Widget()->update();
      return;
    }
    applyCommon(property);
  }
};

class ImagePeer final : public Peer, public WidgetPeer {
 public:
  ImagePeer(QtBackend& backend, TImage& image)
      : WidgetPeer(backend, image, new QLabel(parentWidgetFor(image))), image_(image) {}

  void changed(Property property) override {
    Pushing guard(*this);
    if (property == Property::Picture) {
      auto* label = static_cast<QLabel*>(Widget());
      // Stretch and Center are applied only along with a new picture; the alignment shows only
      // when the pixmap is not stretched.
      label->setPixmap(loadPicture(image_.Picture()));
      label->setScaledContents(image_.Stretch());
      label->setAlignment(image_.Center() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
      return;
    }
    applyCommon(property);
  }

 private:
  TImage& image_;
};

}  // namespace

std::unique_ptr<Peer> makeListBoxPeer(QtBackend& backend, TListBox& list) {
  return std::make_unique<ListBoxPeer>(backend, list);
}

std::unique_ptr<Peer> makeTrackBarPeer(QtBackend& backend, TTrackBar& bar) {
  return std::make_unique<TrackBarPeer>(backend, bar);
}

std::unique_ptr<Peer> makeShapePeer(QtBackend& backend, TShape& shape) {
  return std::make_unique<ShapePeer>(backend, shape);
}

std::unique_ptr<Peer> makeImagePeer(QtBackend& backend, TImage& image) {
  return std::make_unique<ImagePeer>(backend, image);
}

}  // namespace ui::qt
