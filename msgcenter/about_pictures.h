#pragma once
// The About window's two drawings, in the programs' data folder (ui/pictures.h), drawn by
// msgcenter/pictures/draw_pictures.cpp.

#include <string_view>

namespace msgcenter {

// The program's emblem, 64 by 64 pixels.
inline constexpr std::string_view kAboutEmblemPicture = "msgcenter-about-emblem.png";
// A computer, an adapter and a bus with its devices, 220 by 60 pixels.
inline constexpr std::string_view kAboutBusPicture = "msgcenter-about-bus.png";

}  // namespace msgcenter
