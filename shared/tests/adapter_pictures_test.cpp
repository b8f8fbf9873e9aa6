// The shared drawings are where both programs look for them, at the size their buttons and
// images are laid out for.

#include "shared/adapter_pictures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "platform/testing/case_name.h"
#include "ui/pictures.h"

namespace shared {
namespace {

using adapters::AdapterModel;
using adapters::AdapterModelInfo;
using adapters::adapterModels;

// Compared as a whole through the defaulted ==, so a test checks width and height together.
struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The size a PNG file states in its header chunk; none when the file is not a PNG.
std::optional<PictureSize> pngSize(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::array<unsigned char, 24> head{};
  // A missing file, or one shorter than the 24 bytes read here (signature, chunk length, chunk
  // type, width, height), fails the read and gives no size.
  if (!file.read(reinterpret_cast<char*>(head.data()), head.size())) {
    return std::nullopt;
  }
  constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The first chunk must be the header chunk; its type sits at bytes 12 to 15, after the 8-byte
  // signature and the 4-byte chunk length.
  if (!std::equal(kSignature.begin(), kSignature.end(), head.begin()) ||
      std::string(head.begin() + 12, head.begin() + 16) != "IHDR") {
    return std::nullopt;
  }
  // PNG stores width and height as big-endian 32-bit numbers, so bytes 00 00 00 A0 give 160.
  auto bigEndian = [&head](int at) {
    return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 |
           std::uint32_t{head[at + 2]} << 8 | std::uint32_t{head[at + 3]};
  };
  return PictureSize{bigEndian(16), bigEndian(20)};
}

struct PictureCase {
  std::string name;
  std::string_view picture;
  PictureSize size;
};

class SharedPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SharedPicture, IsInTheDataFolderAtItsSize) {
  const std::optional<std::string> path = ui::findPicture(std::string(GetParam().picture));
  ASSERT_TRUE(path.has_value()) << GetParam().picture << " not in " << ui::pictureFolder();
  // An empty optional never equals a size, so a file that is not a PNG fails here as well.
  EXPECT_EQ(pngSize(*path), GetParam().size);
}

constexpr PictureSize kAdapterSize{kAdapterPictureWidth, kAdapterPictureHeight};

// The logo and icon sizes match the 160 by 48 and 32 by 32 that draw_pictures.cpp passes to
// drawImage for them.
INSTANTIATE_TEST_SUITE_P(
    Pictures, SharedPicture,
    ::testing::Values(PictureCase{"Vantor", adapterPicture(AdapterModel::Vantor), kAdapterSize},
                      PictureCase{"VantorDU", adapterPicture(AdapterModel::VantorDU), kAdapterSize},
                      PictureCase{"VarClk", adapterPicture(AdapterModel::VarClk), kAdapterSize},
                      PictureCase{"VantorNX", adapterPicture(AdapterModel::VantorNX), kAdapterSize},
                      PictureCase{"VantorQX", adapterPicture(AdapterModel::VantorQX), kAdapterSize},
                      PictureCase{"VantorLX", adapterPicture(AdapterModel::VantorLX), kAdapterSize},
                      PictureCase{"Dorrit", adapterPicture(AdapterModel::Dorrit), kAdapterSize},
                      PictureCase{"VantorKX", adapterPicture(AdapterModel::VantorKX), kAdapterSize},
                      PictureCase{"Logo", kLogoPicture, {160, 48}},
                      PictureCase{"Icon", kIconPicture, {32, 32}}),
    platform::testing::caseName);

TEST(SharedPictures, EveryModelHasItsOwnPicture) {
  std::set<std::string_view> names;
  for (const AdapterModelInfo& info : adapterModels()) {
    EXPECT_FALSE(adapterPicture(info.Model).empty());
    names.insert(adapterPicture(info.Model));
  }
  // The set drops repeated names, so its size equals the model count only when no two models share
  // a picture file.
  EXPECT_EQ(names.size(), adapterModels().size());
}

}  // namespace
}  // namespace shared
