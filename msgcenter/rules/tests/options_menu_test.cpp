/*
 * Checks the Options menu that optionsMenuState builds from an adapter model, the saved
 * LinkOptions and whether the link is closed, along with the per-model rules for the logs menu and
 * the /INT monitor box. Each MenuCase runs once with the link closed and once open. The captions
 * and the RS-232 visibility must match in both runs, while the offered items must equal the case's
 * set when closed and be empty when open. ModelRules checks logsMenuEnabled, keepsIntChecks and
 * the exact command text from intMonitorClickCommand for each model.
 */
#include "msgcenter/rules/options_menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/testing/case_name.h"

namespace msgcenter {
namespace {

using adapters::AdapterModel;
using adapters::AsciiClock;
using adapters::FrameClock;
using enum OptionsItem;

// One parameter row; the captions are compared as whole strings, so the rate's formatting
// (thousands separator, kHz or Hz) is part of what is checked.
struct MenuCase {
  std::string name;
  AdapterModel model;
  LinkOptions options;
  std::string rs232Caption;
  bool rs232Visible;
  std::string i2cCaption;
  // The exact set expected with the link closed; a std::set compares without regard to order, and
  // any extra item offered fails the case.
  std::set<OptionsItem> offeredWhileClosed;
};

class OptionsMenu : public ::testing::TestWithParam<MenuCase> {};

// Probes each index below kOptionsItemCount as an OptionsItem and collects the ones the state
// offers, so a whole menu is compared with one EXPECT_EQ.
std::set<OptionsItem> offered(const OptionsMenuState& state) {
  std::set<OptionsItem> items;
  for (std::size_t i = 0; i < kOptionsItemCount; ++i) {
    if (state.offers(static_cast<OptionsItem>(i))) {
      items.insert(static_cast<OptionsItem>(i));
    }
  }
  return items;
}

TEST_P(OptionsMenu, ShowsTheRatesAndOffersTheModelsChoicesOnlyWhileClosed) {
  const MenuCase& c = GetParam();
  // Both link states run on the same case; SCOPED_TRACE adds "closed" or "open" to any failure so
  // the two runs can be told apart.
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    const OptionsMenuState state = optionsMenuState(c.model, c.options, closed);
    EXPECT_EQ(state.RS232Caption, c.rs232Caption);
    EXPECT_EQ(state.RS232Visible, c.rs232Visible);
    EXPECT_EQ(state.I2CCaption, c.i2cCaption);
    // With the link open the expected set is empty: no rate or clock item may be chosen then,
    // whatever the model.
    EXPECT_EQ(offered(state), closed ? c.offeredWhileClosed : std::set<OptionsItem>{});
  }
}

// The cases show a model ignoring saved settings it cannot use: Vantor/NX shows 19,200 and 100 kHz
// although 57600 and 12.5 kHz are saved. Vantor/LX, Dorrit and Vantor/KX hide the RS-232 menu yet
// still offer its three rates. VarClk offers SetClockRate instead of fixed clock items, and its
// caption follows VarClockControl.
INSTANTIATE_TEST_SUITE_P(
    OptionsMenu, OptionsMenu,
    ::testing::Values(
        MenuCase{"Vantor",
                 AdapterModel::Vantor,
                 {},
                 "RS-232 Baud Rate (19,200)",
                 true,
                 "I2C Bus Clock Rate (100 kHz)",
                 {Baud19200, FrameClock12_5kHz, FrameClock100kHz}},
        MenuCase{"VantorDUAt12_5kHz",
                 AdapterModel::VantorDU,
                 {.FrameClock = FrameClock::k12_5kHz},
                 "RS-232 Baud Rate (19,200)",
                 true,
                 "I2C Bus Clock Rate (12.5 kHz)",
                 {Baud19200, FrameClock12_5kHz, FrameClock100kHz}},
        MenuCase{"VariableSlowest",
                 AdapterModel::VarClk,
                 {.VarClockControl = 0},
                 "RS-232 Baud Rate (19,200)",
                 true,
                 "I2C Bus Clock Rate (451 Hz)",
                 {Baud19200, SetClockRate}},
        MenuCase{"VariableFastest",
                 AdapterModel::VarClk,
                 {.VarClockControl = 254},
                 "RS-232 Baud Rate (19,200)",
                 true,
                 "I2C Bus Clock Rate (57787 Hz)",
                 {Baud19200, SetClockRate}},
        // The frame-based 12.5 kHz check mark means nothing to Vantor/NX: always 100 kHz.
        MenuCase{"VantorNX",
                 AdapterModel::VantorNX,
                 {.BaudRate = 57600, .FrameClock = FrameClock::k12_5kHz},
                 "RS-232 Baud Rate (19,200)",
                 true,
                 "I2C Bus Clock Rate (100 kHz)",
                 {Baud19200, FrameClock100kHz}},
        MenuCase{"VantorQXAt57600And23kHz",
                 AdapterModel::VantorQX,
                 {.BaudRate = 57600, .AsciiClock = AsciiClock::k23kHz},
                 "RS-232 Baud Rate (57,600)",
                 true,
                 "I2C Bus Clock Rate (23 kHz)",
                 {Baud19200, Baud57600, Baud115200, AsciiClock23kHz, AsciiClock86kHz,
                  AsciiClock100kHz, AsciiClock400kHz}},
        MenuCase{"VantorLXHidesItsRateMenu",
                 AdapterModel::VantorLX,
                 {.BaudRate = 115200, .AsciiClock = AsciiClock::k86kHz},
                 "RS-232 Baud Rate (115,200)",
                 false,
                 "I2C Bus Clock Rate (86 kHz)",
                 {Baud19200, Baud57600, Baud115200, AsciiClock23kHz, AsciiClock86kHz,
                  AsciiClock100kHz, AsciiClock400kHz}},
        MenuCase{"DorritAt400kHz",
                 AdapterModel::Dorrit,
                 {.BaudRate = 115200, .AsciiClock = AsciiClock::k400kHz},
                 "RS-232 Baud Rate (115,200)",
                 false,
                 "I2C Bus Clock Rate (400 kHz)",
                 {Baud19200, Baud57600, Baud115200, AsciiClock23kHz, AsciiClock86kHz,
                  AsciiClock100kHz, AsciiClock400kHz}},
        MenuCase{"VantorKXOffersTheFastClocks",
                 AdapterModel::VantorKX,
                 {.BaudRate = 19200, .AsciiClock = AsciiClock::k1000kHz},
                 "RS-232 Baud Rate (19,200)",
                 false,
                 "I2C Bus Clock Rate (1000 kHz)",
                 {Baud19200, Baud57600, Baud115200, AsciiClock100kHz, AsciiClock400kHz,
                  AsciiClock1000kHz}}),
    platform::testing::caseName);

// logsWhileClosed is what logsMenuEnabled must return with true as its second argument; keepsInt
// is both what keepsIntChecks returns and whether a click on the monitor box yields a command.
struct ModelRuleCase {
  std::string name;
  AdapterModel model;
  bool logsWhileClosed;
  bool keepsInt;
};

class ModelRules : public ::testing::TestWithParam<ModelRuleCase> {};

TEST_P(ModelRules, LogsMenuAndIntBoxes) {
  const ModelRuleCase& c = GetParam();
  EXPECT_EQ(logsMenuEnabled(c.model, true), c.logsWhileClosed);
  // With false the logs menu is disabled for every model listed, so the case needs no field for
  // it.
  EXPECT_FALSE(logsMenuEnabled(c.model, false));
  EXPECT_EQ(keepsIntChecks(c.model), c.keepsInt);
  // The monitor goes to the adapter at once only on an open or opening link of a model that
  // keeps the box checked; the next initialisation sends it otherwise.
  EXPECT_EQ(intMonitorClickCommand(c.model, true, false),
            c.keepsInt ? std::optional<std::string>("/N1\r") : std::nullopt);
  EXPECT_EQ(intMonitorClickCommand(c.model, false, false),
            c.keepsInt ? std::optional<std::string>("/N0\r") : std::nullopt);
  // With the third argument true no model produces a command, not even one that keeps the box
  // checked.
  EXPECT_EQ(intMonitorClickCommand(c.model, true, true), std::nullopt);
}

// Only Vantor, Vantor D/U and the variable-clock model enable the logs menu while closed, and only
// Vantor/QX, Vantor/LX and Vantor/KX keep the /INT boxes; Vantor/NX and Dorrit do neither.
INSTANTIATE_TEST_SUITE_P(
    OptionsMenu, ModelRules,
    ::testing::Values(ModelRuleCase{"Vantor", AdapterModel::Vantor, true, false},
                      ModelRuleCase{"VantorDU", AdapterModel::VantorDU, true, false},
                      ModelRuleCase{"Variable", AdapterModel::VarClk, true, false},
                      ModelRuleCase{"VantorNX", AdapterModel::VantorNX, false, false},
                      ModelRuleCase{"VantorQX", AdapterModel::VantorQX, false, true},
                      ModelRuleCase{"VantorLX", AdapterModel::VantorLX, false, true},
                      ModelRuleCase{"Dorrit", AdapterModel::Dorrit, false, false},
                      ModelRuleCase{"VantorKX", AdapterModel::VantorKX, false, true}),
    platform::testing::caseName);

}  // namespace
}  // namespace msgcenter
