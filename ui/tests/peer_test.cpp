// The contract with a backend: a new peer gets the whole state, later only what changed, a grid
// peer single cells and row moves, a list or memo peer single items.

#include <memory>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/testing/form_fixture.h"

namespace ui::test {

using testing::UiTest;

namespace {

using Log = std::vector<std::string>;

// Returns the log name of each followed property, or nullptr so that changed() skips the others.
const char* propertyName(Property p) {
  switch (p) {
    case Property::Caption:
      return "Caption";
    case Property::Text:
      return "Text";
    case Property::Visible:
      return "Visible";
    case Property::Checked:
      return "Checked";
    case Property::GridSize:
      return "GridSize";
    case Property::CurrentCell:
      return "CurrentCell";
    default:
      return nullptr;  // not followed by these tests
  }
}

// Logs every notification under the name of its component.
class RecordingPeer : public GridPeer {
 public:
  RecordingPeer(std::string name, Log& log) : name_(std::move(name)), log_(log) {
    log_.push_back(name_ + " created");
  }
  ~RecordingPeer() override { log_.push_back(name_ + " destroyed"); }
  void changed(Property p) override {
    if (const char* property = propertyName(p)) {
      log_.push_back(name_ + " " + property);
    }
  }
  // Logs the change kind by name, with its index; the reset sent on attach carries -1.
  void itemsChanged(const StringsChange& c) override {
    static const char* kKinds[] = {"reset", "inserted", "removed", "changed"};
    log_.push_back(name_ + " items " + kKinds[static_cast<int>(c.Kind)] + " " +
                   std::to_string(c.Index));
  }
  void cellChanged(int col, int row) override {
    log_.push_back(name_ + " cell " + std::to_string(col) + "," + std::to_string(row));
  }
  void rowMoved(int from, int to) override {
    log_.push_back(name_ + " row " + std::to_string(from) + "->" + std::to_string(to));
  }

 private:
  std::string name_;
  Log& log_;
};

// Logs only Visible and Caption changes, plus the shown and hidden calls.
class RecordingFormPeer : public FormPeer {
 public:
  explicit RecordingFormPeer(Log& log) : log_(log) {}
  ~RecordingFormPeer() override { log_.push_back("form destroyed"); }
  void changed(Property p) override {
    if (p == Property::Visible || p == Property::Caption) {
      log_.push_back(std::string("form ") + propertyName(p));
    }
  }
  void shown() override { log_.push_back("form shown"); }
  void hidden() override { log_.push_back("form hidden"); }

 private:
  Log& log_;
};

// Hands out recording peers for the form and four control kinds; all other controls keep the
// headless backend's peers.
class RecordingBackend : public HeadlessBackend {
 public:
  explicit RecordingBackend(Log& log) : log_(log) {}
  std::unique_ptr<FormPeer> createForm(TForm&) override {
    return std::make_unique<RecordingFormPeer>(log_);
  }
  std::unique_ptr<Peer> createCheckBox(TCheckBox& c) override { return make(c); }
  std::unique_ptr<Peer> createMemo(TMemo& c) override { return make(c); }
  std::unique_ptr<Peer> createGroupBox(TGroupBox& c) override { return make(c); }
  std::unique_ptr<GridPeer> createStringGrid(TStringGrid& c) override { return make(c); }

 private:
  // The peer copies the component's name, so names must be set before the first show.
  std::unique_ptr<RecordingPeer> make(TComponent& c) {
    return std::make_unique<RecordingPeer>(c.Name(), log_);
  }
  Log& log_;
};

class PeerForm : public TForm {
 public:
  PeerForm() {
    Box.setName("box");
    Check.setName("check");
    Memo.setName("memo");
    Grid.setName("grid");
    Check.setChecked(true);  // before any peer: only pushed on attach
  }
  TGroupBox Box{this};
  TCheckBox Check{&Box};
  TMemo Memo{this};
  TStringGrid Grid{this};
};

class PeerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    useBackend(std::make_unique<RecordingBackend>(log));
  }
  // Keeps the lines that start with prefix; rfind at position 0 is a starts-with test.
  static Log only(const Log& log, const std::string& prefix) {
    Log out;
    for (const std::string& line : log) {
      if (line.rfind(prefix, 0) == 0) {
        out.push_back(line);
      }
    }
    return out;
  }
  Log log;
};

