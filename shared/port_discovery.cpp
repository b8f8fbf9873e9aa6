/*
 * Fills a program's port list and its hidden serial-number list from adapters::searchPorts, and
 * keeps the serial-number box in step with the selected port. DiscoverPorts clears both lists,
 * adds one entry per found port (with its serial number in the second list for USB models only),
 * closes both with the same tail and selects entry 0. UpdateSerialNumber reads the serial list at
 * the port list's selected index, so for USB models the two lists must stay index for index.
 */
#include "shared/port_discovery.h"

#include "adapters/port_search.h"

namespace shared {

using adapters::AdapterModel;

namespace {

constexpr std::string_view kNothingFound = "None";
constexpr std::string_view kListEnd = " ";
constexpr std::string_view kNoSerialNumber = "Not Available";

// Any report callback may be empty; reportProgress and the checks below call only those that are
// set.
void reportProgress(const DiscoveryReport& report) {
  if (report.OnRepaint)
    report.OnRepaint();
}

}  // namespace

int DiscoverPorts(AdapterModel model, adapters::Program program, const PortChoiceControls& controls,
                  const DiscoveryReport& report) {
  reportProgress(report);
  ui::TListBox& ports = controls.PortList;
  ui::TListBox& serials = controls.SerialList;
  ports.Items().clear();
  serials.Items().clear();
  // The USB search lists adapters in any order; the sorted lists keep port order. Probed ports
  // come in port order already.
  const bool usb = adapters::hasUsbDiscovery(model);
  ports.setSorted(usb);
  serials.setSorted(true);

  const std::vector<adapters::FoundPort> found =
      adapters::searchPorts(model, [&report] { reportProgress(report); });
  for (const adapters::FoundPort& port : found) {
    ports.Items().add(port.EntryText);
    if (usb)
      serials.Items().add(port.EntryText + "=" + port.SerialNumber);
  }

  // Unsorted from here on, so that "None" and the closing " " stay at the end.
  ports.setSorted(false);
  serials.setSorted(false);
  if (!found.empty()) {
    if (report.OnPortsFound)
      report.OnPortsFound();
    ports.setHint(std::string(kPortListHint));
  } else {
    ports.Items().add(std::string(kNothingFound));
    serials.Items().add(std::string(kNothingFound));
    if (report.OnNoPortFound)
      report.OnNoPortFound(std::string(adapters::noPortStatus(model, program)));
    ports.setHint(std::string(adapters::noPortHint(model)));
  }
  ports.Items().add(std::string(kListEnd));
  serials.Items().add(std::string(kListEnd));
  // Entry 1 always exists, either a port or the closing " " after "None", so the step through it
  // is valid before settling on entry 0.
  ports.setItemIndex(1);
  ports.setItemIndex(0);
  UpdateSerialNumber(model, controls);
  return static_cast<int>(found.size());
}

void UpdateSerialNumber(AdapterModel model, const PortChoiceControls& controls) {
  if (adapters::hasUsbDiscovery(model)) {
    // For " 5=LX0005" the text after '=' gives "SN# LX0005". "None" and the closing " " have no
    // '=' and fall through to the hidden box.
    const std::string& entry = controls.SerialList.Items()[controls.PortList.ItemIndex()];
    const std::size_t separator = entry.find('=');
    if (separator != std::string::npos) {
      controls.SerialBox.setText("SN# " + entry.substr(separator + 1));
      controls.SerialBox.setVisible(true);
      return;
    }
  }
  controls.SerialBox.setText(std::string(kNoSerialNumber));
  controls.SerialBox.setVisible(false);
}

}  // namespace shared
