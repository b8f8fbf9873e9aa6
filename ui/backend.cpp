/*
 * Holds the default behaviour of Backend, the one installed backend, and the registry of backend
 * factories by name. backend() makes a headless backend on first use when none is installed.
 * setBackend detaches every live form's peers before it replaces the current backend.
 * chooseBackendName turns environment lookups and a list of registered names into one name.
 * selectBackend applies that choice to the process environment and installs the result.
 */
#include "ui/backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/loop.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/headless.h"
#include "ui/menu.h"

namespace ui {

std::unique_ptr<FormPeer> Backend::createForm(TForm&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createButton(TButton&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createBitBtn(TBitBtn& button) {
  // A backend that overrides only createButton also serves bitmap buttons, since a TBitBtn is
  // passed as a TButton.
  return createButton(button);
}
std::unique_ptr<Peer> Backend::createLabel(TLabel&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createEdit(TEdit&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createMemo(TMemo&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createCheckBox(TCheckBox&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createRadioButton(TRadioButton&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createRadioGroup(TRadioGroup&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createGroupBox(TGroupBox&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createPanel(TPanel&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createListBox(TListBox&) {
  return nullptr;
}
std::unique_ptr<GridPeer> Backend::createStringGrid(TStringGrid&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createMainMenu(TMainMenu&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createMenuItem(TMenuItem&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createTabSet(TTabSet&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createTrackBar(TTrackBar&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createShape(TShape&) {
  return nullptr;
}
std::unique_ptr<Peer> Backend::createImage(TImage&) {
  return nullptr;
}

void Backend::runModal(TForm&, const std::function<bool()>& done) {
  // The default ignores the form and runs the shared platform loop until done() holds.
  platform::Loop::current().runUntil(done);
}

void Backend::runMainLoop(const std::function<bool()>& done) {
  platform::Loop::current().runUntil(done);
}

void Backend::processEvents() {
  platform::Loop::current().processPending();
}

TModalResult Backend::runMessage(const MessageRequest& request) {
  // Without a user interface the request's own default answer is returned, with no prompt.
  return request.DefaultAnswer;
}

std::optional<std::string> Backend::runFileDialog(const TOpenDialog&) {
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Function-local statics are constructed on first use, so a call from another static initializer
// finds them ready.
std::unique_ptr<Backend>& currentBackend() {
  static std::unique_ptr<Backend> current;
  return current;
}

std::map<std::string, BackendFactory>& factories() {
  static std::map<std::string, BackendFactory> registry;
  return registry;
}

bool isSet(const std::optional<std::string>& value) {
  // An empty variable counts as unset: DISPLAY="" means no display.
  return value && !value->empty();
}

}  // namespace

Backend& backend() {
  auto& current = currentBackend();
  if (!current) {
    current = std::make_unique<HeadlessBackend>(true);
  }
  return *current;
}

Backend& setBackend(std::unique_ptr<Backend> next) {
  for (TForm* form : Application().Forms()) {
    form->detachPeers();
  }
  auto& current = currentBackend();
  // A null argument falls back to a new headless backend, the same one backend() makes.
  current = next ? std::move(next) : std::make_unique<HeadlessBackend>(true);
  return *current;
}

void registerBackendFactory(const std::string& name, BackendFactory factory) {
  // Registering a name again replaces its earlier factory.
  factories()[name] = std::move(factory);
}

bool hasBackendFactory(const std::string& name) {
  return factories().count(name) != 0;
}

std::string chooseBackendName(const EnvLookup& env, const std::vector<std::string>& registered) {
  auto known = [&](const std::string& name) {
    return std::find(registered.begin(), registered.end(), name) != registered.end();
  };
  std::optional<std::string> requested = env("VANTOR_UI");
  if (isSet(requested)) {
    // An explicit name wins even without a display. VANTOR_UI=qt with no "qt" factory registered
    // gives "headless".
    return *requested == "headless" || !known(*requested) ? "headless" : *requested;
  }
  bool display =
      isSet(env("DISPLAY")) || isSet(env("WAYLAND_DISPLAY")) || isSet(env("QT_QPA_PLATFORM"));
  // Without VANTOR_UI, any one of the three display variables being non-empty is enough, but only
  // the "qt" name is chosen this way.
  return display && known("qt") ? "qt" : "headless";
}

std::string chooseBackendName(const EnvLookup& env) {
  std::vector<std::string> registered;
  // The map yields its names sorted; only membership is used.
  for (const auto& [name, factory] : factories()) {
    registered.push_back(name);
  }
  return chooseBackendName(env, registered);
}

std::string selectBackend() {
  auto env = [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  };
  std::string name = chooseBackendName(env);
  std::optional<std::string> requested = env("VANTOR_UI");
  // A requested name that did not win prints a notice. VANTOR_UI=headless matches the chosen name
  // and prints nothing.
  if (isSet(requested) && *requested != name) {
    std::fprintf(stderr, "VANTOR_UI=%s: no such user interface in this program, running headless\n",
                 requested->c_str());
  }
  if (name == "headless") {
    setBackend(std::make_unique<HeadlessBackend>(true));
  } else {
    // The name is registered here, since chooseBackendName returns only registered names or
    // "headless". A factory returning nullptr ends up headless through setBackend.
    setBackend(factories()[name]());
  }
  return name;
}

}  // namespace ui
