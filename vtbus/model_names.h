#pragma once
// The names a script gives a model: the short names the simulator takes (vantor, qx, ...), and
// the Message Center's command-line keywords (VANTOR/QX, DORRIT, ...), in any case.

#include <optional>
#include <span>
#include <string_view>

#include "adapters/adapter_models.h"

namespace vtbus {

struct ModelName {
  adapters::AdapterModel Model;
  std::string_view Name;     // "qx"
  std::string_view Keyword;  // "VANTOR/QX"
};

// One row per model, frame-based models first, as the simulator lists them.
std::span<const ModelName> modelNames();

std::optional<adapters::AdapterModel> modelNamed(std::string_view name);
std::string_view shortName(adapters::AdapterModel model);

}  // namespace vtbus
