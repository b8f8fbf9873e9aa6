// Pictures are found in the data folder beside the executable's folder, the same way from the
// build folder as from an install, and never in the current folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/temp_dir.h"
#include "ui/pictures.h"

namespace ui::test {
namespace {

namespace fs = std::filesystem;

// Runs the test in another current folder and goes back afterwards.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~InFolder() { fs::current_path(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path previous_;
};

TEST(PictureTest, TheDataFolderIsBesideTheFolderOfTheExecutable) {
  EXPECT_EQ(pictureFolderOf("/opt/vantor/bin/msgcenter"), "/opt/vantor/share/vantor/");
  EXPECT_EQ(pictureFolderOf("/home/user/vantor/build/bin/msgcenter"),
            "/home/user/vantor/build/share/vantor/");
}

TEST(PictureTest, TheBuildPutsAProgramsPicturesWhereItLooksWhateverTheCurrentFolder) {
  const std::string expected =
      fs::path(VANTOR_BUILD_PICTURE_FOLDER "test-pattern.png").lexically_normal().string();
  EXPECT_EQ(findPicture("test-pattern.png"), expected);
  InFolder root("/");
  EXPECT_EQ(findPicture("test-pattern.png"), expected);
}

TEST(PictureTest, AFileInTheCurrentFolderIsNotAPicture) {
  const platform::testing::TempDir temp;
  const fs::path& folder = temp.path();
  std::ofstream(folder / "only-here.png") << "not found by name";
  {
    InFolder inside(folder);
    EXPECT_EQ(findPicture("only-here.png"), std::nullopt);
    EXPECT_EQ(findPicture((folder / "only-here.png").string()), (folder / "only-here.png").string())
        << "an absolute path is taken as it is";
  }
}

TEST(PictureTest, NoNameAndAMissingFileFindNothing) {
  EXPECT_EQ(findPicture(""), std::nullopt);
  EXPECT_EQ(findPicture("no-such-picture.png"), std::nullopt);
}

}  // namespace
}  // namespace ui::test
