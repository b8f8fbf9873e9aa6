#pragma once
// Where the pictures of images and bit buttons (TImage::Picture, TBitBtn::Glyph) are found: one
// rule for the build folder and an install alike, never the current folder. A name such as
// "chooser-qx.png" is a file in the program's data folder, <folder of the executable>/../
// share/vantor/: the build puts programs in build/bin/ and pictures in build/share/vantor/
// (vantor_pictures() in CMake), an install in bin/ and share/vantor/. An absolute path is taken
// as it is.

#include <optional>
#include <string>

namespace ui {

// The running program's data folder, ending in "/".
std::string pictureFolder();
// The data folder of the executable at `executablePath`.
std::string pictureFolderOf(const std::string& executablePath);

// The file that shows `picture`, or nullopt when there is none (or the name is empty).
std::optional<std::string> findPicture(const std::string& picture);

}  // namespace ui
