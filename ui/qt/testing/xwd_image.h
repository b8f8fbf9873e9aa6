#pragma once
// A window's picture from an X window dump as xwd writes it: a header of big-endian 32-bit
// fields, the window's name, the colour map, then the pixels row by row. The X servers the tests
// run on keep true colour at 24 or 32 bits a pixel; a dump of another kind gives a null image.

#include <QImage>
#include <string>

namespace ui::qt::testing {

QImage imageFromXwd(const std::string& dump);

}  // namespace ui::qt::testing
