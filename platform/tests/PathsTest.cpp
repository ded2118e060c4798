#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Paths.h"
#include "platform/testing/TempFolder.h"

namespace kartello {
namespace {

TEST(Paths, ShippedDataIsBesideABuiltProgramAndInShareWhenInstalled) {
  testing::TempFolder root;
  std::filesystem::create_directories(root.File("build/app"));
  std::filesystem::create_directories(root.File("prefix/bin"));
  std::ofstream(root.File("build/app/ZovLabels.dat")) << "catalogue";
  EXPECT_EQ(ShippedDataFolder(root.File("build/app")), root.File("build/app"));
  EXPECT_EQ(ShippedDataFolder(root.File("prefix/bin")), root.File("prefix/share/kartello"));
  EXPECT_EQ(ShippedDataFolder("/usr/bin"), "/usr/share/kartello");
}

}  // namespace
}  // namespace kartello
