#pragma once
// The drawings both programs show: one picture per adapter model for the choosers' buttons, and
// the product's logo and icon for the main windows. They are PNG files in the programs' data
// folder (ui/pictures.h), drawn by shared/pictures/draw_pictures.cpp.

#include <string_view>

#include "adapters/adapter_models.h"

namespace shared {

// An adapter box with its model's name.
inline constexpr int kAdapterPictureWidth = 153;
inline constexpr int kAdapterPictureHeight = 100;

constexpr std::string_view adapterPicture(adapters::AdapterModel model) {
  using adapters::AdapterModel;
  switch (model) {
    case AdapterModel::Vantor:
      return "adapter-vantor.png";
    case AdapterModel::VantorDU:
      return "adapter-vantor-du.png";
    case AdapterModel::VarClk:
      return "adapter-variable.png";
    case AdapterModel::VantorNX:
      return "adapter-vantor-nx.png";
    case AdapterModel::VantorQX:
      return "adapter-vantor-qx.png";
    case AdapterModel::VantorLX:
      return "adapter-vantor-lx.png";
    case AdapterModel::Dorrit:
      return "adapter-dorrit.png";
    case AdapterModel::VantorKX:
      return "adapter-vantor-kx.png";
  }
  return {};
}

// The product's name with a bus waveform, 160 by 48 pixels.
inline constexpr std::string_view kLogoPicture = "vantor-logo.png";
// The product's sign, 32 by 32 pixels.
inline constexpr std::string_view kIconPicture = "vantor-icon.png";
// Each program's icon on its windows, 64 by 64 pixels: the drawing of its desktop entry's icon
// (packaging/icons/), so that a task bar shows the same sign for the window as for the entry.
inline constexpr std::string_view kMsgCenterIconPicture = "msgcenter-icon.png";
inline constexpr std::string_view kMsgManagerIconPicture = "msgmanager-icon.png";

}  // namespace shared
