#pragma once
// The Qt 6 backend: every control kind as a real widget at the control's geometry, the string
// grid as a QTableView over the grid's cells, modal forms in a nested Qt loop with the platform
// loop embedded, QMessageBox and QFileDialog for the dialogs, and QApplication::beep.

#include <QFont>
#include <QStringList>
#include <memory>
#include <set>

#include "ui/backend.h"

class QApplication;
class QDialog;
class QWidget;

namespace ui::qt {

class LoopBridge;
class ScreenMapWriter;
class WidgetPeer;

class QtBackend : public Backend {
 public:
  // Uses the running QApplication, or makes one (owned) when there is none.
  QtBackend();
  ~QtBackend() override;

  std::string Name() const override { return "qt"; }
  // It made the QApplication (a program's backend), rather than using one that was running.
  bool OwnsApplication() const { return ownedApp_ != nullptr; }

  std::unique_ptr<FormPeer> createForm(TForm&) override;
  std::unique_ptr<Peer> createButton(TButton&) override;
  std::unique_ptr<Peer> createBitBtn(TBitBtn&) override;
  std::unique_ptr<Peer> createLabel(TLabel&) override;
  std::unique_ptr<Peer> createEdit(TEdit&) override;
  std::unique_ptr<Peer> createMemo(TMemo&) override;
  std::unique_ptr<Peer> createCheckBox(TCheckBox&) override;
  std::unique_ptr<Peer> createRadioButton(TRadioButton&) override;
  std::unique_ptr<Peer> createRadioGroup(TRadioGroup&) override;
  std::unique_ptr<Peer> createGroupBox(TGroupBox&) override;
  std::unique_ptr<Peer> createPanel(TPanel&) override;
  std::unique_ptr<Peer> createListBox(TListBox&) override;
  std::unique_ptr<GridPeer> createStringGrid(TStringGrid&) override;
  std::unique_ptr<Peer> createMainMenu(TMainMenu&) override;
  std::unique_ptr<Peer> createMenuItem(TMenuItem&) override;
  std::unique_ptr<Peer> createTabSet(TTabSet&) override;
  std::unique_ptr<Peer> createTrackBar(TTrackBar&) override;
  std::unique_ptr<Peer> createShape(TShape&) override;
  std::unique_ptr<Peer> createImage(TImage&) override;

  void runModal(TForm& form, const std::function<bool()>& done) override;
  void runMainLoop(const std::function<bool()>& done) override;
  void processEvents() override;

  TModalResult runMessage(const MessageRequest& request) override;
  std::optional<std::string> runFileDialog(const TOpenDialog& dialog) override;

  void beep() override;
  void cursorChanged(TCursor cursor) override;
  void hintsChanged() override;
  void identityChanged() override;

  // Whether a person may act on this window now: not while a modal form that came up after it
  // runs (TApplication::acceptsUserInput). Windows that are no form's (message boxes, menus,
  // file dialogs) are Qt's own.
  static bool takesInput(const QWidget& window);

  // The font a control with the default TFont gets.
  QFont DefaultFont() const;

  // Bookkeeping of the live peers, for application-wide changes (hints) and tab order.
  void addPeer(WidgetPeer* peer);
  void removePeer(WidgetPeer* peer);
  const std::set<WidgetPeer*>& Peers() const { return peers_; }
  void tabOrderChanged(const TControl& control);

  // Test hooks: a message box or file dialog that is about to run is handed to this function
  // first (a test answers it through its widgets); it is never called in a program.
  std::function<void(QWidget& dialog)> OnDialogShown;

 private:
  // Runs Qt's loop, with the platform loop inside it, until `done` is true.
  void runNestedLoop(const std::function<bool()>& done);
  // Runs a message box or a file dialog; its result.
  int runDialog(QDialog& dialog);

  std::unique_ptr<QApplication> ownedApp_;
  std::unique_ptr<LoopBridge> bridge_;
  // Keeps input from the windows a modal form blocks.
  std::unique_ptr<QObject> inputGate_;
  // How many of the loops the backend runs are running, one inside the other: a modal form's
  // loop ends only when it is the innermost (a message box shown by one of its handlers runs
  // a loop of its own inside it).
  int loopDepth_ = 0;
  // Only while VANTOR_SCREEN_MAP names a file (ui/qt/screen_map.h).
  std::unique_ptr<ScreenMapWriter> screenMap_;
  std::set<WidgetPeer*> peers_;
  bool overrideCursor_ = false;
  // The program's main loop has ended: its windows are on their way out (see the exit handler).
  bool mainLoopEnded_ = false;
};

// Makes "qt" selectable by TApplication::initialize (VANTOR_UI=qt, or a display).
void registerQtBackend();

}  // namespace ui::qt
