#include "ui/qt/qt_backend.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/loop.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/qt/conversions.h"
#include "ui/qt/form_peer.h"
#include "ui/qt/loop_bridge.h"
#include "ui/qt/peers.h"
#include "ui/qt/screen_map_writer.h"
#include "ui/qt/widget_peer.h"

namespace ui::qt {

namespace {

// The application's hint pauses, as Qt's tooltip timings.
class HintStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) {
      return Application().HintPause();
    }
    if (hint == SH_ToolTip_FallAsleepDelay) {
      return Application().HintHidePause();
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// A QApplication the backend makes is started under the program's window class: the window
// system takes the instance half of a window's class from that name, and the class half from
// the application's name.
int argcStorage = 1;
std::string argv0Storage;
char* argvStorage[] = {nullptr, nullptr};

// Input to a window that a modal form blocks goes nowhere, by the control layer's rule: while a
// modal form runs, a person reaches it and the windows shown after it (a help window opened
// from a modal dialog), nothing shown before. Qt's own modality blocks every other window, or a
// window's whole family; neither is that rule. A press on a blocked window brings the modal
// form to the front instead, as a desktop does.
class InputGate : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::InputMethod:
      case QEvent::ContextMenu:
        break;
      default:
        return false;
    }
    // The window gets the event before its widgets do, and Qt moves the focus to the widget
    // under a press before the widget sees the press: the window is where to keep it out.
    const QWidget* window = nullptr;
    if (watched->isWindowType()) {
      window = QWidget::find(static_cast<QWindow*>(watched)->winId());
    } else if (watched->isWidgetType()) {
      window = static_cast<QWidget*>(watched)->window();
    }
    if (window == nullptr || QtBackend::takesInput(*window)) {
      return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
      if (TForm* modal = Application().TopModalForm()) {
        modal->bringToFront();
      }
    }
    return true;
  }
};

// Each loop the backend runs counts while it runs.
class LoopLevel {
 public:
  explicit LoopLevel(int& depth) : depth_(depth), level_(++depth) {}
  ~LoopLevel() { --depth_; }
  LoopLevel(const LoopLevel&) = delete;
  LoopLevel& operator=(const LoopLevel&) = delete;
  bool innermost() const { return depth_ == level_; }

 private:
  int& depth_;
  int level_;
};

QMessageBox::Icon toIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Information:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// A program's backend lives in a static that goes at exit, after the statics Qt made while the
// program ran, which its QApplication still uses on the way out: the program ended with a
// crash instead of its exit code (for one, after it had shown a message box). This takes the
// backend and its QApplication down before those statics go. It is registered when the main
// loop ends, and again once the program's last window has gone: Qt makes some of its statics
// only when it destroys its first window, which may be at the end of main, and the
// QApplication still has windows of Qt's own to destroy (one appears once the pointer has left
// an edit for the screen's background).
void dropOwningBackendAtExit() {
  static bool dropped = false;
  if (dropped) {
    return;
  }
  dropped = true;
  auto* qt = dynamic_cast<QtBackend*>(&backend());
  if (qt != nullptr && qt->OwnsApplication()) {
    setBackend(nullptr);
  }
}

}  // namespace

QtBackend::QtBackend() {
  if (QApplication::instance() == nullptr) {
    argv0Storage = Application().WindowClass().empty() ? "vantor" : Application().WindowClass();
    argvStorage[0] = argv0Storage.data();
    ownedApp_ = std::make_unique<QApplication>(argcStorage, argvStorage);
  }
  QApplication::setStyle(new HintStyle);
  // The control layer ends the program (its main form closes, or terminate); a message box
  // closing while no form is shown must not end Qt's loops.
  QApplication::setQuitOnLastWindowClosed(false);
  bridge_ = std::make_unique<LoopBridge>(platform::Loop::current());
  inputGate_ = std::make_unique<InputGate>();
  QApplication::instance()->installEventFilter(inputGate_.get());
  if (const char* path = std::getenv(kScreenMapVariable); path != nullptr && *path != '\0') {
    screenMap_ = std::make_unique<ScreenMapWriter>(*this, path);
  }
  identityChanged();
}

QtBackend::~QtBackend() {
  screenMap_.reset();
  inputGate_.reset();
  if (overrideCursor_) {
    QApplication::restoreOverrideCursor();
  }
  bridge_.reset();
}

QFont QtBackend::DefaultFont() const {
  // The forms' geometry was drawn for a narrow 8-point face; a condensed sans keeps their
  // texts inside their labels and buttons.
  QFont base(QStringLiteral("DejaVu Sans"));
  base.setStretch(QFont::SemiCondensed);
  base.setStyleHint(QFont::SansSerif);
  return toQFont(TFont{}, base);
}

