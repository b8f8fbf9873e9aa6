/*
 * Maps between adapter models and the names a script may give them. One fixed table pairs each
 * model with its short name and its command-line keyword. modelNamed scans the table in order and
 * takes the short name, the keyword or the model's caption, ignoring case. shortName goes the
 * other way.
 */
#include "vtbus/model_names.h"

#include <array>
#include <cctype>

namespace vtbus {

namespace {

using adapters::AdapterModel;

constexpr std::array kNames = {
    ModelName{AdapterModel::Vantor, "vantor", "VANTOR"},
    ModelName{AdapterModel::VantorDU, "vantor-du", "VANTORDLL/USB"},
    ModelName{AdapterModel::VarClk, "varclk", "VARIABLE"},
    ModelName{AdapterModel::VantorNX, "nx", "VANTOR/NX"},
    ModelName{AdapterModel::VantorQX, "qx", "VANTOR/QX"},
    ModelName{AdapterModel::VantorLX, "lx", "VANTOR/LX"},
    ModelName{AdapterModel::VantorKX, "kx", "VANTOR/KX"},
    ModelName{AdapterModel::Dorrit, "dorrit", "DORRIT"},
};

// Lengths are compared first so the loop can index both views. Each char goes through unsigned
// char because std::tolower is undefined for negative values.
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::span<const ModelName> modelNames() {
  return kNames;
}

std::optional<AdapterModel> modelNamed(std::string_view name) {
  // The first row that matches wins: "QX", "qx" and "vantor/qx" all give VantorQX.
  for (const ModelName& row : kNames) {
    if (sameLetters(name, row.Name) || sameLetters(name, row.Keyword) ||
        sameLetters(name, adapters::modelInfo(row.Model).Caption)) {
      return row.Model;
    }
  }
  return std::nullopt;
}

std::string_view shortName(AdapterModel model) {
  for (const ModelName& row : kNames) {
    if (row.Model == model) {
      return row.Name;
    }
  }
  // A model with no row gets an empty view.
  return {};
}

}  // namespace vtbus
