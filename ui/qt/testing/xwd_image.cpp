/*
 * Turns an xwd dump into a QImage: header fields are read big-endian, and the dump is rejected
 * unless it is a Z-pixmap at 32 bits a pixel and long enough; then the three colour masks split
 * each pixel into red, green and blue.
 */
#include "ui/qt/testing/xwd_image.h"

#include <cstdint>

namespace ui::qt::testing {

QImage imageFromXwd(const std::string& dump) {
  const auto field = [&dump](std::size_t index) -> std::uint32_t {
    std::uint32_t value = 0;
    // Field n is bytes 4n to 4n+3, most significant first.
    for (std::size_t i = 0; i < 4 && index * 4 + i < dump.size(); ++i) {
      value = (value << 8) | static_cast<unsigned char>(dump[index * 4 + i]);
    }
    return value;
  };
  constexpr std::size_t kHeaderFields = 25;
  constexpr std::uint32_t kZPixmap = 2;
  if (dump.size() < kHeaderFields * 4 || field(2) != kZPixmap || field(11) != 32) {
    return {};
  }
  const std::uint32_t headerSize = field(0);
  const int width = static_cast<int>(field(4));
  const int height = static_cast<int>(field(5));
  const bool mostSignificantFirst = field(7) == 1;
  const std::uint32_t bytesPerLine = field(12);
  const std::uint32_t masks[3] = {field(14), field(15), field(16)};
  const std::uint32_t colours = field(19);
  // Pixels follow the header and the colour map, at 12 bytes an entry.
  const std::size_t pixels = headerSize + colours * 12;
  // Every row must fit, so no pixel read leaves the dump.
  if (dump.size() < pixels + static_cast<std::size_t>(bytesPerLine) * height) {
    return {};
  }
  const auto channel = [](std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) {
      return 0;
    }
    // Scales the masked bits to 0..255: with mask 0x1F, 16 gives 16*255/31 = 131.
    const int shift = __builtin_ctz(mask);
    return static_cast<int>(((pixel & mask) >> shift) * 255 / (mask >> shift));
  };
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = pixels + static_cast<std::size_t>(y) * bytesPerLine + x * 4;
      std::uint32_t pixel = 0;
      for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<unsigned char>(dump[at + (mostSignificantFirst ? i : 3 - i)]);
        pixel = (pixel << 8) | byte;
      }
      image.setPixel(
          x, y, qRgb(channel(pixel, masks[0]), channel(pixel, masks[1]), channel(pixel, masks[2])));
    }
  }
  return image;
}

}  // namespace ui::qt::testing
