/*
 * Checks where shipped data and user data are looked for, using a temporary folder tree and a
 * changed environment variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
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
  // This file marks build/app as holding the data; prefix/bin lacks it and falls back to the
  // sibling share folder. The temporary stream closes at the end of the statement, before the
  // lookup.
  std::ofstream(root.File("build/app/ZovLabels.dat")) << "catalogue";
  EXPECT_EQ(ShippedDataFolder(root.File("build/app")), root.File("build/app"));
  EXPECT_EQ(ShippedDataFolder(root.File("prefix/bin")), root.File("prefix/share/kartello"));
  EXPECT_EQ(ShippedDataFolder("/usr/bin"), "/usr/share/kartello");
}

TEST(Paths, TheBatchProgramKeepsItsFilesWhereTheProgramDoes) {
  const char* home = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer from getenv; afterwards home only tells
  // whether the variable existed.
  const std::string saved = home ? home : "";
  setenv("XDG_DATA_HOME", "/home/someone/.local/share", 1);
  unsetenv("KARTELLO_DATA_DIR");
  EXPECT_EQ(DefaultPathService().UserDataFolder(), "/home/someone/.local/share/Orvanesoft/Kartello");
  if (home) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace kartello
