#include "ui/qt/screen_map_writer.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/conversions.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/widget_peer.h"

namespace ui::qt {

namespace {

ScreenSpot spotOf(std::string key, const QWidget& widget, const QRect& local, const QString& text) {
  const QPoint topLeft = widget.mapToGlobal(local.topLeft());
  return ScreenSpot{.Key = std::move(key),
                    .Left = topLeft.x(),
                    .Top = topLeft.y(),
                    .Width = local.width(),
                    .Height = local.height(),
                    .Enabled = widget.isEnabled(),
                    .Text = fromQString(text)};
}

// Where a click reaches the widget: a check box or radio button takes clicks on its mark and
// its text only, not on the rest of its width.
QRect clickArea(const QWidget& widget) {
  QStyleOptionButton option;
  option.initFrom(&widget);
  if (const auto* radio = qobject_cast<const QRadioButton*>(&widget)) {
    option.text = radio->text();
    return widget.style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, &widget);
  }
  if (const auto* check = qobject_cast<const QCheckBox*>(&widget)) {
    option.text = check->text();
    return widget.style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, &widget);
  }
  return widget.rect();
}

QString widgetText(const QWidget& widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    return button->text();
  }
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    return label->text();
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
    return edit->text();
  }
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&widget)) {
    return memo->toPlainText();
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) {
    return box->title();
  }
  if (widget.isWindow()) {
    return widget.windowTitle();
  }
  return {};
}

// A cell shows the text of its in-place editor while one is open on it: what the user typed,
// before the grid has it.
QString shownText(const QTableView& table, const QModelIndex& cell) {
  if (const auto* editor = qobject_cast<const QLineEdit*>(table.indexWidget(cell))) {
    return editor->text();
  }
  return cell.data().toString();
}

// The cells, items and radio items a control shows, each a spot of its own.
void addParts(const std::string& key, const TControl& control, QWidget& widget,
              std::vector<ScreenSpot>& spots) {
  const auto part = [&key](const std::string& index) { return key + "[" + index + "]"; };
  if (auto* table = qobject_cast<QTableView*>(&widget)) {
    QWidget& viewport = *table->viewport();
    const int first = table->rowAt(0);
    int last = table->rowAt(viewport.height() - 1);
    last = last < 0 ? table->model()->rowCount() - 1 : last;
    for (int row = std::max(0, first); first >= 0 && row <= last; ++row) {
      for (int col = 0; col < table->model()->columnCount(); ++col) {
        const QModelIndex cell = table->model()->index(row, col);
        const QRect rect = table->visualRect(cell).intersected(viewport.rect());
        if (!rect.isEmpty()) {
          spots.push_back(spotOf(part(std::to_string(col) + "," + std::to_string(row)), viewport,
                                 rect, shownText(*table, cell)));
        }
      }
    }
  } else if (auto* list = qobject_cast<QListWidget*>(&widget)) {
    QWidget& viewport = *list->viewport();
    for (int i = 0; i < list->count(); ++i) {
      const QRect rect = list->visualItemRect(list->item(i)).intersected(viewport.rect());
      if (!rect.isEmpty()) {
        spots.push_back(spotOf(part(std::to_string(i)), viewport, rect, list->item(i)->text()));
      }
    }
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget)) {
    // How far the text is scrolled down: the vertical scroll bar's value and its end.
    const QScrollBar* bar = memo->verticalScrollBar();
    spots.push_back(spotOf(part("scroll"), *memo, memo->rect(),
                           QStringLiteral("%1/%2").arg(bar->value()).arg(bar->maximum())));
  } else if (dynamic_cast<const TRadioGroup*>(&control) != nullptr) {
    // A radio group's items are radio buttons of its own, not controls.
    int index = 0;
    for (QAbstractButton* item :
         widget.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
      spots.push_back(spotOf(part(std::to_string(index++)), *item, clickArea(*item), item->text()));
    }
  }
}

