// The conformance table's windows as a program of their own, for the rows run on a real X
// server (conformance_desktop_test.cpp). Started with a row's name, it shows the bench after
// the row's setup and keeps a file (VANTOR_CONFORMANCE_STATE) with the events the steps raised
// and the state the row names, rewritten when Qt is about to wait and something in it changed.
// The test gives the input from outside, as a person; what only the program can do (a code
// step, the text a paste finds on the clipboard) it asks for by setting the text property
// _VANTOR_CONFORMANCE on the bench's window ("begin", "step 3"). The window system delivers that
// change after every input given before it, so the program's own doing keeps its place among the
// person's.

#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ui/qt/qt_backend.h"
#include "ui/qt/testing/conformance_screen.h"
#include "ui/qt/widget_peer.h"
#include "ui/testing/conformance_cases.h"

namespace {

using namespace ui::testing::conformance;

constexpr const char* kStepProperty = "_VANTOR_CONFORMANCE";

class StateFile : public QObject {
 public:
  StateFile(Scene& scene, const ConformanceCase& c, std::string path)
      : scene_(scene), case_(c), path_(std::move(path)) {
    connect(QAbstractEventDispatcher::instance(QThread::currentThread()),
            &QAbstractEventDispatcher::aboutToBlock, this, &StateFile::write);
  }

  void begin() {
    scene_.clearEvents();
    phase_ = "begun";
  }

 private:
  void write() {
    if (phase_ == "shown") {
      QWidget* bench = ui::qt::widgetPeerOf(&scene_.Bench)->Widget();
      if (bench->windowHandle() != nullptr && bench->windowHandle()->isExposed() &&
          QGuiApplication::focusWindow() == bench->windowHandle()) {
        phase_ = "ready";
      }
    }
    std::string text = "phase=" + phase_ + "\nevents:\n";
    for (const std::string& event : scene_.Events()) {
      text += event + "\n";
    }
    text += "state:\n";
    for (const std::string& line : readState(scene_, case_, ui::qt::testing::qtScreenFact)) {
      text += line + "\n";
    }
    if (text == written_) {
      return;
    }
    const std::string temporary = path_ + ".new";
    std::ofstream(temporary, std::ios::binary | std::ios::trunc) << text;
    if (std::rename(temporary.c_str(), path_.c_str()) == 0) {
      written_ = text;
    }
  }

  Scene& scene_;
  const ConformanceCase& case_;
  std::string path_;
  std::string phase_ = "shown";
  std::string written_;
};

// The test's requests, in their place among the window system's events.
class StepRequests : public QAbstractNativeEventFilter {
 public:
  StepRequests(Scene& scene, const ConformanceCase& c, StateFile& state)
      : scene_(scene), case_(c), state_(state) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    connection_ = x11->connection();
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0,
                        static_cast<std::uint16_t>(std::string(kStepProperty).size()),
                        kStepProperty),
        nullptr);
    atom_ = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    qGuiApp->installNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") {
      return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
      return false;
    }
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    if (change->atom == atom_ && change->state == XCB_PROPERTY_NEW_VALUE) {
      request(valueOn(change->window));
    }
    return false;
  }

 private:
  std::string valueOn(xcb_window_t window) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom_, XCB_ATOM_STRING, 0, 256),
        nullptr);
    std::string value;
    if (reply != nullptr) {
      value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                   static_cast<std::size_t>(xcb_get_property_value_length(reply)));
      std::free(reply);
    }
    return value;
  }

  void request(const std::string& what) {
    if (what == "begin") {
      state_.begin();
      return;
    }
    const std::size_t index = std::strtoul(what.c_str() + std::string("step ").size(), nullptr, 10);
    if (!what.starts_with("step ") || index >= case_.steps.size()) {
      std::fprintf(stderr, "conformance_window: no such request \"%s\"\n", what.c_str());
      return;
    }
    const Step& step = case_.steps[index];
    if (step.act == Act::Code) {
      step.code(scene_);
    } else if (step.act == Act::Paste) {
      QGuiApplication::clipboard()->setText(QString::fromStdString(step.text));
    }
  }

  Scene& scene_;
  const ConformanceCase& case_;
  StateFile& state_;
  xcb_connection_t* connection_ = nullptr;
  xcb_atom_t atom_ = XCB_ATOM_NONE;
};

}  // namespace

int main(int argc, char** argv) {
  const ConformanceCase* c = argc == 2 ? findCase(argv[1]) : nullptr;
  const char* statePath = std::getenv("VANTOR_CONFORMANCE_STATE");
  if (c == nullptr || statePath == nullptr) {
    std::fputs("usage: VANTOR_CONFORMANCE_STATE=FILE conformance_window ROW\n", stderr);
    return 2;
  }
  // Before the backend starts, as a program names itself.
  ui::Application().setWindowClass("conformance");
  ui::Application().setIcon("test-pattern.png");
  ui::qt::registerQtBackend();
  ui::Application().initialize();

  Scene scene;
  StateFile state(scene, *c, statePath);
  StepRequests requests(scene, *c, state);
  scene.showBench();
  if (c->setup) {
    c->setup(scene);
  }
  ui::Application().createForm(scene.Bench);
  return ui::Application().run();
}
