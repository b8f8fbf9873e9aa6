#include "ui/qt/testing/form_review.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <cstdlib>

#include "ui/qt/render.h"
#include "ui/qt/testing/qt_fixture.h"

namespace ui::qt::testing {
namespace {

// A group box's title has a few pixels of frame on either side, and so has a button's caption.
constexpr int kGroupTitleMargins = 16;
constexpr int kButtonTextMargins = 8;

// An image is a label too, but it scales or centres its picture in whatever room it has.
bool showsText(const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    return label->pixmap().isNull();
  }
  return qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
         qobject_cast<const QGroupBox*>(&widget) != nullptr;
}

int neededWidth(const QWidget& widget) {
  if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) {
    return box->fontMetrics().horizontalAdvance(box->title()) + kGroupTitleMargins;
  }
  if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
    // The style's size hint asks every captioned button for a minimum width that a short
    // caption such as "Exit" does not need.
    return button->fontMetrics().horizontalAdvance(button->text()) + kButtonTextMargins;
  }
  return widget.sizeHint().width();
}

}  // namespace

std::string renderPath(const std::string& file) {
  const char* named = std::getenv("VANTOR_RENDER_DIR");
  QString folder;
  if (named != nullptr && *named != '\0') {
    folder = QString::fromLocal8Bit(named);
  } else {
    // Test programs are in the build's bin/, whatever folder CTest runs them in.
    folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../renders"));
  }
  QDir().mkpath(folder);
  return QDir(folder).filePath(QString::fromStdString(file)).toStdString();
}

bool saveForReview(TForm& form, const std::string& file) {
  return saveFormPng(form, renderPath(file), Frame::TitleBar).ok();
}

std::vector<std::string> layoutFaults(const TWinControl& parent) {
  std::vector<std::string> faults;
  std::vector<const TControl*> shown;
  const QWidget* parentWidget = widgetOf(parent);
  for (const TControl* control : parent.Controls()) {
    const QWidget* widget = widgetOf(*control);
    if (widget == nullptr || !control->Visible()) {
      continue;
    }
    if (showsText(*widget) && neededWidth(*widget) > widget->width()) {
      faults.push_back(control->Name() + " needs " + std::to_string(neededWidth(*widget)) +
                       " pixels for its text, has " + std::to_string(widget->width()));
    }
    if (parentWidget != nullptr && !parentWidget->rect().contains(widget->geometry())) {
      faults.push_back(control->Name() + " reaches out of " + parent.Name());
    }
    for (const TControl* other : shown) {
      if (widget->geometry().intersects(widgetOf(*other)->geometry())) {
        faults.push_back(control->Name() + " overlaps " + other->Name());
      }
    }
    shown.push_back(control);
    if (const auto* inner = dynamic_cast<const TWinControl*>(control)) {
      std::vector<std::string> innerFaults = layoutFaults(*inner);
      faults.insert(faults.end(), innerFaults.begin(), innerFaults.end());
    }
  }
  return faults;
}

}  // namespace ui::qt::testing
