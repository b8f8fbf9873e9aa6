#pragma once
// The open parameters the Message Center gives the link library for a frame-based model.

#include <cstdint>
#include <string>
#include <string_view>

#include "adapters/adapter_models.h"
#include "msgcenter/rules/link_options.h"
#include "vtlink/vtlink.h"

namespace msgcenter {

inline constexpr std::string_view kLogFileName = "log.txt";

// `LogFilesFolder` + "log.txt", or "log.txt" (in the current folder) when that would be longer
// than 257 bytes (adapters/log_file_path.h).
std::string logFilePath(std::string_view logFilesFolder);

// The link record for `I2COpen`. `logFileName` is the program's own copy of `logFilePath`, which
// must live as long as the link; `callBack` passes each event code to `HandleAdapterEvent`.
// The master buffers hold the longest message the program builds (999 bytes), where the
// library's minimum of 512 would refuse a longer one. Fields not named by the open (the status
// part among them) are 0.
I2CLinkRecord frameLinkRecord(adapters::AdapterModel model, std::uint8_t comPortNo,
                              const LinkOptions& options, const char* logFileName,
                              I2CCallBack callBack);

}  // namespace msgcenter
