/*
 * Builds the inputs and the failure text of a batch run: a message list written into the work
 * folder, the argument words that make the program load, open, send, save and exit unattended, and
 * a report of the run's console, errors and the kPort lines of its serial trace.
 */
#include "msgcenter/tests/e2e/e2e_fixture.h"

#include <fstream>
#include <sstream>

namespace msgcenter::testing {

// Writes in binary so each line ends in exactly CR LF, between the same header and trailer lines
// the sample lists have.
std::filesystem::path BatchRunFixture::writeList(const std::string& file,
                                                 const std::vector<std::string>& messages) const {
  const std::filesystem::path path = work(file);
  std::ofstream out(path, std::ios::binary);
  out << "Orrin I2C Message List File V2\r\n";
  for (const std::string& message : messages) {
    out << message << "\r\n";
  }
  out << "AutoRepeat = OFF\r\nSendOnInt = OFF\r\nEnd of Sequence\r\n";
  return path;
}

std::vector<std::string> BatchRunFixture::batchArguments(std::vector<std::string> words,
                                                         const std::filesystem::path& list) const {
  words.push_back("AUTOLOAD=" + list.string());
  words.insert(words.end(),
               {"AUTOOPEN", "AUTOSEND", "AUTOSAVE=" + savedList().string(), "AUTOEXIT"});
  return words;
}

std::string BatchRunFixture::runReport() const {
  // The port's own lines: the port search's probes of the other 98 ports say nothing here.
  std::string trace;
  std::istringstream lines(program_.trace());
  // The spaces around the name keep COM3 from matching COM30 or COM31.
  const std::string port = " COM" + std::to_string(kPort) + " ";
  for (std::string line; std::getline(lines, line);) {
    if (line.find(port) != std::string::npos) {
      trace += line + "\n";
    }
  }
  // Only the last 4000 characters are kept, behind a leading "...".
  constexpr std::size_t kTraceTail = 4000;
  if (trace.size() > kTraceTail) {
    trace = "..." + trace.substr(trace.size() - kTraceTail);
  }
  return "\n--- console\n" + program_.console() + "--- errors\n" + program_.errors() +
         "--- trace (end)\n" + trace + "--- " + program_.failure();
}

}  // namespace msgcenter::testing
