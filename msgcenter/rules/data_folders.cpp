/*
 * Derives the message list, automation and log folders from a base data path, clearing all three
 * when the base is empty; the one-argument form takes the platform's base.
 */
#include "msgcenter/rules/data_folders.h"

#include "platform/system.h"

namespace msgcenter {

void resolveDataFolders(ProgramState& state, const std::string& dataPath) {
  if (dataPath.empty()) {
    state.MessageListFolder.clear();
    state.AutomationFolder.clear();
    state.LogFilesFolder.clear();
    return;
  }
  // Every folder ends with "/" so file names append directly.
  const std::string programFolder = dataPath + std::string(kProgramDataFolder);
  state.MessageListFolder = programFolder + "Message Lists/";
  state.AutomationFolder = programFolder + "Automation Samples/";
  state.LogFilesFolder = programFolder + "Log Files/";
}

void resolveDataFolders(ProgramState& state) {
  resolveDataFolders(state, platform::dataFolder());
}

}  // namespace msgcenter
