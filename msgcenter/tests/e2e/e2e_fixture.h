#pragma once
// A batch run of msgcenter against vantor-sim, both on a port folder of the test's own: the
// simulator started first (with faults given before the run when the case wants them), then
// msgcenter without a window, its console, errors, serial trace and saved list kept in a
// work folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "msgcenter/testing/msgcenter_process.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/port_folder.h"
#include "platform/testing/temp_dir.h"
#include "sim/testing/sim_process.h"

namespace msgcenter::testing {

// The limit for one run: the longest a run may take is the ten resynchronisations of an
// ASCII link that gets no answer, about 15 s.
inline constexpr std::chrono::milliseconds kRunLimit{45000};

class BatchRunFixture {
 protected:
  static constexpr int kPort = 3;

  // A sample list of samples/.
  static std::filesystem::path sample(const std::string& file) {
    return std::filesystem::path(VANTOR_SAMPLE_FOLDER) / file;
  }
  std::filesystem::path work(const std::string& file) const { return work_.path() / file; }
  std::filesystem::path savedList() const { return work("saved.iml"); }
  // Writes a list of message lines ("$A0,W,Y,$0000,00,") with CR LF line ends.
  std::filesystem::path writeList(const std::string& file,
                                  const std::vector<std::string>& messages) const;

  // The arguments of an unattended run that loads `list`, opens, sends, saves and exits.
  std::vector<std::string> batchArguments(std::vector<std::string> words,
                                          const std::filesystem::path& list) const;

  // The run's console, errors and the end of its trace, for a failure message.
  std::string runReport() const;

  platform::testing::LeakGuard guard_;
  platform::testing::PortFolder ports_;
  platform::testing::TempDir work_;
  sim::testing::SimProcess sim_;
  MsgcenterProcess program_{work_.path()};
};

}  // namespace msgcenter::testing