TEST_F(PeerTest, ParentsGetPeersFirstAndEveryPeerStartsWithTheWholeState) {
  PeerForm form;
  EXPECT_TRUE(log.empty()) << "no peers before the form is shown";
  form.show();

  std::vector<std::string> order;
  for (const std::string& line : log) {
    if (line.find(" created") != std::string::npos) {
      order.push_back(line);
    }
  }
  // Parents get their peers before their children (box before check), and siblings come in
  // declaration order.
  EXPECT_EQ(order, (std::vector<std::string>{"box created", "check created", "memo created",
                                             "grid created"}));
  Log check = only(log, "check");
  // A new peer is sent every followed property plus an items reset, even those a check box has no
  // use for.
  EXPECT_EQ(check,
            (Log{"check created", "check Caption", "check Text", "check Visible", "check Checked",
                 "check GridSize", "check CurrentCell", "check items reset -1"}));
  EXPECT_EQ(only(log, "form"), (Log{"form Caption", "form shown"}))
      << "a form's visibility comes through shown() only";
  form.hide();
}

TEST_F(PeerTest, LaterOnlyRealChangesAndSingleItemsAreSent) {
  PeerForm form;
  form.show();
  log.clear();

  // Setting the value it already has sends nothing.
  form.Check.setChecked(true);  // no change
  form.Check.setChecked(false);
  form.Memo.Lines().add("Welcome to the Vantor Message Manager");
  form.Memo.Lines().add("ComPort Discovery in Progress. Please Wait...");
  form.Grid.setCells(2, 3, "W");
  // Writing the same text again sends no second cell note.
  form.Grid.setCells(2, 3, "W");
  form.Grid.moveRow(3, 1);
  form.hide();

  // The row move also sends a CurrentCell note, and hiding the form sends hidden() rather than a
  // Visible change.
  EXPECT_EQ(log, (Log{"check Checked", "memo items inserted 0", "memo items inserted 1",
                      "grid cell 2,3", "grid row 3->1", "grid CurrentCell", "form hidden"}));
}

TEST_F(PeerTest, ALongGridSendsOneNotePerCellNotARefresh) {
  PeerForm form;
  form.Grid.setColCount(6);
  form.Grid.setRowCount(65536);
  form.show();
  log.clear();
  for (int row = 0; row < 65536; ++row) {
    form.Grid.setCells(1, row, "A0");
  }
  // Exactly one note per cell write, with no whole-grid refresh.
  EXPECT_EQ(log.size(), 65536u);
  EXPECT_EQ(log.back(), "grid cell 1,65535");
  form.hide();
}

TEST_F(PeerTest, ChangingBackendDropsPeersAndTheNextShowMakesNewOnes) {
  Log fresh;  // outlives the form, whose new peers write to it
  PeerForm form;
  form.show();
  form.hide();
  log.clear();

  // Replacing the backend destroys the existing peers at once, children before their parents.
  useBackend(std::make_unique<RecordingBackend>(fresh));
  EXPECT_EQ(log, (Log{"grid destroyed", "memo destroyed", "check destroyed", "box destroyed",
                      "form destroyed"}))
      << "children before their parents";
  form.show();
  // The new check box peer is sent Checked again, taken from the control's state.
  EXPECT_EQ(only(fresh, "check Checked"), Log{"check Checked"});
  form.hide();
}

TEST_F(PeerTest, AControlCreatedAfterTheFirstShowGetsItsPeerAtTheNextShow) {
  PeerForm form;
  form.show();
  form.hide();
  log.clear();

  // This control is added after the form's peers already exist.
  TCheckBox late{&form};
  late.setName("late");
  form.show();
  EXPECT_EQ(only(log, "late created"), Log{"late created"});
  EXPECT_TRUE(only(log, "check created").empty()) << "existing peers are kept";
  form.hide();
}

}  // namespace
}  // namespace ui::test
