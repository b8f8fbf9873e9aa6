#pragma once
// The Options menu as it opens (`Menu_OptionsClick`): the captions of its two submenus, which
// show the rates the next open uses, and the items offered for the selected model while the
// link is closed. Also the Logs menu, and the rules of the /INT boxes.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "adapters/adapter_models.h"
#include "msgcenter/rules/link_options.h"

namespace msgcenter {

// The choice items, in menu order.
enum class OptionsItem {
  Baud19200,          // Menu_Options_RS232_19200
  Baud57600,          // Menu_Options_RS232_57600
  Baud115200,         // Menu_Options_RS232_115200
  FrameClock12_5kHz,  // N125kHzBitRate1
  FrameClock100kHz,   // N100kHzBitRate1
  AsciiClock23kHz,    // VantorQX0BitRate
  AsciiClock86kHz,    // VantorQX1BitRate
  AsciiClock100kHz,   // VantorQX2BitRate
  AsciiClock400kHz,   // VantorQX3BitRate
  AsciiClock1000kHz,  // VantorQX4BitRate
  SetClockRate,       // VarClkSelect
};
inline constexpr std::size_t kOptionsItemCount = 11;

struct OptionsMenuState {
  std::string RS232Caption;  // Menu_Options_RS232
  bool RS232Visible = true;
  std::string I2CCaption;  // Menu_Options_I2C
  // Every item not offered is hidden and disabled; an offered one is shown and enabled.
  std::array<bool, kOptionsItemCount> Offered{};

  bool offers(OptionsItem item) const { return Offered[static_cast<std::size_t>(item)]; }
};

// `linkClosed`: the Open Link button is enabled. While a link is open or opening nothing can be
// chosen; the captions still show what the link uses.
OptionsMenuState optionsMenuState(adapters::AdapterModel model, const LinkOptions& options,
                                  bool linkClosed);

// `MenuLogsClick`: both Logs items are enabled only for a frame-based model with the link
// closed.
bool logsMenuEnabled(adapters::AdapterModel model, bool linkClosed);

// Send On /INT, Beep On /INT Assert and the /INT monitor stay checked only for the models with
// an /INT input the program watches; for the others their click unchecks them at once.
bool keepsIntChecks(adapters::AdapterModel model);

// `IntMonitorClick` on a model that keeps it: the command sent at once while the link is open
// or opening (the Open Link button disabled); nothing while it is closed, as the next
// initialisation sends the setting.
std::optional<std::string> intMonitorClickCommand(adapters::AdapterModel model, bool checked,
                                                  bool linkClosed);

}  // namespace msgcenter
