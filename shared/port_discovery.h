#pragma once
// Port discovery in the windows of both programs: the ports the search finds for the chosen
// model (adapters/port_search.h), filled into the program's port list, its hidden serial-number
// list and its serial-number box.

#include <functional>
#include <string>
#include <string_view>

#include "adapters/adapter_models.h"
#include "ui/controls.h"

namespace shared {

// The controls discovery fills. In the Message Center all three are on the main window; in the
// Message Manager the port list and the box are on the setup dialog.
struct PortChoiceControls {
  ui::TListBox& PortList;
  ui::TListBox& SerialList;  // port text + "=" + instance name, in step with portList
  ui::TEdit& SerialBox;
};

// How each program reports the outcome.
struct DiscoveryReport {
  // Ports were found (the Message Center resets its status line).
  std::function<void()> OnPortsFound;
  // None was found: the model's status text (status line or events pane).
  std::function<void(const std::string& status)> OnNoPortFound;
  // Lets the window show progress during the scan of 99 ports.
  std::function<void()> OnRepaint;
};

// "Select PC Communications Port": the list's hint when ports were found.
inline constexpr std::string_view kPortListHint = "Select PC Communications Port";

// Refills the lists for `model` and returns the number of ports found. Ends with " " after the
// ports (or after "None"), entry 0 selected and the serial-number box updated.
int DiscoverPorts(adapters::AdapterModel model, adapters::Program program,
                  const PortChoiceControls& controls, const DiscoveryReport& report = {});

// The serial-number box for the selected port entry: "SN# " + its instance name, shown, for the
// USB models; "Not Available", hidden, otherwise.
void UpdateSerialNumber(adapters::AdapterModel model, const PortChoiceControls& controls);

}  // namespace shared