void addMenuItems(QWidget& menu, std::vector<ScreenSpot>& spots) {
  auto* bar = qobject_cast<QMenuBar*>(&menu);
  auto* popup = qobject_cast<QMenu*>(&menu);
  for (QAction* action : menu.actions()) {
    if (action->objectName().isEmpty() || !action->isVisible() || action->isSeparator()) {
      continue;
    }
    const QRect rect = bar != nullptr ? bar->actionGeometry(action) : popup->actionGeometry(action);
    ScreenSpot spot = spotOf(fromQString(action->objectName()), menu, rect, action->text());
    spot.Enabled = action->isEnabled();
    spots.push_back(std::move(spot));
  }
}

// Boxes and dialogs that are not forms: what a test must answer or read.
void addDialog(QWidget& window, std::vector<ScreenSpot>& spots) {
  const auto* box = qobject_cast<QMessageBox*>(&window);
  const auto* files = qobject_cast<QFileDialog*>(&window);
  if (box == nullptr && files == nullptr) {
    return;
  }
  const std::string key = box != nullptr ? "MessageBox" : "FileDialog";
  spots.push_back(
      spotOf(key, window, window.rect(), box != nullptr ? box->text() : window.windowTitle()));
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    const QString text = button->text().remove(QLatin1Char('&'));
    if (button->isVisible() && !text.isEmpty()) {
      spots.push_back(spotOf(key + "." + fromQString(text), *button, button->rect(), text));
    }
  }
  if (files != nullptr) {
    if (auto* name = window.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      spots.push_back(spotOf(key + ".FileName", *name, name->rect(), name->text()));
    }
  }
}

// Shown by the program is not yet on the screen: until the X server has mapped the window
// (Qt calls it exposed), a press at its place reaches whatever was there before, and is lost.
bool onScreen(const QWidget& widget) {
  const QWindow* window = widget.window()->windowHandle();
  return widget.isVisible() && window != nullptr && window->isExposed();
}

}  // namespace

ScreenMapWriter::ScreenMapWriter(QtBackend& backend, std::string path)
    : backend_(backend), path_(std::move(path)) {
  // Every change that shows ends in one of the events below; the map is made once the burst is
  // over, when Qt is about to wait, so a window being filled is not mapped at every step.
  QApplication::instance()->installEventFilter(this);
  if (auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread())) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
            &ScreenMapWriter::writeIfSomethingChanged);
  }
}

bool ScreenMapWriter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose) {  // sent to the window, not to its widgets
    changed_ = true;
  }
  if (watched->isWidgetType()) {
    switch (event->type()) {
      case QEvent::Paint:  // a text, a cell, a check mark, a scrolled list: all are painted
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::EnabledChange:
      case QEvent::WindowTitleChange:
        changed_ = true;
        break;
      default:
        break;
    }
  }
  return false;
}

void ScreenMapWriter::writeIfSomethingChanged() {
  if (changed_) {
    changed_ = false;
    writeIfChanged();
  }
}

std::vector<ScreenSpot> screenSpots(const QtBackend& backend) {
  std::vector<ScreenSpot> spots;
  for (WidgetPeer* peer : backend.Peers()) {
    QWidget* widget = peer->Widget();
    if (widget == nullptr || !onScreen(*widget)) {
      continue;
    }
    const TControl& control = peer->Control();
    const TForm* form = control.OwnerForm();
    std::string key =
        form == nullptr || form == &control ? control.Name() : form->Name() + "." + control.Name();
    spots.push_back(spotOf(key, *widget, clickArea(*widget), widgetText(*widget)));
    addParts(key, control, *widget, spots);
  }
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!onScreen(*window)) {
      continue;
    }
    if (qobject_cast<QMenu*>(window) != nullptr) {
      addMenuItems(*window, spots);
    }
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
      if (bar->isVisible()) {
        addMenuItems(*bar, spots);
      }
    }
    addDialog(*window, spots);
  }
  std::sort(spots.begin(), spots.end(),
            [](const ScreenSpot& a, const ScreenSpot& b) { return a.Key < b.Key; });
  return spots;
}

void ScreenMapWriter::writeIfChanged() {
  const std::string text = formatScreenMap(screenSpots(backend_));
  if (text == written_) {
    return;
  }
  const std::string temporary = path_ + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      changed_ = true;  // tried again when Qt next waits
      return;
    }
  }
  if (std::rename(temporary.c_str(), path_.c_str()) == 0) {
    written_ = text;
  } else {
    changed_ = true;
  }
}

}  // namespace ui::qt