void QtBackend::addPeer(WidgetPeer* peer) {
  peers_.insert(peer);
  if (screenMap_) {
    screenMap_->changed();
  }
}

void QtBackend::removePeer(WidgetPeer* peer) {
  peers_.erase(peer);
  if (screenMap_) {
    screenMap_->changed();
  }
  if (mainLoopEnded_ && peers_.empty()) {
    static const bool registered = std::atexit(dropOwningBackendAtExit) == 0;
    (void)registered;
  }
}

void QtBackend::identityChanged() {
  // An empty name gives Qt's default back (the name the QApplication was started under).
  QGuiApplication::setApplicationName(toQString(Application().WindowClass()));
  const std::string& icon = Application().Icon();
  QApplication::setWindowIcon(icon.empty() ? QIcon() : QIcon(loadPicture(icon)));
}

bool QtBackend::takesInput(const QWidget& window) {
  const auto* form = dynamic_cast<const FormWindow*>(&window);
  return form == nullptr || Application().acceptsUserInput(form->Form());
}

void QtBackend::hintsChanged() {
  for (WidgetPeer* peer : peers_) {
    peer->applyHint();
  }
}

// Qt's focus chain follows the controls' TabOrder among the siblings of one parent; controls
// without TabStop are reached by the mouse only.
void QtBackend::tabOrderChanged(const TControl& control) {
  TWinControl* parent = control.Parent();
  if (parent == nullptr) {
    return;
  }
  std::vector<const TControl*> chain;
  for (const TControl* sibling : parent->Controls()) {
    WidgetPeer* peer = widgetPeerOf(sibling);
    if (peer == nullptr || peer->Widget()->focusPolicy() == Qt::NoFocus) {
      continue;
    }
    peer->Widget()->setFocusPolicy(sibling->TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    if (sibling->TabStop()) {
      chain.push_back(sibling);
    }
  }
  std::stable_sort(chain.begin(), chain.end(), [](const TControl* a, const TControl* b) {
    return a->TabOrder() < b->TabOrder();
  });
  for (std::size_t i = 1; i < chain.size(); ++i) {
    QWidget::setTabOrder(widgetPeerOf(chain[i - 1])->Widget(), widgetPeerOf(chain[i])->Widget());
  }
}

std::unique_ptr<FormPeer> QtBackend::createForm(TForm& form) {
  return std::make_unique<FormPeerImpl>(*this, form);
}
std::unique_ptr<Peer> QtBackend::createButton(TButton& c) {
  return makeButtonPeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createBitBtn(TBitBtn& c) {
  return makeBitBtnPeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createLabel(TLabel& c) {
  return makeLabelPeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createEdit(TEdit& c) {
  return makeEditPeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createMemo(TMemo& c) {
  return makeMemoPeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createCheckBox(TCheckBox& c) {
  return makeCheckBoxPeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createRadioButton(TRadioButton& c) {
  return makeRadioButtonPeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createRadioGroup(TRadioGroup& c) {
  return makeRadioGroupPeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createGroupBox(TGroupBox& c) {
  return makeGroupBoxPeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createPanel(TPanel& c) {
  return makePanelPeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createListBox(TListBox& c) {
  return makeListBoxPeer(*this, c);
}
std::unique_ptr<GridPeer> QtBackend::createStringGrid(TStringGrid& c) {
  return makeGridPeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createMainMenu(TMainMenu& c) {
  return makeMainMenuPeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createMenuItem(TMenuItem& c) {
  return makeMenuItemPeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createTabSet(TTabSet& c) {
  return makeTabSetPeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createTrackBar(TTrackBar& c) {
  return makeTrackBarPeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createShape(TShape& c) {
  return makeShapePeer(*this, c);
}
std::unique_ptr<Peer> QtBackend::createImage(TImage& c) {
  return makeImagePeer(*this, c);
}

void QtBackend::runNestedLoop(const std::function<bool()>& done) {
  if (done()) {
    return;
  }
  QEventLoop loop;
  const LoopLevel level(loopDepth_);
  // A handler's ModalResult (or a terminate) can only come from an event Qt delivers, so it is
  // looked for when Qt has delivered some: when it is about to wait, and when it wakes for the
  // next pass. The second is what a stream of events that keeps Qt from waiting still brings.
  // No timer of our own: an idle window sleeps.
  // Only while this loop is the innermost: the dispatcher is the thread's, and a message box
  // shown by a handler of the form waits in a loop of its own. An OK button sets OK before its
  // handler runs; a handler that refuses shows its warning and sets the result back, and
  // looked at from inside the warning's loop, the form ended before the handler could.
  auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
  const auto check = [&loop, &done, &level] {
    if (level.innermost() && done()) {
      loop.quit();
    }
  };
  const auto blocking =
      QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, check);
  const auto awake = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &loop, check);
  loop.exec(QEventLoop::AllEvents);
  QObject::disconnect(blocking);
  QObject::disconnect(awake);
}

// The window that had the keyboard has it again when the dialog ends, as a box's owner does: no
// window of the program was active any more once the box went, and keys typed next went to
// whatever lay under the pointer.
int QtBackend::runDialog(QDialog& dialog) {
  const QPointer<QWidget> owner = QApplication::activeWindow();
  int answer = QDialog::Rejected;
  {
    const LoopLevel level(loopDepth_);
    answer = dialog.exec();
  }
  if (owner && owner->isVisible()) {
    owner->activateWindow();
  }
  return answer;
}

void QtBackend::runModal(TForm&, const std::function<bool()>& done) {
  runNestedLoop(done);
}

void QtBackend::runMainLoop(const std::function<bool()>& done) {
  runNestedLoop(done);
  if (ownedApp_) {
    mainLoopEnded_ = true;
    static const bool registered = std::atexit(dropOwningBackendAtExit) == 0;
    (void)registered;
  }
}

void QtBackend::processEvents() {
  QApplication::sendPostedEvents();
  QApplication::processEvents(QEventLoop::AllEvents);
  bridge_->serve();
}

TModalResult QtBackend::runMessage(const MessageRequest& request) {
  QMessageBox box;
  box.setWindowTitle(toQString(request.Caption));
  box.setText(withQtLineBreaks(request.Text));
  box.setTextFormat(Qt::PlainText);
  box.setIcon(toIcon(request.Icon));
  std::map<QAbstractButton*, TModalResult> answers;
  for (TModalResult answer : request.Buttons) {
    QAbstractButton* button = box.addButton(toStandardButton(answer));
    answers[button] = answer;
    if (answer == request.DefaultAnswer) {
      box.setDefaultButton(static_cast<QPushButton*>(button));
    }
  }
  if (request.Buttons.empty()) {
    answers[box.addButton(QMessageBox::Ok)] = mrOk;
  }
  if (OnDialogShown) {
    QTimer::singleShot(0, &box, [this, &box] { OnDialogShown(box); });
  }
  runDialog(box);
  auto it = answers.find(box.clickedButton());
  // Closed without a button (Escape with no cancel button): the default answer.
  return it != answers.end() ? it->second : request.DefaultAnswer;
}

std::optional<std::string> QtBackend::runFileDialog(const TOpenDialog& dialog) {
  QFileDialog files;
  files.setOption(QFileDialog::DontUseNativeDialog);
  files.setWindowTitle(toQString(dialog.Title()));
  files.setAcceptMode(dialog.isSave() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  const bool mustExist = !dialog.isSave() || (dialog.Options() & ofFileMustExist) != 0;
  files.setFileMode(mustExist && !dialog.isSave() ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
  if (dialog.isSave() && (dialog.Options() & ofOverwritePrompt) == 0) {
    files.setOption(QFileDialog::DontConfirmOverwrite);
  }
  const QStringList filters = toNameFilters(dialog.Filter());
  if (!filters.isEmpty()) {
    files.setNameFilters(filters);
    const int index = std::clamp(dialog.FilterIndex(), 1, static_cast<int>(filters.size())) - 1;
    files.selectNameFilter(filters[index]);
  }
  if (!dialog.DefaultExt().empty()) {
    files.setDefaultSuffix(toQString(dialog.DefaultExt()));
  }
  if (!dialog.InitialDir().empty()) {
    files.setDirectory(toQString(dialog.InitialDir()));
  }
  if (!dialog.FileName().empty()) {
    files.selectFile(toQString(dialog.FileName()));
  }
  if (OnDialogShown) {
    QTimer::singleShot(0, &files, [this, &files] { OnDialogShown(files); });
  }
  if (runDialog(files) != QDialog::Accepted || files.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return fromQString(files.selectedFiles().first());
}

void QtBackend::beep() {
  QApplication::beep();
}

void QtBackend::cursorChanged(TCursor cursor) {
  if (cursor == crHourGlass && !overrideCursor_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    overrideCursor_ = true;
  } else if (cursor != crHourGlass && overrideCursor_) {
    QApplication::restoreOverrideCursor();
    overrideCursor_ = false;
  }
}

void registerQtBackend() {
  registerBackendFactory("qt", [] { return std::make_unique<QtBackend>(); });
}

}  // namespace ui::qt
