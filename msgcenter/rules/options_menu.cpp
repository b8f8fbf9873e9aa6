/*
 * Computes the Options menu's captions and offered items for each adapter model, along with the
 * Logs menu and /INT click rules. Captions are filled whatever the link's state. The offered set
 * is built apart and copied in only when the link is closed, so an open or opening link leaves
 * every item unoffered.
 */
#include "msgcenter/rules/options_menu.h"

#include <initializer_list>

#include "adapters/var_clock.h"

namespace msgcenter {

namespace {

using adapters::AdapterModel;
using enum OptionsItem;

std::string rs232Caption(int baud) {
  // Any rate other than 57600 or 115200 is shown as 19,200, the same fallback checkedBaudRate
  // uses.
  const char* rate = baud == 57600 ? "57,600" : baud == 115200 ? "115,200" : "19,200";
  return std::string("RS-232 Baud Rate (") + rate + ")";
}

std::string i2cCaption(const std::string& rate) {
  return "I2C Bus Clock Rate (" + rate + ")";
}

std::string asciiClockRate(adapters::AsciiClock clock) {
  switch (clock) {
    case adapters::AsciiClock::k23kHz:
      return "23 kHz";
    case adapters::AsciiClock::k86kHz:
      return "86 kHz";
    case adapters::AsciiClock::k100kHz:
      return "100 kHz";
    case adapters::AsciiClock::k400kHz:
      return "400 kHz";
    case adapters::AsciiClock::k1000kHz:
      // Breaks to the shared return below, so a value outside the listed cases also reads as "1000
      // kHz".
      break;
  }
  return "1000 kHz";
}

void offer(OptionsMenuState& state, std::initializer_list<OptionsItem> items) {
  for (const OptionsItem item : items) {
    // Each item indexes Offered by its enum value, so the enum's order must match the array's
    // kOptionsItemCount slots.
    state.Offered[static_cast<std::size_t>(item)] = true;
  }
}

}  // namespace

OptionsMenuState optionsMenuState(AdapterModel model, const LinkOptions& options, bool linkClosed) {
  OptionsMenuState state;
  // Kept apart from `state` so that the captions are always computed and only the offered flags
  // depend on linkClosed.
  OptionsMenuState offered;  // what the model offers once the link is closed
  switch (model) {
    case AdapterModel::Vantor:
    case AdapterModel::VantorDU:
      // Both models always show 19,200, whatever BaudRate holds, and offer only that rate.
      state.RS232Caption = rs232Caption(19200);
      state.I2CCaption =
          i2cCaption(options.FrameClock == adapters::FrameClock::k12_5kHz ? "12.5 kHz" : "100 kHz");
      offer(offered, {Baud19200, FrameClock12_5kHz, FrameClock100kHz});
      break;
    case AdapterModel::VarClk:
      state.RS232Caption = rs232Caption(19200);
      // The caption shows, in Hz, the rate adapters::varClockRateHz gives for the control value.
      state.I2CCaption =
          i2cCaption(std::to_string(adapters::varClockRateHz(options.VarClockControl)) + " Hz");
      offer(offered, {Baud19200, SetClockRate});
      break;
    case AdapterModel::VantorNX:
      state.RS232Caption = rs232Caption(19200);
      state.I2CCaption = i2cCaption("100 kHz");
      offer(offered, {Baud19200, FrameClock100kHz});
      break;
    case AdapterModel::VantorQX:
    case AdapterModel::VantorLX:
    case AdapterModel::Dorrit:
    case AdapterModel::VantorKX:
      // The three rates are offered for all four, but only Vantor/QX shows its RS-232 submenu:
      // the others always run at the rate their choice handler set.
      state.RS232Caption = rs232Caption(options.BaudRate);
      state.RS232Visible = model == AdapterModel::VantorQX;
      state.I2CCaption = i2cCaption(asciiClockRate(options.AsciiClock));
      offer(offered, {Baud19200, Baud57600, Baud115200});
      // Only Vantor/KX is offered 1000 kHz; the other three get 23, 86, 100 and 400 kHz.
      if (model == AdapterModel::VantorKX) {
        offer(offered, {AsciiClock100kHz, AsciiClock400kHz, AsciiClock1000kHz});
      } else {
        offer(offered, {AsciiClock23kHz, AsciiClock86kHz, AsciiClock100kHz, AsciiClock400kHz});
      }
      break;
  }
  if (linkClosed) {
    state.Offered = offered.Offered;
  }
  return state;
}

bool logsMenuEnabled(AdapterModel model, bool linkClosed) {
  // Requires both conditions: an ASCII model never enables the Logs menu, and neither does any
  // model while a link is open.
  return linkClosed && !adapters::isAsciiModel(model);
}

bool keepsIntChecks(AdapterModel model) {
  return adapters::modelInfo(model).IntControls;
}

std::optional<std::string> intMonitorClickCommand(AdapterModel model, bool checked,
                                                  bool linkClosed) {
  // A model without a watched /INT input sends nothing, even with the link open.
  if (!keepsIntChecks(model) || linkClosed) {
    return std::nullopt;
  }
  return adapters::intMonitorCommand(checked);
}

}  // namespace msgcenter
